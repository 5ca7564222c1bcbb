#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ipc_message.hpp"

// Any bytes a page can post: the parser must answer, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)zelm::ipc_message_carries_token(text, "0123456789abcdef0123456789abcdef");
    const auto parsed = zelm::parse_ipc_message(text);
    if (parsed.request) {
        (void)zelm::ipc_answer_json(parsed.id, zelm::Json(parsed.request->args));
    } else {
        (void)zelm::ipc_answer_json(parsed.id, zelm::Error(parsed.error));
    }
    return 0;
}
