/*
 * Checks the deep-link plugin through a headless app whose configuration gives it the single
 * scheme "zelm". A launch link is passed as the program arguments, and later links come through
 * handle_arguments or raw kNewUrlEvent emits. Each test looks at three things: what the subscribed
 * handler heard, what current() holds, and what the page's get_current answers.
 */
#include "deep_link_plugin.hpp"

#include <gtest/gtest.h>

#include "framework/headless/testing/headless_app.hpp"

namespace zelm::deep_link {
namespace {

struct Fixture {
    testing::HeadlessApp host;
    DeepLinkPlugin* plugin = nullptr;
    std::vector<std::vector<std::string>> heard;

    // The fixture subscribes only after the build has run the plugin's setup, so a link in
    // program_args has already been raised by then and never reaches `heard`.
    explicit Fixture(std::vector<std::string> program_args = {"zelm-desktop"}) {
        Builder builder;
        builder.plugin(make_deep_link_plugin(std::move(program_args)));
        auto context = testing::test_context();
        // Nests the plugin config as {"deep-link": {"desktop": {"schemes": ["zelm"]}}}, the shape
        // the plugin reads its schemes from.
        context.plugin_config = {{"deep-link", {{"desktop", {{"schemes", {"zelm"}}}}}}};
        auto built = testing::build_headless(builder, std::move(context));
        EXPECT_TRUE(built.ok());
        host = std::move(*built);
        plugin = host.app->plugin_as<DeepLinkPlugin>("deep-link");
        EXPECT_TRUE(plugin->on_open_urls([this](const std::vector<std::string>& urls) { heard.push_back(urls); }).ok());
        host.app->start({});
    }
};

TEST(DeepLink, ALinkThatStartsTheProgramIsKeptAsTheCurrentLink) {
    Fixture f({"zelm-desktop", "ZELM://chat/a1"});
    EXPECT_TRUE(f.heard.empty());  // raised before anyone subscribed
    const auto answer = f.host.call("main", "plugin:deep-link|get_current");
    EXPECT_EQ(answer["value"], Json::array({"zelm://chat/a1"}));
    // A page built later (a rebuilt main) must not act on it a second time.
    EXPECT_EQ(f.host.call("main", "plugin:deep-link|get_current")["value"], nullptr);
    EXPECT_EQ(f.plugin->current(), std::vector<std::string>{"zelm://chat/a1"});
}

TEST(DeepLink, ALinkHeardBeforeThePageAsksNeitherReplacesTheLaunchLinkNorIsHandedOut) {
    Fixture f({"zelm-desktop", "zelm://chat/a1"});
    // This link is heard and becomes current(), yet get_current still hands out the launch link
    // once and then null.
    ASSERT_TRUE(f.plugin->handle_arguments({"zelm-desktop", "zelm://auth/callback?code=old"}).has_value());
    ASSERT_EQ(f.heard.size(), 1u);
    EXPECT_EQ(f.plugin->current(), std::vector<std::string>{"zelm://auth/callback?code=old"});
    EXPECT_EQ(f.host.call("main", "plugin:deep-link|get_current")["value"], Json::array({"zelm://chat/a1"}));
    EXPECT_EQ(f.host.call("main", "plugin:deep-link|get_current")["value"], nullptr);
}

TEST(DeepLink, WithoutALinkTheCurrentLinkIsNull) {
    Fixture f;
    EXPECT_EQ(f.host.call("main", "plugin:deep-link|get_current")["value"], nullptr);
}

TEST(DeepLink, ArgumentHandOffAcceptsOnlyOneLinkOfTheScheme) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> accepted;
    } cases[] = {
        {{"zelm-desktop", "zelm://agents/a1?tab=chat"}, "zelm://agents/a1?tab=chat"},
        {{"zelm-desktop", "Zelm://chat/A"}, "zelm://chat/A"},
        {{"zelm-desktop", "https://zelm.example/"}, std::nullopt},
        {{"zelm-desktop", "not a url"}, std::nullopt},
        {{"zelm-desktop", "zelm://chat/a1", "--launched-at-login"}, std::nullopt},
        {{"zelm-desktop"}, std::nullopt},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Streams the last argument so that a failing case can be identified.
        EXPECT_EQ(f.plugin->handle_arguments(c.args), c.accepted) << c.args.back();
        if (c.accepted) {
            ASSERT_EQ(f.heard.size(), 1u);
            EXPECT_EQ(f.heard[0], std::vector<std::string>{*c.accepted});
            EXPECT_EQ(f.plugin->current(), std::vector<std::string>{*c.accepted});
        } else {
            EXPECT_TRUE(f.heard.empty());
        }
    }
}

// The handler gets a payload only when it is an array made wholly of valid URLs.
TEST(DeepLink, APayloadThatIsNotWhollyURLsIsDropped) {
    Fixture f;
    // One bad element drops the whole array, and a bare string that is not in an array is dropped
    // too.
    ASSERT_TRUE(f.host.app->emit(kNewUrlEvent, Json::array({"zelm://a/1", "no url"})).ok());
    ASSERT_TRUE(f.host.app->emit(kNewUrlEvent, Json("zelm://a/1")).ok());
    EXPECT_TRUE(f.heard.empty());
    ASSERT_TRUE(f.host.app->emit(kNewUrlEvent, Json::array({"zelm://a/1", "zelm://b/2"})).ok());
    ASSERT_EQ(f.heard.size(), 1u);
    EXPECT_EQ(f.heard[0].size(), 2u);
}

}  // namespace
}  // namespace zelm::deep_link
