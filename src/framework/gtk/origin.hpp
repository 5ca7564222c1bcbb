#pragma once

#include <string>
#include <string_view>

namespace zelm::gtk {

// "scheme://host[:port]" of a URL, scheme and host in lower case and the
// scheme's default port left out; empty when the URL has no host.
std::string origin_of(std::string_view url);

}  // namespace zelm::gtk
