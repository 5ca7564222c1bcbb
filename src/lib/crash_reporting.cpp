/*
 * Fills the crash-report client's options from compiled-in build settings, derives the release
 * name from the package name and version, and returns whatever sentry::init reports.
 */
#include "crash_reporting.hpp"

#include "framework/policy/build_settings.hpp"
#include "sentry_init/sentry_init.hpp"

namespace zelm::host {

Result<void> init_crash_reporting() {
    namespace settings = policy::settings;
    sentry::InitOptions options;
    options.dsn = std::string(settings::sentry_dsn);
    options.release = sentry::release_name(settings::package_name, settings::version);
    options.environment = std::string(settings::sentry_environment);
    return sentry::init(std::move(options));
}

}  // namespace zelm::host
