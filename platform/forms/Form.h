#pragma once
// A top-level window. It keeps its properties before its native window exists and
// hands them over when the window is made (Load). Sizes and positions are in twips,
// kept in whole pixels; the outer size is the client area plus the frame that the
// system metrics give for a caption and a dialog frame (none for BorderStyle None).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Font.h"
#include "platform/forms/FormPeer.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Types.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Types.h"

namespace forms {

class Control;

class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  BorderStyleKind BorderStyle() const { return frame_.borderStyle; }
  void BorderStyle(BorderStyleKind style);
  Boolean MinButton() const { return ToBoolean(frame_.minButton); }
  void MinButton(Boolean on);
  Boolean MaxButton() const { return ToBoolean(frame_.maxButton); }
  void MaxButton(Boolean on);
  Boolean ControlBox() const { return ToBoolean(frame_.controlBox); }
  void ControlBox(Boolean on);
  StartUpPositionKind StartUpPosition() const { return startUpPosition_; }
  void StartUpPosition(StartUpPositionKind position);
  std::uint32_t BackColor() const { return backColor_; }  // 0x00BBGGRR
  void BackColor(std::uint32_t bgr);
  // The background picture, painted at the client area's top-left at its own size.
  // Setting it loads the form (hidden) if it is not loaded.
  const forms::Picture& Picture() const { return picture_; }
  void Picture(const forms::Picture& picture);
  MousePointerKind MousePointer() const { return mousePointer_; }
  void MousePointer(MousePointerKind pointer);
  const forms::Font& Font() const { return font_; }
  void Font(const forms::Font& font);

  // Outer position and size, frame and caption included.
  Single Left() const;
  void Left(Single twips);
  Single Top() const;
  void Top(Single twips);
  Single Width() const;
  void Width(Single twips);
  Single Height() const;
  void Height(Single twips);
  // Client area size.
  Single ScaleWidth() const;
  Single ScaleHeight() const;
  void SetClientSize(Single widthTwips, Single heightTwips);

  // Makes the native window (hidden) and the controls' widgets; when loaded, only
  // gives widgets to controls made since.
  void Load();
  bool IsLoaded() const { return loaded_; }
  // Destroys the native window; the properties stay, and Load makes it again.
  void Unload();
  // Modeless, without owner: returns at once. Loads the form if needed; the first
  // show places it by StartUpPosition and focuses the first control in tab order.
  void Show();
  void Hide();
  Boolean Visible() const;

  win32::HWND hWnd();  // loads the form if needed; 0 without a native toolkit
  win32::HDC hDC();    // loads the form if needed

  // The control holding the keyboard focus, or nullptr.
  Control* ActiveControl() const;
  // Controls in creation order.
  const std::vector<Control*>& Controls() const { return controls_; }

  // Events: override in the derived form.
  virtual void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) {
    (void)Cancel;
    (void)UnloadMode;
  }
  virtual void Form_Click() {}

  // Frame sizes in pixels around the client area: the layer's frame, the one the window
  // really has when shaped; all 0 for BorderStyle None.
  using FrameSize = win32::FrameMetrics;
  FrameSize Frame() const;
  // Client area in pixels: its screen position and size.
  int ClientPixelLeft() const { return clientX_; }
  int ClientPixelTop() const { return clientY_; }
  int ClientPixelWidth() const { return clientW_; }
  int ClientPixelHeight() const { return clientH_; }
  FormPeer* Peer() const { return peer_.get(); }

  // For the native window. Returns true when the close may go ahead.
  bool OnPeerCloseRequest(UnloadModeKind mode);
  void OnPeerClientMoved(int x, int y);
  void OnPeerClientResized(int width, int height);
  void OnPeerClick() { Form_Click(); }
  // For the controls.
  void AddControl(Control& control);
  void RemoveControl(Control& control);
  void TabOrderChanged();

 private:
  void ApplyClientSize();
  std::vector<Control*> TabOrder() const;

  std::u16string caption_;
  FrameSettings frame_;
  StartUpPositionKind startUpPosition_ = StartUpPositionKind::WindowsDefault;
  std::uint32_t backColor_ = 0x00F0F0F0;
  forms::Picture picture_;
  MousePointerKind mousePointer_ = MousePointerKind::Default;
  forms::Font font_;
  int clientX_ = 0, clientY_ = 0, clientW_ = 320, clientH_ = 240;
  bool positioned_ = false;  // Left/Top were set, or the window was placed
  bool loaded_ = false;
  bool shownOnce_ = false;
  bool headlessVisible_ = false;  // Visible without a native toolkit
  win32::HDC hdc_ = 0;
  std::unique_ptr<FormPeer> peer_;
  std::vector<Control*> controls_;
};

}  // namespace forms
