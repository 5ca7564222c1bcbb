#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../backend/backend.hpp"
#include "context.hpp"
#include "event_target.hpp"
#include "json.hpp"
#include "paths.hpp"
#include "result.hpp"
#include "window.hpp"

namespace zelm {

class Plugin;

using HostListener = std::function<void(const Json& payload)>;

// Sent to a page that holds its window's close; see page_answers_close.
inline constexpr std::string_view kCloseRequestedEvent = "close-requested";

// What plugins, hooks and the host's own code see of the running
// application. Window, event and exit calls belong on the main thread;
// run_on_main and spawn may be called from any thread.
class AppHandle {
public:
    virtual ~AppHandle() = default;

    virtual const AppContext& context() const = 0;
    virtual const AppPaths& paths() const = 0;

    // Windows. A label that names no live window gives an error.
    virtual std::vector<std::string> window_labels() const = 0;
    virtual bool has_window(std::string_view label) const = 0;
    virtual Result<void> create_window(WindowConfig config) = 0;
    virtual Result<void> show_window(std::string_view label) = 0;
    virtual Result<void> hide_window(std::string_view label) = 0;
    virtual Result<void> focus_window(std::string_view label) = 0;
    virtual Result<void> unminimize_window(std::string_view label) = 0;
    virtual Result<void> close_window(std::string_view label) = 0;
    virtual Result<bool> is_window_visible(std::string_view label) = 0;
    virtual Result<bool> is_window_focused(std::string_view label) = 0;
    virtual Result<WindowGeometry> window_geometry(std::string_view label) = 0;
    virtual Result<void> set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) = 0;
    virtual Result<void> set_window_position(std::string_view label, std::int32_t x, std::int32_t y) = 0;
    virtual Result<void> set_window_maximized(std::string_view label, bool maximized) = 0;
    virtual Result<void> set_window_fullscreen(std::string_view label, bool fullscreen) = 0;
    virtual Result<void> set_window_decorated(std::string_view label, bool decorated) = 0;
    virtual std::vector<MonitorRect> monitors() = 0;
    virtual Result<void> open_devtools(std::string_view label) = 0;
    virtual Result<void> eval_script(std::string_view label, std::string_view script) = 0;

    // Events go to the web views the target names and to host listeners.
    virtual Result<void> emit(std::string_view event, const Json& payload) = 0;
    virtual Result<void> emit_to(const EventTarget& target, std::string_view event, const Json& payload) = 0;
    // For a window whose page may not listen yet (one just built): when its
    // page has no listener of `event`, the payload waits for the first one
    // and reaches it once. Pairs with an emission the page may have missed.
    virtual void deliver_when_listening(std::string_view label, std::string_view event, const Json& payload) = 0;
    virtual Result<std::uint64_t> listen(std::string_view event, EventTarget target, HostListener listener) = 0;
    virtual void unlisten(std::uint64_t id) = 0;

    // Closing a window whose page holds work the user has not saved. Such a
    // page listens to `close-requested` on its own window; the user's close
    // then sends it that event instead of destroying the window, and the
    // page closes the window itself once the user lets the work go.
    // page_answers_close: the page listens, and ran the last close request it
    // was sent (a page that left one unrun is stuck and is not waited for).
    virtual bool page_answers_close(std::string_view label) const = 0;
    // Sends that page `close-requested` with the payload; an error when the
    // page does not answer close requests.
    virtual Result<void> ask_page_to_close(std::string_view label, const Json& payload) = 0;

    // Asks the loop to end with this code; RunEvent::prevent_exit cannot stop
    // a request that carries a code unless the run-event callback refuses it.
    virtual void exit(std::int32_t code) = 0;
    virtual void restart() = 0;

    // Queues work on the main thread; false once the loop has gone. Work
    // queued before the loop's first turn has made the configured windows
    // and run the set-up hook waits for that.
    virtual bool run_on_main(std::function<void()> task) = 0;
    // Runs work on the worker pool.
    virtual void spawn(std::function<void()> task) = 0;

    virtual Plugin* plugin(std::string_view name) = 0;
    template <typename T>
    T* plugin_as(std::string_view name) {
        return dynamic_cast<T*>(plugin(name));
    }
};

}  // namespace zelm
