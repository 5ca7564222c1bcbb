/*
 * Reads typed arguments out of an invocation's JSON args and builds the point and size objects
 * that window commands answer with; a missing or wrong-typed argument gives an invalid_args error
 * naming that argument.
 */
#include "module_args.hpp"

namespace zelm::modules {

std::string target_label(const Invocation& call) {
    auto it = call.args.find("label");
    if (it != call.args.end() && it->is_string()) return it->get<std::string>();
    return call.window_label;
}

Result<std::string> string_arg(const Invocation& call, const char* name) {
    auto it = call.args.find(name);
    if (it == call.args.end() || !it->is_string()) return invalid_args(call, std::string(name) + " must be a string");
    return it->get<std::string>();
}

Result<std::uint64_t> rid_arg(const Invocation& call, const char* name) {
    auto it = call.args.find(name);
    // A negative integer is rejected before the unsigned read, so an id of -1 fails here instead
    // of being read as a huge unsigned number.
    if (it == call.args.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) {
        return invalid_args(call, std::string(name) + " must be a resource id");
    }
    return it->get<std::uint64_t>();
}

Json point_json(std::int32_t x, std::int32_t y) { return {{"x", x}, {"y", y}}; }
Json size_json(std::uint32_t width, std::uint32_t height) { return {{"width", width}, {"height", height}}; }

}  // namespace zelm::modules
