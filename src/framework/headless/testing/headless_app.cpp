/*
 * Builds applications for tests on the headless backend. TempHome points the four XDG directory
 * variables at a fresh temporary directory and puts them back when destroyed. test_context and
 * window_config fill in a context with fixed names and the grant_app_windows check, and
 * build_headless hands that context and a new HeadlessBackend to the builder. HeadlessApp::call
 * wraps a command with the window's page token and a process-wide id, and send_raw posts it as the
 * page, then pumps the loop until the answer arrives.
 */
#include "headless_app.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zelm::testing {

TempHome::TempHome() {
    // mkdtemp overwrites the trailing XXXXXX in place and creates the directory, so after the call
    // pattern holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zelm-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Each variable's old value, or its absence, is saved before it is overwritten so the
    // destructor can restore or unset it. The subdirectories named here are only set, never
    // created.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        const auto dir = path_ / name;
        ::setenv(name, dir.c_str(), 1);
    }
}

TempHome::~TempHome() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // The error_code overload keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

PermissionCheck grant_app_windows() {
    return [](std::string_view key, std::string_view label, std::string_view origin) -> Result<Grant> {
        // starts_with("popout-") needs the dash, so "popout-2" passes and "popout" does not. The
        // key is used only in the error text.
        const bool window_ok = label == "main" || label.starts_with("popout-");
        if (!window_ok || origin != kAppOrigin) return Error("Command " + std::string(key) + " not allowed by ACL");
        return Grant{};
    };
}

WindowConfig window_config(std::string label, std::string url, double width, double height) {
    WindowConfig config;
    config.label = std::move(label);
    config.url = std::move(url);
    config.width = width;
    config.height = height;
    return config;
}

AppContext test_context(std::vector<WindowConfig> windows) {
    AppContext context;
    context.product_name = "Zelm Test";
    context.version = "0.0.1";
    context.identifier = "ai.zelm.desktop.test";
    // An empty list gets one window labelled "main", which grant_app_windows accepts; its other
    // fields keep WindowConfig's defaults.
    if (windows.empty()) {
        WindowConfig main;
        main.label = "main";
        main.title = "Zelm (test)";
        windows.push_back(main);
    }
    context.windows = std::move(windows);
    context.permissions = grant_app_windows();
    return context;
}

Result<HeadlessApp> build_headless(Builder& builder, AppContext context, std::unique_ptr<TempHome> home) {
    HeadlessApp out;
    out.home = home ? std::move(home) : std::make_unique<TempHome>();
    auto backend = std::make_unique<HeadlessBackend>();
    out.backend = backend.get();
    auto app = builder.build(std::move(context), std::move(backend));
    if (!app) return app.error();
    out.app = std::move(*app);
    return out;
}

Json HeadlessApp::send_raw(const std::string& label, const std::string& body, std::optional<std::string> origin) {
    const auto reply = backend->page_sends(label, body, std::move(origin));
    // Asynchronous commands answer from a worker through the loop.
    for (int i = 0; i < 500 && !backend->answer(reply); ++i) {
        backend->pump();
        if (backend->answer(reply)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto answer = backend->answer(reply);
    return answer ? Json::parse(*answer) : Json(nullptr);
}

std::string page_message(const std::string& token, std::uint64_t id, const std::string& cmd, const Json& args) {
    const Json rest = {{"id", id}, {"cmd", cmd}, {"args", args}};
    // Puts the token first by splicing: rest's text without its opening brace follows the token
    // pair, giving one object with four keys.
    return R"({"token":)" + Json(token).dump() + "," + rest.dump().substr(1);
}

Json HeadlessApp::call(const std::string& label, const std::string& cmd, const Json& args) {
    static std::uint64_t next_id = 1;
    return send_raw(label, page_message(token(label), next_id++, cmd, args));
}

}  // namespace zelm::testing
