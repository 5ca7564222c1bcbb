#pragma once

#include <filesystem>
#include <string_view>

#include "result.hpp"

namespace zelm {

// Per-user directories of the application, named after its identifier under
// the XDG base directories (falling back to the defaults below $HOME).
struct AppPaths {
    std::filesystem::path data_dir;        // $XDG_DATA_HOME/<id>
    std::filesystem::path local_data_dir;  // same as data_dir on this platform
    std::filesystem::path config_dir;      // $XDG_CONFIG_HOME/<id>
    std::filesystem::path cache_dir;       // $XDG_CACHE_HOME/<id>
};

Result<AppPaths> app_paths_for(std::string_view identifier);

}  // namespace zelm
