/*
 * Checks parsing and ordering: each pair must compare strictly lower one way and not the other,
 * build metadata must not affect equality, and each malformed string must fail to parse.
 */
#include "version.hpp"

#include <gtest/gtest.h>

namespace zelm::updater {
namespace {

TEST(Version, OrdersAsSemanticVersions) {
    // Each row: lower < higher.
    const std::pair<const char*, const char*> ordered[] = {
        {"0.0.1", "0.0.2"},         {"0.0.9", "0.1.0"},         {"0.9.9", "1.0.0"},       {"1.2.3", "1.10.0"},
        {"1.0.0-alpha", "1.0.0"},   {"1.0.0-alpha", "1.0.0-alpha.1"}, {"1.0.0-alpha.1", "1.0.0-beta"},
        {"1.0.0-2", "1.0.0-10"},    {"1.0.0-9", "1.0.0-a"},     {"v0.0.1", "0.0.2"},
    };
    for (auto [low, high] : ordered) {
        auto a = Version::parse(low), b = Version::parse(high);
        ASSERT_TRUE(a && b) << low << " " << high;
        EXPECT_TRUE(*a < *b) << low << " < " << high;
        EXPECT_FALSE(*b < *a) << high << " < " << low;
    }
    EXPECT_TRUE(*Version::parse("1.0.0+build.7") == *Version::parse("1.0.0"));
}

TEST(Version, RefusesWhatIsNotOne) {
    // Covers too few or too many core parts, leading zeros, a non-numeric core part, empty
    // pre-release or build parts, a leading dash and a trailing space.
    for (const char* bad : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.x", "1.0.0-", "1.0.0-01", "1.0.0+", "-1.0.0", "1.0.0 "}) {
        EXPECT_FALSE(Version::parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace zelm::updater
