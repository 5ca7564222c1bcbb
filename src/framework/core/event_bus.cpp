/*
 * Keeps one map of listeners keyed by ids counting up from 1. Each entry holds either a host
 * callback or a page handler bound to a window label. A separate list keeps payloads held for
 * pages that do not listen yet. take_held, called after listen_page, gives those payloads to the
 * page's first listener of the event. deliveries turns an emission into host callbacks and window
 * scripts that the caller then sends.
 */
#include "event_bus.hpp"

#include <iterator>

namespace zelm {

std::uint64_t EventBus::listen_host(std::string_view event, EventTarget target, HostListener listener) {
    // Ids are never reused, so an id from a removed listener matches nothing later.
    const auto id = next_id_++;
    entries_[id] = Entry{std::string(event), std::move(target), {}, 0, std::move(listener)};
    return id;
}

std::uint64_t EventBus::listen_page(std::string_view window_label, std::string_view event, EventTarget target,
                                    std::uint64_t handler) {
    const auto id = next_id_++;
    entries_[id] = Entry{std::string(event), std::move(target), std::string(window_label), handler, {}};
    return id;
}

void EventBus::unlisten(std::uint64_t id) { entries_.erase(id); }

void EventBus::unlisten_page(std::string_view window_label, std::uint64_t id) {
    const auto it = entries_.find(id);
    // A host entry, or a page entry owned by another label, stays.
    if (it != entries_.end() && !it->second.host && it->second.page_label == window_label) entries_.erase(it);
}

void EventBus::forget_page(std::string_view window_label) {
    std::erase_if(entries_, [&](const auto& item) { return item.second.page_label == window_label; });
}

bool EventBus::page_listens(std::string_view window_label, std::string_view event) const {
    for (const auto& [id, entry] : entries_) {
        if (!entry.host && entry.page_label == window_label && entry.event == event &&
            entry.target.matches(std::string(window_label))) {
            return true;
        }
    }
    return false;
}

void EventBus::hold_for_page(std::string_view window_label, std::string_view event, const Json& payload) {
    for (const auto& [id, entry] : entries_) {
        // Any listener of this page for the event, whatever its target, counts as having heard it,
        // and then nothing is held.
        if (!entry.host && entry.page_label == window_label && entry.event == event) return;
    }
    held_.push_back({std::string(window_label), std::string(event), payload});
}

std::vector<EventBus::PageDelivery> EventBus::take_held(std::string_view window_label, std::string_view event,
                                                        std::uint64_t id) {
    std::vector<PageDelivery> out;
    const auto entry = entries_.find(id);
    // An unknown id takes nothing, and the held payloads stay for a later listener.
    if (entry == entries_.end()) return out;
    // Every payload held for this label and event goes to this one listener and leaves the list,
    // so each is delivered once.
    std::erase_if(held_, [&](const Held& held) {
        if (held.page_label != window_label || held.event != event) return false;
        const Json message = {{"event", event}, {"id", id}, {"payload", held.payload}};
        out.push_back({held.page_label, callback_script(entry->second.handler, message)});
        return true;
    });
    return out;
}

void EventBus::drop_held(std::string_view window_label) {
    std::erase_if(held_, [&](const Held& held) { return held.page_label == window_label; });
}

std::string EventBus::callback_script(std::uint64_t handler, const Json& message) {
    // ASCII-only JSON is a valid JavaScript expression whatever the payload holds.
    const std::string text = message.dump(-1, ' ', true, Json::error_handler_t::replace);
    // The guard makes the script do nothing in a page where the IPC object is not set.
    return "window.__ZELM_IPC__&&window.__ZELM_IPC__.runCallback(" + std::to_string(handler) + "," + text + ")";
}

EventBus::Deliveries EventBus::deliveries(const EventTarget& target, std::string_view event,
                                          const Json& payload) const {
    Deliveries out;
    for (const auto& [id, entry] : entries_) {
        if (entry.event != event) continue;
        // Any reaches every listener of the event. A target labelled "main" reaches host listeners
        // whose target matches "main", and only those page listeners that live in "main" and match
        // it.
        const bool to_all = target.kind == EventTarget::Kind::Any;
        if (entry.host) {
            if (to_all || entry.target.matches(target.label)) out.host.push_back(entry.host);
            continue;
        }
        if (!to_all && (entry.page_label != target.label || !entry.target.matches(target.label))) continue;
        const Json message = {{"event", event}, {"id", id}, {"payload", payload}};
        out.pages.push_back({entry.page_label, callback_script(entry.handler, message)});
    }
    return out;
}

}  // namespace zelm
