// cCommonDlg's open and save dialogs against the scripted backend: the record each
// property shapes, the outcome of each answer, the conversions to the code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dialogs/cCommonDlg.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/FileDlg.h"
#include "tests/support/CodePageGuard.h"
#include "tests/support/ScriptedFileDialog.h"

using namespace std::literals;
using rgntest::CodePageGuard;
using rgntest::ScriptedFileDialog;
using rgntest::ShownFileDialog;

namespace {

// Gives the narrow form of a UTF-16 text through std::filesystem::path, which is UTF-8 on POSIX
// systems, to compare with bytes recorded under code page 65001.
std::string Utf8(const std::u16string& s) { return std::filesystem::path(s).string(); }

// Member order matters. Members are destroyed in reverse, so the ui guard goes before the dialog
// it was made from, and the code page is put back last.
class FileDialogTest : public ::testing::Test {
 protected:
  // 65001 is UTF-8, so recorded bytes can be compared directly with ordinary literals. Tests for
  // other code pages put a second guard on top of this one.
  CodePageGuard cp{65001};
  ScriptedFileDialog dialog;
  win32::ScopedUi ui = dialog.Install();
  forms::Form owner;

  // A new object owned by `owner`.
  std::unique_ptr<cCommonDlg> Dlg() {
    // The owner is set here because an object without one never reaches the dialog. Setting it
    // also copies the form's font.
    auto d = std::make_unique<cCommonDlg>();
    d->Form(&owner);
    return d;
  }
  // Needs at least one recorded dialog. Call it after the show call under test, since it refers to
  // the newest entry at that moment.
  const ShownFileDialog& Last() { return dialog.shown.back(); }
};

// --- The record ---------------------------------------------------------------------

TEST_F(FileDialogTest, FreshObjectHandsOverItsDefaults) {
  auto d = Dlg();
  d->ShowSave();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const ShownFileDialog& s = Last();
  EXPECT_EQ(s.request.kind, win32::FileDialogKind::Save);
  EXPECT_EQ(s.record.lStructSize, 76u);
  EXPECT_EQ(s.record.hwndOwner, owner.hWnd());
  EXPECT_EQ(s.record.hInstance, 0);
  // A filter list ends in two NULs: the first closes the last text and the second closes the list.
  EXPECT_EQ(s.filter, "All Files (*.*)\0*.*\0\0"s);
  EXPECT_EQ(s.record.nFilterIndex, 0u);
  EXPECT_EQ(s.file, std::string(255, '\0'));
  EXPECT_EQ(s.record.nMaxFile, 255u);
  // The title buffer starts as 254 blanks and a NUL, 255 characters in all, whereas the file
  // buffer above is all NULs. The title test after a confirmed dialog depends on those blanks.
  EXPECT_EQ(s.fileTitle, std::string(254, ' ') + '\0');
  EXPECT_EQ(s.record.nMaxFileTitle, 255u);
  EXPECT_EQ(s.title, "Open File");
  EXPECT_EQ(s.initialDir, Utf8(forms::CurDir()));
  EXPECT_EQ(s.record.Flags, 0u);
  EXPECT_EQ(s.defExt, "");  // an empty text, not a missing one
  EXPECT_FALSE(s.customFilter.has_value());
  EXPECT_FALSE(s.templateName.has_value());
  EXPECT_EQ(s.record.nMaxCustFilter, 0u);
  EXPECT_EQ(s.record.lCustData, 0);
  EXPECT_EQ(s.record.lpfnHook, nullptr);
  // Action records which dialog was asked for last: 2 for save, 1 for open.
  EXPECT_EQ(d->Action(), 2);
}

TEST_F(FileDialogTest, InitialFolderIsTheCurrentDirectoryAtCreation) {
  const auto saved = std::filesystem::current_path();
  // The object must exist before the directory changes, since the test shows that the folder is
  // taken at creation and not when the dialog opens.
  auto d = Dlg();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  d->ShowOpen();
  // The current directory belongs to the whole process, so it is restored before the check to keep
  // later tests unaffected.
  std::filesystem::current_path(saved);
  EXPECT_EQ(Last().initialDir, saved.string());
}

// One row per property: setup changes the object before the dialog opens, and check looks at what
// the dialog then received.
struct RecordRow {
  const char* name;
  std::function<void(cCommonDlg&)> setup;
  std::function<void(const ShownFileDialog&)> check;
};

// Adds only the parameter interface, because TestWithParam would bring in a second ::testing::Test
// base next to the fixture's own.
class FileDialogRecord : public FileDialogTest, public ::testing::WithParamInterface<RecordRow> {};

TEST_P(FileDialogRecord, PropertiesShapeTheRecord) {
  auto d = Dlg();
  GetParam().setup(*d);
  d->ShowOpen();
  // Must be an ASSERT: with no dialog recorded, Last() on the next line would read from an empty
  // list.
  ASSERT_EQ(dialog.shown.size(), 1u);
  GetParam().check(Last());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FileDialogRecord,
    ::testing::Values(
        RecordRow{"FilterBarsBecomeNuls",
                  [](cCommonDlg& d) {
                    // A named string is needed because Filter() rewrites its argument in place.
                    std::u16string f = u"Region (*.rgp)|*.rgp|All|*.*|";
                    d.Filter(f);
                  },
                  [](const ShownFileDialog& s) {
                    EXPECT_EQ(s.filter, "Region (*.rgp)\0*.rgp\0All\0*.*\0\0"s);
                    // The four texts form two pairs of description and pattern.
                    EXPECT_EQ(s.request.filters.size(), 2u);
                  }},
        RecordRow{"EmptyFilterIsAnEmptyList",
                  [](cCommonDlg& d) {
                    // Setting an empty filter is not the same as leaving it unset: the default
                    // "All Files" entry disappears and the list handed over is empty.
                    std::u16string f;
                    d.Filter(f);
                  },
                  [](const ShownFileDialog& s) {
                    EXPECT_EQ(s.filter, "\0\0"s);
                    EXPECT_TRUE(s.request.filters.empty());
                  }},
        RecordRow{"LongPresetIsCutToMaxFileSizeMinusOne",
                  [](cCommonDlg& d) {
                    // The preset has 300 characters. With a size of 255, the first 254 are kept
                    // and the last place goes to the NUL.
                    std::u16string preset;
                    for (int i = 0; i < 300; ++i) preset += static_cast<char16_t>(u'a' + i % 26);
                    d.FileName(preset);
                    d.MaxFileSize(255);
                  },
                  [](const ShownFileDialog& s) {
                    std::string expected;
                    for (int i = 0; i < 254; ++i) expected += static_cast<char>('a' + i % 26);
                    EXPECT_EQ(s.file, expected + '\0');
                    EXPECT_EQ(s.record.nMaxFile, 255u);
                  }},
        RecordRow{"MaxFileSizeOneIsASingleNul",
                  [](cCommonDlg& d) {
                    // A size of 1 leaves room for the closing NUL alone, so nothing of the preset
                    // is handed over.
                    d.FileName(u"x.rgp");
                    d.MaxFileSize(1);
                  },
                  [](const ShownFileDialog& s) {
                    EXPECT_EQ(s.file, "\0"s);
                    EXPECT_EQ(s.record.nMaxFile, 1u);
                  }},
        RecordRow{"PresetThenNuls",
                  [](cCommonDlg& d) {
                    d.FileName(u"old.rgp");
                    d.MaxFileSize(10);
                  },
                  [](const ShownFileDialog& s) {
                    // Seven characters of the name and three NULs fill the ten places.
                    EXPECT_EQ(s.file, "old.rgp\0\0\0"s);
                    EXPECT_EQ(s.request.fileName, u"old.rgp");
                  }},
        RecordRow{"FilterIndexWidenedWithItsSign", [](cCommonDlg& d) { d.FilterIndex(-1); },
                  [](const ShownFileDialog& s) { EXPECT_EQ(s.record.nFilterIndex, 0xFFFFFFFFu); }},
        RecordRow{"FilterIndexAsSet", [](cCommonDlg& d) { d.FilterIndex(1); },
                  [](const ShownFileDialog& s) { EXPECT_EQ(s.record.nFilterIndex, 1u); }},
        RecordRow{"FlagsUnchanged", [](cCommonDlg& d) { d.Flags(0x280A04); },
                  [](const ShownFileDialog& s) { EXPECT_EQ(s.record.Flags, 0x280A04u); }},
        RecordRow{"TextsAsSet",
                  [](cCommonDlg& d) {
                    d.DialogTitle(u"ファイルを開く");
                    d.InitDir(u"/srv/data");
                    d.DefaultExt(u"bmp");
                  },
                  [](const ShownFileDialog& s) {
                    EXPECT_EQ(s.title, "ファイルを開く");
                    EXPECT_EQ(s.initialDir, "/srv/data");
                    EXPECT_EQ(s.defExt, "bmp");
                  }},
        RecordRow{"FileTitleSizesTheTitleBuffer", [](cCommonDlg& d) { d.FileTitle(u"ab"); },
                  [](const ShownFileDialog& s) {
                    EXPECT_EQ(s.fileTitle, "ab\0"s);
                    // The buffer size follows the title's length plus one for the NUL: two
                    // characters give 3.
                    EXPECT_EQ(s.record.nMaxFileTitle, 3u);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a usable buffer size or an owner the show methods return quietly: no dialog, no error
// and no change to FileName. Action is still set and ErrNumber is still cleared, so callers can't
// tell this from a cancel by the error number.
TEST_F(FileDialogTest, NoDialogWithoutAFileBufferOrAnOwner) {
  // An earlier failure leaves an ErrNumber that each new file dialog clears first.
  auto d = Dlg();
  // This failing dialog is the one entry that the count of shown dialogs at the end expects; none
  // of the later calls may add to it.
  dialog.Fail(win32::CDERR_DIALOGFAILURE);
  d->ShowOpen();
  ASSERT_NE(d->ErrNumber(), 0);

  d->FileName(u"keep");
  // The last value is the smallest 32-bit integer, written as a subtraction because 2147483648
  // does not fit an int literal.
  for (std::int32_t size : {0, -1, -2147483647 - 1}) {
    d->MaxFileSize(size);
    d->ShowSave();
    EXPECT_EQ(d->Action(), 2);
    EXPECT_EQ(d->ErrNumber(), 0);
  }
  cCommonDlg unowned;
  unowned.ShowOpen();
  EXPECT_EQ(unowned.Action(), 1);
  unowned.ShowSave();
  EXPECT_EQ(unowned.Action(), 2);
  EXPECT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(d->FileName(), u"keep");
  EXPECT_EQ(d->CancelButton(), cCommonDlg::False);
}

// --- Outcomes -----------------------------------------------------------------------

TEST_F(FileDialogTest, ConfirmTakesTheChosenPath) {
  auto d = Dlg();
  // Without this flag a confirmed dialog moves the current directory of the whole test process.
  // The cast is needed because the property is a signed 32-bit value.
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR));
  dialog.Confirm({u"/home/user/リージョン/shape.rgp"});
  d->ShowSave();
  EXPECT_EQ(d->FileName(), u"/home/user/リージョン/shape.rgp");
  EXPECT_EQ(d->ErrNumber(), 0);
  EXPECT_EQ(d->Action(), 2);
  EXPECT_EQ(d->CancelButton(), cCommonDlg::False);

  // The returned name is the next dialog's preset; the returned title (trimmed of its
  // leading and trailing blanks only, so it keeps the NUL and blanks behind the name)
  // sizes the next title buffer.
  d->ShowOpen();
  EXPECT_EQ(Last().request.fileName, u"/home/user/リージョン/shape.rgp");
  const std::string title = "shape.rgp";
  EXPECT_EQ(Last().fileTitle->substr(0, title.size() + 1), title + '\0');
  // The returned title is 255 characters long: the name, a NUL, blanks and the buffer's final NUL.
  // That final NUL shields the blanks from trimming, so all 255 stay and the next size is 255 + 1
  // = 256.
  EXPECT_EQ(Last().record.nMaxFileTitle, 256u);
}

// With CancelError set, a cancel shows in two places: CancelButton turns true and FileName is
// emptied, so the preset is lost. ErrNumber stays 0, which tells a cancel from a failure.
TEST_F(FileDialogTest, CancelWithCancelErrorEmptiesFileName) {
  auto d = Dlg();
  d->CancelError(cCommonDlg::True);
  d->FileName(u"preset.rgp");
  dialog.Cancel();
  d->ShowSave();
  EXPECT_EQ(d->CancelButton(), cCommonDlg::True);
  EXPECT_EQ(d->FileName(), u"");
  EXPECT_EQ(d->ErrNumber(), 0);
  // FileTitle unchanged: the next title buffer is the fresh one.
  d->ShowSave();
  EXPECT_EQ(Last().fileTitle, std::string(254, ' ') + '\0');
}

// With CancelError off, a cancel leaves the preset in FileName, so the caller can't tell it from a
// confirmed dialog that returned the same name.
TEST_F(FileDialogTest, CancelWithoutCancelErrorChangesNothing) {
  auto d = Dlg();
  d->FileName(u"preset.rgp");
  dialog.Cancel();
  d->ShowOpen();
  EXPECT_EQ(d->CancelButton(), cCommonDlg::False);
  EXPECT_EQ(d->FileName(), u"preset.rgp");
  EXPECT_EQ(d->ErrNumber(), 0);
  EXPECT_EQ(d->Action(), 1);
}

// The error number is kept in both modes; CancelError decides only whether CancelButton and
// FileName change as on a cancel.
TEST_F(FileDialogTest, FailureIsACancelThatKeepsTheExtendedError) {
  for (bool cancelError : {true, false}) {
    SCOPED_TRACE(cancelError);
    auto d = Dlg();
    d->CancelError(cancelError ? cCommonDlg::True : cCommonDlg::False);
    d->FileName(u"p");
    d->MaxFileSize(16);
    // The script confirms, but the 31-character path does not fit 16 places, so the dialog reports
    // a too small buffer instead.
    dialog.Confirm({u"/a/path/longer/than/sixteen.rgp"});
    d->ShowOpen();
    EXPECT_EQ(d->ErrNumber(), 20476);
    EXPECT_EQ(d->ErrDescription(), u"メンバ lpstrFile が指すバッファが小さすぎます。");
    EXPECT_EQ(d->CancelButton(), cancelError ? cCommonDlg::True : cCommonDlg::False);
    EXPECT_EQ(d->FileName(), cancelError ? u"" : u"p");

    dialog.Fail(win32::CDERR_DIALOGFAILURE);
    d->ShowSave();
    // The second failure replaces the number of the first. The value is the key used by the
    // message table, not the raw code given to Fail().
    EXPECT_EQ(d->ErrNumber(), -32768);
    EXPECT_EQ(d->ErrDescription(), u"関数がダイアログ ボックスをロードできません。");
  }
}

// CancelButton is not reset by a later success. Once true it says that some dialog of this object
// was cancelled, not that the last one was.
TEST_F(FileDialogTest, CancelButtonStaysTrueThroughLaterConfirms) {
  auto d = Dlg();
  d->CancelError(cCommonDlg::True);
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR));
  dialog.Cancel();
  d->ShowSave();
  dialog.Confirm({u"/x/y.rgp"});
  d->ShowSave();
  EXPECT_EQ(d->CancelButton(), cCommonDlg::True);
  EXPECT_EQ(d->FileName(), u"/x/y.rgp");
}

TEST_F(FileDialogTest, MultipleSelectionHasNoNulAtItsEnd) {
  auto d = Dlg();
  d->Flags(static_cast<std::int32_t>(win32::OFN_ALLOWMULTISELECT | win32::OFN_EXPLORER |
                                     win32::OFN_NOCHANGEDIR));
  dialog.Confirm({u"/data/a.bmp", u"/data/b.bmp", u"/data/c d.bmp"});
  d->ShowOpen();
  // A multiple selection comes back as the folder followed by bare file names, separated by single
  // NULs. The NULs that end the list in the buffer are removed, so splitting at NUL gives no empty
  // last name.
  EXPECT_EQ(d->FileName(), u"/data\0a.bmp\0b.bmp\0c d.bmp"s);
}

// With multiple selection a NUL separates names instead of ending the text, so any part of the
// long preset left behind the short answer would read as further file names.
TEST_F(FileDialogTest, ShorterPathThanThePresetLeavesNoPresetBehind) {
  auto d = Dlg();
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR | win32::OFN_ALLOWMULTISELECT |
                                     win32::OFN_EXPLORER));
  d->FileName(u"/a/very/long/preset/name/of/a/file.rgp");
  dialog.Confirm({u"/b/c.rgp"});
  d->ShowOpen();
  EXPECT_EQ(d->FileName(), u"/b/c.rgp");
}

