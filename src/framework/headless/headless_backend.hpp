#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/backend.hpp"

namespace zelm {

// A backend without a display: windows are records in memory, web views run
// no script (what would be evaluated is kept), and the loop is a task queue
// that runs either blocking (run_loop) or step by step (pump) for tests,
// which also play the user and the pages through the methods below.
class HeadlessBackend final : public Backend {
public:
    struct Window {
        WindowConfig config;
        WindowGeometry geometry;
        std::string url;
        std::string init_script;             // of the current page
        std::vector<std::string> evaluated;  // scripts evaluated in the page, oldest first
        bool hung = false;
        std::vector<std::function<void()>> unrun;  // what a hung page owes word of having run
        bool devtools_open = false;
    };

    HeadlessBackend();

    // Driving the loop from a test.
    void pump();  // runs queued tasks, and those they queue, until none is left or the loop stopped
    bool loop_stopped() const;
    std::optional<int> stop_code() const;

    // The user and the pages.
    // The close button: the window is destroyed unless the core holds it for
    // its page to answer.
    void user_close(const std::string& label);
    void user_focus(const std::string& label);
    void user_move(const std::string& label, std::int32_t x, std::int32_t y);
    void user_resize(const std::string& label, std::uint32_t width, std::uint32_t height);
    void user_minimize(const std::string& label);
    void user_maximize(const std::string& label, bool maximized);
    enum class LoadEnd { Commits, Fails };
    // A navigation of the window's top frame: it starts (a new init script)
    // and then commits or ends without a new page. A page the core does not
    // let the window show is followed by the one it showed before.
    void navigate(const std::string& label, const std::string& url, LoadEnd end = LoadEnd::Commits);
    // What the core says to a navigation the page attempts.
    NavigationVerdict page_navigates(const std::string& label, const std::string& url, NavigationKind kind);
    // A page whose script thread is stuck: scripts evaluated in it from now
    // on are kept but not run, until it recovers (then they run, in order).
    void page_hangs(const std::string& label);
    void page_recovers(const std::string& label);
    // The engine's process behind the page ended (a crash).
    void page_crashes(const std::string& label);
    // Posts a message as the page of `label`; the answer arrives in answers().
    std::uint64_t page_sends(const std::string& label, std::string body, std::optional<std::string> origin = {});
    std::optional<std::string> answer(std::uint64_t reply_id) const;

    const Window* window(const std::string& label) const;
    std::vector<std::string> labels() const;
    // Window operations the core asked for, as "<op> <label>", in order.
    const std::vector<std::string>& calls() const { return calls_; }
    void set_monitors(std::vector<MonitorRect> monitors) { monitors_ = std::move(monitors); }
    // Makes the next operations of this kind fail, e.g. "hide" or "create".
    void fail(const std::string& op) { failing_.push_back(op); }

    // Backend
    void attach(BackendEvents& events) override { events_ = &events; }
    Result<void> create_window(const WindowConfig& config) override;
    Result<void> close_window(std::string_view label) override;
    Result<void> show_window(std::string_view label) override;
    Result<void> hide_window(std::string_view label) override;
    Result<void> focus_window(std::string_view label) override;
    Result<void> unminimize_window(std::string_view label) override;
    Result<void> set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) override;
    Result<void> set_window_position(std::string_view label, std::int32_t x, std::int32_t y) override;
    Result<void> set_window_maximized(std::string_view label, bool maximized) override;
    Result<void> set_window_fullscreen(std::string_view label, bool fullscreen) override;
    Result<void> set_window_decorated(std::string_view label, bool decorated) override;
    Result<WindowGeometry> window_geometry(std::string_view label) override;
    std::vector<MonitorRect> monitors() override { return monitors_; }
    Result<void> eval_script(std::string_view label, std::string_view script) override;
    Result<void> eval_script_then(std::string_view label, std::string_view script,
                                  std::function<void()> ran) override;
    Result<void> open_devtools(std::string_view label) override;
    void deliver_ipc_answer(std::string_view label, std::uint64_t reply_id, std::string answer_json) override;
    std::string ipc_post_function() const override;
    int run_loop() override;
    void stop_loop(int code) override;
    bool post(std::function<void()> task) override;

private:
    Result<Window*> find(std::string_view label, const char* op);
    void set_focus(const std::string& label);
    void destroy(const std::string& label, bool report_close = true);
    void settle_unrun(Window& w);
    std::optional<std::function<void()>> next_task();

    BackendEvents* events_ = nullptr;
    std::map<std::string, Window, std::less<>> windows_;
    std::vector<std::string> order_;  // creation order
    std::vector<std::string> calls_;
    std::vector<std::string> failing_;
    std::vector<MonitorRect> monitors_;
    std::map<std::uint64_t, std::string> answers_;
    std::uint64_t next_reply_ = 1;
    std::int32_t next_x_ = 40;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::optional<int> stop_code_;
};

}  // namespace zelm
