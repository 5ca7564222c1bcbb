// A running instance in a process of its own, so that a test can stop and
// continue it: it prints "ready" once it listens, then the first argument of
// every launch it acts on, a line each.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/headless/testing/headless_app.hpp"
#include "framework/plugins/single-instance/single_instance_plugin.hpp"

int main() {
    using namespace zelm;
    Builder builder;
    builder.plugin(single_instance::make_single_instance_plugin(
        [](AppHandle&, const std::vector<std::string>& args, const std::string&) {
            std::printf("%s\n", args.size() > 1 ? args[1].c_str() : "");
            std::fflush(stdout);
        },
        single_instance::Launch{{"zelm-desktop"}, "/", [](int code) { std::exit(code); }}));
    auto app = builder.build(testing::test_context(), std::make_unique<HeadlessBackend>());
    if (!app.ok()) {
        std::fprintf(stderr, "%s\n", app.error().message.c_str());
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return (*app)->run({});
}
