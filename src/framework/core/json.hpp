#pragma once

#include <nlohmann/json.hpp>

namespace zelm {

using Json = nlohmann::json;
// For files whose field order is part of their format.
using OrderedJson = nlohmann::ordered_json;

}  // namespace zelm
