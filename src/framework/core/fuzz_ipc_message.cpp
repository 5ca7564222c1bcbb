#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ipc_message.hpp"

// Any bytes a page can post: the parser must answer or drop, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = zelm::parse_ipc_message(text);
    if (parsed.id && parsed.request) (void)zelm::ipc_answer_json(*parsed.id, zelm::Json(parsed.request->args));
    return 0;
}
