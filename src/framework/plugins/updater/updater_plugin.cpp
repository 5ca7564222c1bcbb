/*
 * Connects the updater to the plugin host. setup reads the "updater" settings and the
 * application's version into one UpdateCommands, and the command table forwards each command to it
 * asynchronously. A settings error is stored rather than returned, so it surfaces when a command
 * or the update task builds an updater.
 */
#include "updater_plugin.hpp"

namespace zelm::updater {

UpdaterPlugin::UpdaterPlugin(std::filesystem::path extra_ca_file) : extra_ca_file_(std::move(extra_ca_file)) {}

Result<void> UpdaterPlugin::setup(AppHandle& app) {
    const auto& context = app.context();
    // A missing section becomes null Json, which config_from_json reports as missing.
    Json section = context.plugin_config.contains("updater") ? context.plugin_config["updater"] : Json();
    auto config = config_from_json(section, context.version);
    // Only a configuration that was read successfully gets the extra CA.
    if (config) config->extra_ca_file = extra_ca_file_;
    // Unusable settings do not fail start-up: the update task reports them.
    commands_ = std::make_shared<UpdateCommands>(std::move(config));
    return {};
}

Result<Updater> UpdaterPlugin::updater() const {
    if (!commands_) return make_error("the updater plugin is not set up");
    return commands_->updater();
}

CommandTable UpdaterPlugin::commands() {
    // Commands are read before set-up; the state exists by the first call.
    auto state = [this] { return commands_; };
    auto run = [state](auto command) {
        return Command::async([state, command](Invocation call, Responder responder) {
            auto commands = state();
            if (!commands) return responder.reject("the updater plugin is not set up");
            responder.answer(command(*commands, call.args));
        });
    };
    CommandTable table;
    table.emplace("check", run([](UpdateCommands& c, const Json&) { return c.check(); }));
    table.emplace("download", run([](UpdateCommands& c, const Json& args) { return c.download(args); }));
    // install gets the default exit_now, so a successful install ends the process without
    // answering.
    table.emplace("install", run([](UpdateCommands& c, const Json& args) { return c.install(args); }));
    table.emplace("download_and_install", run([](UpdateCommands& c, const Json& args) { return c.download_and_install(args); }));
    return table;
}

PluginPtr make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace zelm::updater
