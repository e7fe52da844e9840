/*
 * Creates the Qt widget for one control and carries traffic both ways: setters push the control's
 * state into the widget, and signals connected at creation report typing, clicks and ticks back to
 * the control. Calls that do not suit the widget's class do nothing, since each setter casts
 * first. A widget already destroyed by Qt reads as null and is skipped too.
 */
#include "platform/qt/QtControlPeer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/qt/CommandButtonWidget.h"
#include "platform/qt/LabelWidget.h"
#include "platform/qt/PictureWidget.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/SingleLineValidator.h"

namespace qtk {
namespace {

// The lambdas hold the control by reference, so it must outlive the widget. The widget is also the
// context of its own connections, which therefore end with it.
QWidget* MakeWidget(forms::Control& control, forms::ControlKind kind, QWidget* parent) {
  switch (kind) {
    case forms::ControlKind::Label: return new LabelWidget(parent);
    case forms::ControlKind::TextBox: {
      auto* edit = new QLineEdit(parent);
      edit->setFocusPolicy(Qt::StrongFocus);
      edit->setValidator(new SingleLineValidator(edit));
      // textChanged fires for setText as well as for typing, so a text set through SetText also
      // comes back to the control.
      QObject::connect(edit, &QLineEdit::textChanged, edit, [&control](const QString& text) {
        control.OnPeerTextChanged(FromQString(text));
      });
      return edit;
    }
    case forms::ControlKind::CommandButton: {
      auto* button = new CommandButtonWidget(parent);
      QObject::connect(button, &QPushButton::clicked, button,
                       [&control] { control.OnPeerClick(); });
      return button;
    }
    case forms::ControlKind::CheckBox: {
      auto* box = new QCheckBox(parent);
      box->setFocusPolicy(Qt::StrongFocus);
      // toggled also fires for the program's own setChecked, which SetChecked blocks.
      QObject::connect(box, &QCheckBox::toggled, box,
                       [&control](bool checked) { control.OnPeerValueChanged(checked); });
      return box;
    }
    case forms::ControlKind::PictureBox: return new PictureWidget(parent);
  }
  return new QWidget(parent);
}

}  // namespace

QtControlPeer::QtControlPeer(forms::Control& control, forms::ControlKind kind, QWidget* parent)
    : kind_(kind), widget_(MakeWidget(control, kind, parent)) {}

// The pointer is null if the Qt parent has already deleted the widget, and deleting null is
// harmless.
QtControlPeer::~QtControlPeer() { delete widget_.data(); }

void QtControlPeer::SetGeometry(int x, int y, int width, int height) {
  if (widget_) widget_->setGeometry(x, y, width, height);
}

void QtControlPeer::SetVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}

void QtControlPeer::SetEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

void QtControlPeer::SetText(const std::u16string& text) {
  const QString q = ToQString(text);
  if (auto* label = qobject_cast<QLabel*>(widget_)) {
    label->setText(q);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget_)) {
    // Setting the text moves the cursor to the end, so equal text is left alone and the user's
    // place in the box is kept.
    if (edit->text() != q) edit->setText(q);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
    button->setText(q);
  }
}

void QtControlPeer::SetFocus() {
  if (widget_ && widget_->focusPolicy() != Qt::NoFocus) widget_->setFocus(Qt::OtherFocusReason);
}

bool QtControlPeer::HasFocus() const {
  // This asks for the window's own focus widget, so the answer stays true while another window is
  // active.
  return widget_ && widget_->window()->focusWidget() == widget_;
}

void QtControlPeer::SetPicture(const forms::Picture& picture) {
  if (auto* box = qobject_cast<PictureWidget*>(widget_)) box->setPicture(picture);
}

void QtControlPeer::SetBackColor(std::uint32_t bgr) {
  if (auto* box = qobject_cast<PictureWidget*>(widget_)) box->setBackColor(ToQColor(bgr));
}

void QtControlPeer::SetBorderWidth(int pixels) {
  if (auto* box = qobject_cast<PictureWidget*>(widget_)) box->setBorderWidth(pixels);
}

void QtControlPeer::Click() {
  // Goes through the clicked signal and so reaches OnPeerClick like a mouse click; Qt ignores it
  // on a disabled button.
  if (auto* button = qobject_cast<QPushButton*>(widget_)) button->click();
}

void QtControlPeer::SetChecked(bool checked) {
  if (auto* box = qobject_cast<QCheckBox*>(widget_)) {
    // Signals stay blocked until the end of this scope, so OnPeerValueChanged does not run for a
    // change the program makes.
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
  }
}

}  // namespace qtk
