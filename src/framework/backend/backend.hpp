#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/result.hpp"
#include "../core/window.hpp"

namespace zelm {

// A message a page posted to the host. reply_id identifies the pending reply
// in the backend; the core hands it back with the answer.
struct IpcMessage {
    std::string window_label;
    std::string origin;  // scheme://host[:port] of the web view's current page
    std::string body;    // the JSON text as posted
    std::uint64_t reply_id = 0;
};

struct MonitorRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

enum class NavigationVerdict {
    Allow,
    OpenedExternally,  // the window stays; the system opened it
    Refuse,
};

enum class NavigationKind {
    Request,    // a load in some frame of the window, which one unknown
    LinkClick,  // a click on a link, in some frame
    Page,       // what would become the window's page (or a new window's)
};

// How a backend reports to the core. All calls come on the main thread.
class BackendEvents {
public:
    virtual ~BackendEvents() = default;
    virtual void on_window_event(const WindowEvent& event) = 0;
    // The user asked to close the window (its close button, the window
    // manager). True: the backend destroys it. False: the window stays, its
    // page was asked and closes it itself if the user lets it go.
    virtual bool on_close_requested(const std::string& window_label) = 0;
    // The engine's process behind the window's page ended (it crashed or was
    // killed): the page, its listeners and anything it held are gone.
    virtual void on_page_ended(const std::string& window_label) = 0;
    virtual void on_ipc_message(IpcMessage message) = 0;
    // The script a web view must run at document start in its top frame, for
    // the navigation that is about to begin. Each call draws a new page token,
    // so it must be asked for once per navigation. The token stays pending,
    // and the current page's keeps working, until the new page commits.
    virtual std::string page_init_script(const std::string& window_label) = 0;
    // The navigation of the last page_init_script committed `url`: its page
    // is the window's page now, and the one before it is gone. False when the
    // window may not show that page, which the backend then replaces with the
    // app's page it showed last: before an inline document (about:srcdoc)
    // loads, the engine asks nothing that names the frame, so one meant for
    // a frame cannot be told from one that would replace the window's page.
    virtual bool on_page_committed(const std::string& window_label, const std::string& url) = 0;
    // The navigation ended before a new page committed (failed, stopped, a
    // 204 answer, a download): the current page stays.
    virtual void on_page_not_committed(const std::string& window_label) = 0;
    // Whether a window may go to `url`. A web page the window may not show is
    // handed to the system browser.
    virtual NavigationVerdict on_navigation(const std::string& window_label, const std::string& url,
                                            NavigationKind kind) = 0;
};

// A native (or headless) implementation of windows, web views and the event
// loop. The core decides; a backend only carries out. Every method except
// post() and stop_loop() is called on the main thread.
class Backend {
public:
    virtual ~Backend() = default;

    virtual void attach(BackendEvents& events) = 0;

    // Windows. config.url is absolute by the time it arrives here.
    virtual Result<void> create_window(const WindowConfig& config) = 0;
    virtual Result<void> close_window(std::string_view label) = 0;
    virtual Result<void> show_window(std::string_view label) = 0;
    virtual Result<void> hide_window(std::string_view label) = 0;
    virtual Result<void> focus_window(std::string_view label) = 0;
    virtual Result<void> unminimize_window(std::string_view label) = 0;
    virtual Result<void> set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) = 0;
    virtual Result<void> set_window_position(std::string_view label, std::int32_t x, std::int32_t y) = 0;
    virtual Result<void> set_window_maximized(std::string_view label, bool maximized) = 0;
    virtual Result<void> set_window_fullscreen(std::string_view label, bool fullscreen) = 0;
    virtual Result<void> set_window_decorated(std::string_view label, bool decorated) = 0;
    virtual Result<WindowGeometry> window_geometry(std::string_view label) = 0;
    virtual std::vector<MonitorRect> monitors() = 0;

    // Web views.
    virtual Result<void> eval_script(std::string_view label, std::string_view script) = 0;
    // As eval_script; `ran` is called on the main thread once the page has
    // run the script, or can no longer (its page went). A page whose script
    // thread never comes back (a page that hangs) never calls it.
    virtual Result<void> eval_script_then(std::string_view label, std::string_view script,
                                          std::function<void()> ran) = 0;
    virtual Result<void> open_devtools(std::string_view label) = 0;
    virtual void deliver_ipc_answer(std::string_view label, std::uint64_t reply_id, std::string answer_json) = 0;
    // A JavaScript function expression `(text) => Promise<string>` that
    // posts one IPC message and resolves with the answer's JSON text.
    virtual std::string ipc_post_function() const = 0;

    // The loop. run_loop blocks until stop_loop and returns its code.
    virtual int run_loop() = 0;
    // Safe from any thread.
    virtual void stop_loop(int code) = 0;
    // Queues a task on the main thread; safe from any thread. False when the
    // loop can no longer take it.
    virtual bool post(std::function<void()> task) = 0;
};

}  // namespace zelm
