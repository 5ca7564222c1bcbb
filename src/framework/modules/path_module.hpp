#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/paths.hpp"
#include "framework/core/result.hpp"

namespace zelm::modules {

// The base directories pages name by number, in the order of the page API.
enum class BaseDirectory {
    Audio = 1, Cache, Config, Data, LocalData, Document, Download, Picture, Public, Video, Resource, Temp,
    AppConfig, AppData, AppLocalData, AppCache, AppLog, Desktop, Executable, Font, Home, Runtime, Template,
};

// The environment a base directory is looked up in; tests give their own.
struct DirectoryEnvironment {
    std::function<std::optional<std::string>(const char* name)> getenv;
    AppPaths app;
    std::filesystem::path executable_dir;
};

DirectoryEnvironment process_directory_environment(const AppPaths& app);

// Fails with "unknown path" when the system defines no such directory.
Result<std::filesystem::path> base_directory(int directory, const DirectoryEnvironment& env);

// Lexical normal form without a trailing separator; "." when empty.
std::string normalize_path(std::string_view path);

}  // namespace zelm::modules
