#pragma once
// The user's texts for a region project file that cannot be read or written, so every
// window shows the same words.
#include <string>

#include "platform/forms/TextFile.h"
#include "rgnfile/RgpFormatError.h"
#include "rgnfile/RunRec.h"

namespace rgnfile {

// E.g. "リージョンプロジェクトファイル「a.rgp」の 3 行目が正しくありません。"
std::u16string RgpFormatMessage(const RgpFormatError& error);

// What failed on which file, and the system's reason in Japanese where known.
std::u16string FileErrorMessage(const forms::FileError& error);

}  // namespace rgnfile
