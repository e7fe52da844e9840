/*
 * Turns format errors and file errors into Japanese sentences for the user. Each text is put
 * together from the quoted path and what went wrong. A file error adds a second line with the
 * reason: a fixed sentence for the errno values listed, the system's own text for others. Nothing
 * is kept between calls.
 */
#include "rgnfile/RgpMessages.h"

#include <cerrno>
#include <cstdint>

namespace rgnfile {
namespace {

// Widens char by char, which holds for ASCII only; the digits and minus sign from Decimal are all
// it is given.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Decimal(std::int64_t n) { return Ascii(std::to_string(n)); }

// The system's text for an errno, in Japanese for the failures a user meets.
std::u16string Reason(const forms::FileError& error) {
  switch (error.error) {
    case ENOENT: return u"ファイルまたはフォルダが見つかりません。";
    case ENOTDIR: return u"パスの途中にフォルダでないものがあります。";
    case EACCES:
    case EPERM: return u"アクセスが拒否されました。";
    case EROFS: return u"読み取り専用のドライブです。";
    case ENOSPC: return u"ディスクの空き領域が不足しています。";
    case EDQUOT: return u"ディスクの割り当て容量を超えました。";
    case EISDIR: return u"フォルダが指定されています。";
    case ENXIO: return u"読み取る側のないパイプまたは装置です。";
    case ENAMETOOLONG: return u"ファイル名が長すぎます。";
    case EMFILE:
    case ENFILE: return u"開いているファイルが多すぎます。";
    case EIO: return u"入出力エラーが発生しました。";
    case EINVAL: return u"ファイル名が正しくありません。";
    default: break;
  }
  // Other reasons keep the system's own text (in ASCII).
  std::u16string text;
  // Each byte from 0x80 up becomes its own "?", so a character of three bytes shows as three of
  // them.
  for (const char ch : error.reason) {
    const auto c = static_cast<unsigned char>(ch);
    text += c < 0x80 ? char16_t(c) : u'?';
  }
  return text + u"。";
}

}  // namespace

std::u16string RgpFormatMessage(const RgpFormatError& error) {
  const std::u16string file = u"リージョンプロジェクトファイル「" + error.path + u"」";
  const std::u16string line = Decimal(error.line);
  switch (error.kind) {
    case RgpErrorKind::NoRecord: return file + u"にはリージョンのデータがありません。";
    case RgpErrorKind::MalformedField: return file + u"の " + line + u" 行目が正しくありません。";
    case RgpErrorKind::NumberOutOfRange:
      return file + u"の " + line + u" 行目の数値が大きすぎます。";
    case RgpErrorKind::IncompleteRecord:
      return file + u"の " + line + u" 行目でデータが途切れています。";
    case RgpErrorKind::TooManyRecords:
      return file + u"の " + line + u" 行目でデータの数が上限の " + Decimal(kTableLast) +
             u" 件を超えました。";
  }
  return file + u"が正しくありません。";
}

std::u16string FileErrorMessage(const forms::FileError& error) {
  const std::u16string file = u"ファイル「" + error.path + u"」";
  std::u16string what;
  switch (error.op) {
    case forms::FileOp::Open: what = u"を開けません。"; break;
    case forms::FileOp::Create: what = u"を作成できません。"; break;
    case forms::FileOp::Read: what = u"を読み込めません。"; break;
    // Closing and replacing are steps of storing the output, so they share the text of a failed
    // write.
    case forms::FileOp::Write:
    case forms::FileOp::Close:
    case forms::FileOp::Replace: what = u"に書き込めません。"; break;
  }
  return file + what + u"\n" + Reason(error);
}

}  // namespace rgnfile
