#pragma once
// An owner form for the dialog object without a window system: a forms backend whose
// forms register a window handle and whose screen has the resolution the test picks,
// a form using it, and a cCommonDlg owned by that form. Also checks that every test
// leaves no movable memory block behind and resets provoked memory failures.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <stdexcept>

#include "dialogs/DialogError.h"
#include "dialogs/cCommonDlg.h"
#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/Picture.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Window.h"

namespace testing_dialogs {

class HeadlessFormPeer : public forms::FormPeer, public win32::WindowPeer {
 public:
  HeadlessFormPeer() : handle_(win32::RegisterWindow(*this)) {}
  ~HeadlessFormPeer() override { win32::UnregisterWindow(handle_); }
  win32::HWND Handle() const override { return handle_; }
  std::unique_ptr<forms::ControlPeer> CreateControl(forms::Control&, forms::ControlKind) override {
    return nullptr;
  }
  void SetCaption(const std::u16string&) override {}
  void SetFrame(const forms::FrameSettings&) override {}
  void SetBackColor(std::uint32_t) override {}
  void SetPicture(const forms::Picture&) override {}
  void SetMousePointer(forms::MousePointerKind) override {}
  void SetFont(const forms::Font&) override {}
  void SetClientSize(int, int) override {}
  void MoveClient(int, int) override {}
  void CenterOnScreen(int, int, int, int) override {}
  void SetTabOrder(const std::vector<forms::ControlPeer*>&) override {}
  void Show() override {}
  void Hide() override {}
  bool IsVisible() const override { return false; }
  void ApplyShape(std::span<const win32::RECT>, bool, bool) override {}

 private:
  win32::HWND handle_;
};

class HeadlessBackend : public forms::Backend {
 public:
  int dpi = 96;
  std::unique_ptr<forms::FormPeer> CreateForm(forms::Form&) override {
    return std::make_unique<HeadlessFormPeer>();
  }
  forms::Picture DecodePicture(const std::u16string&) override {
    throw std::logic_error("no pictures in these tests");
  }
  void DoEvents() override {}
  int LogicalDpiX() const override { return dpi; }
  int LogicalDpiY() const override { return dpi; }
  win32::HWND ActiveWindow() const override { return 0; }
  std::u16string DefaultFontName() const override { return u"IPAGothic"; }
  int Run() override { return 0; }
};

class OwnerFormTest : public ::testing::Test {
 protected:
  OwnerFormTest() : saved_(forms::CurrentBackend()) {
    forms::InstallBackend(&backend);
    dlg.Form(&form);
  }
  ~OwnerFormTest() override {
    win32::FailGlobalAlloc(0);
    win32::FailGlobalLock(0);
    EXPECT_EQ(win32::GlobalBlocksInUse(), blocks_) << "a memory block outlived its dialog";
    form.Unload();
    forms::InstallBackend(saved_);
  }

  // The owner form's device context reports `dpi` pixels per inch from now on.
  void SetDpi(int dpi) {
    form.Unload();
    backend.dpi = dpi;
    form.Load();
  }

  HeadlessBackend backend;
  forms::Form form;
  cCommonDlg dlg;

 private:
  forms::Backend* saved_;
  std::size_t blocks_ = win32::GlobalBlocksInUse();
};

// True when `f` throws DialogError with run-time error number `number`.
template <typename F>
::testing::AssertionResult ThrowsDialogError(F&& f, int number) {
  try {
    f();
  } catch (const DialogError& e) {
    if (e.Number() == number) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "DialogError " << e.Number() << ": " << e.what();
  }
  return ::testing::AssertionFailure() << "nothing thrown";
}

}  // namespace testing_dialogs
