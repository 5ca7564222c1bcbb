/*
 * Builds and runs the application core: Builder gathers plugins, own commands and modules, and
 * build() makes the App, registers their command groups and sets up each plugin in order. run()
 * posts start() as the loop's first task, blocks in the backend's loop, then finish() delivers the
 * Exit event. As the backend's BackendEvents, App keeps the live windows, each window's page
 * tokens, close asks and remote status, and judges every navigation and commit. IPC messages are
 * checked for size and page token, parsed, authorized through the context's permission callback,
 * then run inline or on the worker pool, with every answer brought back to the main thread. Events
 * go through the EventBus, either as scripts evaluated in pages or as host listener calls.
 */
#include "app.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>

#include "command_registry.hpp"
#include "event_bus.hpp"
#include "ipc_message.hpp"
#include "navigation.hpp"
#include "page_script.hpp"
#include "panic.hpp"
#include "worker_pool.hpp"

namespace zelm {
namespace {

// Used when the context has no permission callback, so every command is refused.
Error not_allowed(std::string_view key) { return Error("Command " + std::string(key) + " not allowed by ACL"); }

// Anything containing "://" passes as is; otherwise leading slashes are stripped and the rest is
// joined to the app origin, e.g. "//index.html" becomes kAppOrigin + "/index.html" and "" becomes
// kAppOrigin + "/".
std::string absolute_url(const std::string& url) {
    if (url.find("://") != std::string::npos) return url;
    std::string path = url;
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    return std::string(kAppOrigin) + "/" + path;
}

// Exceptions stay on this side of the IPC boundary: a handler that throws
// answers with an error like any other failure.
template <typename F>
Result<Json> guarded(const Invocation& call, F&& run) {
    // JSON errors (a missing or mistyped argument) become invalid-argument errors naming the call;
    // other standard exceptions become plain errors; anything not derived from std::exception
    // still propagates.
    try {
        return run();
    } catch (const Json::exception& e) {
        return invalid_args(call, e.what());
    } catch (const std::exception& e) {
        return Error(e.what());
    }
}

// hardware_concurrency() may return 0 when unknown, which the clamp turns into 2; on large
// machines the pool stops at 8.
unsigned worker_count() { return std::clamp(std::thread::hardware_concurrency(), 2u, 8u); }

}  // namespace

// ---- Builder ---------------------------------------------------------------

Builder& Builder::plugin(PluginPtr plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::command(std::string name, Command command) {
    commands_.emplace_back(std::move(name), std::move(command));
    return *this;
}

Builder& Builder::core_module(std::string name, CommandTable commands) {
    modules_.emplace_back(std::move(name), std::move(commands));
    return *this;
}

Builder& Builder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}

// A failure to find the app's paths returns before any App exists; modules are registered first,
// then own commands, then each plugin's group.
Result<std::unique_ptr<App>> Builder::build(AppContext context, std::unique_ptr<Backend> backend) {
    auto paths = app_paths_for(context.identifier);
    if (!paths) return paths.error();
    std::unique_ptr<App> app(new App(std::move(context), std::move(*paths), std::move(backend)));
    for (auto& [name, commands] : modules_) app->commands_->add_group(name, std::move(commands));
    for (auto& [name, command] : commands_) app->commands_->add(std::move(name), std::move(command));
    app->setup_ = std::move(setup_);
    // Plugins join one by one, so that a plugin's set-up finds the ones
    // registered before it and not those after it.
    for (auto& plugin : plugins_) {
        app->plugins_.push_back(std::move(plugin));
        auto& added = *app->plugins_.back();
        app->commands_->add_group(added.name(), added.commands());
        // On failure the partly built App, with the plugins that already joined, is destroyed when
        // the error is returned.
        if (auto ready = added.setup(*app); !ready) {
            return Error("failed to initialize plugin `" + std::string(added.name()) + "`: " + ready.error().message);
        }
    }
    // Only the emptied pointers remain here after the moves.
    plugins_.clear();
    return app;
}

// ---- App -------------------------------------------------------------------

App::App(AppContext context, AppPaths paths, std::unique_ptr<Backend> backend)
    : context_(std::move(context)),
      paths_(std::move(paths)),
      backend_(std::move(backend)),
      commands_(std::make_unique<CommandRegistry>()),
      events_(std::make_unique<EventBus>()),
      workers_(std::make_unique<WorkerPool>(worker_count())) {
    // Attached in the constructor, so the backend can report back from the very first
    // create_window.
    backend_->attach(*this);
    commands_->add_group("event", event_module_commands());
}

// Members would otherwise be destroyed in reverse declaration order, taking before_start_mutex_,
// started_, windows_ and the token maps before workers_; an answer a worker is still posting
// reaches those through run_on_main and answer().
App::~App() {
    // Workers may still post answers; let them finish while the backend lives.
    workers_.reset();
}

int App::run(RunEventCallback on_run_event) {
    on_run_event_ = std::move(on_run_event);
    // start() runs as a task so the windows are made from inside the loop; a loop that refuses
    // even this first task cannot run the app.
    if (!backend_->post([this] { start(on_run_event_); })) panic("the event loop refused its first task");
    const int code = backend_->run_loop();
    return finish(code);
}

// Windows marked not to be created are skipped; any creation failure ends the process, and the
// set-up hook runs only after all configured windows exist.
void App::start(RunEventCallback on_run_event) {
    on_run_event_ = std::move(on_run_event);
    for (const auto& window : context_.windows) {
        if (!window.create) continue;
        if (auto made = create_window(window); !made) {
            panic("failed to create window `" + window.label + "`: " + made.error().message);
        }
    }
    if (setup_) {
        if (auto ready = setup_(*this); !ready) panic("Failed to setup app: " + ready.error().message);
    }
    {
        // Posted under the lock, so that a task queued meanwhile from another
        // thread runs after these, in the order the tasks were asked for.
        std::lock_guard lock(before_start_mutex_);
        started_ = true;
        // Each queued task is posted in the order it was asked for; a refusal from post() is
        // ignored here.
        for (auto& task : before_start_) backend_->post(std::move(task));
        before_start_.clear();
    }
    // Ready goes out after the set-up hook, while the tasks just posted have yet to run on the
    // loop.
    RunEvent ready{RunEventKind::Ready, std::nullopt};
    deliver_run_event(ready);
}

int App::finish(int code) {
    // Setting the code here makes any later request_exit a no-op and lets exit_decided() report
    // true.
    exit_code_ = code;
    RunEvent exit_event{RunEventKind::Exit, code};
    deliver_run_event(exit_event);
    return code;
}

// Plugins hear first, in registration order, then the run callback; the event is passed by
// reference so a listener can mark it, e.g. to prevent an exit.
void App::deliver_run_event(RunEvent& event) {
    for (auto& plugin : plugins_) plugin->on_run_event(*this, event);
    if (on_run_event_) on_run_event_(*this, event);
}

void App::request_exit(std::optional<std::int32_t> code) {
    if (exit_code_) return;  // already on the way out
    RunEvent request{RunEventKind::ExitRequested, code};
    deliver_run_event(request);
    // A prevented request leaves exit_code_ unset, so a later request is asked again; no code
    // means 0.
    if (request.exit_prevented()) return;
    exit_code_ = code.value_or(0);
    backend_->stop_loop(*exit_code_);
}

void App::exit(std::int32_t code) {
    // Routed through the loop so the request runs on the main thread, where listeners may still
    // prevent it.
    if (!backend_->post([this, code] { request_exit(code); })) {
        // The loop is gone: end here, with the code that was asked for.
        std::fflush(nullptr);
        // _Exit runs no destructors or atexit handlers, so the streams are flushed first.
        std::_Exit(code);
    }
}

// Only ends the loop with kRestartExitCode; starting the program again is left to whoever reads
// run()'s code.
void App::restart() { exit(kRestartExitCode); }

bool App::run_on_main(std::function<void()> task) {
    {
        std::lock_guard lock(before_start_mutex_);
        // Until start() sets started_, tasks are only held and true is returned though nothing was
        // posted yet.
        if (!started_) {
            before_start_.push_back(std::move(task));
            return true;
        }
    }
    return backend_->post(std::move(task));
}

void App::spawn(std::function<void()> task) { workers_->submit(std::move(task)); }

Plugin* App::plugin(std::string_view name) {
    // Linear search; the first plugin registered under the name wins.
    for (auto& plugin : plugins_) {
        if (plugin->name() == name) return plugin.get();
    }
    return nullptr;
}

// ---- windows ---------------------------------------------------------------

std::vector<std::string> App::window_labels() const { return windows_; }

bool App::has_window(std::string_view label) const {
    return std::find(windows_.begin(), windows_.end(), label) != windows_.end();
}

Result<void> App::create_window(WindowConfig config) {
    // Labels must be non-empty and unique among live windows; a label can be reused once its
    // window is destroyed.
    if (config.label.empty()) return Error("a window needs a label");
    if (has_window(config.label)) return Error("a window with label `" + config.label + "` already exists");
    config.url = absolute_url(config.url);
    // A window whose start URL is not on the app origin becomes remote, which lets its pages
    // navigate and commit anything.
    if (navigation_target(config.url) != NavigationTarget::App) remote_windows_.insert(config.label);
    // Listed first: the backend asks for the page script while it builds.
    windows_.push_back(config.label);
    // A failed create undoes all per-window state, including a page token the backend may have
    // drawn while building.
    if (auto made = backend_->create_window(config); !made) {
        std::erase(windows_, config.label);
        page_tokens_.erase(config.label);
        remote_windows_.erase(config.label);
        return made;
    }
    // Plugins hear of a window only once the backend has made it.
    for (auto& plugin : plugins_) plugin->on_window_created(*this, config);
    return {};
}

namespace {
Error no_window(std::string_view label) { return Error("window not found: " + std::string(label)); }
}  // namespace

// Returns early with a not-found error, so only functions returning a Result may use it.
#define ZELM_REQUIRE_WINDOW(label) \
    if (!has_window(label)) return no_window(label)

Result<void> App::show_window(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->show_window(label);
}
Result<void> App::hide_window(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->hide_window(label);
}
Result<void> App::focus_window(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->focus_window(label);
}
Result<void> App::unminimize_window(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->unminimize_window(label);
}
Result<void> App::close_window(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->close_window(label);
}
// Visibility and focus are both read from a fresh geometry query.
Result<bool> App::is_window_visible(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    auto geometry = backend_->window_geometry(label);
    if (!geometry) return geometry.error();
    return geometry->visible;
}
Result<bool> App::is_window_focused(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    auto geometry = backend_->window_geometry(label);
    if (!geometry) return geometry.error();
    return geometry->focused;
}
Result<WindowGeometry> App::window_geometry(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->window_geometry(label);
}
Result<void> App::set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->set_window_size(label, width, height);
}
Result<void> App::set_window_position(std::string_view label, std::int32_t x, std::int32_t y) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->set_window_position(label, x, y);
}
Result<void> App::set_window_maximized(std::string_view label, bool maximized) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->set_window_maximized(label, maximized);
}
Result<void> App::set_window_fullscreen(std::string_view label, bool fullscreen) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->set_window_fullscreen(label, fullscreen);
}
Result<void> App::set_window_decorated(std::string_view label, bool decorated) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->set_window_decorated(label, decorated);
}
Result<void> App::open_devtools(std::string_view label) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->open_devtools(label);
}
Result<void> App::eval_script(std::string_view label, std::string_view script) {
    ZELM_REQUIRE_WINDOW(label);
    return backend_->eval_script(label, script);
}

