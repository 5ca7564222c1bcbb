#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::updater {

// A semantic version: major.minor.patch with an optional pre-release part;
// build metadata is kept out of comparisons.
struct Version {
    unsigned long long major = 0, minor = 0, patch = 0;
    std::vector<std::string> pre_release;

    static std::optional<Version> parse(std::string_view text);  // a leading "v" is allowed
    int compare(const Version& other) const;
    bool operator<(const Version& other) const { return compare(other) < 0; }
    bool operator==(const Version& other) const { return compare(other) == 0; }
};

}  // namespace zelm::updater
