#pragma once
// Guards a call that might block for ever (a FIFO without its other end): when the
// call has not come back within the limit, the watchdog opens the FIFO's other end
// so the call can return, and records that it had to.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace hardening {

class FifoWatchdog {
 public:
  enum class End { Reader, Writer };  // the end the watchdog opens when it must
  FifoWatchdog(std::filesystem::path fifo, End end, int seconds = 5);
  // Stops the watchdog; true when it had to unblock the call.
  bool Finish();
  ~FifoWatchdog();

 private:
  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace hardening
