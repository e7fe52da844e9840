/*
 * Checks that a message box call passes its text, caption, style and owner to the installed
 * backend and returns the backend's answer, or 0 when none is installed.
 */
#include <gtest/gtest.h>

#include "platform/forms/MsgBox.h"
#include "platform/win32/UiBackend.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

TEST(MsgBox, GoesThroughTheBackendWithTextCaptionAndStyle) {
  rgntest::ScriptedMessageBox boxes;
  const auto answer =
      forms::MsgBox(u"作成を終了しました", forms::MsgBoxStyle::Information, u"変形フォーム作成");
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, u"作成を終了しました");
  EXPECT_EQ(boxes.boxes()[0].caption, u"変形フォーム作成");
  EXPECT_EQ(boxes.boxes()[0].style, 0x40u);
  EXPECT_EQ(boxes.boxes()[0].owner, 0);
}

TEST(MsgBox, WithoutBackendShowsNothingAndAnswersZero) {
  win32::ScopedUi none(win32::UiBackend{});
  EXPECT_EQ(forms::MsgBox(u"x", forms::MsgBoxStyle::Critical, u"y"), 0);
}

TEST(MsgBox, ScriptedBackendUninstallsItself) {
  // The empty backend outside gives a known state to return to, so a null messageBox afterwards
  // proves the scripted one was removed.
  win32::ScopedUi none(win32::UiBackend{});
  { rgntest::ScriptedMessageBox boxes; }
  EXPECT_EQ(win32::CurrentUi().messageBox, nullptr);
}

}  // namespace
