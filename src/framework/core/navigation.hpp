#pragma once

#include <string_view>

#include "framework/backend/backend.hpp"

namespace zelm {

enum class NavigationTarget {
    App,       // the app's own origin
    Web,       // any other http(s) page
    Blank,     // about:blank
    Srcdoc,    // about:srcdoc, a frame's inline document
    Data,      // blob: and data: documents
    Other,     // any other scheme: refused everywhere
};

NavigationTarget navigation_target(std::string_view url);

// The windows stay on the app's origin. A page of the web, once known to be
// meant for the window (a link clicked, or what would become its page),
// belongs in the system browser; frames inside the app's pages (payment
// forms, bot checks) may load web pages and documents, but a blob, data or
// inline (about:srcdoc) document never becomes the window's page. Nothing
// else loads, about:blank included: which frame a navigation is for is not
// known, and an empty top page would leave a window with neither the app nor
// a way back. A frame's first, empty document is no navigation.
NavigationVerdict navigation_verdict(NavigationTarget target, NavigationKind kind);

}  // namespace zelm
