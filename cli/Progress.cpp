/*
 * Draws the batch's progress line and keeps failure messages clear of it. Tick and Fail take the
 * mutex and lead to Draw, which computes the line from the count and the time since construction.
 * Finish comes last, as it ends the line.
 */
#include "cli/Progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "cli/Failure.h"
#include "cli/Language.h"

namespace cli {
namespace {

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The bar has no newline, so a line-buffered stdout would hold it back without the flush.
  std::fflush(stdout);
}

std::string Clock(double seconds) {
  const long s = seconds < 0 ? 0 : std::lround(seconds);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  }
  return text;
}

}  // namespace

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

Progress::Progress(std::size_t total, bool enabled)
    : total_(total),
      enabled_(enabled),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

void Progress::Tick() {
  std::lock_guard lock(mutex_);
  ++done_;
  Draw(false);
}

void Progress::Fail(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (enabled_ && drawn_) WriteOut("\r\033[K");
  PrintFailure(text);
  if (enabled_ && drawn_) Draw(true);
}

void Progress::Finish() {
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  Draw(true);
  WriteOut("\n");
}

// Expects mutex_ to be held by the caller; locking it again here would deadlock.
void Progress::Draw(bool force) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && done_ != total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  drawn_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double rate = elapsed > 0 ? static_cast<double>(done_) / elapsed : 0;
  constexpr int kBar = 30;
  // An empty batch shows a full bar instead of dividing by zero; 7 of 20 gives 210 / 20 = 10
  // marks.
  const int filled = total_ == 0 ? kBar : static_cast<int>(kBar * done_ / total_);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kBar - filled), '.');
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "%zu/%zu [%s] %.1f", done_, total_, bar.c_str(), rate);
  // 20 of 50 done in 4 s is 5/s, so 30 / 5 = 6 s shows as 0:06.
  const std::string left =
      rate > 0 ? Clock(static_cast<double>(total_ - done_) / rate) : std::string("--:--");
  WriteOut("\r\033[K" + std::string(numbers) + Say(" 枚/秒  残り ", "/s  left ") + left);
}

}  // namespace cli
