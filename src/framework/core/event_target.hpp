#pragma once

#include <string>

#include "json.hpp"
#include "result.hpp"

namespace zelm {

// Who an event is for, and what a listener wants to hear: every target, or
// the web view of one window.
struct EventTarget {
    enum class Kind { Any, WebviewWindow };
    Kind kind = Kind::Any;
    std::string label;

    static EventTarget any() { return {}; }
    static EventTarget window(std::string label) { return {Kind::WebviewWindow, std::move(label)}; }
    bool matches(const std::string& window_label) const {
        return kind == Kind::Any || label == window_label;
    }
};

// {"kind":"Any"} or {"kind":"WebviewWindow","label":...}
Result<EventTarget> event_target_from_json(const Json& value);

// Letters, digits, '-', '/', ':' and '_', at least one.
bool is_valid_event_name(std::string_view name);

}  // namespace zelm