TEST_F(FileDialogTest, PathFillingTheWholeBufferIsTakenWithoutItsNul) {
  auto d = Dlg();
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR));
  d->MaxFileSize(12);
  // The preset has 12 characters, one more than fits beside the NUL, so the buffer is already full
  // before the answer is written.
  d->FileName(u"0123456789AB");
  dialog.Confirm({u"/tmp/abc.xy"});  // 11 characters and the NUL fill all 12
  d->ShowOpen();
  EXPECT_EQ(d->FileName(), u"/tmp/abc.xy");
}

// OFN_NOCHANGEDIR is left out on purpose here: the confirmed dialog has to move the current
// directory for the effect to show.
TEST_F(FileDialogTest, ConfirmMovesTheCurrentDirectorySoTheNextObjectOpensThere) {
  const auto saved = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / "cdlg-next-browse";
  std::filesystem::create_directories(dir);
  auto d = Dlg();
  dialog.Confirm({(dir / "shape.rgp").u16string()});
  d->ShowSave();
  // Created after the first dialog was confirmed, because the initial folder is fixed at creation.
  auto next = Dlg();
  next->ShowSave();
  EXPECT_EQ(Last().initialDir, dir.string());
  // Step out of the folder before deleting it; otherwise the process would be left in a directory
  // that no longer exists and later current_path() calls would fail.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(dir);
}