#undef ZELM_REQUIRE_WINDOW

void App::on_window_event(const WindowEvent& event) {
    for (auto& plugin : plugins_) plugin->on_window_event(*this, event);
    // Plugins see every window event before the core reacts to it.
    switch (event.kind) {
        case WindowEventKind::Focused:
            (void)emit_to(EventTarget::window(event.label), "window-focus-changed", event.focused);
            break;
        // A destroyed window loses its tokens, close ask, remote mark, page listeners and held
        // events.
        case WindowEventKind::Destroyed: {
            const bool known = has_window(event.label);
            std::erase(windows_, event.label);
            page_tokens_.erase(event.label);
            close_asks_.erase(event.label);
            remote_windows_.erase(event.label);
            events_->forget_page(event.label);
            events_->drop_held(event.label);
            // Exit is requested only when a known window's destruction empties the list, so a
            // Destroyed for a label never listed does not end the app; listeners may still prevent
            // that exit.
            if (known && windows_.empty()) request_exit(std::nullopt);
            break;
        }
        default:
            break;
    }
}

bool App::on_close_requested(const std::string& window_label) {
    // While an earlier ask has not yet run in the page, this is false, so a second close request
    // on a hung page closes the window instead of waiting forever.
    if (page_answers_close(window_label)) {
        (void)ask_page_to_close(window_label, Json("close"));
        return false;
    }
    // The window is going; plugins hear CloseRequested as a window event and the backend destroys
    // it.
    on_window_event({window_label, WindowEventKind::CloseRequested});
    return true;
}

