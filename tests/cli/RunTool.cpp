/*
 * Starts the tool as a child process with a rebuilt environment, waits for it to end and hands
 * back how it ended and what it wrote. Both output streams go to temporary files that are read
 * once the child has exited, so long output cannot block the child while the parent waits.
 * ReadFile gives an empty string for a file it cannot open, so callers cannot tell a missing file
 * from an empty one.
 */
#include "tests/cli/RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace clitest {

std::filesystem::path ToolPath() {
  const char* path = std::getenv("RGNFORM");
  if (path == nullptr) throw std::runtime_error("RGNFORM is not set");
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ToolResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> dropped{"LANG=", "LC_ALL=", "LC_MESSAGES="};
  // The '=' stays in the prefix: "LANG=C" drops "LANG=..." but leaves "LANGUAGE=..." alone. Every
  // entry must hold a '='.
  for (const std::string& e : env) dropped.push_back(e.substr(0, e.find('=') + 1));
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool drop = false;
    for (const std::string& name : dropped) drop = drop || entry.rfind(name, 0) == 0;
    if (!drop) environment.push_back(entry);
  }
  for (const std::string& e : env) environment.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argvStrings{ToolPath().string()};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  char outName[] = "/tmp/rgnform-out-XXXXXX";
  char errName[] = "/tmp/rgnform-err-XXXXXX";
  const int outFd = ::mkstemp(outName);
  const int errFd = ::mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, so rc goes to strerror later, after the temporary
  // files are gone.
  const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ToolResult result;
  if (rc == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(outFd);
  ::close(errFd);
  result.out = ReadFile(outName);
  result.err = ReadFile(errName);
  ::unlink(outName);
  ::unlink(errName);
  if (rc != 0) throw std::runtime_error(std::string("cannot start rgnform: ") + std::strerror(rc));
  return result;
}

}  // namespace clitest
