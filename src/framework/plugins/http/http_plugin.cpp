/*
 * Exposes one fetch service to the page as five commands, turning each command's arguments into a
 * call on that service. Setup must run before any command is invoked: it creates the local data
 * directory, points the service's cookie file into it, builds the service and opens it. Each
 * command reads the service member when it runs, not when the table is built, so the table can be
 * built before setup.
 */
#include "http_plugin.hpp"

#include <filesystem>
#include <system_error>

namespace zelm::http {
namespace {

// Adapts a responder into the service's reply callback. The responder is captured by copy, so the
// answer can arrive after the command handler has returned.
FetchService::Reply reply_through(const Responder& responder) {
    return [responder](Result<Json> answer) { responder.answer(std::move(answer)); };
}

}  // namespace

HttpPlugin::HttpPlugin(FetchSettings settings) : settings_(std::move(settings)) {}

Result<void> HttpPlugin::setup(AppHandle& app) {
    const auto& dir = app.paths().local_data_dir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return make_error("failed to create directory " + dir.string() + ": " + error.message());
    // Works on a copy, so the stored settings never carry the cookie path and each setup derives
    // it afresh from the app's paths.
    auto settings = settings_;
    settings.cookie_file = dir / kCookieFileName;
    service_ = std::make_shared<FetchService>(std::move(settings));
    return service_->open();
}

CommandTable HttpPlugin::commands() {
    // Commands are read before set-up; the service exists by the first call.
    auto service = [this] { return service_; };
    CommandTable table;
    table.emplace("fetch", Command::sync([service](Invocation& call) { return service()->fetch(call.args, call.command_scope); }));
    table.emplace("fetch_send", Command::async([service](Invocation call, Responder responder) {
                      service()->fetch_send(call.args, reply_through(responder));
                  }));
    table.emplace("fetch_read_body", Command::async([service](Invocation call, Responder responder) {
                      service()->fetch_read_body(call.args, reply_through(responder));
                  }));
    table.emplace("fetch_cancel", Command::sync([service](Invocation& call) { return service()->fetch_cancel(call.args); }));
    table.emplace("fetch_cancel_body",
                  Command::sync([service](Invocation& call) { return service()->fetch_cancel_body(call.args); }));
    return table;
}

}  // namespace zelm::http
