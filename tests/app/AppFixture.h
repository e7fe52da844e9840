#pragma once
// The main window on Qt's offscreen platform as the user drives it: a scratch folder,
// a scripted message box that records the mouse pointer and the progress window at
// each message, and a check that the test left no file number, descriptor, region or
// memory block behind. The fixture of the creation-command and fault tests.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "platform/forms/Types.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/HandleCounts.h"
#include "tests/support/ScriptedMessageBox.h"

namespace apptest {

// The worked example: runs (2, 1, 2), (5, 1, 1), (1, 2, 5).
extern const std::vector<std::string> kExampleArt;
extern const std::string kExampleRgp;

class AppFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureToolkit(); }
  void SetUp() override;

  // Fills the two fields.
  void Fill(const std::filesystem::path& project, const std::filesystem::path& bitmap);
  void Fill(const std::string& project, const std::filesystem::path& bitmap);
  // Clicks 作成開始, noting the handle counts first.
  void Click();
  // Fills the two fields and clicks 作成開始.
  void Create(const std::filesystem::path& project, const std::filesystem::path& bitmap);
  void Create(const std::string& project, const std::filesystem::path& bitmap);
  // Exactly one message, the error icon, OK only, the caption, naming `names`; the
  // default pointer back and the progress window hidden when it showed and after; no
  // handle more than before the last click.
  void ExpectOneError(const std::string& names = "");
  // Exactly one message, the finished one, shown with the default pointer and the
  // progress window hidden.
  void ExpectFinished();
  // The text of the last message in UTF-8.
  std::string LastMessage() const;
  // Prints the message once per distinct case, for the record of what users see.
  void Show(const char* what) const;
  // Forgets the messages shown so far and what was seen at them.
  void ClearMessages();

  TempDir dir;
  rgntest::ScriptedMessageBox messages;
  rgntest::LeakGuard leaks;  // made before the form and checked after it is gone
  app::MainForm form;
  // At each message: the mouse pointer and whether the progress window was visible.
  std::vector<forms::MousePointerKind> pointerAtMessage;
  std::vector<bool> progressVisibleAtMessage;
  rgntest::HandleCounts before{};  // at the last click
};

}  // namespace apptest
