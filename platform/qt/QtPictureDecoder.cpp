#include "platform/qt/QtPictureDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "platform/forms/PictureError.h"
#include "platform/qt/QtConvert.h"

namespace qtk {
namespace {

using Kind = forms::PictureError::Kind;

[[noreturn]] void Fail(Kind kind, const std::u16string& path, const QString& reason) {
  throw forms::PictureError(kind, path, reason.toStdString());
}

bool TooLarge(const QSize& size) {
  return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
         static_cast<long long>(size.width()) * size.height() * 4 > kMaxPictureBytes;
}

}  // namespace

forms::Picture DecodePictureFile(const std::u16string& path) {
  const QString name = ToQString(path);
  const QFileInfo info(name);
  if (name.isEmpty() || !info.exists()) Fail(Kind::NotFound, path, QStringLiteral("no such file"));
  if (info.isDir()) Fail(Kind::NotFound, path, QStringLiteral("is a folder"));
  // Devices and pipes are no picture files (and a pipe would block the open).
  if (!info.isFile()) Fail(Kind::NotAPicture, path, QStringLiteral("not a regular file"));

  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) Fail(Kind::Unreadable, path, file.errorString());

  // BMP never reaches Qt's reader.
  const QByteArray start = file.peek(2);
  if (start == QByteArrayLiteral("BM")) {
    file.close();
    return forms::LoadPictureUncached(path);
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
  if (TooLarge(image.size())) Fail(Kind::TooLarge, path, QStringLiteral("picture too large"));
  return ToPicture(image);
}

}  // namespace qtk
