#pragma once
// The last decoded picture, kept so that the scan, the progress window and the
// preview of one command share one decode: handed out again while its file keeps
// the same stamp.
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/forms/Picture.h"
#include "platform/forms/PictureFile.h"

namespace forms {

// True when a stamp can vouch for the contents: the file's times lie so far before
// `readStart` (the clock when its stamp was taken) that any later change must give
// other times. File systems stamp times in ticks (a few milliseconds; whole seconds,
// or two, on some), so a change within the tick of the last one may keep the stamp.
bool StampSettled(const FileStamp& stamp, const std::timespec& readStart);

class PictureCache {
 public:
  // The picture kept for exactly this stamp, if any.
  std::optional<Picture> Find(const FileStamp& stamp) const;
  void Keep(const FileStamp& stamp, const Picture& picture);
  void Clear();

 private:
  mutable std::mutex mutex_;  // the command-line tool may load from several threads
  std::optional<FileStamp> stamp_;
  Picture picture_;
};

// The one cache of LoadPicture.
PictureCache& LastPicture();

}  // namespace forms
