/*
 * Turns one page message text into either a request or an error, checks the token prefix, and
 * writes answers back as JSON text. parse_ipc_message runs its checks cheapest first: the size
 * cap, then a bracket scan for nesting depth, then the JSON parse, then id, cmd, args and token.
 * ipc_message_carries_token looks only at the raw opening bytes, so it can run before any parse.
 * ipc_answer_json writes the reply for either outcome.
 */
#include "ipc_message.hpp"

namespace zelm {
namespace {

constexpr std::string_view kPrefix = "invalid IPC message: ";

// Used for failures before a usable id is known; id stays empty, so the answer carries a null id.
ParsedIpcMessage dropped(std::string reason) {
    ParsedIpcMessage out;
    out.error = std::string(kPrefix) + reason;
    return out;
}

// Used once the id has been read, so the page can match the error to its call.
ParsedIpcMessage refused(std::uint64_t id, std::string reason) {
    ParsedIpcMessage out;
    out.id = id;
    out.error = std::string(kPrefix) + reason;
    return out;
}

// Brackets outside strings, counted without building anything.
bool nesting_within_limit(std::string_view text) {
    // depth is the number of brackets opened minus closed so far. Only the peak is limited, so
    // unbalanced text is left for the JSON parser to reject. With 200 '[' the 129th one fails the
    // check.
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxIpcNestingDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Accepts integers above zero, signed or unsigned. Fractions, strings, zero and negatives give
// nullopt. The signed value is tested before the cast, so -4 cannot wrap into a huge id.
std::optional<std::uint64_t> positive_id(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto id = value.get<std::uint64_t>();
        if (id > 0) return id;
    } else if (value.is_number_integer()) {
        const auto id = value.get<std::int64_t>();
        if (id > 0) return static_cast<std::uint64_t>(id);
    }
    return std::nullopt;
}

}  // namespace

ParsedIpcMessage parse_ipc_message(std::string_view text) {
    // Checked first, so an oversized text is never scanned or parsed.
    if (text.size() > kMaxIpcMessageBytes) return dropped("message larger than 4 MiB");
    if (!nesting_within_limit(text)) {
        return dropped("nested deeper than " + std::to_string(kMaxIpcNestingDepth) + " levels");
    }
    // With exceptions off, malformed text, including invalid UTF-8, comes back as a discarded
    // value instead of throwing.
    Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (message.is_discarded()) return dropped("not JSON");
    if (!message.is_object()) return dropped("not an object");

    const auto id_field = message.find("id");
    if (id_field == message.end()) return dropped("id missing");
    const auto id = positive_id(*id_field);
    if (!id) return dropped("id must be a positive integer");

    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return refused(*id, "cmd must be a string");

    IpcRequest request;
    request.id = *id;
    request.cmd = cmd->get<std::string>();
    // A present args must be an object, and null fails too. An absent args keeps the default empty
    // object.
    if (const auto args = message.find("args"); args != message.end()) {
        if (!args->is_object()) return refused(*id, "args must be an object");
        request.args = std::move(*args);
    }
    // A missing or non-text token is simply a wrong one; the caller answers
    // it as a refused command.
    if (const auto token = message.find("token"); token != message.end() && token->is_string()) {
        request.token = token->get<std::string>();
    }
    ParsedIpcMessage out;
    out.id = *id;
    out.request = std::move(request);
    return out;
}

// Needs room for the opening, the whole token and the closing quote and comma. Differences are
// ORed over every token byte rather than returning at the first mismatch, so the loop's length
// does not depend on where a mismatch falls. An empty token never matches.
bool ipc_message_carries_token(std::string_view text, std::string_view token) {
    constexpr std::string_view kOpen = R"({"token":")";
    if (token.empty() || text.size() < kOpen.size() + token.size() + 2) return false;
    if (!text.starts_with(kOpen)) return false;
    const auto given = text.substr(kOpen.size(), token.size());
    unsigned char diff = 0;
    for (std::size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0 && text.substr(kOpen.size() + token.size(), 2) == "\",";
}

std::string ipc_answer_json(std::optional<std::uint64_t> id, const Result<Json>& result) {
    // A null id tells the page the message could not be matched to a call.
    Json answer = {{"id", id ? Json(*id) : Json(nullptr)}, {"ok", result.ok()}};
    if (result.ok()) {
        answer["value"] = result.value();
    } else {
        answer["error"] = result.error().message;
    }
    // Text from handlers may hold invalid UTF-8; replace rather than throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zelm
