/*
 * Puts together the failure texts for the main window's message boxes as UTF-16 strings. The
 * functions only build and return text; showing it is left to the caller. Small helpers quote the
 * bitmap's path and format the pixel limit.
 */
#include "app/Messages.h"

#include <string>

#include "platform/forms/PictureError.h"

namespace app {

namespace {

std::u16string Decimal(std::int64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// 1000000 as "1,000,000": easier to read in a message.
std::u16string Grouped(std::int64_t n) {
  std::u16string digits = Decimal(n);
  // Goes from the right, so an insertion leaves the positions still to come unchanged: for
  // 1000000, commas go in at 4, then 1, and -2 ends the loop. Stopping at 0 keeps 100000 from
  // starting with a comma.
  for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), 1, u',');
  }
  return digits;
}

std::u16string Bitmap(const std::u16string& path) { return u"ビットマップ「" + path + u"」"; }

}  // namespace

std::u16string PictureFailureMessage(const forms::PictureError& error) {
  const std::u16string file = Bitmap(error.path());
  switch (error.kind()) {
    case forms::PictureError::Kind::NotFound: return file + u"が見つかりません。";
    case forms::PictureError::Kind::NotAPicture: return file + u"は画像ファイルではありません。";
    case forms::PictureError::Kind::Unreadable:
      return file + u"を読み込めません。ファイルが壊れているか、読み取りが許可されていません。";
    case forms::PictureError::Kind::TooLarge: return file + u"は大きすぎるため読み込めません。";
  }
  return file + u"を読み込めません。";
}

std::u16string TooManyPixelsMessage(const std::u16string& bitmapPath, std::int32_t limit) {
  return Bitmap(bitmapPath) + u"は白以外の点が多すぎるため、リージョンを作成できません。\n" +
         u"白以外の点は " + Grouped(limit) + u" 個までにしてください。";
}

std::u16string SameFileMessage(const std::u16string& projectPath) {
  return u"プロジェクトファイル「" + projectPath +
         u"」は元のビットマップと同じファイルです。別の名前を指定してください。";
}

std::u16string UnexpectedFailureMessage(const char* what) {
  std::u16string text = u"処理中にエラーが発生しました。";
  if (what != nullptr && *what != '\0') {
    text += u"\n";
    for (const char* p = what; *p != '\0'; ++p) {
      // Where char is signed, a byte above 0x7F would be negative without this cast and pass as
      // ASCII.
      const auto c = static_cast<unsigned char>(*p);
      text += c < 0x80 ? static_cast<char16_t>(c) : u'?';
    }
  }
  return text;
}

}  // namespace app
