/*
 * Turns JSON image arguments into shared ImageResource objects and serves the image commands.
 * Bytes arrive as base64 text or number arrays. Raw RGBA is checked against width x height x 4,
 * encoded bytes go to the desktop's decoder, and an integer is read as an existing resource id.
 * Each creating command stores the new image in the shared ResourceTable and answers its id; rgba
 * and size read it back through that id.
 */
#include "image_module.hpp"

#include <fstream>
#include <iterator>

#include "core_modules.hpp"
#include "framework/core/base64.hpp"
#include "module_args.hpp"

namespace zelm::modules {

Result<std::vector<std::uint8_t>> bytes_from_json(const Json& value) {
    if (value.is_string()) {
        auto bytes = base64_decode(value.get_ref<const std::string&>());
        if (!bytes) return make_error("bytes must be base64");
        return std::move(*bytes);
    }
    if (value.is_array()) {
        std::vector<std::uint8_t> out;
        out.reserve(value.size());
        for (const auto& b : value) {
            // is_number_unsigned refuses negatives and fractions. The check against 255 comes
            // before narrowing to uint8_t, so 256 is refused instead of wrapping to 0.
            if (!b.is_number_unsigned() || b.get<unsigned>() > 255) return make_error("bytes must be 0 to 255");
            out.push_back(b.get<std::uint8_t>());
        }
        return out;
    }
    return make_error("bytes must be base64 or a list of numbers");
}

namespace {

Result<std::shared_ptr<ImageResource>> decoded(const std::vector<std::uint8_t>& bytes, NativeDesktop* desktop) {
    // With no desktop there is no decoder, so every encoded-byte path fails here; raw RGBA and
    // resource ids need no desktop.
    if (!desktop) return make_error("image decoding is not available without a display");
    auto pixels = desktop->decode_image(bytes);
    if (!pixels) return pixels.error();
    return std::make_shared<ImageResource>(std::move(*pixels));
}

Result<std::shared_ptr<ImageResource>> from_rgba(const Json& rgba, const Json& width, const Json& height) {
    if (!width.is_number_unsigned() || !height.is_number_unsigned()) {
        return make_error("width and height must be positive integers");
    }
    auto bytes = bytes_from_json(rgba);
    if (!bytes) return bytes.error();
    const std::uint64_t w = width.get<std::uint64_t>(), h = height.get<std::uint64_t>();
    // The product is taken in 64 bits; a 2 x 3 image needs exactly 24 bytes. Zero counts as an
    // unsigned number, so empty sizes are refused here.
    if (w == 0 || h == 0 || bytes->size() != w * h * 4) {
        return make_error("rgba must hold width x height x 4 bytes");
    }
    return std::make_shared<ImageResource>(
        RgbaPixels{std::move(*bytes), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)});
}

}  // namespace

Result<std::shared_ptr<ImageResource>> image_from_json(const Json& value, ResourceTable& resources,
                                                       NativeDesktop* desktop) {
    // Tested first, so an integer is always a resource id. Only strings and arrays reach
    // bytes_from_json, and anything else fails there.
    if (value.is_number_integer()) return resources.get<ImageResource>(value.get<std::uint64_t>());
    if (value.is_object() && value.contains("rgba")) {
        // value() gives null for a missing width or height, which from_rgba then refuses.
        return from_rgba(value["rgba"], value.value("width", Json()), value.value("height", Json()));
    }
    auto bytes = bytes_from_json(value);
    if (!bytes) return bytes.error();
    return decoded(*bytes, desktop);
}

CommandTable image_module(std::shared_ptr<ResourceTable> resources, NativeDesktop* desktop) {
    CommandTable t;
    // Errors pass through unchanged; on success only the new resource id is answered.
    auto added = [resources](Result<std::shared_ptr<ImageResource>> image) -> Result<Json> {
        if (!image) return image.error();
        return Json(resources->add(std::move(*image)));
    };
    t["new"] = Command::sync([added](Invocation& call) -> Result<Json> {
        auto image = from_rgba(call.args.value("rgba", Json()), call.args.value("width", Json()),
                               call.args.value("height", Json()));
        // Errors from from_rgba become invalid-argument answers here, while decoding errors in
        // from_bytes and from_path pass through added unchanged.
        if (!image) return invalid_args(call, image.error().message);
        return added(std::move(image));
    });
    t["from_bytes"] = Command::sync([added, desktop](Invocation& call) -> Result<Json> {
        auto bytes = bytes_from_json(call.args.value("bytes", Json()));
        if (!bytes) return invalid_args(call, bytes.error().message);
        return added(decoded(*bytes, desktop));
    });
    t["from_path"] = Command::sync([added, desktop](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        // The whole file is read into memory in binary mode before decoding.
        std::ifstream in(*path, std::ios::binary);
        if (!in) return make_error("failed to read image " + *path);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return added(decoded(bytes, desktop));
    });
    t["rgba"] = Command::sync([resources](Invocation& call) -> Result<Json> {
        auto rid = rid_arg(call);
        if (!rid) return rid.error();
        auto image = resources->get<ImageResource>(*rid);
        if (!image) return image.error();
        // Answers the pixels as base64, a form bytes_from_json accepts back.
        return Json(base64_encode((*image)->pixels.rgba));
    });
    t["size"] = Command::sync([resources](Invocation& call) -> Result<Json> {
        auto rid = rid_arg(call);
        if (!rid) return rid.error();
        auto image = resources->get<ImageResource>(*rid);
        if (!image) return image.error();
        return size_json((*image)->pixels.width, (*image)->pixels.height);
    });
    return t;
}

}  // namespace zelm::modules
