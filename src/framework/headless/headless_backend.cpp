/*
 * Keeps windows as in-memory records keyed by label, with no display, and reports to events_ what
 * a web view backend would. Each window call is logged in calls_, and an op named in failing_
 * fails once. The user_* and page_* methods let a test play what a user or a page does. Deferred
 * work goes through a task queue under mutex_: post may fill it from any thread, pump and run_loop
 * drain it, and stop_loop ends it with an exit code.
 */
#include "headless_backend.hpp"

#include <algorithm>
#include <utility>

#include "framework/core/permission.hpp"

namespace zelm {
namespace {

std::string origin_of(const std::string& url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return "null";
    const auto host_end = url.find_first_of("/?#", scheme_end + 3);
    return url.substr(0, host_end);
}

}  // namespace

// One monitor, 1920x1080 at the origin.
HeadlessBackend::HeadlessBackend() : monitors_{{0, 0, 1920, 1080}} {}

// Logs "<op> <label>" first, so failing and unknown calls are logged too; each matching entry in
// failing_ makes one call fail and is then used up.
Result<HeadlessBackend::Window*> HeadlessBackend::find(std::string_view label, const char* op) {
    calls_.push_back(std::string(op) + " " + std::string(label));
    if (const auto it = std::find(failing_.begin(), failing_.end(), op); it != failing_.end()) {
        failing_.erase(it);
        return Error(std::string(op) + " failed");
    }
    const auto it = windows_.find(label);
    if (it == windows_.end()) return Error("window not found: " + std::string(label));
    return &it->second;
}

Result<void> HeadlessBackend::create_window(const WindowConfig& config) {
    calls_.push_back("create " + config.label);
    if (const auto it = std::find(failing_.begin(), failing_.end(), "create"); it != failing_.end()) {
        failing_.erase(it);
        return Error("create failed");
    }
    Window w;
    w.config = config;
    w.url = config.url;
    auto& g = w.geometry;
    g.width = static_cast<std::uint32_t>(config.width);
    g.height = static_cast<std::uint32_t>(config.height);
    // New windows cascade, the way a window manager places them.
    g.x = config.x ? static_cast<std::int32_t>(*config.x) : next_x_;
    g.y = config.y ? static_cast<std::int32_t>(*config.y) : next_x_;
    next_x_ += 24;
    g.maximized = config.maximized;
    g.fullscreen = config.fullscreen;
    g.decorated = config.decorations;
    g.visible = config.visible;
    windows_.emplace(config.label, std::move(w));
    order_.push_back(config.label);
    // The init script and the first commit are reported once the window is stored and listed; the
    // commit's verdict is ignored here, unlike in navigate.
    windows_.at(config.label).init_script = events_->page_init_script(config.label);
    (void)events_->on_page_committed(config.label, config.url);
    if (config.visible && config.focus) set_focus(config.label);
    return {};
}

// Every other focused window is unfocused first, each with a Focused false event, then label gets
// one Focused true event, or none if it already had the focus; an unknown label makes at() throw
// std::out_of_range.
void HeadlessBackend::set_focus(const std::string& label) {
    for (auto& [other, w] : windows_) {
        if (other != label && w.geometry.focused) {
            w.geometry.focused = false;
            events_->on_window_event({other, WindowEventKind::Focused, false});
        }
    }
    auto& w = windows_.at(label);
    if (!w.geometry.focused) {
        w.geometry.focused = true;
        events_->on_window_event({label, WindowEventKind::Focused, true});
    }
}

// With report_close, CloseRequested comes before the window goes; Destroyed comes after the erase,
// so a handler looking the label up finds it gone.
void HeadlessBackend::destroy(const std::string& label, bool report_close) {
    if (report_close) events_->on_window_event({label, WindowEventKind::CloseRequested});
    windows_.erase(label);
    std::erase(order_, label);
    events_->on_window_event({label, WindowEventKind::Destroyed});
}

Result<void> HeadlessBackend::close_window(std::string_view label) {
    auto w = find(label, "close");
    if (!w) return w.error();
    destroy(std::string(label));
    return {};
}

// Showing does not take the focus.
Result<void> HeadlessBackend::show_window(std::string_view label) {
    auto w = find(label, "show");
    if (!w) return w.error();
    (*w)->geometry.visible = true;
    return {};
}

Result<void> HeadlessBackend::hide_window(std::string_view label) {
    auto w = find(label, "hide");
    if (!w) return w.error();
    auto& g = (*w)->geometry;
    g.visible = false;
    if (g.focused) {
        g.focused = false;
        // Hiding a focused window reports the focus lost, as minimizing does.
        events_->on_window_event({std::string(label), WindowEventKind::Focused, false});
    }
    return {};
}

Result<void> HeadlessBackend::focus_window(std::string_view label) {
    auto w = find(label, "focus");
    if (!w) return w.error();
    // A hidden window does not take the focus, and the call still succeeds.
    if ((*w)->geometry.visible) set_focus(std::string(label));
    return {};
}

Result<void> HeadlessBackend::unminimize_window(std::string_view label) {
    auto w = find(label, "unminimize");
    if (!w) return w.error();
    (*w)->geometry.minimized = false;
    return {};
}

// These set-calls change the geometry silently; only the user_* methods emit Moved and Resized.
Result<void> HeadlessBackend::set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) {
    auto w = find(label, "set_size");
    if (!w) return w.error();
    (*w)->geometry.width = width;
    (*w)->geometry.height = height;
    return {};
}

