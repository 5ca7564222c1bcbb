#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/plugin.hpp"
#include "window_state_record.hpp"

namespace zelm::window_state {

struct Settings {
    std::string filename = ".window-state.json";
    std::uint32_t state_flags = kAll;  // for saving and restoring alike
    std::vector<std::string> denylist;  // labels whose state is neither saved nor restored
};

// Remembers each window's geometry and flags by label: restores them when a
// window with that label is built, and writes them to a file in the per-user
// data directory when the application exits.
class WindowStatePlugin final : public Plugin {
public:
    explicit WindowStatePlugin(Settings settings = {});

    std::string_view name() const override { return "window-state"; }
    Json settings() const override;
    Result<void> setup(AppHandle& app) override;
    CommandTable commands() override;

    void on_window_created(AppHandle& app, const WindowConfig& config) override;
    void on_window_event(AppHandle& app, const WindowEvent& event) override;
    void on_run_event(AppHandle& app, RunEvent& event) override;

    // Takes the state of every live window, then writes every record known.
    Result<void> save(AppHandle& app, std::uint32_t flags);
    // Applies the saved state of one window. It never hides a window: a
    // window saved as visible is shown and focused, any other left as it is.
    Result<void> restore(AppHandle& app, const std::string& label, std::uint32_t flags);

    const WindowRecords& records() const { return records_; }
    const std::filesystem::path& file() const { return file_; }

private:
    bool tracked(std::string_view label) const;
    void take(AppHandle& app, const std::string& label, std::uint32_t flags);

    Settings settings_;
    std::filesystem::path file_;
    WindowRecords records_;
};

PluginPtr make_window_state_plugin(Settings settings = {});

}  // namespace zelm::window_state
