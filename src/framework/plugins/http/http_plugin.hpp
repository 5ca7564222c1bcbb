#pragma once

#include <memory>

#include "fetch_service.hpp"
#include "framework/core/plugin.hpp"

namespace zelm::http {

// HTTP requests on the page's behalf: "plugin:http|fetch" and its companions.
// The cookie jar is ".cookies" in the per-user local data directory.
class HttpPlugin : public Plugin {
public:
    // Settings other than the cookie file; the file follows from the app's paths.
    explicit HttpPlugin(FetchSettings settings = {});

    std::string_view name() const override { return "http"; }
    Result<void> setup(AppHandle& app) override;
    CommandTable commands() override;

    FetchService* service() { return service_.get(); }

private:
    FetchSettings settings_;
    std::shared_ptr<FetchService> service_;
};

inline constexpr const char* kCookieFileName = ".cookies";

}  // namespace zelm::http
