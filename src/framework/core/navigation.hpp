#pragma once

#include <string_view>

#include "framework/backend/backend.hpp"

namespace zelm {

enum class NavigationTarget {
    App,       // the app's own origin
    Web,       // any other http(s) page
    Blank,     // about:blank and about:srcdoc
    Data,      // blob: and data: documents
    Other,     // any other scheme: refused everywhere
};

NavigationTarget navigation_target(std::string_view url);

// The windows stay on the app's origin. A page of the web, once known to be
// meant for the window (a link clicked, or what would become its page),
// belongs in the system browser; frames inside the app's pages (payment
// forms, bot checks) may load web pages and documents, but a blob or data
// document never becomes the window's page (its download is no page).
// Nothing else loads.
NavigationVerdict navigation_verdict(NavigationTarget target, NavigationKind kind);

}  // namespace zelm
