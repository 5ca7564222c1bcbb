#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plugin.hpp"

namespace zelm {

// Command key -> handler. The host's own commands go under their bare name,
// plugin and module commands under "plugin:<group>|<command>".
class CommandRegistry {
public:
    void add(std::string key, Command command);
    void add_group(std::string_view group, CommandTable commands);
    const Command* find(std::string_view key) const;
    std::vector<std::string> keys() const;

    static std::string plugin_key(std::string_view group, std::string_view command);

private:
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace zelm
