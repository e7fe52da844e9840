/*
 * Turns a picture file into a forms::Picture, or throws a PictureError whose kind says what went
 * wrong. DecodePictureFile checks the path, opens the file, sends BMP data to the forms layer's
 * loader, and lets Qt's reader have the rest only after a check for cut-off data. Size limits
 * apply to the size the file claims and again to the decoded image.
 */
#include "platform/qt/QtPictureDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstring>

#include "platform/forms/PictureError.h"
#include "platform/forms/PictureFile.h"
#include "platform/forms/Utf8.h"
#include "platform/image/CutShort.h"
#include "platform/image/ImageError.h"
#include "platform/qt/QtConvert.h"

namespace qtk {
namespace {

using Kind = forms::PictureError::Kind;

[[noreturn]] void Fail(Kind kind, const std::u16string& path, const QString& reason) {
  throw forms::PictureError(kind, path, reason.toStdString());
}

// Four bytes are counted for each pixel, in long long: 30000 x 30000 needs 3,600,000,000 bytes,
// more than a 32-bit int holds.
bool TooLarge(const QSize& size) {
  return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
         static_cast<long long>(size.width()) * size.height() * 4 > kMaxPictureBytes;
}

}  // namespace

bool OpenPictureFile(QFile& file, const std::u16string& path) {
  const std::string native = forms::ToUtf8(path);
  int fd = -1;
  do {
    // The path can come to name a pipe after the caller's stat; O_NONBLOCK keeps this open from
    // waiting for a writer.
    fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // On success the QFile owns the descriptor and closes it; on failure it is still this function's
  // to close.
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

forms::Picture DecodePictureFile(const std::u16string& path) {
  const std::string native = forms::ToUtf8(path);
  struct stat st {};
  // A zero character inside the path would end it early for stat, which would then check another,
  // shorter name.
  if (native.empty() || native.find('\0') != std::string::npos || ::stat(native.c_str(), &st) != 0)
    Fail(Kind::NotFound, path, QStringLiteral("no such file"));
  if (S_ISDIR(st.st_mode)) Fail(Kind::NotFound, path, QStringLiteral("is a folder"));
  // Devices and pipes are no picture files (and a pipe would block the open).
  if (!S_ISREG(st.st_mode)) Fail(Kind::NotAPicture, path, QStringLiteral("not a regular file"));

  QFile file;
  if (!OpenPictureFile(file, path))
    Fail(Kind::Unreadable, path, QString::fromUtf8(std::strerror(errno)));

  // BMP never reaches Qt's reader.
  const QByteArray start = file.peek(2);
  // peek leaves the read position at the start, so the reader below still sees the whole file.
  if (start == QByteArrayLiteral("BM")) {
    file.close();
    return forms::LoadPictureUncached(path);
  }
  // Qt's readers fill what a cut JPEG or GIF lacks and report success.
  try {
    forms::PictureFile source(path);
    if (image::EndsBeforeItsPicture(source))
      Fail(Kind::Unreadable, path, QStringLiteral("picture cut short"));
  } catch (const image::DecodeError& e) {
    Fail(Kind::Unreadable, path, QString::fromUtf8(e.what()));
  }

  // The reader refuses to allocate beyond this (in megabytes) even for formats whose
  // size is only known while decoding.
  QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes / (1024 * 1024)));
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) Fail(Kind::NotAPicture, path, QStringLiteral("unknown picture format"));

  const QSize claimed = reader.size();
  if (claimed.isValid() && TooLarge(claimed)) {
    Fail(Kind::TooLarge, path,
         QStringLiteral("%1 x %2 pixels").arg(claimed.width()).arg(claimed.height()));
  }

  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    Fail(Kind::Unreadable, path, reader.errorString());
  }
  // Some formats give no size before decoding, and for them the check on the claimed size was
  // skipped.
  if (TooLarge(image.size())) Fail(Kind::TooLarge, path, QStringLiteral("picture too large"));
  return ToPicture(image);
}

}  // namespace qtk
