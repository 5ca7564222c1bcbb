/*
 * Checks parse_accelerator through the canonical to_string of its result, covering valid inputs
 * and inputs that fail to name exactly one key.
 */
#include "accelerator.hpp"

#include <gtest/gtest.h>

namespace zelm::global_shortcut {
namespace {

// Every spelling and modifier order here must reduce to the same canonical text, with modifiers in
// a fixed order whatever the input order.
TEST(Accelerator, ParsesModifiersAndKeysCaseInsensitively) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"CommandOrControl+Shift+A", "Control+Shift+KeyA"},
        {"CmdOrCtrl+Shift+A", "Control+Shift+KeyA"},
        {"ctrl+shift+keya", "Control+Shift+KeyA"},
        {"Shift+Control+A", "Control+Shift+KeyA"},
        {"Alt+F4", "Alt+F4"},
        {"Super+Space", "Super+Space"},
        {"Control+1", "Control+Digit1"},
        {"Q", "KeyQ"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_accelerator(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error().message;
        EXPECT_EQ(parsed->to_string(), c.expected) << c.text;
    }
}

TEST(Accelerator, RefusesWhatNamesNoSingleKey) {
    // Each input breaks one rule: no key, an empty part, two keys, an unknown key, or a function
    // key outside 1..24.
    for (const char* text : {"", "Control+Shift", "Control++A", "Control+A+B", "Control+Banana", "F25"}) {
        EXPECT_FALSE(parse_accelerator(text).ok()) << text;
    }
}

}  // namespace
}  // namespace zelm::global_shortcut
