#pragma once
// The main window on Qt's offscreen platform with a scripted message box, a scratch
// folder and a check that a command left no file number, region or memory block
// behind, for the fault tests that go through the user's own commands.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/HandleCounts.h"
#include "tests/support/ScriptedMessageBox.h"

namespace hardening {

// The worked example: runs (2, 1, 2), (5, 1, 1), (1, 2, 5).
extern const std::vector<std::string> kExampleArt;
extern const std::string kExampleRgp;

using rgntest::HandleCounts;
using rgntest::LeakGuard;
using rgntest::Listing;

class AppFaultTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  void SetUp() override;

  // Fills the two fields and clicks 作成開始.
  void Create(const std::filesystem::path& project, const std::filesystem::path& bitmap);
  void Create(const std::string& project, const std::filesystem::path& bitmap);
  // Exactly one message, the error icon, the caption, naming `names`; the default pointer
  // back; the progress window hidden; no handle more than before the last click.
  void ExpectOneError(const std::string& names);
  void ExpectFinished();
  // The text of the last message in UTF-8.
  std::string LastMessage() const;
  // Prints the message once per distinct case, for the record of what users see.
  void Show(const char* what) const;
  void ClearMessages() { messages.clear(); }

  apptest::TempDir dir;
  rgntest::ScriptedMessageBox messages;
  LeakGuard guard;  // made before the form and checked after it is gone
  app::MainForm form;
  HandleCounts before{};  // at the last click
};

}  // namespace hardening
