#pragma once

#include <filesystem>
#include <memory>

#include "framework/backend/backend.hpp"
#include "framework/core/context.hpp"
#include "framework/core/paths.hpp"

namespace zelm::gtk {

struct GtkBackendOptions {
    AssetResolver assets;
    // Where the web engine keeps local storage, cookies and its caches.
    std::filesystem::path website_data_dir;
    std::filesystem::path website_cache_dir;
    // Every window's icon, and GTK's default icon list; empty for none.
    RgbaImage window_icon;
    bool devtools = false;
    // Composites the pages through the GPU; without one, the engine paints
    // them on the CPU instead of running its compositor on a software GL.
    bool gpu_compositing = true;
    // Sends the pages' console messages to standard output (for tests).
    bool console_to_stdout = false;
    // Decides the pages' microphone and camera requests; unset refuses all.
    MediaCaptureCheck media_capture;
    // The engine's generated capture devices in place of real ones (for tests).
    bool mock_capture_devices = false;
    // Certificates accepted for one host each beyond the system's trust store.
    std::vector<HostCertificate> host_certificates;
};

// Options for this build: developer tools as the build setting says, website
// data under the app's per-user directories, the context's capture check,
// the context's host certificates, and GPU compositing where there is a GPU.
GtkBackendOptions default_gtk_options(const AppContext& context, const AppPaths& paths);

// Opens the display and starts the web engine's context. Fails with a
// message when there is no display to open.
Result<std::unique_ptr<Backend>> make_gtk_backend(GtkBackendOptions options);

}  // namespace zelm::gtk
