#pragma once
// Decodes picture files other than BMP with Qt's image readers, refusing damaged files
// and claimed sizes beyond the limits before any pixel memory is allocated. BMP files
// go to our own decoder (platform/image): Qt's widens 16-bit channels inexactly and
// returns rows cut short as black.
#include <string>

#include <QFile>

#include "platform/forms/Picture.h"
#include "platform/image/ImageLimits.h"

namespace qtk {

using image::kMaxPictureBytes;
using image::kMaxPictureSide;

// Throws forms::PictureError (NotFound, NotAPicture, Unreadable, TooLarge).
forms::Picture DecodePictureFile(const std::u16string& path);

// Opens `file` for reading by the bytes of the path's name (Qt would turn a name that
// is no UTF-8 into other bytes); false when the file cannot be opened (errno says why).
bool OpenPictureFile(QFile& file, const std::u16string& path);

}  // namespace qtk
