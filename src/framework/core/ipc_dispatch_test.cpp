/*
 * Sends whole page calls through a headless app and checks the answer each one gets. A probe
 * plugin provides commands that return, fail, throw, reject an argument type, answer from another
 * thread, or never answer, and the builder adds one command of the app's own. The app runs main,
 * popout-chat on an app path and console-a on a remote https URL, so allowed and refused windows
 * can be compared. Raw texts sent with send_raw exercise the token gate and the parser ahead of
 * dispatch, and navigation shows when a window's token is replaced.
 */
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
    // Its commands are addressed as plugin:probe|<name>, as the cases below show.
    ProbePlugin() : BasicPlugin("probe") {}
    CommandTable commands() override {
        CommandTable table;
        // Returns the args unchanged, so the answer's value mirrors what was sent.
        table["echo"] = Command::sync([](Invocation& call) -> Result<Json> { return call.args; });
        table["fail"] = Command::sync([](Invocation&) -> Result<Json> { return Error("it failed"); });
        // The exception text becomes the answer's error, as in the "handler throws" case.
        table["throws"] = Command::sync([](Invocation&) -> Result<Json> { throw std::runtime_error("boom"); });
        table["typed"] = Command::sync([](Invocation& call) -> Result<Json> {
            return Json(call.args.at("n").get<int>() + 1);  // a wrong type throws; the page gets an args error
        });
        // Answers from a detached thread after the handler has returned, using copies of the
        // invocation and responder. The "async answers later" case still gets main as its value.
        table["later"] = Command::async([](Invocation call, Responder responder) {
            std::thread([call, responder] { responder.resolve(call.window_label); }).detach();
        });
        // Drops its responder without answering. The page is then told "command ended without an
        // answer" instead of waiting forever.
        table["forgets"] = Command::async([](Invocation, Responder) {});
        table["whoami"] = Command::sync([](Invocation& call) -> Result<Json> { return Json(call.window_label); });
        return table;
    }
};

// console-a shows a remote origin, which is the window the ACL refuses in the cases below.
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

// Each case gives a window, a command and args, and the full answer expected apart from its id.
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
        // The id is whatever number call used, so it is removed before comparing against the case.
        answer.erase("id");
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

// Unusable texts are each answered with ok false. Anything that fails the token prefix check gets
// the same "not from the page" error with a null id, however it was malformed. Past the token, the
// parser's own errors apply, and the id is echoed only from cmd onward, once the id has been read.
TEST(IpcDispatch, EveryMessageIsAnsweredTheUnusableOnesWithAnError) {
    using testing::page_message;
    const std::string not_the_page = "invalid IPC message: not from the page of this window";
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> body;
        std::optional<std::string> origin;
        Json id;  // of the answer
        std::string error;
    };
    // Writes the exact opening {"token":"<t>", that the prefix check looks for, then appends rest
    // as given, even if it is not valid JSON.
    const auto with_token = [](const std::string& t, const std::string& rest) {
        return R"({"token":")" + t + R"(",)" + rest;
    };
    // "remote origin" passes the token check and parses, then is refused by the ACL with its id.
    // "over the size cap" is the token opening, 4 MiB of blanks and a brace: just past
    // kMaxIpcMessageBytes, and answered with the read-and-refused text.
    const std::vector<Case> cases = {
        {"not JSON", [](const std::string&) { return std::string("{{"); }, {}, nullptr, not_the_page},
        {"not an object", [](const std::string&) { return std::string("[]"); }, {}, nullptr, not_the_page},
        {"no token", [](const std::string&) { return Json({{"id", 1}, {"cmd", "own"}}).dump(); }, {}, nullptr,
         not_the_page},
        {"wrong token", [](const std::string&) { return page_message("guess", 1, "own"); }, {}, nullptr, not_the_page},
        {"token not first",
         [](const std::string& t) { return Json({{"id", 1}, {"cmd", "own"}, {"token", t}}).dump(); }, {}, nullptr,
         not_the_page},
        {"token then garbage", [&](const std::string& t) { return with_token(t, "{{"); }, {}, nullptr,
         "invalid IPC message: not JSON"},
        {"no id", [&](const std::string& t) { return with_token(t, R"("cmd":"own"})"); }, {}, nullptr,
         "invalid IPC message: id missing"},
        {"id zero", [&](const std::string& t) { return with_token(t, R"("id":0,"cmd":"own"})"); }, {}, nullptr,
         "invalid IPC message: id must be a positive integer"},
        {"cmd not a string", [&](const std::string& t) { return with_token(t, R"("id":7,"cmd":1})"); }, {}, 7,
         "invalid IPC message: cmd must be a string"},
        {"args not an object", [&](const std::string& t) { return with_token(t, R"("id":8,"cmd":"own","args":1})"); },
         {}, 8, "invalid IPC message: args must be an object"},
        {"remote origin", [](const std::string& t) { return page_message(t, 9, "own"); }, "https://evil.example", 9,
         "Command own not allowed by ACL"},
        {"over the size cap",
         [&](const std::string& t) { return with_token(t, std::string(kMaxIpcMessageBytes, ' ') + "}"); }, {},
         nullptr, "invalid IPC message: message larger than 4 MiB"},
    };
    auto host = probe_app();
    for (const auto& c : cases) {
        // The token is taken from the window itself, so only the body decides whether the gate
        // lets the message through.
        const auto answer = host.send_raw("main", c.body(host.token("main")), c.origin);
        ASSERT_TRUE(answer.is_object()) << c.name;
        EXPECT_EQ(answer, Json({{"id", c.id}, {"ok", false}, {"error", c.error}})) << c.name;
    }
    // And the host still answers afterwards.
    EXPECT_EQ(host.call("main", "own")["value"], "own");
}

// 2 MiB × 4 / 3 = 2,796,202 characters, the base64 length of such a body. Even with the JSON
// around it, the message stays under the 4 MiB cap.
TEST(IpcDispatch, TheLargestRealCallFitsUnderTheSizeCap) {
    // A 2 MiB request body, as base64, is what the HTTP plugin is handed.
    auto host = probe_app();
    const std::string body(2u * 1024 * 1024 * 4 / 3, 'A');
    const auto answer = host.call("main", "plugin:probe|echo", {{"clientConfig", {{"data", body}}}});
    EXPECT_EQ(answer["ok"], true);
}

// Only a load that commits replaces a window's token; a failed load keeps the old one.
TEST(IpcDispatch, APageTokenLivesUntilTheNextPageCommits) {
    using Load = HeadlessBackend::LoadEnd;
    auto host = probe_app();
    const auto first = host.token("main");
    const auto own_as = [&](const std::string& token) {
        return host.send_raw("main", testing::page_message(token, 9, "own"))["ok"];
    };

    // A load that never commits (a 204, a download, a stop) leaves the page
    // and its token working.
    host.backend->navigate("main", "zelm-app://localhost/nothing", Load::Fails);
    EXPECT_EQ(host.token("main"), first);
    EXPECT_EQ(own_as(first), true);

    // This load commits, so a new token is issued and the earlier one is refused from then on.
    host.backend->navigate("main", "zelm-app://localhost/index.html");
    const auto second = host.token("main");
    EXPECT_NE(second, first);
    EXPECT_EQ(own_as(first), false);
    EXPECT_EQ(own_as(second), true);

    // One window's token does not speak for another.
    EXPECT_EQ(own_as(host.token("popout-chat")), false);
}

// With permissions null in the context, even the app's own command gets the ACL refusal: a missing
// check denies rather than allows.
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
