/*
 * Unit tests for the message parser, the token prefix check and the answer writer, run without any
 * app. The malformed inputs are tabled with the id each should keep: none for failures up to and
 * including the id check, and the message's id for cmd and args failures. The token cases pin the
 * exact byte layout the prefix check accepts.
 */
#include <gtest/gtest.h>

#include "ipc_message.hpp"

namespace zelm {
namespace {

// The token is only copied out here, not judged, so a one-letter token parses fine.
TEST(IpcMessage, ReadsAWellFormedCall) {
    const auto parsed = parse_ipc_message(R"({"id":17,"cmd":"plugin:http|fetch","args":{"a":1},"token":"t"})");
    ASSERT_TRUE(parsed.request);
    EXPECT_EQ(parsed.id, 17u);
    EXPECT_EQ(parsed.request->cmd, "plugin:http|fetch");
    EXPECT_EQ(parsed.request->args, Json({{"a", 1}}));
    EXPECT_EQ(parsed.request->token, "t");
}

// Without args the request still carries an object, so handlers can look up fields without a null
// check.
TEST(IpcMessage, MissingArgsAreAnEmptyObject) {
    const auto parsed = parse_ipc_message(R"({"id":1,"cmd":"x","token":"t"})");
    ASSERT_TRUE(parsed.request);
    EXPECT_EQ(parsed.request->args, Json::object());
}

TEST(IpcMessage, MalformedMessages) {
    struct Case {
        const char* name;
        std::string text;
        // Fields are in the same order the parser checks them in, which decides whether an id
        // survives.
        std::optional<std::uint64_t> id;  // empty: dropped
        std::string error;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{", std::nullopt, "invalid IPC message: not JSON"},
        {"invalid UTF-8", "{\"id\":1,\"cmd\":\"\xff\"}", std::nullopt, "invalid IPC message: not JSON"},
        {"an array", "[1]", std::nullopt, "invalid IPC message: not an object"},
        {"a string", "\"hi\"", std::nullopt, "invalid IPC message: not an object"},
        {"no id", R"({"cmd":"x"})", std::nullopt, "invalid IPC message: id missing"},
        {"id zero", R"({"id":0,"cmd":"x"})", std::nullopt, "invalid IPC message: id must be a positive integer"},
        {"id negative", R"({"id":-4,"cmd":"x"})", std::nullopt, "invalid IPC message: id must be a positive integer"},
        {"id fractional", R"({"id":1.5,"cmd":"x"})", std::nullopt, "invalid IPC message: id must be a positive integer"},
        {"id a string", R"({"id":"1","cmd":"x"})", std::nullopt, "invalid IPC message: id must be a positive integer"},
        {"no cmd", R"({"id":3})", 3, "invalid IPC message: cmd must be a string"},
        {"cmd a number", R"({"id":3,"cmd":5})", 3, "invalid IPC message: cmd must be a string"},
        {"args an array", R"({"id":3,"cmd":"x","args":[]})", 3, "invalid IPC message: args must be an object"},
        {"args null", R"({"id":3,"cmd":"x","args":null})", 3, "invalid IPC message: args must be an object"},
        {"too deep", std::string(200, '[') + std::string(200, ']'), std::nullopt,
         "invalid IPC message: nested deeper than 128 levels"},
        {"huge", std::string(kMaxIpcMessageBytes + 1, ' '), std::nullopt,
         "invalid IPC message: message larger than 4 MiB"},
    };
    // Every case must produce no request, and exactly the listed id and error text.
    for (const auto& c : cases) {
        const auto parsed = parse_ipc_message(c.text);
        EXPECT_FALSE(parsed.request) << c.name;
        EXPECT_EQ(parsed.id, c.id) << c.name;
        EXPECT_EQ(parsed.error, c.error) << c.name;
    }
}

// 500 '[' inside a string value, ending in an escaped quote, must not count as nesting. The
// escaped quote also checks that the scanner stays inside the string across the backslash.
TEST(IpcMessage, BracketsInsideStringsDoNotCountAsNesting) {
    const std::string deep_text(500, '[');
    const auto parsed = parse_ipc_message(R"({"id":1,"cmd":"x","args":{"s":")" + deep_text + R"(\""},"token":""})");
    EXPECT_TRUE(parsed.request) << parsed.error;
}

// Only the exact opening {"token":"<token>", counts. The token placed later, one character
// different, one longer or shorter, a blank after the brace, or the token followed by "} instead
// of ", are all refused.
TEST(IpcMessage, TheTokenMustOpenTheMessage) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        std::string text;
        bool carries;
    };
    const std::vector<Case> cases = {
        {"as the page writes it", R"({"token":")" + token + R"(","id":1,"cmd":"x","args":{}})", true},
        {"token later in the message", R"({"id":1,"token":")" + token + R"(","cmd":"x"})", false},
        {"another token", R"({"token":"0123456789abcdef0123456789abcdeX","id":1})", false},
        {"a longer token", R"({"token":")" + token + R"(0","id":1})", false},
        {"a prefix of the token", R"({"token":"0123456789abcdef","id":1})", false},
        {"a blank after the brace", R"({ "token":")" + token + R"(","id":1})", false},
        {"token alone", R"({"token":")" + token + R"("})", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ipc_message_carries_token(c.text, token), c.carries) << c.name;
    // An empty expected token never matches, even against a message whose token is empty too.
    EXPECT_FALSE(ipc_message_carries_token(R"({"token":"","id":1})", ""));
}

// The id is echoed, or null when there is none, and exactly one of value or error appears, chosen
// by ok.
TEST(IpcMessage, AnswersCarryTheIdAndEitherValueOrError) {
    EXPECT_EQ(Json::parse(ipc_answer_json(4, Json(nullptr))), Json({{"id", 4}, {"ok", true}, {"value", nullptr}}));
    EXPECT_EQ(Json::parse(ipc_answer_json(5, Error("nope"))), Json({{"id", 5}, {"ok", false}, {"error", "nope"}}));
    // A message whose id could not be read still gets an answer, with a null id.
    EXPECT_EQ(Json::parse(ipc_answer_json(std::nullopt, Error("no id"))),
              Json({{"id", nullptr}, {"ok", false}, {"error", "no id"}}));
    // Invalid UTF-8 from a handler does not break the answer.
    EXPECT_NO_THROW(static_cast<void>(Json::parse(ipc_answer_json(6, Error("bad \xff byte")))));
}

}  // namespace
}  // namespace zelm
