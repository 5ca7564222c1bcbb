// Prints what packing saves and what serving costs: per packed file its plain
// and packed size, the time of its first request (decompression, content
// type and, for pages, the policy with its hashes) and the mean time of the
// requests after it, which share the decompressed bytes. The host answers
// requests on a worker thread; its main thread only hands the bytes over.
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
    using Clock = std::chrono::steady_clock;
    int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    if (rounds < 1) rounds = 1;
    AssetProvider assets(packed_web_assets());
    std::string policy = app_csp();
    std::size_t plain_total = 0, packed_total = 0;
    double first_total = 0;
    std::printf("%-40s %12s %12s %12s %12s\n", "file", "plain B", "packed B", "first us", "later us");
    for (const auto& file : assets.iterate()) {
        auto start = Clock::now();
        if (!serve_asset(assets, file.key, policy)) return 1;
        const double first = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            auto response = serve_asset(assets, file.key, policy);
            if (!response) return 1;
        }
        const double later = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
        std::printf("%-40.*s %12zu %12zu %12.1f %12.1f\n", static_cast<int>(file.key.size()), file.key.data(),
                    file.plain_size, file.brotli.size(), first, later);
        plain_total += file.plain_size;
        packed_total += file.brotli.size();
        first_total += first;
    }
    std::printf("%-40s %12zu %12zu %12.1f  (saves %zu bytes)\n", "total", plain_total, packed_total, first_total,
                plain_total - packed_total);
    return 0;
}
