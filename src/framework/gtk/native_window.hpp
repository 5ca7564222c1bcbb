#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <string>

#include "framework/backend/backend.hpp"
#include "gobject_ptr.hpp"

namespace zelm::gtk {

// One top-level GTK window holding one web view, and the state the backend
// keeps for it. Owned by the backend; lives until its GtkWindow is destroyed.
struct NativeWindow {
    std::string label;
    GtkWindow* window = nullptr;       // owned by GTK's toplevel list
    WebKitWebView* web_view = nullptr;  // owned by the window
    GObjectPtr<WebKitUserContentManager> content;
    // The page's calls not answered yet, each holding one reference.
    std::map<std::uint64_t, WebKitScriptMessageReply*> replies;
    bool first_load_done = false;
    bool load_committed = true;  // false from a load's start until it commits
    // The app's page the window showed last, with the route it was on: what
    // comes back in place of a page the window may not show.
    std::string app_page;
    // What GTK cannot tell back about the window.
    bool always_on_top = false;
    bool maximizable = true;
    bool minimizable = true;
    // Last reported geometry, to tell moves from resizes.
    int x = 0, y = 0, width = 0, height = 0;

    ~NativeWindow();
};

}  // namespace zelm::gtk