// --- Conversions with a double-byte code page --------------------------------------

TEST_F(FileDialogTest, ShiftJisRecordAndAnswer) {
  // Overrides the fixture's UTF-8 page until the end of the test. It has to be in force before the
  // dialog is shown, since the texts are converted for the record then.
  CodePageGuard sjis(932);
  auto d = Dlg();
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR));
  std::u16string filter = u"ビットマップ(*.bmp)|*.bmp|";
  d->Filter(filter);
  d->DialogTitle(u"開く한");  // the Hangul syllable has no place in the code page
  // In code page 932 the second byte of this character is 0x5C, the same value as a backslash, and
  // so is that of ソ in the answer. Code that looked for path separators byte by byte would split
  // them.
  d->FileName(u"表表");
  d->MaxFileSize(16);
  dialog.Confirm({u"/表/ソ.bmp"});
  d->ShowOpen();
  const ShownFileDialog& s = Last();
  EXPECT_EQ(s.filter, "\x83\x72\x83\x62\x83\x67\x83\x7D\x83\x62\x83\x76(*.bmp)\0*.bmp\0\0"s);
  // A character missing from the code page becomes one "?" and does not make the call fail.
  EXPECT_EQ(s.title, "\x8A\x4A\x82\xAD?");
  // Sixteen characters, the first two double-byte: 18 bytes handed over, nMaxFile 16.
  EXPECT_EQ(s.record.nMaxFile, 16u);
  // The recorded text is nMaxFile bytes long: two characters take 4 bytes, and 12 NULs complete
  // the 16.
  EXPECT_EQ(s.file, "\x95\x5C\x95\x5C"s + std::string(12, '\0'));
  EXPECT_EQ(s.request.fileName, u"表表");
  EXPECT_EQ(d->FileName(), u"/表/ソ.bmp");
}

