#pragma once
// Runs the built rgnform with arguments and environment settings, as a user would
// from a shell, and gives back its exit status, stdout and stderr.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace clitest {

struct ToolResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// The program (RGNFORM in the environment).
std::filesystem::path ToolPath();

// `env` entries ("NAME=value") replace those of the test's environment; LANG, LC_ALL
// and LC_MESSAGES are cleared first so the messages are English unless set.
ToolResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

std::string ReadFile(const std::filesystem::path& path);

}  // namespace clitest
