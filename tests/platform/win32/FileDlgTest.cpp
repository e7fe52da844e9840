// GetOpenFileNameA / GetSaveFileNameA: what the backend is asked, and how the answer
// lands in the record's buffers.
#include "platform/win32/FileDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/CommDlgError.h"
#include "tests/support/CodePageGuard.h"
#include "tests/support/ScriptedFileDialog.h"

using namespace std::literals;
using rgntest::CodePageGuard;
using rgntest::ScriptedFileDialog;

namespace {

// A record with its own buffers, filled as a typical caller does.
struct Record {
  // Description and pattern strings alternate, each ended by a NUL, and an empty string ends the
  // list. The s suffix keeps the embedded NULs, which a plain C string conversion would cut at the
  // first.
  std::string filter = "Bitmaps\0*.bmp;*.dib\0Everything\0*.*\0\0"s;
  std::string file = std::string(64, '\0');
  // Filled with spaces rather than NULs, so a test can tell which bytes a call wrote and which it
  // left.
  std::string title = std::string(16, ' ') + '\0';
  win32::OPENFILENAMEA ofn{};

  // The record points into this object's own strings, so a copied Record would still point at the
  // buffers of the one it was copied from. The size is the layer's constant, because sizeof the
  // struct is refused.
  Record() {
    ofn.lStructSize = win32::kOpenFileNameSize;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<win32::DWORD>(file.size());
    ofn.lpstrFileTitle = title.data();
    ofn.nMaxFileTitle = static_cast<win32::DWORD>(title.size());
    ofn.lpstrInitialDir = "/tmp";
    ofn.lpstrTitle = "Pick";
    ofn.lpstrDefExt = "bmp";
    ofn.Flags = win32::OFN_EXPLORER | win32::OFN_ALLOWMULTISELECT | win32::OFN_NOCHANGEDIR;
  }
};

// Members are destroyed in reverse order, so the installed ui goes before the dialog it came from.
class FileDlg : public ::testing::Test {
 protected:
  CodePageGuard cp{65001};
  ScriptedFileDialog dialog;
  win32::ScopedUi ui = dialog.Install();
  Record rec;
};

TEST_F(FileDlg, DecodesTheRecordIntoTheRequest) {
  std::memcpy(rec.file.data(), "old.bmp", 7);
  dialog.Cancel();
  EXPECT_EQ(win32::GetSaveFileNameA(&rec.ofn), win32::FALSE);
  ASSERT_EQ(dialog.shown.size(), 1u);
  const win32::FileDialogRequest& r = dialog.shown[0].request;
  EXPECT_EQ(r.kind, win32::FileDialogKind::Save);
  EXPECT_EQ(r.title, u"Pick");
  EXPECT_EQ(r.initialDir, u"/tmp");
  EXPECT_EQ(r.fileName, u"old.bmp");
  EXPECT_EQ(r.defaultExt, u"bmp");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, u"Bitmaps");
  EXPECT_EQ(r.filters[0].patterns, (std::vector<std::u16string>{u"*.bmp", u"*.dib"}));
  EXPECT_EQ(r.filters[1].patterns, (std::vector<std::u16string>{u"*.*"}));
  // The record counts filters from 1 and the request from 0, so nFilterIndex 2 arrives as 1.
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_EQ(dialog.shown[0].file, rec.file);
}

// With two filters only 1 and 2 are valid. Zero, one past the end and the largest DWORD all fall
// back to entry 0.
TEST_F(FileDlg, FilterIndexOutOfRangeSelectsTheFirstEntry) {
  for (win32::DWORD index : {0u, 3u, 0xFFFFFFFFu}) {
    rec.ofn.nFilterIndex = index;
    win32::GetOpenFileNameA(&rec.ofn);
    EXPECT_EQ(dialog.shown.back().request.filterIndex, 0) << index;
  }
}

TEST_F(FileDlg, RefusesABadRecordWithoutShowingAnything) {
  struct Case {
    const char* name;
    void (*spoil)(win32::OPENFILENAMEA&);
    win32::DWORD error;
  } cases[] = {
      {"size of the native record", [](auto& o) { o.lStructSize = sizeof o; },
       win32::CDERR_STRUCTSIZE},
      {"size 0", [](auto& o) { o.lStructSize = 0; }, win32::CDERR_STRUCTSIZE},
      {"no file buffer", [](auto& o) { o.lpstrFile = nullptr; }, win32::CDERR_INITIALIZATION},
      {"hook without procedure", [](auto& o) { o.Flags |= win32::OFN_ENABLEHOOK; },
       win32::CDERR_NOHOOK},
      {"unknown owner", [](auto& o) { o.hwndOwner = 0x7777; }, win32::CDERR_DIALOGFAILURE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, so that an error can come only from the field this case
    // spoiled.
    Record r;
    c.spoil(r.ofn);
    EXPECT_EQ(win32::GetOpenFileNameA(&r.ofn), win32::FALSE);
    EXPECT_EQ(win32::CommDlgExtendedError(), c.error);
  }
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(win32::GetOpenFileNameA(nullptr), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::CDERR_STRUCTSIZE);
}

TEST_F(FileDlg, NoBackendFailsAsADialogThatCannotBeMade) {
  // Copies the installed backend and clears just its file dialog. The inner scope ends with the
  // test, before the fixture's own ui is destroyed.
  win32::UiBackend none = win32::CurrentUi();
  none.fileDialog = nullptr;
  win32::ScopedUi noUi(none);
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::CDERR_DIALOGFAILURE);
}

