#pragma once
// Decodes picture files other than BMP with Qt's image readers, refusing damaged files
// and claimed sizes beyond the limits before any pixel memory is allocated. BMP files
// go to our own decoder (platform/image): Qt's widens 16-bit channels inexactly and
// returns rows cut short as black.
#include <string>

#include "platform/forms/Picture.h"
#include "platform/image/ImageLimits.h"

namespace qtk {

using image::kMaxPictureBytes;
using image::kMaxPictureSide;

// Throws forms::PictureError (NotFound, NotAPicture, Unreadable, TooLarge).
forms::Picture DecodePictureFile(const std::u16string& path);

}  // namespace qtk
