/*
 * Keeps a window's state in its own fields and mirrors it to a native peer while one exists.
 * Setters store first and then forward, Load replays the stored state onto a new peer, and the
 * OnPeer methods write the user's moves and resizes back. Position and size are held for the
 * client area in pixels; the outer accessors add or subtract the frame. Controls are listed by
 * pointer, not owned, and get their widgets from the form's peer.
 */
#include "platform/forms/Form.h"

#include <algorithm>

#include "platform/forms/Backend.h"
#include "platform/forms/Control.h"
#include "platform/forms/Twips.h"
#include "platform/win32/DeviceContext.h"

namespace forms {

Form::Form() {
  const Backend* backend = CurrentBackend();
  font_.Name = backend ? backend->DefaultFontName() : std::u16string(u"IPAGothic");
}

Form::~Form() { Unload(); }

void Form::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (peer_) peer_->SetCaption(caption_);
}

void Form::BorderStyle(BorderStyleKind style) {
  frame_.borderStyle = style;
  if (peer_) {
    peer_->SetFrame(frame_);
    // Sent again under the new frame, so a style change alters the outer size and leaves the
    // client area as it was.
    peer_->SetClientSize(clientW_, clientH_);
  }
}

void Form::MinButton(Boolean on) {
  frame_.minButton = IsTrue(on);
  if (peer_) peer_->SetFrame(frame_);
}

void Form::MaxButton(Boolean on) {
  frame_.maxButton = IsTrue(on);
  if (peer_) peer_->SetFrame(frame_);
}

void Form::ControlBox(Boolean on) {
  frame_.controlBox = IsTrue(on);
  if (peer_) peer_->SetFrame(frame_);
}

void Form::StartUpPosition(StartUpPositionKind position) { startUpPosition_ = position; }

void Form::BackColor(std::uint32_t bgr) {
  // Keeps the low 24 bits, so 0xFF102030 is stored as 0x102030.
  backColor_ = bgr & 0xFFFFFF;
  if (peer_) peer_->SetBackColor(backColor_);
}

void Form::Picture(const forms::Picture& picture) {
  picture_ = picture;
  Load();
  if (peer_) peer_->SetPicture(picture_);
}

void Form::MousePointer(MousePointerKind pointer) {
  mousePointer_ = pointer;
  if (peer_) peer_->SetMousePointer(pointer);
}

void Form::Font(const forms::Font& font) {
  font_ = font;
  if (peer_) peer_->SetFont(font_);
}

Form::FrameSize Form::Frame() const {
  if (frame_.borderStyle == BorderStyleKind::None) return {};
  return win32::LayerFrame();
}

// With the client area at x = 103 and a 3 pixel left frame, the outer edge is at 100, or 1500
// twips at 96 dpi.
Single Form::Left() const { return PixelsToTwipsX(clientX_ - Frame().left); }
Single Form::Top() const { return PixelsToTwipsY(clientY_ - Frame().top); }

Single Form::Width() const {
  const FrameSize f = Frame();
  return PixelsToTwipsX(clientW_ + f.left + f.right);
}

Single Form::Height() const {
  const FrameSize f = Frame();
  return PixelsToTwipsY(clientH_ + f.top + f.bottom);
}

void Form::Left(Single twips) {
  clientX_ = TwipsToPixelsX(twips) + Frame().left;
  // Tells Load and Show that the coordinates are meant, so that 0 can be a real position.
  positioned_ = true;
  if (peer_) peer_->MoveClient(clientX_, clientY_);
}

void Form::Top(Single twips) {
  clientY_ = TwipsToPixelsY(twips) + Frame().top;
  positioned_ = true;
  if (peer_) peer_->MoveClient(clientX_, clientY_);
}

void Form::Width(Single twips) {
  const FrameSize f = Frame();
  // At 96 dpi, 3000 twips are 200 pixels; 3 pixel frames on both sides leave 194. A width smaller
  // than the frame gives 0.
  clientW_ = std::max(0, TwipsToPixelsX(twips) - f.left - f.right);
  ApplyClientSize();
}

void Form::Height(Single twips) {
  const FrameSize f = Frame();
  clientH_ = std::max(0, TwipsToPixelsY(twips) - f.top - f.bottom);
  ApplyClientSize();
}

Single Form::ScaleWidth() const { return PixelsToTwipsX(clientW_); }
Single Form::ScaleHeight() const { return PixelsToTwipsY(clientH_); }

void Form::SetClientSize(Single widthTwips, Single heightTwips) {
  clientW_ = std::max(0, TwipsToPixelsX(widthTwips));
  clientH_ = std::max(0, TwipsToPixelsY(heightTwips));
  ApplyClientSize();
}

void Form::ApplyClientSize() {
  if (peer_) peer_->SetClientSize(clientW_, clientH_);
}

