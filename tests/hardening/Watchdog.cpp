#include "tests/hardening/Watchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace hardening {

FifoWatchdog::FifoWatchdog(std::filesystem::path fifo, End end, int seconds)
    : fifo_(std::move(fifo)) {
  thread_ = std::thread([this, end, seconds] {
    std::unique_lock lock(mutex_);
    if (done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) return;
    fired_ = true;
    lock.unlock();
    // Open our end and keep it until the call is over: drain what is written, or
    // close at once so a reader sees the end of the text.
    const int fd = ::open(fifo_.c_str(), end == End::Reader ? O_RDONLY : O_WRONLY);
    if (fd < 0) return;
    if (end == End::Writer) {
      ::close(fd);
      return;
    }
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
  });
}

bool FifoWatchdog::Finish() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_all();
  if (thread_.joinable()) thread_.join();
  return fired_;
}

FifoWatchdog::~FifoWatchdog() { Finish(); }

}  // namespace hardening
