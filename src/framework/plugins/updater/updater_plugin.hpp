#pragma once

#include <filesystem>
#include <memory>

#include "framework/core/plugin.hpp"
#include "update_commands.hpp"

namespace zelm::updater {

// Self-update from a manifest. Its settings are the configuration's
// "updater" section; the running version is the application's.
class UpdaterPlugin : public Plugin {
public:
    // A CA trusted besides the system's; tests only.
    explicit UpdaterPlugin(std::filesystem::path extra_ca_file = {});

    std::string_view name() const override { return "updater"; }
    Result<void> setup(AppHandle& app) override;
    CommandTable commands() override;

    // Builds an updater from the settings (what the update task starts with).
    Result<Updater> updater() const;

private:
    std::filesystem::path extra_ca_file_;
    std::shared_ptr<UpdateCommands> commands_;
};

PluginPtr make_updater_plugin();

}  // namespace zelm::updater
