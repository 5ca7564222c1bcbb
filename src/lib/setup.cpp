#include "setup.hpp"

namespace zelm::host {

Result<void> setup_app(AppHandle& app) {
    // A development build opens the inspector of the main window at start.
    if (app.has_window("main")) (void)app.open_devtools("main");
    return {};
}

}  // namespace zelm::host
