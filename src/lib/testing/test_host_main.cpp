// The entry of the host builds that tests drive (the pages of the end-to-end
// tests, the benchmark): the product's start, plus switches read from the
// environment that the product binary does not have.
//   ZELM_WEBVIEW_CONSOLE=stdout    the pages' console messages on standard output
//   ZELM_WEBVIEW_MOCK_CAPTURE=1    the web engine's generated capture devices
//   ZELM_SHELL_CONTROL=<fifo>      lines that play the user on the tray icons
#include <cstdlib>
#include <string_view>

#include "framework/gtk/shell/testing/shell_control.hpp"
#include "lib/run.hpp"

namespace {

bool env_is(const char* name, std::string_view value) {
    const char* set = std::getenv(name);
    return set && value == set;
}

}  // namespace

int main() {
    zelm::host::TestHooks hooks;
    hooks.backend_options = [](zelm::gtk::GtkBackendOptions& options) {
        options.console_to_stdout = env_is("ZELM_WEBVIEW_CONSOLE", "stdout");
        options.mock_capture_devices = env_is("ZELM_WEBVIEW_MOCK_CAPTURE", "1");
    };
    hooks.shell_ready = [](const std::shared_ptr<zelm::gtk::GtkDesktopShell>& shell) {
        const char* fifo = std::getenv("ZELM_SHELL_CONTROL");
        if (fifo && *fifo) zelm::gtk::testing::play_shell_control(shell, fifo);
    };
    zelm::host::run(hooks);
}