void App::on_page_ended(const std::string& window_label) {
    // A new page must register its listeners again; a close ask sent to the dead page is dropped
    // so the next close request goes straight through.
    events_->forget_page(window_label);
    close_asks_.erase(window_label);
}

std::string App::page_init_script(const std::string& window_label) {
    // A new token for every call, overwriting any pending one from a navigation that never
    // reported back.
    auto token = new_page_token();
    page_tokens_[window_label].pending = token;
    std::vector<std::string> scripts;
    // Plugin page scripts go in plugin registration order.
    for (const auto& plugin : plugins_) scripts.push_back(plugin->page_script());
    return zelm::page_init_script(window_label, token, backend_->ipc_post_function(), scripts);
}

bool App::on_page_committed(const std::string& window_label, const std::string& url) {
    // Promotion happens only when a token is pending; a commit with none keeps the current token
    // and listeners.
    if (const auto it = page_tokens_.find(window_label); it != page_tokens_.end() && !it->second.pending.empty()) {
        it->second.current = std::exchange(it->second.pending, {});
        // The previous page's listeners went with it.
        events_->forget_page(window_label);
        close_asks_.erase(window_label);
    }
    // The token is promoted even when the page is then refused, since the refused page did commit
    // and the app page replacing it draws a token of its own.
    if (remote_windows_.contains(window_label) ||
        navigation_verdict(navigation_target(url), NavigationKind::Page) == NavigationVerdict::Allow) {
        return true;
    }
    // Only the text before the first ':' is logged; a URL with no ':' is printed whole.
    std::cerr << "window `" << window_label << "` may not show a " << url.substr(0, url.find(':'))
              << " page; its app page is loaded again\n";
    return false;
}

