#pragma once
// The subcommands of the tool: each registers its options with the parser and runs
// when it was chosen.
#include <memory>
#include <vector>

#include "cli/Platform.h"

namespace CLI {
class App;
}

namespace cli {

class Command {
 public:
  virtual ~Command() = default;
  // Adds the subcommand and its options to `app`.
  virtual void Register(CLI::App& app) = 0;
  // True when the parsed command line chose this subcommand.
  virtual bool Chosen() const = 0;
  // Runs it; returns the exit status. Throws UsageError or the failure to report.
  virtual int Run(int& argc, char** argv) = 0;
};

// scan, info, export, show, apply.
std::vector<std::unique_ptr<Command>> MakeCommands(const Platform& platform);

}  // namespace cli
