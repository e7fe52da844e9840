/*
 * Drives the main window through its fields and button and checks what the user is shown. SetUp
 * hooks the scripted message box, so the pointer and the progress window are recorded while a
 * message is up, not after it. Click notes the handle counts that ExpectOneError compares later.
 * Both Expect checks want exactly one message, so ClearMessages must come between two creations
 * that are both checked.
 */
#include "tests/app/AppFixture.h"

#include <iostream>

#include "app/Messages.h"
#include "app/RgnStart.h"
#include "platform/win32/MessageBoxUi.h"

namespace apptest {

const std::vector<std::string> kExampleArt = {
    "######",
    "#.##.r",
    "######",
};
// Row 1 of the art has shape pixels at columns 2, 3 and 5, giving 2;1;2 and 5;1;1; row 2 has
// columns 1 to 5, giving 1;2;5.
const std::string kExampleRgp = " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n";

namespace {

bool ProgressVisible(app::MainForm& form) {
  // A progress window that was not loaded counts as hidden, so the checks also hold for a command
  // that fails before loading it.
  app::RgnStart* progress = form.LoadedProgressWindow();
  return progress != nullptr && forms::IsTrue(progress->Visible());
}

}  // namespace

void AppFixture::SetUp() {
  form.Show();
  messages.onShow = [this](const rgntest::ScriptedMessageBox::Box&) {
    pointerAtMessage.push_back(form.MousePointer());
    progressVisibleAtMessage.push_back(ProgressVisible(form));
  };
}

void AppFixture::Fill(const std::filesystem::path& project, const std::filesystem::path& bitmap) {
  Fill(project.string(), bitmap);
}

void AppFixture::Fill(const std::string& project, const std::filesystem::path& bitmap) {
  form.Text1.Text(U16(project));
  form.Text2.Text(U16(bitmap));
}

void AppFixture::Click() {
  // Taken after the fields are filled, so only what the click itself leaves open can make the
  // counts differ.
  before = rgntest::HandleCounts::Now();
  form.Command3.PerformClick();
}

void AppFixture::Create(const std::filesystem::path& project, const std::filesystem::path& bitmap) {
  Fill(project, bitmap);
  Click();
}

void AppFixture::Create(const std::string& project, const std::filesystem::path& bitmap) {
  Fill(project, bitmap);
  Click();
}

void AppFixture::ExpectOneError(const std::string& names) {
  ASSERT_EQ(messages.boxes().size(), 1u) << LastMessage();
  const auto& box = messages.boxes()[0];
  EXPECT_EQ(box.caption, app::kCaption);
  EXPECT_EQ(box.style, win32::MB_OK | win32::MB_ICONERROR);
  // With the default empty `names`, find returns 0 and any text passes.
  EXPECT_NE(LastMessage().find(names), std::string::npos) << LastMessage();
  // The recorder must have run once for the one box; this also guards the [0] accesses below.
  ASSERT_EQ(pointerAtMessage.size(), 1u) << "the message was shown past the recorder";
  EXPECT_EQ(pointerAtMessage[0], forms::MousePointerKind::Default);
  EXPECT_FALSE(progressVisibleAtMessage[0]);
  EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
  EXPECT_FALSE(ProgressVisible(form));
  EXPECT_EQ(rgntest::HandleCounts::Now(), before) << "a handle was left";
}

void AppFixture::ExpectFinished() {
  ASSERT_EQ(messages.boxes().size(), 1u) << LastMessage();
  const auto& box = messages.boxes()[0];
  EXPECT_EQ(box.text, app::kFinished);
  EXPECT_EQ(box.caption, app::kCaption);
  EXPECT_EQ(box.style, win32::MB_OK | win32::MB_ICONINFORMATION);
  ASSERT_EQ(pointerAtMessage.size(), 1u) << "the message was shown past the recorder";
  EXPECT_EQ(pointerAtMessage[0], forms::MousePointerKind::Default);
  EXPECT_FALSE(progressVisibleAtMessage[0]);
  EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
}

std::string AppFixture::LastMessage() const {
  // Calling back() on an empty vector is undefined, and the failure texts above ask for the
  // message even when none was shown.
  return messages.boxes().empty() ? std::string() : Utf8(messages.boxes().back().text);
}

void AppFixture::Show(const char* what) const {
  std::cout << "[message] " << what << ": " << LastMessage() << "\n";
}

void AppFixture::ClearMessages() {
  messages.clear();
  pointerAtMessage.clear();
  progressVisibleAtMessage.clear();
}

}  // namespace apptest
