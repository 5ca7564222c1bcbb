/*
 * Reads event targets from page JSON and checks event names before they are used. Each failed
 * target parse returns an Error whose text names the field or kind that was wrong.
 */
#include "event_target.hpp"

namespace zelm {

// Kinds are compared case-sensitively, so {"kind":"any"} ends in the unknown-kind error.
Result<EventTarget> event_target_from_json(const Json& value) {
    if (!value.is_object()) return Error("target must be an object");
    const auto kind = value.find("kind");
    if (kind == value.end() || !kind->is_string()) return Error("target.kind must be a string");
    if (*kind == "Any") return EventTarget::any();
    if (*kind == "WebviewWindow") {
        const auto label = value.find("label");
        if (label == value.end() || !label->is_string()) return Error("target.label must be a string");
        return EventTarget::window(label->get<std::string>());
    }
    return Error("unknown target kind " + kind->get<std::string>());
}

// ASCII only: any byte outside the set, such as a space, quote, ';' or non-ASCII byte, rejects the
// whole name.
bool is_valid_event_name(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '/' || c == ':' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace zelm
