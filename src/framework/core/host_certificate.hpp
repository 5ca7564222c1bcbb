#pragma once

#include <string>

namespace zelm {

// A certificate the web engine accepts for one host on top of the system's
// trust store. The product trusts none; end-to-end tests use one for a TLS
// page they serve on loopback.
struct HostCertificate {
    std::string host;
    std::string pem;
};

}  // namespace zelm