void App::on_page_not_committed(const std::string& window_label) {
    // The pending token is dropped and the current page's token keeps working.
    if (const auto it = page_tokens_.find(window_label); it != page_tokens_.end()) it->second.pending.clear();
}

NavigationVerdict App::on_navigation(const std::string& window_label, const std::string& url, NavigationKind kind) {
    // Remote windows are not judged at all.
    if (remote_windows_.contains(window_label)) return NavigationVerdict::Allow;
    const auto verdict = navigation_verdict(navigation_target(url), kind);
    if (verdict == NavigationVerdict::OpenedExternally) {
        // An external open stands only if some plugin's open_link accepts the URL; the first that
        // does wins, and if none does the navigation is refused.
        for (auto& plugin : plugins_) {
            if (plugin->open_link(*this, url)) return verdict;
        }
    } else if (verdict == NavigationVerdict::Allow) {
        return verdict;
    }
    // The scheme only: the rest of a URL may carry secrets.
    std::cerr << "window `" << window_label << "` may not go to a " << url.substr(0, url.find(':'))
              << " address; refused\n";
    return NavigationVerdict::Refuse;
}

bool App::has_command(std::string_view key) const { return commands_->find(key) != nullptr; }

std::optional<std::string> App::page_token(std::string_view label) const {
    const auto it = page_tokens_.find(label);
    // Empty until the window's first page commits.
    if (it == page_tokens_.end() || it->second.current.empty()) return std::nullopt;
    return it->second.current;
}

// ---- events ----------------------------------------------------------------

Result<void> App::emit(std::string_view event, const Json& payload) { return emit_to(EventTarget::any(), event, payload); }

