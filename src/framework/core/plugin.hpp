#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app_handle.hpp"
#include "json.hpp"
#include "result.hpp"
#include "run_event.hpp"
#include "window.hpp"

namespace zelm {

// One call from a page, after it passed the permission check.
struct Invocation {
    AppHandle* app = nullptr;
    std::string command;  // the full key, e.g. "plugin:http|fetch"
    std::string window_label;
    Json args = Json::object();
    Json command_scope;  // of the matching grant, null when none
    Json global_scope;   // of the plugin, null when none
};

// "invalid args for command <key>: <detail>"
Error invalid_args(const Invocation& call, std::string_view detail);

// The answer channel of an asynchronous command. The first resolve or reject
// wins; a responder dropped without either answers with an error, so a page
// never waits forever. Copies share one answer.
class Responder {
public:
    using Deliver = std::function<void(Result<Json>)>;
    explicit Responder(Deliver deliver);

    void resolve(Json value) const;
    void reject(std::string message) const;
    void answer(Result<Json> result) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

using SyncHandler = std::function<Result<Json>(Invocation& call)>;
// Runs on the worker pool; answers through the responder, possibly later.
using AsyncHandler = std::function<void(Invocation call, Responder responder)>;

struct Command {
    std::variant<SyncHandler, AsyncHandler> handler;

    static Command sync(SyncHandler handler) { return {std::move(handler)}; }
    static Command async(AsyncHandler handler) { return {std::move(handler)}; }
};

// Command name (without the "plugin:<name>|" prefix) -> handler.
using CommandTable = std::map<std::string, Command, std::less<>>;

// A plugin: a name that pages address it by, the settings the host gave it,
// a set-up step run in registration order when the application is built, a
// table of commands, an optional script put into every page, and hooks for
// window and run events.
class Plugin {
public:
    virtual ~Plugin() = default;

    virtual std::string_view name() const = 0;
    virtual Json settings() const { return Json::object(); }
    // An error here fails the build: "failed to initialize plugin `<name>`: <error>".
    virtual Result<void> setup(AppHandle&) { return {}; }
    virtual CommandTable commands() { return {}; }
    virtual std::string page_script() const { return {}; }

    virtual void on_window_created(AppHandle&, const WindowConfig&) {}
    virtual void on_window_event(AppHandle&, const WindowEvent&) {}
    // Plugins see run events before the application's own callback.
    virtual void on_run_event(AppHandle&, RunEvent&) {}
    // A web page that a window may not show; true when this plugin had the
    // system open it.
    virtual bool open_link(AppHandle&, const std::string& /*url*/) { return false; }
};

using PluginPtr = std::unique_ptr<Plugin>;

}  // namespace zelm
