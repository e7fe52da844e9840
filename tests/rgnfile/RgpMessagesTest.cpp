// The user's texts for unreadable and unwritable region project files.
#include "rgnfile/RgpMessages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using rgnfile::RgpErrorKind;

TEST(RgpMessages, EachKindNamesTheFileAndTheLine) {
  struct Case {
    RgpErrorKind kind;
    std::int64_t line;
    std::u16string text;
  } cases[] = {
      {RgpErrorKind::NoRecord, 0,
       u"リージョンプロジェクトファイル「C:形.rgp」にはリージョンのデータがありません。"},
      {RgpErrorKind::MalformedField, 3,
       u"リージョンプロジェクトファイル「C:形.rgp」の 3 行目が正しくありません。"},
      {RgpErrorKind::NumberOutOfRange, 12,
       u"リージョンプロジェクトファイル「C:形.rgp」の 12 行目の数値が大きすぎます。"},
      {RgpErrorKind::IncompleteRecord, 2,
       u"リージョンプロジェクトファイル「C:形.rgp」の 2 行目でデータが途切れています。"},
      {RgpErrorKind::TooManyRecords, 1000001,
       u"リージョンプロジェクトファイル「C:形.rgp」の 1000001 行目でデータの数が上限の 1000000 "
       u"件を超えました。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rgnfile::RgpFormatMessage(rgnfile::RgpFormatError(c.kind, c.line, u"C:形.rgp")),
              c.text);
  }
}

TEST(RgpMessages, FileErrorsSayWhatFailedAndWhy) {
  EXPECT_EQ(rgnfile::FileErrorMessage(forms::FileError(forms::FileOp::Create, u"/x/a.rgp", ENOENT)),
            u"ファイル「/x/a.rgp」を作成できません。\nファイルまたはフォルダが見つかりません。");
  EXPECT_EQ(rgnfile::FileErrorMessage(forms::FileError(forms::FileOp::Write, u"a.rgp", ENOSPC)),
            u"ファイル「a.rgp」に書き込めません。\nディスクの空き領域が不足しています。");
  EXPECT_EQ(rgnfile::FileErrorMessage(forms::FileError(forms::FileOp::Open, u"b.rgp", EACCES)),
            u"ファイル「b.rgp」を開けません。\nアクセスが拒否されました。");
  // A reason without a Japanese text keeps the system's own.
  std::u16string text =
      rgnfile::FileErrorMessage(forms::FileError(forms::FileOp::Replace, u"c", EXDEV));
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(text.rfind(u"ファイル「c」に書き込めません。\n", 0), 0u);
  // The system's wording differs between machines, so its length is checked instead: more than two
  // characters must follow the first line.
  EXPECT_GT(text.size(), std::u16string(u"ファイル「c」に書き込めません。\n").size() + 2);
}

}  // namespace
