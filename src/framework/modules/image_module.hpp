#pragma once

#include <string>
#include <vector>

#include "framework/core/plugin.hpp"
#include "native_desktop.hpp"
#include "resource_table.hpp"

namespace zelm::modules {

class ImageResource final : public Resource {
public:
    explicit ImageResource(RgbaPixels pixels) : pixels(std::move(pixels)) {}
    RgbaPixels pixels;
};

// Bytes travel as base64 (standard alphabet, padded); arrays of numbers are
// accepted as well.
Result<std::vector<std::uint8_t>> bytes_from_json(const Json& value);

// An image argument: a resource id, raw RGBA {rgba, width, height}, or encoded
// bytes. Null stays null.
Result<std::shared_ptr<ImageResource>> image_from_json(const Json& value, ResourceTable& resources,
                                                       NativeDesktop* desktop);

}  // namespace zelm::modules