Result<void> App::emit_to(const EventTarget& target, std::string_view event, const Json& payload) {
    // Delivery to pages of windows that are gone is skipped; the first failed evaluation becomes
    // the result, but later pages and all host listeners are still served.
    if (!is_valid_event_name(event)) return Error("invalid event name");
    const auto to = events_->deliveries(target, event, payload);
    Result<void> outcome;
    for (const auto& page : to.pages) {
        if (!has_window(page.window_label)) continue;
        if (auto sent = backend_->eval_script(page.window_label, page.script); !sent && outcome) outcome = sent;
    }
    for (const auto& listener : to.host) listener(payload);
    return outcome;
}

void App::deliver_when_listening(std::string_view label, std::string_view event, const Json& payload) {
    // Unknown windows and invalid names are dropped without error; held events wait until the page
    // listens for that event or the window is destroyed.
    if (!has_window(label) || !is_valid_event_name(event)) return;
    events_->hold_for_page(label, event, payload);
}

Result<std::uint64_t> App::listen(std::string_view event, EventTarget target, HostListener listener) {
    if (!is_valid_event_name(event)) return Error("invalid event name");
    return events_->listen_host(event, std::move(target), std::move(listener));
}

void App::unlisten(std::uint64_t id) { events_->unlisten(id); }

bool App::page_answers_close(std::string_view label) const {
    // True only while the window lives, its page listens for close requests, and no ask is
    // outstanding: none was sent, or the last one has run.
    if (!has_window(label) || !events_->page_listens(label, kCloseRequestedEvent)) return false;
    const auto ask = close_asks_.find(label);
    return ask == close_asks_.end() || ask->second.ran;
}

Result<void> App::ask_page_to_close(std::string_view label, const Json& payload) {
    if (!page_answers_close(label)) {
        return Error("the page of window `" + std::string(label) + "` does not answer close requests");
    }
    const std::string window(label);
    // Each ask gets a serial, so a callback from an older ask that was replaced does not mark the
    // newer one as run; after a commit or page end the entry is gone and late callbacks find
    // nothing.
    const auto serial = ++close_ask_serial_;
    close_asks_[window] = {serial, false};
    const auto to = events_->deliveries(EventTarget::window(window), kCloseRequestedEvent, payload);
    Result<void> outcome;
    for (const auto& page : to.pages) {
        auto sent = backend_->eval_script_then(page.window_label, page.script, [this, window, serial] {
            if (const auto ask = close_asks_.find(window); ask != close_asks_.end() && ask->second.serial == serial) {
                ask->second.ran = true;
            }
        });
        if (!sent && outcome) outcome = sent;
    }
    // Host listeners hear the close request as well, after every page delivery was sent.
    for (const auto& listener : to.host) listener(payload);
    return outcome;
}

CommandTable App::event_module_commands() {
    CommandTable table;
    table["listen"] = Command::sync([this](Invocation& call) -> Result<Json> {
        const auto event = call.args.value("event", Json());
        if (!event.is_string() || !is_valid_event_name(event.get<std::string>())) return Error("invalid event name");
        auto target = event_target_from_json(call.args.value("target", Json()));
        if (!target) return invalid_args(call, target.error().message);
        const auto handler = call.args.value("handler", Json());
        // handler is the id of a callback the page registered; the returned id is what unlisten
        // takes.
        if (!handler.is_number_unsigned()) return invalid_args(call, "handler must be a callback id");
        const auto id = events_->listen_page(call.window_label, event.get<std::string>(), std::move(*target),
                                             handler.get<std::uint64_t>());
        // Delivered after the answer, so the page's listen() has settled.
        for (auto& held : events_->take_held(call.window_label, event.get<std::string>(), id)) {
            // Posted rather than evaluated now, so they reach the page after this command's
            // answer; the window may close before the task runs, hence the check inside.
            backend_->post([this, held = std::move(held)] {
                if (has_window(held.window_label)) (void)backend_->eval_script(held.window_label, held.script);
            });
        }
        return Json(id);
    });
    table["unlisten"] = Command::sync([this](Invocation& call) -> Result<Json> {
        const auto id = call.args.value("eventId", Json());
        if (!id.is_number_unsigned()) return invalid_args(call, "eventId must be an event id");
        // Scoped to the calling window, so a page can only remove its own listeners.
        events_->unlisten_page(call.window_label, id.get<std::uint64_t>());
        return Json(nullptr);
    });
    table["emit"] = Command::sync([this](Invocation& call) -> Result<Json> {
        const auto event = call.args.value("event", Json());
        if (!event.is_string()) return Error("invalid event name");
        // An emit from a page goes to every target, just like the host's emit().
        if (auto sent = emit(event.get<std::string>(), call.args.value("payload", Json())); !sent) return sent.error();
        return Json(nullptr);
    });
    table["emit_to"] = Command::sync([this](Invocation& call) -> Result<Json> {
        const auto event = call.args.value("event", Json());
        if (!event.is_string()) return Error("invalid event name");
        auto target = event_target_from_json(call.args.value("target", Json()));
        if (!target) return invalid_args(call, target.error().message);
        // Invalid names are rejected by emit_to itself; the target is checked here first.
        if (auto sent = emit_to(*target, event.get<std::string>(), call.args.value("payload", Json())); !sent) {
            return sent.error();
        }
        return Json(nullptr);
    });
    return table;
}

