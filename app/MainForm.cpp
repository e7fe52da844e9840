/*
 * Builds the main window and runs its four commands one at a time. Each button's click goes
 * through RunCommand, which drops it while another command is at work and hands whatever the
 * handler lets escape to ReportCommandFailure, where the error's type picks the message. The
 * commands share the pixel and run tables, allocated once here, and the counts that tell how much
 * of them the last scan filled.
 */
#include "app/MainForm.h"

#include <exception>
#include <string>

#include "app/Messages.h"
#include "app/RgnStart.h"
#include "app/ScanOverflow.h"
#include "app/UiFont.h"
#include "app/Version.h"
#include "platform/forms/App.h"
#include "platform/forms/FileIdentity.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/TextFile.h"
#include "platform/forms/Types.h"
#include "rgnfile/RgpMessages.h"

namespace app {

namespace {

// kTableLast is itself a valid index, so the tables need one slot more.
constexpr std::size_t kTableSlots = static_cast<std::size_t>(rgnfile::kTableLast) + 1;

constexpr std::uint32_t kErrorBox = forms::MsgBoxStyle::OkOnly | forms::MsgBoxStyle::Critical;

}  // namespace

MainForm::MainForm()
    : Text1(*this),
      Label1(*this),
      Command1(*this),
      Label2(*this),
      Text2(*this),
      Command2(*this),
      Command3(*this),
      Label3(*this),
      Label4(*this),
      Label5(*this),
      Command4(*this),
      // Both tables are made once at their full size, zero-filled; scans only move the
      // counts.
      Pixels(kTableSlots),
      Runs(kTableSlots) {
  Caption(kCaption);
  MaxButton(forms::False);
  StartUpPosition(forms::StartUpPositionKind::WindowsDefault);
  SetClientSize(4995, 3840);
  Font(UiFont());

  Label1.Caption(u"プロジェクトファイル名");
  Label1.Move(120, 120, 2175, 255);
  Text1.Move(240, 360, 4575, 270);
  Command1.Caption(u"参照");
  Command1.Move(3840, 720, 975, 255);
  Label2.Caption(u"元となるビットマップ");
  Label2.Move(120, 1080, 1695, 255);
  Text2.Move(240, 1320, 4575, 270);
  Command2.Caption(u"参照");
  Command2.Move(3840, 1680, 975, 255);
  Command3.Caption(u"作成開始");
  Command3.Move(120, 2040, 4695, 495);
  Command4.Caption(u"テスト表示");
  Command4.Move(120, 2640, 4695, 375);
  Label3.Caption(u"ビットマップの形をしたウィンドウを作ります");
  Label3.Move(120, 3120, 4695, 255);
  Label4.Caption(std::u16string(u"rgnform バージョン ") + kVersion);
  Label4.Move(2520, 3360, 2295, 255);
  Label5.Caption(u"Qt 6 で動作");
  Label5.Move(3360, 3600, 1455, 255);

  std::int16_t tab = 0;
  for (forms::Control* control :
       {static_cast<forms::Control*>(&Text1), static_cast<forms::Control*>(&Label1),
        static_cast<forms::Control*>(&Command1), static_cast<forms::Control*>(&Label2),
        static_cast<forms::Control*>(&Text2), static_cast<forms::Control*>(&Command2),
        static_cast<forms::Control*>(&Command3), static_cast<forms::Control*>(&Label3),
        static_cast<forms::Control*>(&Label4), static_cast<forms::Control*>(&Label5),
        static_cast<forms::Control*>(&Command4)}) {
    // The list order sets the tab order: Text1 gets 0, Command4 gets 10.
    control->TabIndex(tab++);
  }

  Command1.Click = [this] { RunCommand(&MainForm::Command1_Click); };
  Command2.Click = [this] { RunCommand(&MainForm::Command2_Click); };
  Command3.Click = [this] { RunCommand(&MainForm::Command3_Click); };
  Command4.Click = [this] { RunCommand(&MainForm::Command4_Click); };
}

MainForm::~MainForm() = default;

void MainForm::Form_QueryUnload(std::int16_t& /*Cancel*/, std::int16_t /*UnloadMode*/) {
  forms::End();
}

// Spans the whole table; slots past PixelsInUse() may still hold records of an earlier, larger
// scan.
std::span<const scan::PixelRec> MainForm::PixelTable() const { return {Pixels.get(), kTableSlots}; }

std::span<const rgnfile::RunRec> MainForm::RunTable() const { return {Runs.get(), kTableSlots}; }

void MainForm::RunCommand(void (MainForm::*handler)()) {
  if (commandRunning_) return;
  commandRunning_ = true;
  // Declared outside the try, so the flag is cleared on every way out, but only after a failure's
  // message box has closed: a click arriving while the box is open is still dropped.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{commandRunning_};
  try {
    (this->*handler)();
  } catch (...) {
    // Reached by errors a handler does not catch itself, such as those of the browse commands.
    ReportCommandFailure();
  }
}

RgnStart& MainForm::ProgressWindow() {
  // Made on first use and kept, so later scans reuse the same window.
  if (!rgnStart_) {
    rgnStart_ = std::make_unique<RgnStart>();
    rgnStart_->Load();
  }
  return *rgnStart_;
}

void MainForm::ReportMissingInput() { forms::MsgBox(kMissingInput, kErrorBox, kCaption); }

void MainForm::ReportCommandFailure() {
  MousePointer(forms::MousePointerKind::Default);
  std::u16string message;
  try {
    // Rethrows the exception being handled to sort it by type; outside a catch block this would
    // end the program through std::terminate. ScanOverflow derives from std::exception, so its
    // handler has to come before the general one.
    throw;
  } catch (const forms::PictureError& e) {
    message = PictureFailureMessage(e);
  } catch (const forms::FileError& e) {
    message = rgnfile::FileErrorMessage(e);
  } catch (const forms::SameFileError& e) {
    message = SameFileMessage(e.path);
  } catch (const ScanOverflow& e) {
    message = TooManyPixelsMessage(e.path, e.limit);
  } catch (const std::exception& e) {
    message = UnexpectedFailureMessage(e.what());
  } catch (...) {
    message = UnexpectedFailureMessage(nullptr);
  }
  forms::MsgBox(message, kErrorBox, kCaption);
}

}  // namespace app
