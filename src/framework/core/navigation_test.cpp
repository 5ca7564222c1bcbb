/*
 * Checks the navigation policy in two ways. A table runs each URL through navigation_target and
 * then navigation_verdict for all three kinds of navigation. Headless app tests then drive the
 * backend to show how windows apply the policy. Those tests start the app first, then navigate or
 * create windows, and read either the window's URL or the verdict the backend returns. A plugin
 * that overrides open_link records which pages were handed to the system.
 */
#include "navigation.hpp"

#include <gtest/gtest.h>

#include "framework/core/basic_plugin.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

using Kind = NavigationKind;
using Verdict = NavigationVerdict;

TEST(Navigation, WindowsStayOnTheAppAndHandWebPagesToTheSystem) {
    // Holds one URL and the verdict expected for each kind; the three columns map to
    // Kind::Request, Kind::LinkClick and Kind::Page in the loop below.
    struct Case {
        const char* url;
        Verdict request;     // a load in some frame
        Verdict link_click;  // a click on a link
        Verdict page;        // what would become the window's page
    };
    constexpr auto Allow = Verdict::Allow;
    constexpr auto External = Verdict::OpenedExternally;
    constexpr auto Refuse = Verdict::Refuse;
    // Scheme and host match regardless of case, but the host must be exactly localhost, so another
    // host or one that merely begins with it is refused. Web pages load in frames and go to the
    // system otherwise; srcdoc loads only in a frame, and blob and data load everywhere except as
    // the window's page.
    const Case cases[] = {
        {"zelm-app://localhost/chat/a1", Allow, Allow, Allow},
        {"ZELM-APP://LOCALHOST/", Allow, Allow, Allow},
        {"zelm-app://localhost", Allow, Allow, Allow},
        {"zelm-app://other/", Refuse, Refuse, Refuse},
        {"zelm-app://localhost.evil.example/", Refuse, Refuse, Refuse},
        {"https://js.stripe.com/v3/frame", Allow, External, External},
        {"http://example.com/", Allow, External, External},
        {"https://", Refuse, Refuse, Refuse},
        {"about:blank", Refuse, Refuse, Refuse},
        {"ABOUT:BLANK", Refuse, Refuse, Refuse},
        {"about:srcdoc", Allow, Refuse, Refuse},
        {"about:config", Refuse, Refuse, Refuse},
        {"blob:zelm-app://localhost/5f1c", Allow, Allow, Refuse},
        {"data:text/html,<p>x</p>", Allow, Allow, Refuse},
        {"mailto:a@example.com", Refuse, Refuse, Refuse},
        {"file:///etc/passwd", Refuse, Refuse, Refuse},
        {"zelm-unknown:thing", Refuse, Refuse, Refuse},
        {"javascript:alert(1)", Refuse, Refuse, Refuse},
        {"no scheme at all", Refuse, Refuse, Refuse},
    };
    for (const auto& c : cases) {
        const auto target = navigation_target(c.url);
        // The URL is streamed into each failure message so that a failing row names itself.
        EXPECT_EQ(navigation_verdict(target, Kind::Request), c.request) << c.url;
        EXPECT_EQ(navigation_verdict(target, Kind::LinkClick), c.link_click) << c.url;
        EXPECT_EQ(navigation_verdict(target, Kind::Page), c.page) << c.url;
    }
}

// The engine asks nothing that names the frame before an inline document
// loads, so one may reach the window's top; the app's page takes its place
// again, with a page that can call the host.
TEST(Navigation, AnInlineDocumentInAnAppWindowsTopGivesWayToTheAppsPage) {
    Builder builder;
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok());
    host->app->start(nullptr);
    host->backend->navigate("main", "zelm-app://localhost/chat/a1");
    host->backend->navigate("main", "about:srcdoc");
    // The inline document did not replace the app's page in the window's top.
    EXPECT_EQ(host->backend->window("main")->url, "zelm-app://localhost/chat/a1");
    // The host still answers a command from this window, returning null for the emit.
    EXPECT_EQ(host->call("main", "plugin:event|emit", {{"event", "e2e-ping"}})["value"], nullptr);

    // A window made for a remote page follows its page.
    ASSERT_TRUE(host->app->create_window(testing::window_config("console-a", "https://console.example/")).ok());
    host->backend->navigate("console-a", "about:srcdoc");
    // Here the inline document stays, unlike in the app window above.
    EXPECT_EQ(host->backend->window("console-a")->url, "about:srcdoc");
}

class LinkOpener final : public BasicPlugin {
public:
    LinkOpener() : BasicPlugin("opener") {}
    // Records each URL and returns true, which tells the host the page was opened, so the verdict
    // becomes OpenedExternally.
    bool open_link(AppHandle&, const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(Navigation, AWebPageGoesToTheOpenerOrNowhere) {
    Builder with;
    auto opener = std::make_unique<LinkOpener>();
    auto* seen = opener.get();
    with.plugin(std::move(opener));
    auto host = testing::build_headless(with);
    ASSERT_TRUE(host.ok());
    host->app->start(nullptr);
    EXPECT_EQ(host->backend->page_navigates("main", "https://example.com/a?b", Kind::LinkClick), Verdict::OpenedExternally);
    // An unknown scheme is refused before any opener sees it, so only the web URL gets recorded.
    EXPECT_EQ(host->backend->page_navigates("main", "zelm-unknown:x", Kind::LinkClick), Verdict::Refuse);
    EXPECT_EQ(seen->opened, std::vector<std::string>{"https://example.com/a?b"});

    // A window made for a remote page (a console) follows its page.
    ASSERT_TRUE(host->app->create_window(testing::window_config("console-a", "https://console.example/")).ok());
    EXPECT_EQ(host->backend->page_navigates("console-a", "https://console.example/next", Kind::Page), Verdict::Allow);
    // A window made for a remote page allows even an unknown scheme on a link click.
    EXPECT_EQ(host->backend->page_navigates("console-a", "zelm-unknown:x", Kind::LinkClick), Verdict::Allow);

    Builder without;
    auto bare = testing::build_headless(without);
    ASSERT_TRUE(bare.ok());
    bare->app->start(nullptr);
    // With no plugin to open it, a web page has nowhere to go and is refused.
    EXPECT_EQ(bare->backend->page_navigates("main", "https://example.com/", Kind::Page), Verdict::Refuse);
}

}  // namespace
}  // namespace zelm
