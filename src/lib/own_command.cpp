/*
 * Builds the host's toggle_popout_chat command, which reads an optional string `agentId` from the
 * call and passes it to toggle_popout, answering null or that call's error.
 */
#include "own_command.hpp"

#include "popout.hpp"

namespace zelm::host {

Command toggle_popout_chat_command() {
    return Command::sync([](Invocation& call) -> Result<Json> {
        std::optional<std::string> agent_id;
        // A missing key and a JSON null both leave agent_id empty, so the popout opens on
        // "/chat/".
        if (const auto it = call.args.find("agentId"); it != call.args.end() && !it->is_null()) {
            if (!it->is_string()) {
                return invalid_args(call, std::string("invalid type: ") + it->type_name() +
                                              ", expected a string for key `agentId`");
            }
            agent_id = it->get<std::string>();
        }
        if (auto toggled = toggle_popout(*call.app, agent_id); !toggled) return toggled.error();
        return Json(nullptr);
    });
}

}  // namespace zelm::host
