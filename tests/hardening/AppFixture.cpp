/*
 * Drives the main form as a user would and checks how the command ended. Create fills both path
 * fields, records the open handles and clicks; one of the Expect methods then judges the message
 * boxes and the form's state. Both want exactly one box, so a test that runs several commands has
 * to clear the messages in between.
 */
#include "tests/hardening/AppFixture.h"

#include <algorithm>
#include <iostream>

#include "app/Messages.h"
#include "app/RgnStart.h"
#include "platform/forms/TextFile.h"
#include "platform/forms/Types.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/MessageBoxUi.h"

namespace hardening {

const std::vector<std::string> kExampleArt = {
    "######",
    "#.##.r",
    "######",
};
// Each line fits x; y; length of a run of cells other than '.', counted from zero: "#.##.r" in row
// 1 gives 2; 1; 2 and 5; 1; 1. Row 0 and column 0 add nothing, so the full last row starts at 1
// with length 5.
const std::string kExampleRgp = " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n";

void AppFaultTest::SetUp() { form.Show(); }

void AppFaultTest::Create(const std::filesystem::path& project,
                          const std::filesystem::path& bitmap) {
  Create(project.string(), bitmap);
}

void AppFaultTest::Create(const std::string& project, const std::filesystem::path& bitmap) {
  form.Text1.Text(apptest::U16(project));
  form.Text2.Text(apptest::U16(bitmap));
  // Counted after the fields are set, so that the later comparison covers the command alone.
  before = HandleCounts::Now();
  form.Command3.PerformClick();
}

void AppFaultTest::ExpectOneError(const std::string& names) {
  ASSERT_EQ(messages.boxes().size(), 1u);
  const auto& box = messages.boxes()[0];
  EXPECT_EQ(box.caption, app::kCaption);
  EXPECT_EQ(box.style, win32::MB_OK | win32::MB_ICONERROR);
  EXPECT_NE(LastMessage().find(names), std::string::npos) << LastMessage();
  EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
  // An error can come before the progress window is loaded; once loaded, it must be hidden again.
  if (app::RgnStart* progress = form.LoadedProgressWindow()) {
    EXPECT_FALSE(forms::IsTrue(progress->Visible()));
  }
  EXPECT_EQ(HandleCounts::Now(), before) << "a handle was left";
}

void AppFaultTest::ExpectFinished() {
  ASSERT_EQ(messages.boxes().size(), 1u) << LastMessage();
  EXPECT_EQ(messages.boxes()[0].text, app::kFinished);
  EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
}

std::string AppFaultTest::LastMessage() const {
  return messages.boxes().empty() ? std::string() : apptest::Utf8(messages.boxes().back().text);
}

void AppFaultTest::Show(const char* what) const {
  std::cout << "[message] " << what << ": " << LastMessage() << "\n";
}

}  // namespace hardening