TEST_F(FileDlg, SinglePathEndsInNulAndLeavesTheRestOfTheBuffer) {
  std::memcpy(rec.file.data(), "a-much-longer-preset-name.bmp", 29);
  dialog.Confirm({u"/home/u/pic.bmp"});
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::TRUE);
  EXPECT_EQ(win32::CommDlgExtendedError(), 0u);
  // The path takes bytes 0 to 14 and its NUL byte 15. From byte 16 on the preset name is still
  // there, which shows that the buffer is not cleared first.
  EXPECT_EQ(rec.file.substr(0, 30), "/home/u/pic.bmp\0eset-name.bmp\0"s);
  // "/home/u/" is 8 bytes, so the name starts at 8, and "pic." puts the extension at 12, just
  // after the dot.
  EXPECT_EQ(rec.ofn.nFileOffset, 8);
  EXPECT_EQ(rec.ofn.nFileExtension, 12);
  EXPECT_EQ(rec.title, "pic.bmp\0        \0"s);
}

TEST_F(FileDlg, NameWithoutExtensionHasExtensionOffsetZero) {
  dialog.Confirm({u"/home/u/README"});
  ASSERT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::TRUE);
  EXPECT_EQ(rec.ofn.nFileExtension, 0);
}

TEST_F(FileDlg, MultipleSelectionIsFolderThenNamesThenDoubleNul) {
  dialog.Confirm({u"/data/a.bmp", u"/data/b c.bmp", u"/data/d.bmp"});
  ASSERT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::TRUE);
  const std::string expected = "/data\0a.bmp\0b c.bmp\0d.bmp\0\0"s;
  EXPECT_EQ(rec.file.substr(0, expected.size()), expected);
  // "/data" and its NUL take 6 bytes, so the offset points at the first name in the list.
  EXPECT_EQ(rec.ofn.nFileOffset, 6);
}

TEST_F(FileDlg, PathThatDoesNotFitFailsWithTheSizeNeeded) {
  const std::u16string longPath = u"/" + std::u16string(70, u'x');  // 71 bytes + NUL
  dialog.Confirm({longPath});
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::FNERR_BUFFERTOOSMALL);
  // The size needed, 72 with the NUL, replaces the start of the buffer as a number, low byte
  // first. The title stays as it was.
  EXPECT_EQ(static_cast<unsigned char>(rec.file[0]), 72);
  EXPECT_EQ(rec.file[1], '\0');
  EXPECT_EQ(rec.title, std::string(16, ' ') + '\0');

  // Exactly filling the buffer (63 bytes and the NUL) fits.
  dialog.Confirm({u"/" + std::u16string(62, u'y')});
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::TRUE);
  EXPECT_EQ(rec.file, "/" + std::string(62, 'y') + '\0');
}

// The limit applies to encoded bytes, not characters: one more two-byte character makes 65 with
// the NUL, over the 64 available. The second byte of 表 has the value of a backslash, yet the name
// offset stays at 4, after the real slash.
TEST_F(FileDlg, DoubleByteCharactersCountInBytes) {
  CodePageGuard sjis(932);
  dialog.Confirm({u"/表/" + std::u16string(29, u'ア')});  // 1 + 2 + 1 + 58 bytes + NUL = 63
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::TRUE);
  EXPECT_EQ(rec.file.substr(0, 4), "/\x95\x5C/");
  EXPECT_EQ(rec.ofn.nFileOffset, 4);
  dialog.Confirm({u"/表/" + std::u16string(30, u'ア')});
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::FNERR_BUFFERTOOSMALL);
}

// Cancel and failure both return FALSE, and only the extended error tells them apart: it is 0
// after a cancel.
TEST_F(FileDlg, CancelAndFailureLeaveTheBuffers) {
  std::memcpy(rec.file.data(), "keep", 4);
  const std::string before = rec.file;
  dialog.Cancel();
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), 0u);
  dialog.Fail(win32::CDERR_DIALOGFAILURE);
  EXPECT_EQ(win32::GetOpenFileNameA(&rec.ofn), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::CDERR_DIALOGFAILURE);
  EXPECT_EQ(rec.file, before);
  // The next call starts with a clear slot.
  dialog.Cancel();
  win32::GetOpenFileNameA(&rec.ofn);
  EXPECT_EQ(win32::CommDlgExtendedError(), 0u);
}

// The current directory belongs to the whole process, so the test saves it and puts it back. Its
// checks are EXPECTs, which do not leave the function, so a failed one still reaches the cleanup.
TEST_F(FileDlg, ConfirmMovesTheCurrentDirectoryUnlessAskedNotTo) {
  const auto saved = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / "filedlg-chdir-表";
  // The folder has to exist before the process can move into it, while the file named in it is
  // never created.
  std::filesystem::create_directories(dir);
  const std::u16string target = dir.u16string() + u"/new.rgp";

  dialog.Confirm({target});
  win32::GetSaveFileNameA(&rec.ofn);  // OFN_NOCHANGEDIR set
  EXPECT_EQ(std::filesystem::current_path(), saved);

  // With the flag gone, the cancel comes first to show that only a confirmed answer moves the
  // directory.
  rec.ofn.Flags &= ~win32::OFN_NOCHANGEDIR;
  dialog.Cancel();
  win32::GetSaveFileNameA(&rec.ofn);
  EXPECT_EQ(std::filesystem::current_path(), saved);
  dialog.Confirm({target});
  win32::GetSaveFileNameA(&rec.ofn);
  EXPECT_EQ(std::filesystem::current_path(), dir);

  // Leaves the folder before deleting it, so that the process is not left in a directory that no
  // longer exists.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(dir);
}

}  // namespace
