/*
 * Finds the application's per-user data, config and cache directories from the XDG variables, or
 * below $HOME when a variable is missing or relative.
 */
#include "paths.hpp"

#include <cstdlib>
#include <string>

namespace zelm {
namespace {

// An XDG variable counts only when it holds an absolute path.
Result<std::filesystem::path> base_dir(const char* variable, const char* fallback_below_home) {
    // A relative or empty value falls through to $HOME.
    if (const char* value = std::getenv(variable); value && value[0] == '/') return std::filesystem::path(value);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        return Error(std::string("cannot find the per-user directories: neither ") + variable + " nor HOME is set");
    }
    return std::filesystem::path(home) / fallback_below_home;
}

}  // namespace

Result<AppPaths> app_paths_for(std::string_view identifier) {
    // The identifier becomes a single path component, so a slash or a dot name, either of which
    // would leave the base directory, is refused.
    if (identifier.empty() || identifier.find('/') != std::string_view::npos || identifier == "." || identifier == "..") {
        return Error("invalid application identifier");
    }
    const auto data = base_dir("XDG_DATA_HOME", ".local/share");
    if (!data) return data.error();
    const auto config = base_dir("XDG_CONFIG_HOME", ".config");
    if (!config) return config.error();
    const auto cache = base_dir("XDG_CACHE_HOME", ".cache");
    if (!cache) return cache.error();
    const std::filesystem::path id{std::string(identifier)};
    AppPaths paths;
    // With XDG_DATA_HOME unset, HOME=/home/u and the identifier app.x, this is
    // /home/u/.local/share/app.x.
    paths.data_dir = *data / id;
    paths.local_data_dir = paths.data_dir;
    paths.config_dir = *config / id;
    paths.cache_dir = *cache / id;
    return paths;
}

}  // namespace zelm
