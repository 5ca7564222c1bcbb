#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../backend/backend.hpp"
#include "app_handle.hpp"
#include "context.hpp"
#include "plugin.hpp"
#include "result.hpp"
#include "run_event.hpp"

namespace zelm {

class App;

using SetupHook = std::function<Result<void>(AppHandle& app)>;
using RunEventCallback = std::function<void(AppHandle& app, RunEvent& event)>;

// Collects what the application is made of, then builds it from the context.
class Builder {
public:
    // Registration order is set-up order.
    Builder& plugin(PluginPtr plugin);
    // A command the host answers itself, addressed by its bare name.
    Builder& command(std::string name, Command command);
    // A framework module addressed like a plugin ("plugin:<name>|<command>")
    // but with no set-up of its own.
    Builder& core_module(std::string name, CommandTable commands);
    // Called once the loop is ready and the configured windows exist.
    Builder& setup(SetupHook hook);

    // Sets up every plugin in order; the first failure ends the build.
    Result<std::unique_ptr<App>> build(AppContext context, std::unique_ptr<Backend> backend);

private:
    std::vector<PluginPtr> plugins_;
    std::vector<std::pair<std::string, Command>> commands_;
    std::vector<std::pair<std::string, CommandTable>> modules_;
    SetupHook setup_;
};

class CommandRegistry;
class EventBus;
class WorkerPool;

// The running application: owns the backend, the plugins and their commands,
// the event listeners and the exit logic. Lives until the process ends.
class App final : public AppHandle, private BackendEvents {
public:
    ~App() override;

    // Runs the loop until an exit request is let through; returns its code
    // after the exit event has gone to the plugins and the callback.
    int run(RunEventCallback on_run_event);

    // The same in steps, for a loop that is driven from outside (tests):
    // start() does what the loop's first turn does, finish() what follows
    // its end.
    void start(RunEventCallback on_run_event);
    int finish(int code);
    bool exit_decided() const { return exit_code_.has_value(); }
    std::optional<int> decided_exit_code() const { return exit_code_; }

    // AppHandle
    const AppContext& context() const override { return context_; }
    const AppPaths& paths() const override { return paths_; }
    std::vector<std::string> window_labels() const override;
    bool has_window(std::string_view label) const override;
    Result<void> create_window(WindowConfig config) override;
    Result<void> show_window(std::string_view label) override;
    Result<void> hide_window(std::string_view label) override;
    Result<void> focus_window(std::string_view label) override;
    Result<void> unminimize_window(std::string_view label) override;
    Result<void> close_window(std::string_view label) override;
    Result<bool> is_window_visible(std::string_view label) override;
    Result<bool> is_window_focused(std::string_view label) override;
    Result<WindowGeometry> window_geometry(std::string_view label) override;
    Result<void> set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) override;
    Result<void> set_window_position(std::string_view label, std::int32_t x, std::int32_t y) override;
    Result<void> set_window_maximized(std::string_view label, bool maximized) override;
    Result<void> set_window_fullscreen(std::string_view label, bool fullscreen) override;
    Result<void> set_window_decorated(std::string_view label, bool decorated) override;
    std::vector<MonitorRect> monitors() override { return backend_->monitors(); }
    Result<void> open_devtools(std::string_view label) override;
    Result<void> eval_script(std::string_view label, std::string_view script) override;
    Result<void> emit(std::string_view event, const Json& payload) override;
    Result<void> emit_to(const EventTarget& target, std::string_view event, const Json& payload) override;
    void deliver_when_listening(std::string_view label, std::string_view event, const Json& payload) override;
    Result<std::uint64_t> listen(std::string_view event, EventTarget target, HostListener listener) override;
    void unlisten(std::uint64_t id) override;
    bool page_answers_close(std::string_view label) const override;
    Result<void> ask_page_to_close(std::string_view label, const Json& payload) override;
    void exit(std::int32_t code) override;
    void restart() override;
    bool run_on_main(std::function<void()> task) override;
    void spawn(std::function<void()> task) override;
    Plugin* plugin(std::string_view name) override;

    Backend& backend() { return *backend_; }
    // Whether a command key ("plugin:<name>|<command>" or an own command's
    // bare name) has a handler.
    bool has_command(std::string_view key) const;
    // The secret of the page a window shows now; a backend or test needs it
    // to speak as that page.
    std::optional<std::string> page_token(std::string_view label) const;

private:
    friend class Builder;
    App(AppContext context, AppPaths paths, std::unique_ptr<Backend> backend);

    // BackendEvents
    void on_window_event(const WindowEvent& event) override;
    bool on_close_requested(const std::string& window_label) override;
    void on_page_ended(const std::string& window_label) override;
    void on_ipc_message(IpcMessage message) override;
    std::string page_init_script(const std::string& window_label) override;
    bool on_page_committed(const std::string& window_label, const std::string& url) override;
    void on_page_not_committed(const std::string& window_label) override;
    NavigationVerdict on_navigation(const std::string& window_label, const std::string& url,
                                    NavigationKind kind) override;

    CommandTable event_module_commands();
    void request_exit(std::optional<std::int32_t> code);
    void deliver_run_event(RunEvent& event);
    void answer(const std::string& label, std::uint64_t reply_id, std::string answer_json);
    void refuse_message(const IpcMessage& message, std::optional<std::uint64_t> id, std::string error);

    AppContext context_;
    AppPaths paths_;
    std::unique_ptr<Backend> backend_;
    std::vector<PluginPtr> plugins_;
    std::unique_ptr<CommandRegistry> commands_;
    std::unique_ptr<EventBus> events_;
    std::unique_ptr<WorkerPool> workers_;
    SetupHook setup_;
    RunEventCallback on_run_event_;
    std::vector<std::string> windows_;  // live, in creation order
    // Windows made for pages of other origins (a remote console): they
    // navigate as their pages see fit.
    std::set<std::string, std::less<>> remote_windows_;
    // Per window: the token of the page it shows, and the one drawn for a
    // navigation that has not committed yet.
    struct PageTokens {
        std::string current;
        std::string pending;
    };
    std::map<std::string, PageTokens, std::less<>> page_tokens_;
    // Per window: the last close request its current page was sent, and
    // whether the page has run it yet.
    struct CloseAsk {
        std::uint64_t serial = 0;
        bool ran = false;
    };
    std::map<std::string, CloseAsk, std::less<>> close_asks_;
    std::uint64_t close_ask_serial_ = 0;
    std::optional<int> exit_code_;
    // Work queued for the main thread before start() made the windows and
    // ran the set-up hook (a second launch handing over while this one
    // starts); it would otherwise run first, on an application half made.
    std::mutex before_start_mutex_;
    bool started_ = false;
    std::vector<std::function<void()>> before_start_;
};

}  // namespace zelm
