/*
 * Maps command keys to handlers in a key-ordered map, so keys() lists them sorted; a group's
 * commands are filed under plugin_key names.
 */
#include "command_registry.hpp"

namespace zelm {

std::string CommandRegistry::plugin_key(std::string_view group, std::string_view command) {
    std::string key = "plugin:";
    // Group "event" and command "listen" give "plugin:event|listen".
    key.append(group).append("|").append(command);
    return key;
}

// insert_or_assign: a key added twice keeps the later command.
void CommandRegistry::add(std::string key, Command command) { commands_.insert_or_assign(std::move(key), std::move(command)); }

void CommandRegistry::add_group(std::string_view group, CommandTable commands) {
    for (auto& [name, command] : commands) add(plugin_key(group, name), std::move(command));
}

const Command* CommandRegistry::find(std::string_view key) const {
    const auto it = commands_.find(key);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::keys() const {
    std::vector<std::string> out;
    out.reserve(commands_.size());
    for (const auto& [key, command] : commands_) out.push_back(key);
    return out;
}

}  // namespace zelm
