#pragma once

#include <optional>
#include <string>

#include "framework/core/app_handle.hpp"
#include "framework/core/window.hpp"

namespace zelm::host {

inline constexpr const char* kPopoutLabel = "popout-chat";

// "/chat/" followed by the agent id as it is, percent-encoded once as one path
// segment (the page decodes it once). An id that is empty, "." or ".." gives
// "/chat/": the page names the agent, and no id may leave the chat route or
// reshape it.
std::string popout_path(const std::optional<std::string>& agent_id);

// The popout chat window, showing popout_path(agent_id).
WindowConfig popout_window_config(const std::optional<std::string>& agent_id);

// Builds the popout when there is none; hides it when it is shown and
// focused; otherwise shows and focuses it. Only a failed build is an error.
// An existing popout keeps the agent it was built for.
Result<void> toggle_popout(AppHandle& app, const std::optional<std::string>& agent_id);

}  // namespace zelm::host
