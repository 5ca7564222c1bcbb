#include "run.hpp"

#include <cstdlib>

namespace zelm::host {

void run() { std::exit(0); }

}  // namespace zelm::host
