#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "framework/core/basic_plugin.hpp"
#include "framework/core/ipc_message.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

using testing::HeadlessApp;

// A plugin "probe" with a command of each kind.
class ProbePlugin final : public BasicPlugin {
public:
    ProbePlugin() : BasicPlugin("probe") {}
    CommandTable commands() override {
        CommandTable table;
        table["echo"] = Command::sync([](Invocation& call) -> Result<Json> { return call.args; });
        table["fail"] = Command::sync([](Invocation&) -> Result<Json> { return Error("it failed"); });
        table["throws"] = Command::sync([](Invocation&) -> Result<Json> { throw std::runtime_error("boom"); });
        table["typed"] = Command::sync([](Invocation& call) -> Result<Json> {
            return Json(call.args.at("n").get<int>() + 1);  // a wrong type throws; the page gets an args error
        });
        table["later"] = Command::async([](Invocation call, Responder responder) {
            std::thread([call, responder] { responder.resolve(call.window_label); }).detach();
        });
        table["forgets"] = Command::async([](Invocation, Responder) {});
        table["whoami"] = Command::sync([](Invocation& call) -> Result<Json> { return Json(call.window_label); });
        return table;
    }
};

HeadlessApp probe_app() {
    Builder builder;
    builder.plugin(std::make_unique<ProbePlugin>());
    builder.command("own", Command::sync([](Invocation&) -> Result<Json> { return Json("own"); }));
    auto host = testing::build_headless(builder);
    EXPECT_TRUE(host.ok());
    host->app->start(nullptr);
    EXPECT_TRUE(host->app->create_window(testing::window_config("popout-chat", "/chat/")).ok());
    EXPECT_TRUE(host->app->create_window(testing::window_config("console-a", "https://console.example/")).ok());
    return std::move(*host);
}

TEST(IpcDispatch, CallsAndTheirAnswers) {
    struct Case {
        const char* name;
        std::string window;
        std::string cmd;
        Json args;
        Json answer;  // {"ok":…, "value"/"error":…} without the id
    };
    const std::vector<Case> cases = {
        {"sync value", "main", "plugin:probe|echo", {{"x", 1}}, {{"ok", true}, {"value", {{"x", 1}}}}},
        {"own command", "main", "own", Json::object(), {{"ok", true}, {"value", "own"}}},
        {"popout window allowed", "popout-chat", "plugin:probe|whoami", Json::object(),
         {{"ok", true}, {"value", "popout-chat"}}},
        {"error as value", "main", "plugin:probe|fail", Json::object(), {{"ok", false}, {"error", "it failed"}}},
        {"handler throws", "main", "plugin:probe|throws", Json::object(), {{"ok", false}, {"error", "boom"}}},
        {"wrong argument type", "main", "plugin:probe|typed", {{"n", "one"}},
         {{"ok", false},
          {"error", "invalid args for command plugin:probe|typed: [json.exception.type_error.302] type must be "
                    "number, but is string"}}},
        {"async answers later", "main", "plugin:probe|later", Json::object(), {{"ok", true}, {"value", "main"}}},
        {"async never answering", "main", "plugin:probe|forgets", Json::object(),
         {{"ok", false}, {"error", "command ended without an answer"}}},
        {"unknown plugin command", "main", "plugin:probe|nope", Json::object(),
         {{"ok", false}, {"error", "Command plugin:probe|nope not found"}}},
        {"unknown own command", "main", "nope", Json::object(), {{"ok", false}, {"error", "Command nope not found"}}},
        {"foreign window", "console-a", "plugin:probe|echo", Json::object(),
         {{"ok", false}, {"error", "Command plugin:probe|echo not allowed by ACL"}}},
    };
    auto host = probe_app();
    for (const auto& c : cases) {
        auto answer = host.call(c.window, c.cmd, c.args);
        ASSERT_TRUE(answer.is_object()) << c.name;
        answer.erase("id");
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

TEST(IpcDispatch, MalformedMessagesGetAClearAnswerOrAreDropped) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> body;
        std::optional<std::string> origin;
        Json error;  // null: dropped
    };
    const std::vector<Case> cases = {
        {"not JSON", [](const std::string&) { return std::string("{{"); }, {}, nullptr},
        {"not an object", [](const std::string&) { return std::string("[]"); }, {}, nullptr},
        {"no id", [](const std::string& t) { return Json({{"cmd", "own"}, {"token", t}}).dump(); }, {}, nullptr},
        {"cmd not a string", [](const std::string& t) { return Json({{"id", 1}, {"cmd", 1}, {"token", t}}).dump(); }, {},
         "invalid IPC message: cmd must be a string"},
        {"args not an object",
         [](const std::string& t) { return Json({{"id", 1}, {"cmd", "own"}, {"args", 1}, {"token", t}}).dump(); }, {},
         "invalid IPC message: args must be an object"},
        {"wrong token", [](const std::string&) { return Json({{"id", 1}, {"cmd", "own"}, {"token", "guess"}}).dump(); }, {},
         "Command own not allowed by ACL"},
        {"no token", [](const std::string&) { return Json({{"id", 1}, {"cmd", "own"}}).dump(); }, {},
         "Command own not allowed by ACL"},
        {"token not a string", [](const std::string&) { return Json({{"id", 1}, {"cmd", "own"}, {"token", 5}}).dump(); }, {},
         "Command own not allowed by ACL"},
        {"remote origin", [](const std::string& t) { return Json({{"id", 1}, {"cmd", "own"}, {"token", t}}).dump(); },
         "https://evil.example", "Command own not allowed by ACL"},
        {"huge", [](const std::string&) { return std::string(kMaxIpcMessageBytes + 10, '{'); }, {}, nullptr},
    };
    auto host = probe_app();
    for (const auto& c : cases) {
        const auto answer = host.send_raw("main", c.body(host.token("main")), c.origin);
        if (c.error.is_null()) {
            EXPECT_TRUE(answer.is_null()) << c.name;
        } else {
            EXPECT_EQ(answer.value("error", Json()), c.error) << c.name;
        }
    }
    // And the host still answers afterwards.
    EXPECT_EQ(host.call("main", "own")["value"], "own");
}

TEST(IpcDispatch, APageTokenDiesWithItsPage) {
    auto host = probe_app();
    const auto old_token = host.token("main");
    host.backend->navigate("main", "zelm-app://localhost/index.html");
    EXPECT_NE(host.token("main"), old_token);
    const auto body = Json({{"id", 9}, {"cmd", "own"}, {"token", old_token}}).dump();
    EXPECT_EQ(host.send_raw("main", body)["error"], "Command own not allowed by ACL");
    // One window's token does not speak for another.
    const auto stolen = Json({{"id", 9}, {"cmd", "own"}, {"token", host.token("popout-chat")}}).dump();
    EXPECT_EQ(host.send_raw("main", stolen)["error"], "Command own not allowed by ACL");
}

TEST(IpcDispatch, WithoutAPermissionCheckNothingIsAllowed) {
    Builder builder;
    builder.command("own", Command::sync([](Invocation&) -> Result<Json> { return Json(nullptr); }));
    auto context = testing::test_context();
    context.permissions = nullptr;
    auto host = testing::build_headless(builder, context);
    ASSERT_TRUE(host.ok());
    host->app->start(nullptr);
    EXPECT_EQ(host->call("main", "own")["error"], "Command own not allowed by ACL");
}

}  // namespace
}  // namespace zelm
