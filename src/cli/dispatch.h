#pragma once

#include "platform/console.h"

namespace tablewright {

/// The whole program: reads the command line, runs one generator and returns the exit status.
/// Every failure is printed here, on the stream it belongs on.
int run(int argc, const char* const* argv, Console& console);

}  // namespace tablewright
