#pragma once
// The batch's progress bar on a terminal: count, rate and time left, redrawn in place
// at most ten times a second; silent when stdout is no terminal. Failures are printed
// through it so they do not run into the bar. Safe to call from several threads.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace cli {

class Progress {
 public:
  Progress(std::size_t total, bool enabled);
  // One bitmap done (well or not).
  void Tick();
  // Prints a failure line on stderr, above the bar.
  void Fail(const std::string& text);
  // Draws the final state and ends the bar's line.
  void Finish();

 private:
  void Draw(bool force);

  std::mutex mutex_;
  std::size_t total_;
  std::size_t done_ = 0;
  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

// True when stdout is a terminal.
bool StdoutIsTerminal();

}  // namespace cli
