#pragma once
// A picture file opened for decoding: read-only and without waiting (a pipe never
// blocks), refused unless it is a regular file, read at offsets (never mapped, so a
// file cut short meanwhile gives an error, not a crash), with the stamp that tells
// whether it changed since.
#include <cstdint>
#include <string>

#include "platform/image/ByteSource.h"

namespace forms {

// What identifies a file's contents without reading them: the file (device, inode)
// and its size and times to the nanosecond. ctime moves with every change, including
// one that sets mtime back.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t mtimeSec = 0, mtimeNsec = 0;
  std::int64_t ctimeSec = 0, ctimeNsec = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class PictureFile final : public image::ByteSource {
 public:
  // Throws PictureError: NotFound (no such file, a folder, an empty name), NotAPicture
  // (a pipe, device or socket), Unreadable (not allowed, or the open fails otherwise).
  explicit PictureFile(const std::u16string& path);
  ~PictureFile() override;
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  const std::u16string& Path() const { return path_; }
  const std::string& NativePath() const { return native_; }
  // The stamp taken when the file was opened.
  const FileStamp& Stamp() const { return stamp_; }
  // The stamp of the open file now.
  FileStamp StampNow() const;

  std::int64_t Size() const override { return stamp_.size; }
  std::size_t ReadAt(std::int64_t offset, std::uint8_t* dst, std::size_t n) override;

 private:
  std::u16string path_;
  std::string native_;
  int fd_ = -1;
  FileStamp stamp_;
};

// The stamp of the file at `nativePath` now (following links); a zero stamp when it
// cannot be taken.
FileStamp StampOfPath(const std::string& nativePath);

}  // namespace forms
