/*
 * Maps the page API's numbered base directories onto XDG-style Linux locations and implements the
 * path commands that pages call. base_directory reads everything through a DirectoryEnvironment,
 * so the real process environment from process_directory_environment and a test's map go through
 * the same code. Special user folders come from user-dirs.dirs in the config directory. The
 * command handlers check their arguments, work mostly on path text alone, and pass their results
 * through normalize_path so they come back without a trailing separator.
 */
#include "path_module.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core_modules.hpp"
#include "module_args.hpp"

namespace zelm::modules {

namespace fs = std::filesystem;

namespace {

// ~/.config/user-dirs.dirs lines look like XDG_MUSIC_DIR="$HOME/Music".
std::optional<fs::path> user_dir(const DirectoryEnvironment& env, const std::string& key, const fs::path& home,
                                 const fs::path& config_home) {
    // If the file is missing, the stream is in a failed state, the loop never runs, and the result
    // is nullopt.
    std::ifstream in(config_home / "user-dirs.dirs");
    std::string line;
    const std::string prefix = "XDG_" + key + "_DIR=";
    while (std::getline(in, line)) {
        // rfind at position 0 tests for a prefix: it matches only lines that start with, for
        // example, XDG_MUSIC_DIR= for the key MUSIC.
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        // Strips one pair of surrounding double quotes, so a quoted $HOME/Music becomes
        // $HOME/Music; a lone quote is left as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Skips "$HOME" and one separator, so "$HOME/Music" gives home / "Music"; the min keeps
        // substr in range when the value is exactly "$HOME".
        if (value.rfind("$HOME", 0) == 0) return home / value.substr(std::min<std::size_t>(value.size(), 6));
        // Other values count only when absolute; relative ones fall through to any later matching
        // line.
        if (!value.empty() && value.front() == '/') return fs::path(value);
    }
    (void)env;
    return std::nullopt;
}

}  // namespace

DirectoryEnvironment process_directory_environment(const AppPaths& app) {
    DirectoryEnvironment env;
    env.getenv = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An empty variable is treated like an unset one, so an empty HOME makes base_directory
        // fail for every directory.
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
    env.app = app;
    std::error_code ec;
    // On failure the error code is set and the result is an empty path with an empty parent, which
    // makes Resource report "unknown path".
    env.executable_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    return env;
}

Result<fs::path> base_directory(int directory, const DirectoryEnvironment& env) {
    const auto home_text = env.getenv("HOME");
    // Every directory, the app's own included, needs HOME; without it the lookup fails before the
    // switch is reached.
    if (!home_text) return make_error("unknown path");
    const fs::path home(*home_text);
    auto xdg = [&](const char* name, const fs::path& fallback) {
        auto value = env.getenv(name);
        // A relative XDG value is ignored in favour of the fallback, so a relative XDG_DATA_HOME
        // still gives home/.local/share.
        return value && fs::path(*value).is_absolute() ? fs::path(*value) : fallback;
    };
    const fs::path data = xdg("XDG_DATA_HOME", home / ".local/share");
    const fs::path config = xdg("XDG_CONFIG_HOME", home / ".config");
    const fs::path cache = xdg("XDG_CACHE_HOME", home / ".cache");
    // These folders have no default location here, so they fail without a user-dirs.dirs entry.
    auto special = [&](const char* key) -> Result<fs::path> {
        if (auto dir = user_dir(env, key, home, config)) return *dir;
        return make_error("unknown path");
    };
    switch (static_cast<BaseDirectory>(directory)) {
        case BaseDirectory::Audio: return special("MUSIC");
        case BaseDirectory::Cache: return cache;
        case BaseDirectory::Config: return config;
        case BaseDirectory::Data:
        case BaseDirectory::LocalData: return data;
        case BaseDirectory::Document: return special("DOCUMENTS");
        case BaseDirectory::Download: return special("DOWNLOAD");
        case BaseDirectory::Picture: return special("PICTURES");
        case BaseDirectory::Public: return special("PUBLICSHARE");
        case BaseDirectory::Video: return special("VIDEOS");
        case BaseDirectory::Resource:
            if (env.executable_dir.empty()) return make_error("unknown path");
            return env.executable_dir;
        case BaseDirectory::Temp: return fs::path(env.getenv("TMPDIR").value_or("/tmp"));
        case BaseDirectory::AppConfig: return env.app.config_dir;
        case BaseDirectory::AppData: return env.app.data_dir;
        case BaseDirectory::AppLocalData: return env.app.local_data_dir;
        case BaseDirectory::AppCache: return env.app.cache_dir;
        case BaseDirectory::AppLog: return env.app.data_dir / "logs";
        case BaseDirectory::Desktop:
            // Desktop is the only user folder with a fallback, home/Desktop, which the test
            // expects as "/home/u/Desktop".
            if (auto dir = user_dir(env, "DESKTOP", home, config)) return *dir;
            return home / "Desktop";
        // Derived from the data directory: the default home/.local/share gives home/.local/bin,
        // while a data directory of "/d" gives "/bin".
        case BaseDirectory::Executable: return data.parent_path() / "bin";
        case BaseDirectory::Font: return data / "fonts";
        case BaseDirectory::Home: return home;
        case BaseDirectory::Runtime: {
            auto runtime = env.getenv("XDG_RUNTIME_DIR");
            if (!runtime) return make_error("unknown path");
            return fs::path(*runtime);
        }
        case BaseDirectory::Template: return special("TEMPLATES");
    }
    // Numbers outside the enum, such as 0 or 99, reach this point because the cast accepts any
    // int.
    return make_error("unknown path");
}

std::string normalize_path(std::string_view path) {
    if (path.empty()) return ".";
    // lexically_normal keeps a trailing separator ("/a/b/../c/" becomes "/a/c/"), so the loop
    // below strips it but stops at one character to keep the root "/".
    std::string out = fs::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "." : out;
}

namespace {

Result<std::vector<std::string>> paths_arg(const Invocation& call) {
    auto it = call.args.find("paths");
    if (it == call.args.end() || !it->is_array()) return invalid_args(call, "paths must be a list of strings");
    std::vector<std::string> out;
    for (const auto& item : *it) {
        if (!item.is_string()) return invalid_args(call, "paths must be a list of strings");
        out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace

CommandTable path_module() {
    CommandTable t;
    t["resolve_directory"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto dir = call.args.find("directory");
        // The number is a BaseDirectory value; an unknown number fails inside base_directory with
        // "unknown path".
        if (dir == call.args.end() || !dir->is_number_integer()) return invalid_args(call, "directory must be a number");
        // The environment is rebuilt on each call, so each call sees the process environment as it
        // is at that moment.
        auto base = base_directory(dir->get<int>(), process_directory_environment(call.app->paths()));
        if (!base) return base.error();
        fs::path out = *base;
        // A missing or non-string path is ignored and just the base is returned; an absolute sub
        // path replaces the base entirely because of operator/=.
        if (auto sub = call.args.find("path"); sub != call.args.end() && sub->is_string()) {
            out /= sub->get<std::string>();
        }
        return Json(normalize_path(out.string()));
    });
    t["join"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto parts = paths_arg(call);
        if (!parts) return parts.error();
        fs::path out;
        // Parts are joined from left to right, and an absolute part discards what came before it:
        // ["a", "/b", "c"] gives "/b/c".
        for (const auto& part : *parts) out /= part;
        return Json(normalize_path(out.string()));
    });
    t["resolve"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto parts = paths_arg(call);
        if (!parts) return parts.error();
        std::error_code ec;
        // Starts from the working directory; if that cannot be read, the error is dropped and the
        // result is built from the parts alone.
        fs::path out = fs::current_path(ec);
        for (const auto& part : *parts) out /= part;
        return Json(normalize_path(out.string()));
    });
    t["normalize"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        return Json(normalize_path(*path));
    });
    t["dirname"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        fs::path p(normalize_path(*path));
        // The root and a bare name have no usable parent: "/" and "a" both fail, while "/a" gives
        // "/".
        if (!p.has_parent_path() || p == p.root_path()) return make_error("Couldn't get the parent directory");
        return Json(p.parent_path().string());
    });
    t["extname"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        // The extension is taken from the raw path, not the normalized one: "file.txt" gives
        // ".txt" and then "txt".
        const std::string ext = fs::path(*path).extension().string();
        // A size under 2 covers a name with no extension, such as ".bashrc", and a trailing dot,
        // since "name." gives "."; both fail.
        if (ext.size() < 2) return make_error("Couldn't get the extension of the file");
        return Json(ext.substr(1));
    });
    t["basename"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        std::string name = fs::path(normalize_path(*path)).filename().string();
        // Fails when the normalized path ends in no name or in "..", for example "/" or "../..".
        if (name.empty() || name == "/" || name == "..") return make_error("Couldn't get the basename");
        if (auto ext = call.args.find("ext"); ext != call.args.end() && ext->is_string()) {
            std::string suffix = ext->get<std::string>();
            // ext works with or without its dot, so "txt" and ".txt" both strip ".txt" from
            // "a.txt".
            if (!suffix.empty() && suffix.front() != '.') suffix = "." + suffix;
            // The name must be longer than the suffix, so ".txt" with ext "txt" stays ".txt"
            // instead of becoming empty.
            if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
        }
        return Json(name);
    });
    t["is_absolute"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        return Json(fs::path(*path).is_absolute());
    });
    return t;
}

}  // namespace zelm::modules
