#pragma once
// The main window "変形フォーム作成": the two path fields, the browse buttons, the
// creation and test-display commands, and the pixel and run tables that every scan
// fills. It is the program's start-up form; closing it ends the process.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/win32/VirtualMemory.h"
#include "rgnfile/RunRec.h"
#include "scan/PixelScan.h"

namespace shape {
class TestRgn;
}

namespace app {

class RgnStart;

class MainForm : public forms::Form {
 public:
  MainForm();
  ~MainForm() override;
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // Controls, in tab order of the form.
  forms::TextBox Text1;  // path of the region project file to write
  forms::Label Label1;
  forms::CommandButton Command1;  // browse for Text1
  forms::Label Label2;
  forms::TextBox Text2;           // path of the source bitmap
  forms::CommandButton Command2;  // browse for Text2
  forms::CommandButton Command3;  // start creation
  forms::Label Label3;            // credit lines
  forms::Label Label4;
  forms::Label Label5;
  forms::CommandButton Command4;  // test display

  // Any close request ends the process at once.
  void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) override;

  // The progress window, or nullptr before the first scan has loaded it.
  RgnStart* LoadedProgressWindow() { return rgnStart_.get(); }

  // Read-only views of the tables (all kTableLast + 1 slots) and their counts.
  std::span<const scan::PixelRec> PixelTable() const;
  std::span<const rgnfile::RunRec> RunTable() const;
  std::int32_t PixelsInUse() const { return PixelCount; }
  std::int32_t RunsInUse() const { return RunCount; }

 private:
  // Click handlers, reached through RunCommand.
  void Command1_Click();  // app/BrowseCommands.cpp
  void Command2_Click();  // app/BrowseCommands.cpp
  void Command3_Click();  // app/CreateCommand.cpp
  void Command4_Click();  // app/TestDisplay.cpp

  // Runs one command unless another one is still running (a click handled during the
  // scan's message pass is ignored). Nothing the command throws reaches the toolkit: an
  // escaped error is reported like any failure of a command.
  void RunCommand(void (MainForm::*handler)());

  // Turns the bitmap named in Text2 into Runs[1..RunCount] with the progress window on
  // screen. Leaves the hourglass pointer; the caller sets the default one back.
  // Throws forms::PictureError when the bitmap cannot be loaded and ScanOverflow when
  // it has more shape pixels than the tables hold; in both cases the progress window is
  // hidden and no run is left in the list.
  void ScanBitmap();

  // The progress window, loaded (hidden) by the first call.
  RgnStart& ProgressWindow();

  // For use inside a catch block of a command: sets the default pointer back and tells
  // the user what failed, in a message box with the error icon.
  void ReportCommandFailure();

  // Shows the missing-input message.
  void ReportMissingInput();

  // The preview window of the test display, made by its first use (app/TestDisplay.cpp).
  shape::TestRgn& TestRgnForm();

  std::int32_t PixelCount = 0;
  std::int32_t RunCount = 0;
  // Made with the window at their full size, zero-filled; their pages are only taken
  // from the system as a scan writes them, so an idle window costs no table memory.
  win32::ZeroTable<scan::PixelRec> Pixels;
  win32::ZeroTable<rgnfile::RunRec> Runs;

  std::unique_ptr<RgnStart> rgnStart_;
  std::unique_ptr<forms::Form> testRgn_;  // a shape::TestRgn once made
  bool commandRunning_ = false;
};

}  // namespace app