void Form::Load() {
  if (!loaded_) {
    // Set before the window is made, so a Load re-entered from CreateForm does not make a second
    // one.
    loaded_ = true;
    Backend* backend = CurrentBackend();
    if (backend != nullptr) {
      peer_ = backend->CreateForm(*this);
    }
    if (peer_) {
      peer_->SetCaption(caption_);
      peer_->SetFrame(frame_);
      peer_->SetFont(font_);
      peer_->SetBackColor(backColor_);
      peer_->SetPicture(picture_);
      peer_->SetMousePointer(mousePointer_);
      peer_->SetClientSize(clientW_, clientH_);
      // Without a chosen position, placement is left to the native side.
      if (positioned_) peer_->MoveClient(clientX_, clientY_);
    }
    const int dpiY = backend ? backend->LogicalDpiY() : 96;
    // Registered even without a window, then with handle 0 and the 96 dpi fallback if there is no
    // backend.
    hdc_ = win32::RegisterDeviceContext(dpiY, peer_ ? peer_->Handle() : 0);
  }
  if (!peer_) return;
  bool attached = false;
  // Reached on repeated loads too; controls that already have a widget are skipped.
  for (Control* c : controls_) {
    if (c->Peer() == nullptr) {
      c->AttachPeer(peer_->CreateControl(*c, c->Kind()));
      attached = true;
    }
  }
  if (attached) {
    // Waits until the loop is done, because the order is built from the widgets that exist.
    TabOrderChanged();
    peer_->SetMousePointer(mousePointer_);  // reaches the new widgets too
  }
}

void Form::Unload() {
  if (!loaded_) return;
  // Widgets are dropped before the window that created them; the controls stay listed, so a later
  // Load can equip them again.
  for (Control* c : controls_) c->DetachPeer();
  peer_.reset();
  win32::UnregisterDeviceContext(hdc_);
  hdc_ = 0;
  loaded_ = false;
  // Makes the next Show count as the first again, with placement and initial focus.
  shownOnce_ = false;
  headlessVisible_ = false;
}

void Form::Show() {
  Load();
  const bool first = !shownOnce_;
  shownOnce_ = true;
  if (!peer_) {
    headlessVisible_ = true;
    return;
  }
  if (first) {
    const FrameSize f = Frame();
    switch (startUpPosition_) {
      // Moves even when no position was set, which puts the client area at its stored default of
      // 0, 0.
      case StartUpPositionKind::Manual: peer_->MoveClient(clientX_, clientY_); break;
      case StartUpPositionKind::CenterOwner:
      case StartUpPositionKind::CenterScreen:
        // Takes the outer size for centring, plus the left and top frame as the client area's
        // offset within it.
        peer_->CenterOnScreen(clientW_ + f.left + f.right, clientH_ + f.top + f.bottom, f.left,
                              f.top);
        break;
      case StartUpPositionKind::WindowsDefault:
        if (positioned_) peer_->MoveClient(clientX_, clientY_);
        break;
    }
  }
  peer_->Show();
  if (first) {
    for (Control* c : TabOrder()) {
      // Hidden or disabled controls are passed over; if none qualifies, no focus is set.
      if (IsTrue(c->Visible()) && IsTrue(c->Enabled()) && c->Peer()) {
        c->Peer()->SetFocus();
        break;
      }
    }
  }
}

void Form::Hide() {
  Load();
  if (peer_) peer_->Hide();
  headlessVisible_ = false;
}

Boolean Form::Visible() const { return ToBoolean(peer_ ? peer_->IsVisible() : headlessVisible_); }

win32::HWND Form::hWnd() {
  Load();
  return peer_ ? peer_->Handle() : 0;
}

win32::HDC Form::hDC() {
  Load();
  return hdc_;
}

Control* Form::ActiveControl() const {
  for (Control* c : controls_) {
    if (c->HasFocus()) return c;
  }
  return nullptr;
}

bool Form::OnPeerCloseRequest(UnloadModeKind mode) {
  std::int16_t cancel = 0;
  Form_QueryUnload(cancel, static_cast<std::int16_t>(mode));
  // A nonzero Cancel of either sign refuses the close; a handler that leaves it alone allows it.
  return cancel == 0;
}

void Form::OnPeerClientMoved(int x, int y) {
  // Only the fields change here; calling the peer back would answer its own notification with
  // another move.
  clientX_ = x;
  clientY_ = y;
  positioned_ = true;
}

void Form::OnPeerClientResized(int width, int height) {
  clientW_ = width;
  clientH_ = height;
}

void Form::AddControl(Control& control) { controls_.push_back(&control); }

void Form::RemoveControl(Control& control) { std::erase(controls_, &control); }

void Form::TabOrderChanged() {
  if (!peer_) return;
  std::vector<ControlPeer*> order;
  for (Control* c : TabOrder()) {
    // A control added after loading has no widget until the next Load and is left out until then.
    if (c->Peer()) order.push_back(c->Peer());
  }
  peer_->SetTabOrder(order);
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* c : controls_) {
    if (c->TakesFocus()) order.push_back(c);
  }
  // The stable sort keeps creation order among equal indexes: 1, 0, 1 gives the second control,
  // then the first, then the third.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return order;
}

}  // namespace forms
