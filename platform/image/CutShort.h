#pragma once
// Whether a JPEG or GIF file ends before its picture does. The toolkit's readers fill
// what is missing (a JPEG's last blocks grey, a GIF's last rows black) and report
// success, so a file cut short would give a shape that is not the picture's.
#include "platform/image/ByteSource.h"

namespace image {

// True for a JPEG without the end marker after its first scan, and for a GIF whose
// first image's data stops before its end; false for whole files and for every other
// format (their readers tell a cut themselves). Throws DecodeError (Unreadable) when
// the medium fails.
bool EndsBeforeItsPicture(ByteSource& source);

}  // namespace image
