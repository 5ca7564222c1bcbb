#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"
#include "result.hpp"

namespace zelm {

// The largest real message is an HTTP request body the page hands to the
// HTTP plugin as base64; the platform's JSON bodies stay far below 3 MiB, and
// files go to the object store directly, never through the host.
inline constexpr std::size_t kMaxIpcMessageBytes = 4u * 1024 * 1024;
inline constexpr const char* kOversizedIpcMessage = "invalid IPC message: message larger than 4 MiB";
// A backend that can tell the size before taking the text out of the engine
// refuses it there, unread; the answer says which refusal it was.
inline constexpr const char* kOversizedIpcMessageUnread = "invalid IPC message: message larger than 4 MiB (refused unread)";
// Deeper JSON than this is refused before parsing: copying or printing it
// would recurse once per level.
inline constexpr int kMaxIpcNestingDepth = 128;

struct IpcRequest {
    std::uint64_t id = 0;
    std::string cmd;
    Json args = Json::object();
    std::string token;
};

// The outcome of reading one page message: either `request` is set, or
// `error` holds the text the page gets back (with the message's id when it
// had a usable one).
struct ParsedIpcMessage {
    std::optional<std::uint64_t> id;
    std::optional<IpcRequest> request;
    std::string error;
};

ParsedIpcMessage parse_ipc_message(std::string_view text);

// Whether a message begins {"token":"<token>", the way the page's IPC global
// writes it. Checked before anything is parsed, so text from anyone without
// the page's secret (another frame, an earlier page) costs no parsing.
bool ipc_message_carries_token(std::string_view text, std::string_view token);

// {"id":…,"ok":true,"value":…} / {"id":…,"ok":false,"error":"…"}; the id is
// null when the message had none that could be read.
std::string ipc_answer_json(std::optional<std::uint64_t> id, const Result<Json>& result);

}  // namespace zelm
