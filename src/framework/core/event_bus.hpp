#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app_handle.hpp"
#include "event_target.hpp"
#include "json.hpp"

namespace zelm {

// Who listens to which event: host callbacks and page callbacks (a callback
// id inside one window's web view). It only keeps the lists and says who
// hears an emission; sending is the caller's.
class EventBus {
public:
    struct PageDelivery {
        std::string window_label;
        std::string script;  // evaluate in that window's top frame
    };
    struct Deliveries {
        std::vector<HostListener> host;
        std::vector<PageDelivery> pages;
    };

    std::uint64_t listen_host(std::string_view event, EventTarget target, HostListener listener);
    std::uint64_t listen_page(std::string_view window_label, std::string_view event, EventTarget target,
                              std::uint64_t handler);
    void unlisten(std::uint64_t id);
    // Only a listener of that page; another page's ids are left alone.
    void unlisten_page(std::string_view window_label, std::uint64_t id);
    // A page that navigates or closes takes its listeners with it.
    void forget_page(std::string_view window_label);

    // Whether the page of `window_label` hears `event` sent to its window.
    bool page_listens(std::string_view window_label, std::string_view event) const;

    // Who hears `event` sent to `target`: every listener when it is Any;
    // else host listeners whose own target matches the window, and the
    // named window's page listeners likewise.
    Deliveries deliveries(const EventTarget& target, std::string_view event, const Json& payload) const;

    // Keeps `payload` for the page of `window_label` when that page does not
    // listen to `event` yet (a window still loading its page missed the
    // emission); it is handed out once, to the page's first listener of that
    // event. A page already listening heard the emission and keeps nothing.
    void hold_for_page(std::string_view window_label, std::string_view event, const Json& payload);
    // Called right after listen_page: the held payloads that listener takes.
    std::vector<PageDelivery> take_held(std::string_view window_label, std::string_view event, std::uint64_t id);
    // Held payloads die with their window, not with a page navigation.
    void drop_held(std::string_view window_label);

    static std::string callback_script(std::uint64_t handler, const Json& message);

private:
    struct Entry {
        std::string event;
        EventTarget target;
        std::string page_label;  // empty for host listeners
        std::uint64_t handler = 0;
        HostListener host;
    };
    struct Held {
        std::string page_label;
        std::string event;
        Json payload;
    };
    std::map<std::uint64_t, Entry> entries_;
    std::vector<Held> held_;
    std::uint64_t next_id_ = 1;
};

}  // namespace zelm
