#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app_handle.hpp"
#include "framework/core/desktop_shell.hpp"

namespace zelm::host {

inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kMainTrayId = "main-tray";
inline constexpr const char* kTrayClickEvent = "tray-click";
inline constexpr const char* kDeepLinkEvent = "deep-link";
inline constexpr const char* kHotkeyEvent = "hotkey-toggle-chat";

// Brings `main` to the front: un-minimise, show, focus, each step's failure
// ignored. A `main` the user closed is built again from the configuration.
void show_main_window(AppHandle& app);

// Sends the event with the text as a JSON string payload to every target.
Result<void> emit_text_event(AppHandle& app, std::string_view event, const std::string& text);
// emit_text_event, and a `main` whose page does not listen yet (it was just
// built again, or is still loading) gets the text once it does. Call it
// after show_main_window.
void emit_text_event_reaching_main(AppHandle& app, std::string_view event, const std::string& text);

// The tray's Quit: ends the program with 0, unless a window's page holds
// work the user has not saved; that page is asked, with `close-requested`
// "quit", and ends the program itself if the user lets the work go.
void quit(AppHandle& app);

// The tray menu of `main-tray`, top to bottom.
std::vector<TrayMenuEntry> tray_menu();
void on_tray_icon_event(AppHandle& app, const TrayIconEvent& event);
void on_tray_menu_event(AppHandle& app, const std::string& item_id);
// `main-tray` with the configured tray image, the menu and both handlers.
TrayIconSpec main_tray(AppHandle& app);
// The configured icon: image and tooltip, no menu, clicks do nothing.
std::optional<TrayIconSpec> configured_tray(const AppContext& context);

// Each URL, serialised, goes out as `deep-link`, each followed by show_main_window.
void on_deep_link_urls(AppHandle& app, const std::vector<std::string>& urls);

// A second launch handed its arguments over to this instance.
void on_second_instance(AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

// Control+Shift+A, pressed: `hotkey-toggle-chat`, then the popout toggle.
inline const Hotkey kToggleChatHotkey{Hotkey::Control | Hotkey::Shift, "KeyA"};
void on_global_shortcut(AppHandle& app, const Hotkey& shortcut, bool pressed);

}  // namespace zelm::host
