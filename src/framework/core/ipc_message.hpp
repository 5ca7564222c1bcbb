#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"
#include "result.hpp"

namespace zelm {

inline constexpr std::size_t kMaxIpcMessageBytes = 64u * 1024 * 1024;
// Deeper JSON than this is refused before parsing: copying or printing it
// would recurse once per level.
inline constexpr int kMaxIpcNestingDepth = 128;

struct IpcRequest {
    std::uint64_t id = 0;
    std::string cmd;
    Json args = Json::object();
    std::string token;
};

// The outcome of reading one page message. When `id` is empty the message
// cannot be answered and is dropped; otherwise either `request` is set or
// `error` holds the text the page gets back.
struct ParsedIpcMessage {
    std::optional<std::uint64_t> id;
    std::optional<IpcRequest> request;
    std::string error;
};

ParsedIpcMessage parse_ipc_message(std::string_view text);

// {"id":…,"ok":true,"value":…} / {"id":…,"ok":false,"error":"…"}
std::string ipc_answer_json(std::uint64_t id, const Result<Json>& result);

}  // namespace zelm
