/*
 * Converts window records to and from the text of the state file. Writing goes through ordered
 * JSON, so each record's fields keep their declared order. Reading fails at two levels: text that
 * is not a JSON object gives an empty map, and a record is dropped on its own unless all ten
 * fields are present with the right type and within range.
 */
#include "window_state_record.hpp"

#include <limits>

namespace zelm::window_state {
namespace {

// Stores into out only when the value is a JSON integer that fits Int, and otherwise returns false
// with out untouched. Unsigned and signed JSON integers take separate branches, so a value above
// INT64_MAX is still compared correctly.
template <typename Int>
bool read_int(const Json& object, const char* key, Int& out) {
    const auto it = object.find(key);
    // Floats such as 1.5 fail here.
    if (it == object.end() || !it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        // For Int = int32_t, x = 4294967296 exceeds 2147483647 and fails.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(v);
        return true;
    }
    const auto v = it->get<std::int64_t>();
    // For Int = uint32_t, the minimum is 0, so width = -1 fails here.
    if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
        return false;
    }
    out = static_cast<Int>(v);
    return true;
}

bool read_bool(const Json& object, const char* key, bool& out) {
    const auto it = object.find(key);
    // Only true or false is accepted; 0 and 1 fail.
    if (it == object.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

OrderedJson record_to_json(const WindowRecord& r) {
    OrderedJson out = OrderedJson::object();
    out["width"] = r.width;
    out["height"] = r.height;
    out["x"] = r.x;
    out["y"] = r.y;
    out["prev_x"] = r.prev_x;
    out["prev_y"] = r.prev_y;
    out["maximized"] = r.maximized;
    out["visible"] = r.visible;
    out["decorated"] = r.decorated;
    out["fullscreen"] = r.fullscreen;
    return out;
}

std::optional<WindowRecord> record_from_json(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    WindowRecord r;
    // && stops at the first bad field, and the partly filled r is then thrown away.
    const bool ok = read_int(value, "width", r.width) && read_int(value, "height", r.height) &&
                    read_int(value, "x", r.x) && read_int(value, "y", r.y) && read_int(value, "prev_x", r.prev_x) &&
                    read_int(value, "prev_y", r.prev_y) && read_bool(value, "maximized", r.maximized) &&
                    read_bool(value, "visible", r.visible) && read_bool(value, "decorated", r.decorated) &&
                    read_bool(value, "fullscreen", r.fullscreen);
    if (!ok) return std::nullopt;
    return r;
}

std::string records_to_text(const WindowRecords& records) {
    OrderedJson out = OrderedJson::object();
    // WindowRecords is a std::map, so labels are written in sorted order.
    for (const auto& [label, record] : records) out[label] = record_to_json(record);
    return out.dump(2);
}

WindowRecords records_from_text(std::string_view text) {
    WindowRecords records;
    // Invalid or empty text parses to a discarded value, which is not an object and so gives no
    // records.
    const Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return records;
    for (const auto& [label, value] : parsed.items()) {
        if (auto record = record_from_json(value)) records.emplace(label, *record);
    }
    return records;
}

}  // namespace zelm::window_state
