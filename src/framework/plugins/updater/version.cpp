/*
 * Parses and orders semantic versions. parse strips an optional leading "v", validates and drops
 * the build metadata after "+", and splits the pre-release after the first "-" into dot-separated
 * identifiers. It then requires exactly three numeric core parts without leading zeros. compare
 * orders by the three numbers, ranks a release above its pre-releases, and then compares
 * pre-release identifiers field by field.
 */
#include "version.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zelm::updater {
namespace {

bool numeric(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<unsigned long long> number(std::string_view text) {
    // Rejects leading zeros ("01" fails, "0" passes) and values too large for unsigned long long,
    // which from_chars reports as out of range.
    if (!numeric(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    unsigned long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty parts: "a..b" gives "a", "" and "b", and "" gives a single empty part, which every
// caller's check rejects.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

bool identifier(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    // Build metadata is cut off first, so a "-" inside it is not read as a pre-release:
    // "1.0.0+a-b" has no pre-release.
    auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        for (auto part : split(text.substr(plus + 1), '.')) {
            if (!identifier(part)) return std::nullopt;
        }
        text = text.substr(0, plus);
    }
    Version version;
    // The first "-" starts the pre-release, so later dashes belong to its identifiers:
    // "1.0.0-rc-1" has the single identifier "rc-1".
    auto dash = text.find('-');
    if (dash != std::string_view::npos) {
        for (auto part : split(text.substr(dash + 1), '.')) {
            // Numeric identifiers must also follow the number rule, so "01" is refused while
            // "alpha01" is accepted.
            if (!identifier(part) || (numeric(part) && !number(part))) return std::nullopt;
            version.pre_release.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    auto core = split(text, '.');
    if (core.size() != 3) return std::nullopt;
    auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

int Version::compare(const Version& other) const {
    for (auto [a, b] : {std::pair{major, other.major}, std::pair{minor, other.minor}, std::pair{patch, other.patch}}) {
        if (a != b) return a < b ? -1 : 1;
    }
    // A release ranks above its pre-releases.
    if (pre_release.empty() || other.pre_release.empty()) {
        // When both lack a pre-release the result is 0; otherwise the side without one is higher.
        return pre_release.empty() == other.pre_release.empty() ? 0 : (pre_release.empty() ? 1 : -1);
    }
    for (std::size_t i = 0; i < std::min(pre_release.size(), other.pre_release.size()); ++i) {
        const auto& a = pre_release[i];
        const auto& b = other.pre_release[i];
        if (a == b) continue;
        bool an = numeric(a), bn = numeric(b);
        // For versions from parse, each numeric identifier already fits in unsigned long long, so
        // stoull cannot fail here.
        if (an && bn) return std::stoull(a) < std::stoull(b) ? -1 : 1;
        if (an != bn) return an ? -1 : 1;  // numbers rank below words
        // Words compare byte by byte, so "Beta" ranks below "alpha".
        return a < b ? -1 : 1;
    }
    // When all shared fields are equal, the longer list ranks higher: "alpha" is below "alpha.1".
    if (pre_release.size() == other.pre_release.size()) return 0;
    return pre_release.size() < other.pre_release.size() ? -1 : 1;
}

}  // namespace zelm::updater
