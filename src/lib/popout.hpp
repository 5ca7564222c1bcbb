#pragma once

#include <optional>
#include <string>

#include "framework/core/app_handle.hpp"
#include "framework/core/window.hpp"

namespace zelm::host {

inline constexpr const char* kPopoutLabel = "popout-chat";

// The popout chat window, showing "/chat/" followed by the agent id.
WindowConfig popout_window_config(const std::optional<std::string>& agent_id);

// Builds the popout when there is none; hides it when it is shown and
// focused; otherwise shows and focuses it. Only a failed build is an error.
// An existing popout keeps the agent it was built for.
Result<void> toggle_popout(AppHandle& app, const std::optional<std::string>& agent_id);

}  // namespace zelm::host