Result<void> HeadlessBackend::set_window_position(std::string_view label, std::int32_t x, std::int32_t y) {
    auto w = find(label, "set_position");
    if (!w) return w.error();
    (*w)->geometry.x = x;
    (*w)->geometry.y = y;
    return {};
}

Result<void> HeadlessBackend::set_window_maximized(std::string_view label, bool maximized) {
    auto w = find(label, "set_maximized");
    if (!w) return w.error();
    (*w)->geometry.maximized = maximized;
    return {};
}

Result<void> HeadlessBackend::set_window_fullscreen(std::string_view label, bool fullscreen) {
    auto w = find(label, "set_fullscreen");
    if (!w) return w.error();
    (*w)->geometry.fullscreen = fullscreen;
    return {};
}

Result<void> HeadlessBackend::set_window_decorated(std::string_view label, bool decorated) {
    auto w = find(label, "set_decorated");
    if (!w) return w.error();
    (*w)->geometry.decorated = decorated;
    return {};
}

// Geometry reads and script evaluation skip find, so they are neither logged nor made to fail.
Result<WindowGeometry> HeadlessBackend::window_geometry(std::string_view label) {
    const auto it = windows_.find(label);
    if (it == windows_.end()) return Error("window not found: " + std::string(label));
    return it->second.geometry;
}

Result<void> HeadlessBackend::eval_script(std::string_view label, std::string_view script) {
    const auto it = windows_.find(label);
    if (it == windows_.end()) return Error("window not found: " + std::string(label));
    // Scripts are only recorded, never run; evaluated keeps them in order until a committed
    // navigation clears it.
    it->second.evaluated.emplace_back(script);
    return {};
}

Result<void> HeadlessBackend::eval_script_then(std::string_view label, std::string_view script,
                                               std::function<void()> ran) {
    const auto it = windows_.find(label);
    if (it == windows_.end()) return Error("window not found: " + std::string(label));
    it->second.evaluated.emplace_back(script);
    // A hung page holds the callback until it recovers, crashes or navigates; otherwise the
    // callback is queued and runs on a later pump, never inside this call.
    if (it->second.hung) {
        it->second.unrun.push_back(std::move(ran));
    } else {
        post(std::move(ran));
    }
    return {};
}

Result<void> HeadlessBackend::open_devtools(std::string_view label) {
    auto w = find(label, "devtools");
    if (!w) return w.error();
    (*w)->devtools_open = true;
    return {};
}

void HeadlessBackend::deliver_ipc_answer(std::string_view, std::uint64_t reply_id, std::string answer_json) {
    // A later answer for the same reply id replaces the earlier one.
    answers_[reply_id] = std::move(answer_json);
}

std::string HeadlessBackend::ipc_post_function() const {
    return "function () { return Promise.reject(\"no IPC transport in a headless window\"); }";
}

// ---- user and pages --------------------------------------------------------

void HeadlessBackend::user_close(const std::string& label) {
    // The core reports the close it lets through itself.
    if (windows_.contains(label) && events_->on_close_requested(label)) destroy(label, false);
}

// Most of the user_* and page_* methods look windows up with at(), so an unknown label throws
// std::out_of_range.
void HeadlessBackend::page_hangs(const std::string& label) { windows_.at(label).hung = true; }

void HeadlessBackend::page_recovers(const std::string& label) { settle_unrun(windows_.at(label)); }

void HeadlessBackend::page_crashes(const std::string& label) {
    // A page that is gone runs nothing more; what it owed is settled.
    settle_unrun(windows_.at(label));
    events_->on_page_ended(label);
}

// The list is taken out before posting, so the window is left owing nothing, and each callback
// runs later from the queue in its original order.
void HeadlessBackend::settle_unrun(Window& w) {
    w.hung = false;
    for (auto& ran : std::exchange(w.unrun, {})) post(std::move(ran));
}

