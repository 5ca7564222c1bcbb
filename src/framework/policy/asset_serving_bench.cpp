// Prints what packing saves and what serving costs: per packed file its plain
// and packed size and the mean time of one request (decompression, content
// type and, for pages, the policy with its hashes).
//
//   asset_serving_bench [requests per file, default 200]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/policy/app_context.hpp"
#include "framework/policy/csp.hpp"
#include "framework/policy/web_assets.hpp"

int main(int argc, char** argv) {
    using namespace zelm::policy;
    int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    if (rounds < 1) rounds = 1;
    AssetProvider assets(packed_web_assets());
    std::string policy = app_csp();
    std::size_t plain_total = 0, packed_total = 0;
    std::printf("%-40s %12s %12s %12s\n", "file", "plain B", "packed B", "us/request");
    for (const auto& file : assets.iterate()) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            auto response = serve_asset(assets, file.key, policy);
            if (!response) return 1;
        }
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / rounds;
        std::printf("%-40.*s %12zu %12zu %12.1f\n", static_cast<int>(file.key.size()), file.key.data(), file.plain_size,
                    file.brotli.size(), us);
        plain_total += file.plain_size;
        packed_total += file.brotli.size();
    }
    std::printf("%-40s %12zu %12zu  (saves %zu bytes)\n", "total", plain_total, packed_total, plain_total - packed_total);
    return 0;
}
