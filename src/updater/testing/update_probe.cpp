// Runs one update pass as the host does, from a JSON file of settings:
// {endpoints, pubkey, currentVersion, caFile, timeout?, maxDownloadBytes?, dsn?}.
// Ends with 0 when an installer was started, 3 when the pass ended without.
#include <fstream>
#include <iostream>

#include "sentry_init/sentry_init.hpp"
#include "updater/update_task.hpp"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::ifstream in(argv[1]);
    auto settings = zelm::Json::parse(in, nullptr, false);
    if (settings.is_discarded()) return 2;

    if (auto dsn = settings.value("dsn", ""); !dsn.empty()) {
        if (!zelm::sentry::init({.dsn = dsn, .release = "zelm-desktop@0.0.1", .environment = "dev"})) return 2;
    }
    auto config = zelm::updater::config_from_json(settings, settings.value("currentVersion", "0.0.1"));
    zelm::Result<zelm::updater::Updater> updater = zelm::Error("");
    if (config) {
        config->extra_ca_file = settings.value("caFile", "");
        config->timeout_s = settings.value("timeout", 30u);
        config->max_download_bytes = settings.value("maxDownloadBytes", config->max_download_bytes);
        config->env = [](std::string_view) { return std::nullopt; };
        config->system_proxy = [](const std::string&) { return std::string(); };
        updater = zelm::updater::Updater::build(std::move(*config));
    } else {
        updater = config.error();
    }
    zelm::updater::run_update_pass(updater);
    zelm::sentry::flush(std::chrono::seconds(2));
    return 3;
}
