/*
 * Both handlers have empty bodies, so a second launch and a global shortcut do nothing here.
 */
#include "shell_handlers.hpp"

namespace zelm::host {

void on_second_instance(AppHandle&, const std::vector<std::string>&, const std::string&) {}

void on_global_shortcut(AppHandle&, const std::string&, bool) {}

}  // namespace zelm::host
