#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/headless/testing/fake_desktop_shell.hpp"
#include "framework/headless/testing/headless_app.hpp"
#include "lib/own_command.hpp"
#include "lib/plugins.hpp"
#include "lib/run_event.hpp"
#include "lib/setup.hpp"

namespace zelm::host::testing {

using zelm::testing::FakeDesktopShell;
using zelm::testing::HeadlessApp;

// What start-up installs on the builder: the fourteen plugins, the own
// command and the setup hook.
inline Builder host_builder(std::shared_ptr<FakeDesktopShell> shell, single_instance::Launch launch,
                            BackgroundTask background) {
    Builder builder;
    for (auto& plugin : host_plugins("pk_test_key", shell, std::move(launch))) builder.plugin(std::move(plugin));
    builder.command(kTogglePopoutChat, toggle_popout_chat_command());
    builder.setup(make_setup_hook(std::move(shell), std::move(background)));
    return builder;
}

// The test context with the app's deep-link scheme.
inline AppContext host_context() {
    auto context = zelm::testing::test_context();
    context.plugin_config = {{"deep-link", {{"desktop", {{"schemes", {"zelm"}}}}}}};
    return context;
}

// The host as start-up assembles it (host_builder and the run-event
// callback) on the headless loop with a fake desktop, started and past its
// setup hook.
struct ShellHost {
    std::shared_ptr<FakeDesktopShell> shell = std::make_shared<FakeDesktopShell>();
    HeadlessApp host;
    int background_runs = 0;

    explicit ShellHost(std::vector<std::string> args = {"zelm-desktop"},
                       std::function<void(FakeDesktopShell&)> prepare = {},
                       std::function<void(AppContext&)> configure = {}) {
        if (prepare) prepare(*shell);
        auto builder = host_builder(shell, {std::move(args), "/", [](int) {}}, [this](AppHandle&) { ++background_runs; });
        auto context = host_context();
        if (configure) configure(context);
        auto built = zelm::testing::build_headless(builder, std::move(context));
        if (!built) throw std::runtime_error(built.error().message);
        host = std::move(*built);
        host.app->start(on_run_event);
    }
    // A host built and started elsewhere.
    ShellHost(std::shared_ptr<FakeDesktopShell> desktop, HeadlessApp started)
        : shell(std::move(desktop)), host(std::move(started)) {}

    AppHandle& app() { return *host.app; }
    HeadlessBackend& backend() { return *host.backend; }

    // Subscribes the page of `label` to an event; its deliveries then show
    // up among the scripts evaluated in that page.
    void page_listens(const std::string& label, const std::string& event) {
        host.call(label, "plugin:event|listen", {{"event", event}, {"target", {{"kind", "Any"}}}, {"handler", 1}});
    }
    // The payloads of `event` that reached the page of `label`, in order.
    std::vector<Json> heard(const std::string& label, const std::string& event) const {
        std::vector<Json> out;
        const auto* window = host.backend->window(label);
        if (!window) return out;
        const std::string marker = "{\"event\":\"" + event + "\"";
        for (const auto& script : window->evaluated) {
            const auto at = script.find(marker);
            if (at == std::string::npos) continue;
            const auto end = script.rfind(')');
            out.push_back(Json::parse(script.substr(at, end - at))["payload"]);
        }
        return out;
    }
    // Window operations since `from`, as "<op> <label>".
    std::vector<std::string> calls_since(std::size_t from) const {
        const auto& all = host.backend->calls();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
};

}  // namespace zelm::host::testing
