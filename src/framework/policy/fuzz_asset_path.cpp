// Request paths of any bytes: every request is answered by a file of the
// packed table, and the answer is that file's content.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/policy/assets.hpp"
#include "framework/policy/csp.hpp"

namespace zelm::policy::testing {
const PackedAssets& fixture_assets();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelm::policy;
    static const AssetProvider assets(testing::fixture_assets());
    static const std::string policy = app_csp();
    std::string_view path(reinterpret_cast<const char*>(data), size);

    std::string key = asset_key_for_path(path);
    if (key.empty() || key.front() != '/') __builtin_trap();

    auto response = serve_asset(assets, path, policy);
    if (!response) __builtin_trap();
    const PackedAsset* file = assets.find(response->key);
    if (!file) __builtin_trap();
    bool page = response->key.size() >= 5 && response->key.ends_with(".html");
    if (!page && response->body->size() != file->plain_size) __builtin_trap();
    if (page == response->content_security_policy.empty()) __builtin_trap();
    return 0;
}
