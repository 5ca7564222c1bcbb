#pragma once

#include <string_view>

#include "framework/core/desktop_shell.hpp"
#include "framework/core/result.hpp"

namespace zelm::global_shortcut {

// "CommandOrControl+Shift+A" -> Control+Shift+KeyA. Modifier and key names
// are case-insensitive; Command, Super and Meta name the logo key, and the
// "CommandOrControl" forms mean Control on this platform. Exactly one key.
Result<Hotkey> parse_accelerator(std::string_view text);

}  // namespace zelm::global_shortcut
