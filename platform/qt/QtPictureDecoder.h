#pragma once
// Decodes picture files with Qt's image readers, refusing damaged files and headers
// that claim sizes beyond the limits before any pixel memory is allocated.
#include <string>

#include "platform/forms/Picture.h"

namespace qtk {

constexpr int kMaxPictureSide = 16384;                      // pixels
constexpr long long kMaxPictureBytes = 256LL * 1024 * 1024;  // decoded, 4 bytes a pixel

// Throws forms::PictureError (NotFound, NotAPicture, Unreadable, TooLarge).
forms::Picture DecodePictureFile(const std::u16string& path);

}  // namespace qtk
