#pragma once
// Every text the main window shows to the user: the caption of its message boxes, the
// fixed messages of its commands and the failure messages built from an error.
// (Failures of the project file are told in rgnfile/RgpMessages.h's words.)
#include <cstdint>
#include <string>

namespace forms {
class PictureError;
}  // namespace forms

namespace app {

// Caption of the main window and of every message box of the system.
inline constexpr char16_t kCaption[] = u"変形フォーム作成";
// A path field is empty.
inline constexpr char16_t kMissingInput[] = u"入力事項に足りない場所が存在します";
// A creation has written its project file.
inline constexpr char16_t kFinished[] = u"作成を終了しました";

// The bitmap could not be loaded: names the file and what is wrong with it.
std::u16string PictureFailureMessage(const forms::PictureError& error);

// The bitmap has more shape pixels than the tables hold (`limit`).
std::u16string TooManyPixelsMessage(const std::u16string& bitmapPath, std::int32_t limit);

// The project file named is the bitmap itself (under any of its names).
std::u16string SameFileMessage(const std::u16string& projectPath);

// Any other failure of a command, with the text the error carried.
std::u16string UnexpectedFailureMessage(const char* what);

}  // namespace app
