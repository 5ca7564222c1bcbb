/*
 * Implements launch at login by writing an XDG autostart entry. setup fixes the entry name from
 * the configured app name or the product name, so it must run before any command. The enable,
 * disable and is_enabled commands write, remove or test that .desktop file. Its path is recomputed
 * from the environment on every call. The entry text comes from autostart_entry, which quotes the
 * executable and each argument with exec_argument.
 */
#include "autostart_plugin.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace zelm::autostart {
namespace {

std::filesystem::path config_home() {
    // XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise the base is
    // $HOME/.config, or /.config when HOME is unset.
    if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir && dir[0] == '/') return dir;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/") / ".config";
}

std::filesystem::path executable_path() {
    std::error_code ec;
    // On failure the path is empty, and the entry then gets an empty quoted Exec program.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

// A desktop file's name must not leave the autostart directory.
std::string file_name_for(std::string name) {
    for (auto& c : name) {
        if (c == '/' || c == '\0') c = '_';
    }
    // For example, "a/b" becomes "a_b.desktop", and an empty name becomes "app.desktop".
    if (name.empty() || name == "." || name == "..") name = "app";
    return name + ".desktop";
}

class AutostartPlugin final : public Plugin {
public:
    explicit AutostartPlugin(Settings settings) : settings_(std::move(settings)) {}

    std::string_view name() const override { return "autostart"; }
    Json settings() const override {
        return {{"args", settings_.args}, {"appName", settings_.app_name ? Json(*settings_.app_name) : Json(nullptr)}};
    }
    Result<void> setup(AppHandle& app) override {
        name_ = settings_.app_name.value_or(app.context().product_name);
        return {};
    }

    CommandTable commands() override {
        CommandTable table;
        table["enable"] = Command::sync([this](Invocation&) -> Result<Json> {
            const auto file = entry_path();
            std::error_code ec;
            // An already existing directory is not an error. Only a real failure stops enable.
            std::filesystem::create_directories(file.parent_path(), ec);
            if (ec) return Error("failed to create " + file.parent_path().string() + ": " + ec.message());
            // Truncation lets enable rewrite an existing entry, for example after the arguments
            // change.
            std::ofstream out(file, std::ios::trunc);
            out << autostart_entry(name_, executable_path(), settings_.args);
            out.close();
            // Checking the stream after close catches both open and write failures.
            if (!out) return Error("failed to write " + file.string());
            return Json(nullptr);
        });
        table["disable"] = Command::sync([this](Invocation&) -> Result<Json> {
            std::error_code ec;
            // Removing a file that does not exist sets no error, so disabling when already off
            // succeeds.
            std::filesystem::remove(entry_path(), ec);
            if (ec) return Error("failed to remove " + entry_path().string() + ": " + ec.message());
            return Json(nullptr);
        });
        table["is_enabled"] = Command::sync([this](Invocation&) -> Result<Json> {
            std::error_code ec;
            // Any filesystem error reads as not enabled.
            return Json(std::filesystem::is_regular_file(entry_path(), ec));
        });
        return table;
    }

private:
    std::filesystem::path entry_path() const { return config_home() / "autostart" / file_name_for(name_); }

    Settings settings_;
    std::string name_;
};

}  // namespace

std::string exec_argument(const std::string& arg) {
    // Inside double quotes the Exec key escapes ", `, $ and \ with a
    // backslash; the desktop file's string syntax then doubles every
    // backslash again, and "%" is a field code unless doubled.
    std::string quoted = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '`' || c == '$') {
            // A quote, backquote or dollar sign is written as two backslashes followed by the
            // character.
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            // One backslash becomes four: doubled for the Exec quoting, then doubled again for the
            // string syntax.
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else if (c == '\n') {
            // A raw newline would end the Exec line, so it is written as the two characters
            // backslash and n.
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string autostart_entry(const std::string& name, const std::filesystem::path& executable,
                            const std::vector<std::string>& args) {
    std::string exec = exec_argument(executable.string());
    for (const auto& arg : args) exec += " " + exec_argument(arg);
    std::string clean_name;
    // Line breaks in the name become spaces, so the Name value stays on one line and cannot start
    // another key.
    for (const char c : name) clean_name += (c == '\n' || c == '\r') ? ' ' : c;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" + clean_name + "\n"
           "Exec=" + exec + "\n"
           "StartupNotify=false\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

PluginPtr make_autostart_plugin(Settings settings) { return std::make_unique<AutostartPlugin>(std::move(settings)); }

}  // namespace zelm::autostart
