#pragma once

#include "framework/core/plugin.hpp"

namespace zelm::opener {

// Opens URLs with the system. Its page script hands clicks on links meant
// for a new window (target "_blank", or Control/Shift held) to the system
// when they are http, https, mailto or tel links.
PluginPtr make_opener_plugin();

}  // namespace zelm::opener