// ---- IPC -------------------------------------------------------------------

void App::answer(const std::string& label, std::uint64_t reply_id, std::string answer_json) {
    // The window's destruction already dropped its state; answering into it is pointless.
    if (!has_window(label)) return;  // the asking page is gone
    backend_->deliver_ipc_answer(label, reply_id, std::move(answer_json));
}

void App::refuse_message(const IpcMessage& message, std::optional<std::uint64_t> id, std::string error) {
    answer(message.window_label, message.reply_id, ipc_answer_json(id, Error(std::move(error))));
}

// Every message is answered, an unusable one with an error: the page's
// promise settles and the backend lets go of the message's reply.
void App::on_ipc_message(IpcMessage message) {
    // Checked before everything else, so an oversized body is never searched for the token or
    // parsed.
    if (message.body.size() > kMaxIpcMessageBytes) {
        return refuse_message(message, std::nullopt, kOversizedIpcMessage);
    }
    // Before any parsing: only the page the window shows holds its token.
    const auto tokens = page_tokens_.find(message.window_label);
    // Messages from a page that has not committed, or from a replaced page still holding an old
    // token, are refused without an id.
    if (tokens == page_tokens_.end() || !ipc_message_carries_token(message.body, tokens->second.current)) {
        return refuse_message(message, std::nullopt, "invalid IPC message: not from the page of this window");
    }
    auto parsed = parse_ipc_message(message.body);
    // A body that failed to parse is answered with its id whenever one could be read.
    if (!parsed.request) return refuse_message(message, parsed.id, parsed.error);
    const auto id = *parsed.id;
    const auto reply = [this, label = message.window_label, reply_id = message.reply_id, id](const Result<Json>& r) {
        answer(label, reply_id, ipc_answer_json(id, r));
    };
    auto& request = *parsed.request;

    // Without a permission callback every command is refused.
    auto grant = context_.permissions ? context_.permissions(request.cmd, message.window_label, message.origin)
                                      : Result<Grant>(not_allowed(request.cmd));
    if (!grant) return reply(grant.error());

    // Permission comes before lookup, so an unpermitted unknown command gets the ACL error rather
    // than not-found.
    const Command* command = commands_->find(request.cmd);
    if (!command) return reply(Error("Command " + request.cmd + " not found"));

    Invocation call{this, request.cmd, message.window_label, std::move(request.args), std::move(grant->command_scope),
                    std::move(grant->global_scope)};
    if (const auto* sync = std::get_if<SyncHandler>(&command->handler)) {
        // Sync handlers run on the main thread and are answered at once.
        return reply(guarded(call, [&] { return (*sync)(call); }));
    }
    auto handler = std::get<AsyncHandler>(command->handler);
    Responder responder([this, reply](Result<Json> result) {
        // Whatever thread answers, the reply runs on the main thread, where answer() reads
        // windows_.
        run_on_main([reply, result = std::move(result)] { reply(result); });
    });
    // A handler that returns normally answers through the responder itself, now or later; only a
    // throw is answered here with the caught error.
    workers_->submit([handler = std::move(handler), call = std::move(call), responder]() mutable {
        auto failed = guarded(call, [&]() -> Result<Json> {
            handler(call, responder);
            return Json(nullptr);
        });
        if (!failed) responder.answer(std::move(failed));
    });
}

}  // namespace zelm
