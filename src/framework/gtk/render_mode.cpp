/*
 * Looks for a render node by walking one directory and checking each renderD entry with access for
 * read and write.
 */
#include "render_mode.hpp"

#include <unistd.h>

#include <string_view>
#include <system_error>

namespace zelm::gtk {

bool gpu_render_node_usable(const std::filesystem::path& dri_dir) {
    std::error_code error;
    // Iteration stops on the first error, so a missing or unreadable directory counts as no GPU.
    for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (std::string_view(name).starts_with("renderD") && ::access(it->path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace zelm::gtk