// The chosen path also passes through the code page on its way back, so FileName holds "?" for the
// Hangul syllable and no longer spells the name picked in the dialog.
TEST_F(FileDialogTest, ShiftJisAnswerThatCannotBeRepresented) {
  CodePageGuard sjis(932);
  auto d = Dlg();
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR));
  dialog.Confirm({u"/data/한.bmp"});
  d->ShowOpen();
  EXPECT_EQ(d->FileName(), u"/data/?.bmp");
}

// --- Characters outside the BMP in a single-byte and a double-byte code page --------

// A surrogate pair is two characters of the counts but one "?" in code pages 932 and
// 1252, so the copies handed over are padded up to the counts: a preset of 100 emoji
// must not cut short a longer path chosen in the dialog, nor its title.
class FileDialogSurrogates : public FileDialogTest,
                             public ::testing::WithParamInterface<win32::UINT> {};

// Without padding, the 200 units of the preset and 55 NULs would shrink to 100 + 55 = 155 bytes,
// too few for the 159-character path. The title would shrink to 100 + 1 = 101 bytes, too few for
// the 154-character name.
TEST_P(FileDialogSurrogates, PresetOutsideTheBmpDoesNotCutTheChosenPathShort) {
  CodePageGuard page(GetParam());
  std::u16string emoji;
  for (int i = 0; i < 100; ++i) emoji += u"\U0001F600";
  const std::u16string name = std::u16string(150, u'n') + u".rgp";  // 154 characters
  const std::u16string path = u"/tmp/" + name;                      // 159 characters
  auto d = Dlg();
  d->Flags(static_cast<std::int32_t>(win32::OFN_NOCHANGEDIR));
  d->FileName(emoji);
  d->FileTitle(emoji);
  dialog.Confirm({path});
  d->ShowSave();
  const ShownFileDialog& s = Last();
  EXPECT_EQ(s.record.nMaxFile, 255u);
  // 100 emoji are 200 UTF-16 units, and one more place is for the NUL.
  EXPECT_EQ(s.record.nMaxFileTitle, 201u);
  // Skipped for UTF-8, where an emoji takes four bytes instead of collapsing to one "?"; the
  // checks on the returned path still run for that page.
  if (GetParam() != 65001) {
    // Each pair is one "?"; the copies run on with NULs as far as the counts say.
    EXPECT_EQ(s.file, std::string(100, '?') + std::string(155, '\0'));
    EXPECT_EQ(s.fileTitle, std::string(100, '?') + std::string(101, '\0'));
  }
  EXPECT_EQ(d->FileName(), path);
  EXPECT_EQ(d->ErrNumber(), 0);
  EXPECT_EQ(d->CancelButton(), 0);
}

// Covers a double-byte page, a single-byte page and UTF-8; the generated names read cp932, cp1252
// and cp65001.
INSTANTIATE_TEST_SUITE_P(CodePages, FileDialogSurrogates, ::testing::Values(932u, 1252u, 65001u),
                         [](const auto& info) { return "cp" + std::to_string(info.param); });

}  // namespace
