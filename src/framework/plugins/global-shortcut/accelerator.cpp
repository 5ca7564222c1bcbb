/*
 * Turns accelerator text such as "CmdOrCtrl+Shift+A" into a Hotkey. parse_accelerator splits the
 * text on '+'. Each part is tried first as a modifier through modifier_of, whose bits are ORed
 * together, and otherwise as the key through key_of, which maps it to a canonical code such as
 * "KeyA", "Digit1", "F4" or "ArrowUp". Every part must be non-empty and known, and there must be
 * exactly one key.
 */
#include "accelerator.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

namespace zelm::global_shortcut {
namespace {

// Passes each char through unsigned char so that std::tolower never sees a negative value.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Expects an already lowercased token and does an exact linear match. Several spellings share a
// bit, for example "cmd", "meta" and "super" all give Super, and every "CommandOrControl" form
// gives Control.
std::optional<unsigned> modifier_of(const std::string& token) {
    static const std::array<std::pair<const char*, unsigned>, 14> names{{
        {"shift", Hotkey::Shift},
        {"control", Hotkey::Control},
        {"ctrl", Hotkey::Control},
        {"alt", Hotkey::Alt},
        {"option", Hotkey::Alt},
        {"super", Hotkey::Super},
        {"meta", Hotkey::Super},
        {"cmd", Hotkey::Super},
        {"command", Hotkey::Super},
        {"commandorcontrol", Hotkey::Control},
        {"commandorctrl", Hotkey::Control},
        {"cmdorctrl", Hotkey::Control},
        {"cmdorcontrol", Hotkey::Control},
        {"altgr", Hotkey::Alt},
    }};
    for (const auto& [name, bit] : names) {
        if (token == name) return bit;
    }
    return std::nullopt;
}

// Lowercases for matching and then rebuilds the canonical spelling. For example "a" or "keya"
// gives "KeyA", "7" or "digit7" gives "Digit7", and "F4" gives "F4".
std::optional<std::string> key_of(std::string_view token) {
    const auto low = lower(token);
    if (low.size() == 1 && std::isalpha(static_cast<unsigned char>(low[0]))) {
        return "Key" + std::string(1, static_cast<char>(std::toupper(low[0])));
    }
    if (low.size() == 1 && std::isdigit(static_cast<unsigned char>(low[0]))) return "Digit" + low;
    if (low.size() == 4 && low.starts_with("key") && std::isalpha(static_cast<unsigned char>(low[3]))) {
        return "Key" + std::string(1, static_cast<char>(std::toupper(low[3])));
    }
    if (low.size() == 6 && low.starts_with("digit") && std::isdigit(static_cast<unsigned char>(low[5]))) {
        return "Digit" + low.substr(5);
    }
    // Function keys need one or two digits after the 'f', so std::stoi cannot overflow. "f12" is
    // accepted, while "f0" and "f25" fall outside 1..24 and drop through to the table below, where
    // they match nothing.
    if (low.size() >= 2 && low.size() <= 3 && low[0] == 'f') {
        const auto number = low.substr(1);
        if (std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })) {
            const int n = std::stoi(number);
            if (n >= 1 && n <= 24) return "F" + number;
        }
    }
    static const std::array<std::pair<const char*, const char*>, 20> named{{
        {"space", "Space"},       {"enter", "Enter"},         {"return", "Enter"},     {"tab", "Tab"},
        {"escape", "Escape"},     {"esc", "Escape"},          {"backspace", "Backspace"},
        {"delete", "Delete"},     {"insert", "Insert"},       {"home", "Home"},        {"end", "End"},
        {"pageup", "PageUp"},     {"pagedown", "PageDown"},   {"up", "ArrowUp"},       {"arrowup", "ArrowUp"},
        {"down", "ArrowDown"},    {"arrowdown", "ArrowDown"}, {"left", "ArrowLeft"},   {"arrowleft", "ArrowLeft"},
        {"right", "ArrowRight"},
    }};
    for (const auto& [name, code] : named) {
        if (low == name) return std::string(code);
    }
    // "arrowright" is the only alias checked outside the table.
    if (low == "arrowright") return std::string("ArrowRight");
    return std::nullopt;
}

}  // namespace

// Because the loop runs while start <= size, empty text and a trailing '+' each produce one final
// empty token and fail with "empty part". With "Control+", the token "Control" sets the bit, then
// start becomes 8, which equals the size, and the next token is empty.
Result<Hotkey> parse_accelerator(std::string_view text) {
    Hotkey hotkey;
    bool have_key = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('+', start), text.size());
        const auto token = text.substr(start, end - start);
        start = end + 1;
        if (token.empty()) return Error("invalid shortcut `" + std::string(text) + "`: empty part");
        // Modifiers are ORed, so their order does not matter and a repeated modifier is harmless.
        // This is why "Shift+Control+A" equals "Control+Shift+A".
        if (const auto bit = modifier_of(lower(token))) {
            hotkey.modifiers |= *bit;
            continue;
        }
        const auto key = key_of(token);
        // An unknown part is reported before a second key is, so "Control+A+B" fails on "more than
        // one key" while "Control+Banana" fails on "unknown key Banana".
        if (!key) return Error("invalid shortcut `" + std::string(text) + "`: unknown key " + std::string(token));
        if (have_key) return Error("invalid shortcut `" + std::string(text) + "`: more than one key");
        hotkey.key = *key;
        have_key = true;
    }
    if (!have_key) return Error("invalid shortcut `" + std::string(text) + "`: no key");
    return hotkey;
}

}  // namespace zelm::global_shortcut