void HeadlessBackend::user_focus(const std::string& label) {
    if (windows_.contains(label)) set_focus(label);
}

void HeadlessBackend::user_move(const std::string& label, std::int32_t x, std::int32_t y) {
    auto& g = windows_.at(label).geometry;
    g.x = x;
    g.y = y;
    events_->on_window_event({label, WindowEventKind::Moved});
}

void HeadlessBackend::user_resize(const std::string& label, std::uint32_t width, std::uint32_t height) {
    auto& g = windows_.at(label).geometry;
    g.width = width;
    g.height = height;
    events_->on_window_event({label, WindowEventKind::Resized});
}

void HeadlessBackend::user_minimize(const std::string& label) {
    auto& g = windows_.at(label).geometry;
    g.minimized = true;
    if (g.focused) {
        g.focused = false;
        events_->on_window_event({label, WindowEventKind::Focused, false});
    }
}

void HeadlessBackend::user_maximize(const std::string& label, bool maximized) {
    windows_.at(label).geometry.maximized = maximized;
    events_->on_window_event({label, WindowEventKind::Resized});
}

void HeadlessBackend::navigate(const std::string& label, const std::string& url, LoadEnd end) {
    auto& w = windows_.at(label);
    // The init script is asked for even when the load then fails, and a failed load leaves the
    // URL, scripts and owed callbacks as they were.
    const auto script = events_->page_init_script(label);
    if (end == LoadEnd::Fails) return events_->on_page_not_committed(label);
    const auto shown = w.url;
    w.url = url;
    w.evaluated.clear();
    // A page that hung went with the navigation.
    settle_unrun(w);
    // The script is stored only after the load commits; if the commit is then refused, the
    // recursive navigate reloads the URL shown before and fetches a fresh script.
    w.init_script = script;
    // As a web view does, the app's page comes back in place of one the
    // window may not show.
    if (!events_->on_page_committed(label, url)) navigate(label, shown);
}

NavigationVerdict HeadlessBackend::page_navigates(const std::string& label, const std::string& url,
                                                  NavigationKind kind) {
    return events_->on_navigation(label, url, kind);
}

// Each message takes the next reply id; the origin is that of the window's current URL unless the
// caller gives one.
std::uint64_t HeadlessBackend::page_sends(const std::string& label, std::string body, std::optional<std::string> origin) {
    const auto reply_id = next_reply_++;
    const auto& w = windows_.at(label);
    events_->on_ipc_message({label, origin.value_or(origin_of(w.url)), std::move(body), reply_id});
    return reply_id;
}

std::optional<std::string> HeadlessBackend::answer(std::uint64_t reply_id) const {
    const auto it = answers_.find(reply_id);
    if (it == answers_.end()) return std::nullopt;
    return it->second;
}

const HeadlessBackend::Window* HeadlessBackend::window(const std::string& label) const {
    const auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : &it->second;
}

// Labels in creation order, without closed windows.
std::vector<std::string> HeadlessBackend::labels() const { return order_; }

// ---- loop ------------------------------------------------------------------

bool HeadlessBackend::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // Once stopped, tasks are refused and post returns false.
        if (stop_code_) return false;
        tasks_.push_back(std::move(task));
    }
    // Notifying after the lock is released lets the woken run_loop take the mutex at once.
    wake_.notify_all();
    return true;
}

void HeadlessBackend::stop_loop(int code) {
    {
        std::lock_guard lock(mutex_);
        // Only the first code counts; later stops keep it but still clear whatever is queued.
        if (!stop_code_) stop_code_ = code;
        tasks_.clear();
    }
    wake_.notify_all();
}

bool HeadlessBackend::loop_stopped() const {
    std::lock_guard lock(mutex_);
    return stop_code_.has_value();
}

std::optional<int> HeadlessBackend::stop_code() const {
    std::lock_guard lock(mutex_);
    return stop_code_;
}

std::optional<std::function<void()>> HeadlessBackend::next_task() {
    std::lock_guard lock(mutex_);
    // A stop ends pump between two tasks.
    if (stop_code_ || tasks_.empty()) return std::nullopt;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

// Tasks posted while pump runs are run in the same call, so it returns only with the queue empty
// or the loop stopped.
void HeadlessBackend::pump() {
    while (auto task = next_task()) (*task)();
}

int HeadlessBackend::run_loop() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Sleeps until a task is queued or a stop is set; a stop wins over queued tasks, and
            // its code is what run_loop returns.
            wake_.wait(lock, [this] { return stop_code_ || !tasks_.empty(); });
            if (stop_code_) return *stop_code_;
        }
        pump();
    }
}

}  // namespace zelm
