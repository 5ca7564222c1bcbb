#pragma once

#include <webkit2/webkit2.h>

namespace zelm::gtk {

// Every download of the context's web views asks the user where to save it
// (a save dialog over the window it came from); cancelled, nothing is saved.
void ask_where_downloads_go(WebKitWebContext* context);

}  // namespace zelm::gtk
