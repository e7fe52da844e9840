#pragma once
// The command-line tool: `rgnform SUBCOMMAND ...` without a window.
#include "cli/Platform.h"

namespace cli {

// Parses the arguments and runs the subcommand. Exit status: 0 success, 1 a failure
// (reported on stderr in one line), 2 a command line it cannot follow.
int Main(int argc, char** argv, const Platform& platform);

}  // namespace cli
