#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/json.hpp"

namespace zelm::window_state {

// Which parts of a window's state are saved and restored.
enum StateFlags : std::uint32_t {
    kSize = 1,
    kPosition = 2,
    kMaximized = 4,
    kVisible = 8,
    kDecorations = 16,
    kFullscreen = 32,
    kAll = 63,
};

// One window's saved state. x/y is where the window last was; prev_x/prev_y
// where it was last in its normal (neither maximised nor full-screen) state,
// which is where it goes back to when it leaves a maximised state.
struct WindowRecord {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t prev_x = 0;
    std::int32_t prev_y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    bool operator==(const WindowRecord&) const = default;
};

using WindowRecords = std::map<std::string, WindowRecord, std::less<>>;

// The file: one object keyed by window label, each record with its fields in
// the order above, pretty-printed with two spaces.
std::string records_to_text(const WindowRecords& records);
// Records that do not have the right shape are left out; text that is not a
// JSON object gives no records at all.
WindowRecords records_from_text(std::string_view text);

OrderedJson record_to_json(const WindowRecord& record);
std::optional<WindowRecord> record_from_json(const Json& value);

}  // namespace zelm::window_state
