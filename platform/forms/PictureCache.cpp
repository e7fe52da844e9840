/*
 * Holds the last decoded picture under its file stamp and judges whether a stamp is old enough to
 * rely on. LoadPicture asks StampSettled before it calls Keep; Find then answers only for an equal
 * stamp. The mutex guards stamp and picture together, so they cannot be seen mismatched.
 */
#include "platform/forms/PictureCache.h"

#include <algorithm>

namespace forms {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// The coarsest tick a time's nanoseconds suggest: none at all means whole seconds.
std::int64_t TickOf(std::int64_t nsec) {
  // Tries 1 s, 100 ms and 10 ms: 0 gives 1 s, 120'000'000 gives 10 ms, and 123'456'789 fits none
  // and gives 0.
  for (std::int64_t tick = kSecond; tick >= 10'000'000; tick /= 10) {
    if (nsec % tick == 0) return tick;
  }
  return 0;
}

std::int64_t ClockTick() {
  std::timespec res{};
  if (::clock_getres(CLOCK_REALTIME_COARSE, &res) != 0) return 10'000'000;
  return res.tv_sec * kSecond + res.tv_nsec;
}

}  // namespace

bool StampSettled(const FileStamp& s, const std::timespec& readStart) {
  static const std::int64_t clockTick = ClockTick();
  const std::int64_t tick = std::max({clockTick, TickOf(s.mtimeNsec), TickOf(s.ctimeNsec)});
  const std::int64_t latest =
      std::max(s.mtimeSec * kSecond + s.mtimeNsec, s.ctimeSec * kSecond + s.ctimeNsec);
  const std::int64_t start =
      static_cast<std::int64_t>(readStart.tv_sec) * kSecond + readStart.tv_nsec;
  // The margin is two ticks: with a 4 ms tick the last change must be at least 8 ms before the
  // read, with whole-second times 2 s.
  return latest + 2 * tick <= start;
}

std::optional<Picture> PictureCache::Find(const FileStamp& stamp) const {
  std::lock_guard lock(mutex_);
  if (stamp_ && *stamp_ == stamp) return picture_;
  return std::nullopt;
}

void PictureCache::Keep(const FileStamp& stamp, const Picture& picture) {
  std::lock_guard lock(mutex_);
  stamp_ = stamp;
  picture_ = picture;
}

void PictureCache::Clear() {
  std::lock_guard lock(mutex_);
  stamp_.reset();
  picture_ = Picture();
}

PictureCache& LastPicture() {
  static PictureCache cache;
  return cache;
}

}  // namespace forms
