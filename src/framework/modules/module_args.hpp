#pragma once

#include <cstdint>
#include <string>

#include "framework/core/plugin.hpp"

namespace zelm::modules {

// The window a window-module command is about: its `label` argument, else
// the calling window.
std::string target_label(const Invocation& call);

Result<std::string> string_arg(const Invocation& call, const char* name);
Result<std::uint64_t> rid_arg(const Invocation& call, const char* name = "rid");

Json point_json(std::int32_t x, std::int32_t y);
Json size_json(std::uint32_t width, std::uint32_t height);

}  // namespace zelm::modules
