#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/app.hpp"
#include "framework/headless/headless_backend.hpp"

namespace zelm::testing {

// A fresh directory made the XDG data, config, cache and runtime home for as long as
// the object lives; the previous values come back afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Grants every command to `main` and `popout-*` windows on the app origin,
// the way the real permission set treats those windows, and nothing else.
PermissionCheck grant_app_windows();

WindowConfig window_config(std::string label, std::string url = "index.html", double width = 800, double height = 600);

// A context with the given windows (by default only `main`, 800 x 600).
AppContext test_context(std::vector<WindowConfig> windows = {});

// An application on the headless backend, with its own data directory.
struct HeadlessApp {
    std::unique_ptr<TempHome> home;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<App> app;

    // Sends a call as the current page of `label` and returns the answer
    // (after running what the call queued on the loop).
    Json call(const std::string& label, const std::string& cmd, const Json& args = Json::object());
    // Sends raw text as that page and returns the answer, or null when none
    // came.
    Json send_raw(const std::string& label, const std::string& body, std::optional<std::string> origin = {});
    std::string token(const std::string& label) const { return app->page_token(label).value_or(""); }
};

// A call as the page's IPC global writes it: the token first.
std::string page_message(const std::string& token, std::uint64_t id, const std::string& cmd,
                         const Json& args = Json::object());

// `home` (made afresh when null) becomes the per-user directories.
Result<HeadlessApp> build_headless(Builder& builder, AppContext context = test_context(),
                                   std::unique_ptr<TempHome> home = nullptr);

}  // namespace zelm::testing
