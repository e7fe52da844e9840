#pragma once
// Where the test display writes RgnTest.rgp: in the program's folder, and where that
// cannot be written (an installed program's folder is often read-only) in the user's
// cache folder, $XDG_CACHE_HOME/rgnform/RgnTest.rgp or ~/.cache/rgnform/RgnTest.rgp.
#include <cstdint>
#include <string>

#include "rgnfile/RunRec.h"

namespace shape {

inline constexpr char16_t kTestFileName[] = u"RgnTest.rgp";

// The cache folder's test file path (the folder is not made here); empty when neither
// XDG_CACHE_HOME nor HOME is set to an absolute path.
std::u16string CacheTestFilePath();

// Writes Runs[1..RunCount] as RgnTest.rgp under file number 1, in `appFolder` (joined
// with one "/") or, when that fails, in the cache folder (made if missing). Returns the
// path written. When both fail, throws the forms::FileError of the program's folder.
// The file is scratch: read back at once and rewritten by every test display, so its
// replace is whole for readers but not waited on to reach the disk (a sync of a noise
// picture's 3.5 MB is the longest step of the preview while other programs write).
// A test file that is the bitmap `bitmapPath` itself is never written: throws
// forms::SameFileError.
std::u16string WriteTestFile(const std::u16string& appFolder, const rgnfile::RunRec* Runs,
                             std::int32_t RunCount, const std::u16string& bitmapPath = {});

}  // namespace shape
