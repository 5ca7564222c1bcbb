#pragma once

#include <filesystem>

namespace zelm::gtk {

// Whether the web engine has a GPU to draw with: a DRM render node under
// dri_dir that this process may open for reading and writing. Without one
// the engine's GL runs in software, where compositing every change of the
// page through it costs several times the CPU of painting straight into the
// window's buffer.
bool gpu_render_node_usable(const std::filesystem::path& dri_dir = "/dev/dri");

}  // namespace zelm::gtk
