/*
 * Pins the exact text the state file is written in, checks that reading the written text gives
 * back equal records, and lists inputs that must yield no records. Bad input never throws; it only
 * leaves records out.
 */
#include <gtest/gtest.h>

#include "window_state_record.hpp"

namespace zelm::window_state {
namespace {

TEST(WindowStateFile, WritesFieldsInTheirOrderWithTwoSpaces) {
    WindowRecords records;
    // x is negative here, so the text must carry the sign through.
    records["main"] = {800, 600, -10, 20, 30, 40, true, false, true, false};
    EXPECT_EQ(records_to_text(records), R"({
  "main": {
    "width": 800,
    "height": 600,
    "x": -10,
    "y": 20,
    "prev_x": 30,
    "prev_y": 40,
    "maximized": true,
    "visible": false,
    "decorated": true,
    "fullscreen": false
  }
})");
}

TEST(WindowStateFile, ReadsBackWhatItWrote) {
    WindowRecords records;
    records["main"] = {800, 600, -10, 20, 30, 40, true, false, true, false};
    // A second label with different flags, so the round trip covers more than one record and every
    // boolean.
    records["popout-chat"] = {460, 620, 5, 6, 5, 6, false, true, false, true};
    EXPECT_EQ(records_from_text(records_to_text(records)), records);
}

TEST(WindowStateFile, LeavesOutWhatDoesNotFit) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> labels;
    };
    // A record with all ten fields valid, used as the one case that must be kept.
    const char* good = R"({"width":1,"height":2,"x":3,"y":4,"prev_x":5,"prev_y":6,"maximized":false,"visible":true,"decorated":true,"fullscreen":false})";
    const std::vector<Case> cases = {
        {"not JSON", "{oops", {}},
        {"not an object", "[1,2]", {}},
        {"empty", "", {}},
        {"one good record", std::string(R"({"main":)") + good + "}", {"main"}},
        {"negative width", R"({"main":{"width":-1,"height":2,"x":3,"y":4,"prev_x":5,"prev_y":6,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})", {}},
        {"x beyond 32 bits", R"({"main":{"width":1,"height":2,"x":4294967296,"y":4,"prev_x":5,"prev_y":6,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})", {}},
        {"flag not a boolean", R"({"main":{"width":1,"height":2,"x":3,"y":4,"prev_x":5,"prev_y":6,"maximized":0,"visible":true,"decorated":true,"fullscreen":false}})", {}},
        {"field missing", R"({"main":{"width":1,"height":2}})", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        // Labels come out in map order, so the expected lists are sorted.
        for (const auto& [label, record] : records_from_text(c.text)) labels.push_back(label);
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

}  // namespace
}  // namespace zelm::window_state
