// Handles used after their end: a region after DeleteObject, a region a window owns, a
// window that is gone, a memory block freed while locked; and no region or memory block
// outlives a closed form or a dialog that failed or threw.
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "dialogs/cCommonDlg.h"
#include "platform/forms/Form.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/WindowRgn.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"

namespace hardening {
namespace {

using namespace win32;

class Handles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  void TearDown() override {
    FailGlobalAlloc(0);
    FailGlobalLock(0);
    EXPECT_EQ(LiveRegionCount(), regions) << "a region was left";
    EXPECT_EQ(GlobalBlocksInUse(), blocks) << "a memory block was left";
  }
  std::size_t regions = LiveRegionCount();
  std::size_t blocks = GlobalBlocksInUse();
};

TEST_F(Handles, DeletedRegionIsRefusedEverywhere) {
  forms::Form form;
  const HRGN dead = CreateRectRgn(0, 0, 10, 10);
  ASSERT_NE(dead, 0);
  ASSERT_EQ(DeleteObject(dead), TRUE);
  const HRGN live = CreateRectRgn(20, 20, 30, 30);
  EXPECT_NE(live, dead) << "a new region took the deleted one's handle";
  RECT box{};
  EXPECT_EQ(DeleteObject(dead), FALSE);
  EXPECT_EQ(CombineRgn(dead, live, live, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(live, live, dead, RGN_OR), ERROR);
  EXPECT_EQ(GetRgnBox(dead, &box), ERROR);
  EXPECT_EQ(PtInRegion(dead, 5, 5), FALSE);
  EXPECT_EQ(SetWindowRgn(form.hWnd(), dead, TRUE), 0);
  EXPECT_EQ(GetRgnBox(live, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.right, 30) << "a refused call changed the live region";
  EXPECT_EQ(DeleteObject(live), TRUE);
}

TEST_F(Handles, RegionHandedToAWindowBelongsToIt) {
  forms::Form form, other;
  const HRGN shape = CreateRectRgn(0, 0, 40, 40);
  const HRGN spare = CreateRectRgn(50, 50, 60, 60);
  ASSERT_NE(SetWindowRgn(form.hWnd(), shape, TRUE), 0);
  EXPECT_EQ(RegionOwner(shape), form.hWnd());
  EXPECT_EQ(DeleteObject(shape), FALSE) << "the window's region was freed under it";
  EXPECT_EQ(CombineRgn(shape, shape, spare, RGN_OR), ERROR);
  EXPECT_EQ(SetWindowRgn(other.hWnd(), shape, TRUE), 0) << "two windows hold one region";
  // A new shape frees the old one; its handle is dead from then on.
  ASSERT_NE(SetWindowRgn(form.hWnd(), spare, TRUE), 0);
  EXPECT_EQ(LookupRegion(shape), nullptr);
  EXPECT_EQ(DeleteObject(shape), FALSE);
  EXPECT_NE(SetWindowRgn(form.hWnd(), 0, TRUE), 0);
  EXPECT_EQ(LookupRegion(spare), nullptr) << "taking the shape away frees it";
}

TEST_F(Handles, ClosingAFormFreesItsRegion) {
  for (const bool unloadFirst : {false, true}) {
    SCOPED_TRACE(unloadFirst ? "unloaded, then destroyed" : "destroyed");
    auto form = std::make_unique<forms::Form>();
    form->Show();
    const HWND window = form->hWnd();
    const HRGN shape = CreateRectRgn(0, 0, 40, 40);
    ASSERT_NE(SetWindowRgn(window, shape, TRUE), 0);
    if (unloadFirst) form->Unload();
    form.reset();
    EXPECT_EQ(LookupRegion(shape), nullptr);
    EXPECT_EQ(LiveRegionCount(), regions);
    // The window is gone: it takes no region, and the caller keeps the one it offered.
    const HRGN late = CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(SetWindowRgn(window, late, TRUE), 0);
    EXPECT_EQ(DeleteObject(late), TRUE);
  }
}

TEST_F(Handles, BlockFreedWhileLockedIsGoneForGood) {
  const HGLOBAL block = GlobalAlloc(GHND, 64);
  ASSERT_NE(block, 0);
  ASSERT_NE(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalFree(block), 0) << "a locked block can still be freed";
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalUnlock(block), 0);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalFree(block), block);
  const HGLOBAL next = GlobalAlloc(GHND, 64);
  EXPECT_NE(next, block) << "a new block took the freed one's handle";
  GlobalFree(next);
}

// Dialog backends that throw from inside the dialog, as a toolkit out of memory would.
struct ThrowingColor : ColorDialogUi {
  DialogAnswer ChooseColor(CHOOSECOLORA&) override { throw std::runtime_error("dialog failed"); }
};
struct ThrowingFont : FontDialogUi {
  DialogAnswer ChooseFont(CHOOSEFONTA&, int) override { throw std::runtime_error("dialog failed"); }
};

// Every way a colour or font dialog can end leaves no block allocated or locked.
TEST_F(Handles, NoDialogEndLeavesAMemoryBlock) {
  forms::Form owner;
  owner.Show();
  enum class End { Confirm, Cancel, Fail, AllocFails, LockFails, Throws };
  for (const End end :
       {End::Confirm, End::Cancel, End::Fail, End::AllocFails, End::LockFails, End::Throws}) {
    SCOPED_TRACE(static_cast<int>(end));
    testing_dialogs::ScriptedColorDialog color;
    testing_dialogs::ScriptedFontDialog font;
    ThrowingColor throwingColor;
    ThrowingFont throwingFont;
    UiBackend ui = CurrentUi();
    ui.colorDialog = end == End::Throws ? static_cast<ColorDialogUi*>(&throwingColor) : &color;
    ui.fontDialog = end == End::Throws ? static_cast<FontDialogUi*>(&throwingFont) : &font;
    ScopedUi scoped(ui);
    LOGFONTA chosen{};
    switch (end) {
      case End::Confirm:
        color.Confirm(0x112233);
        font.Confirm(chosen);
        break;
      case End::Cancel: break;  // an empty script cancels
      case End::Fail:
        color.Fail(0xFFFF);
        font.Fail(0xFFFF);
        break;
      default: break;
    }
    cCommonDlg dlg;
    dlg.Form(&owner);
    for (const bool isFont : {false, true}) {
      if (end == End::AllocFails) FailGlobalAlloc(1);
      if (end == End::LockFails) FailGlobalLock(1);
      try {
        isFont ? dlg.ShowFont() : dlg.ShowColor();
      } catch (const std::exception&) {
        // The dialog object may raise; the block must be gone all the same.
      }
      FailGlobalAlloc(0);
      FailGlobalLock(0);
      EXPECT_EQ(GlobalBlocksInUse(), blocks) << (isFont ? "font" : "colour") << " dialog";
    }
  }
}

}  // namespace
}  // namespace hardening
