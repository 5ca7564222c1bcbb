/*
 * Registers the eight core command modules on the builder. Menu, tray, image and resources share
 * one ResourceTable, so an id made by one of them resolves in the others.
 */
#include "core_modules.hpp"

namespace zelm::modules {

void add_core_modules(Builder& builder, NativeDesktop* desktop) {
    auto resources = std::make_shared<ResourceTable>();
    builder.core_module("app", app_module());
    builder.core_module("window", window_module(desktop));
    builder.core_module("webview", webview_module(desktop));
    builder.core_module("menu", menu_module(resources, desktop));
    builder.core_module("tray", tray_module(resources, desktop));
    builder.core_module("image", image_module(resources, desktop));
    builder.core_module("path", path_module());
    builder.core_module("resources", resources_module(resources));
}

}  // namespace zelm::modules
