/*
 * Starts the host through run, with no test hooks passed.
 */
#include "lib/run.hpp"

int main() { zelm::host::run(); }
