#pragma once

#include "framework/core/plugin.hpp"

namespace zelm::host {

inline constexpr const char* kTogglePopoutChat = "toggle_popout_chat";

// The host's one own IPC command: {agentId: string | null} -> null, or the
// failure's text.
Command toggle_popout_chat_command();

}  // namespace zelm::host
