#include <gtest/gtest.h>

#include <functional>

#include "framework/core/basic_plugin.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

using testing::HeadlessApp;

// Sees the window events plugins see.
class WindowEventLog final : public BasicPlugin {
public:
    explicit WindowEventLog(std::vector<std::string>& log) : BasicPlugin("window-event-log"), log_(log) {}
    void on_window_event(AppHandle&, const WindowEvent& event) override {
        if (event.kind == WindowEventKind::CloseRequested) log_.push_back("close-requested " + event.label);
        if (event.kind == WindowEventKind::Destroyed) log_.push_back("destroyed " + event.label);
    }

private:
    std::vector<std::string>& log_;
};

struct Host {
    std::vector<std::string> window_events;
    HeadlessApp app;

    Host() {
        Builder builder;
        builder.plugin(std::make_unique<WindowEventLog>(window_events));
        auto built = testing::build_headless(builder);
        EXPECT_TRUE(built.ok());
        app = std::move(*built);
        app.app->start(nullptr);
        app.backend->pump();
    }

    HeadlessBackend& backend() { return *app.backend; }
    bool open() const { return app.app->has_window("main"); }

    // What a page holding unsaved work does: listens to its own window's close requests.
    std::uint64_t page_holds_close() {
        const auto answer = app.call("main", "plugin:event|listen",
                                     {{"event", "close-requested"},
                                      {"target", {{"kind", "WebviewWindow"}, {"label", "main"}}},
                                      {"handler", 7}});
        EXPECT_EQ(answer["ok"], true) << answer;
        return answer.value("value", 0u);
    }
    // The close requests the page of main was sent, by payload.
    std::vector<Json> asked() const {
        std::vector<Json> out;
        const auto* window = app.backend->window("main");
        if (!window) return out;
        for (const auto& script : window->evaluated) {
            const auto at = script.find("{\"event\":\"close-requested\"");
            if (at == std::string::npos) continue;
            out.push_back(Json::parse(script.substr(at, script.rfind(')') - at))["payload"]);
        }
        return out;
    }
    void user_closes() {
        backend().user_close("main");
        backend().pump();
    }
};

TEST(CloseRequest, AWindowWhosePageHoldsNoWorkClosesAtOnce) {
    Host host;
    host.user_closes();
    EXPECT_FALSE(host.open());
    EXPECT_EQ(host.window_events, (std::vector<std::string>{"close-requested main", "destroyed main"}));
}

TEST(CloseRequest, APageThatListensIsAskedEachTimeAndClosesTheWindowItself) {
    Host host;
    host.page_holds_close();
    EXPECT_TRUE(host.app.app->page_answers_close("main"));

    host.user_closes();
    EXPECT_TRUE(host.open());
    EXPECT_EQ(host.asked(), std::vector<Json>{"close"});
    // Held, it is no close yet: nothing saves the window's state for it.
    EXPECT_TRUE(host.window_events.empty());

    // The user kept editing; the next close asks again.
    host.user_closes();
    EXPECT_TRUE(host.open());
    EXPECT_EQ(host.asked(), (std::vector<Json>{"close", "close"}));

    // The user let the work go: the page closes its window (plugin:window|close).
    ASSERT_TRUE(host.app.app->close_window("main").ok());
    EXPECT_FALSE(host.open());
}

TEST(CloseRequest, AWindowClosesAtOnceOnceItsPageNoLongerHoldsIt) {
    const std::function<void(Host&, std::uint64_t)> ways[] = {
        [](Host& host, std::uint64_t id) {  // its work was saved or let go
            host.app.call("main", "plugin:event|unlisten", {{"event", "close-requested"}, {"eventId", id}});
        },
        [](Host& host, std::uint64_t) {  // another page loaded
            host.backend().navigate("main", "zelm-app://localhost/index.html");
        },
        [](Host& host, std::uint64_t) {  // the page's engine process ended
            host.backend().page_crashes("main");
        },
    };
    for (const auto& way : ways) {
        Host host;
        way(host, host.page_holds_close());
        EXPECT_FALSE(host.app.app->page_answers_close("main"));
        host.user_closes();
        EXPECT_FALSE(host.open());
    }
}

// A page whose script is stuck cannot answer: it is not waited for a second
// time. One that came back and ran the question is asked again.
TEST(CloseRequest, ASecondCloseGoesThroughOnlyWhileThePageHasNotRunTheFirstQuestion) {
    for (const bool recovers : {false, true}) {
        Host host;
        host.page_holds_close();
        host.backend().page_hangs("main");
        host.user_closes();
        EXPECT_TRUE(host.open());
        EXPECT_FALSE(host.app.app->page_answers_close("main"));
        if (recovers) {
            host.backend().page_recovers("main");
            host.backend().pump();
        }
        host.user_closes();
        EXPECT_EQ(host.open(), recovers);
        if (recovers) {
            EXPECT_EQ(host.asked(), (std::vector<Json>{"close", "close"}));
        }
    }
}

TEST(CloseRequest, AskingAPageThatDoesNotListenIsAnError) {
    Host host;
    EXPECT_FALSE(host.app.app->ask_page_to_close("main", "quit").ok());
    EXPECT_FALSE(host.app.app->ask_page_to_close("nowhere", "quit").ok());
}

}  // namespace
}  // namespace zelm
