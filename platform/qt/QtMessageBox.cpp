#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTextLayout>
#include <algorithm>
#include <climits>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtWindows.h"

namespace qtk {
namespace {

QMessageBox::Icon IconFor(win32::UINT style) {
  switch (style & win32::MB_ICONMASK) {
    case win32::MB_ICONERROR: return QMessageBox::Critical;
    case win32::MB_ICONQUESTION: return QMessageBox::Question;
    case win32::MB_ICONWARNING: return QMessageBox::Warning;
    case win32::MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The message, wrapped at word boundaries and, inside a word too long for a line (a
// path), anywhere: nothing of a long file name is cut off. Qt's label breaks such a
// word only beyond a width that a small or scaled screen does not have.
class WrappedText final : public QWidget {
 public:
  WrappedText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    text_.replace(u'\n', QChar::LineSeparator);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setObjectName(QStringLiteral("rgn_msgbox_text"));
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    QTextLayout layout;
    return qCeil(LayOut(layout, width));
  }
  QSize sizeHint() const override {
    const int width = std::min(NaturalWidth(), WidestLine());
    return {width, heightForWidth(width)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QTextLayout layout;
    LayOut(layout, width());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(0, 0));
  }

 private:
  // Lays the text out in lines of `width` pixels; returns the height.
  qreal LayOut(QTextLayout& layout, int width) const {
    layout.setText(text_);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(1, width));
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    return y;
  }
  // The width of the text without any wrapping.
  int NaturalWidth() const {
    QTextLayout layout;
    layout.setText(text_);
    layout.setFont(font());
    layout.beginLayout();
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // At least as many columns as the text has characters: no wrapping.
      line.setNumColumns(static_cast<int>(std::min<qsizetype>(text_.size(), INT_MAX)));
      widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return qCeil(widest) + 1;
  }
  // The widest line a box may have: half the screen, at most 500 pixels, as Qt's boxes
  // wrap their texts.
  int WidestLine() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 800;
    return std::max(160, std::min(available / 2, 500));
  }

  QString text_;
};

// An application-modal box over its owner. Its text shows in a WrappedText in place of
// Qt's label (which keeps the text, so text() is the message); once Qt has sized the
// box, it is centred over the owner's frame and kept on the owner's screen, also where
// no window manager places it.
class MessageBox final : public QMessageBox {
 public:
  MessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
      : QMessageBox(icon, caption, text, QMessageBox::Ok, owner), owner_(owner) {
    setTextFormat(Qt::PlainText);
    UseWrappedText();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    UseWrappedText();  // again, should Qt have rebuilt its layout meanwhile
    QMessageBox::showEvent(event);
    CentreOverOwner();
  }
  // Qt sizes the box again when its layout settles: it stays centred unless moved since.
  void resizeEvent(QResizeEvent* event) override {
    QMessageBox::resizeEvent(event);
    if (isVisible() && pos() == placed_) CentreOverOwner();
  }

 private:
  void UseWrappedText() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label || grid->indexOf(label) < 0) return;
    auto* wrapped = new WrappedText(text(), this);
    QLayoutItem* old = grid->replaceWidget(label, wrapped);
    if (old == nullptr) {
      delete wrapped;
      return;
    }
    delete old;  // the layout hands the label's item back to its caller
    label->hide();
  }

  void CentreOverOwner() {
    if (!owner_ || !owner_->isVisible()) return;
    const QRect over = owner_->window()->frameGeometry();
    // The box's own frame, which the window manager adds, as wide as the owner's.
    const QRect ownerInner = owner_->window()->geometry();
    const QMargins frame(ownerInner.left() - over.left(), ownerInner.top() - over.top(),
                         over.right() - ownerInner.right(), over.bottom() - ownerInner.bottom());
    QRect box(QPoint(0, 0), size().grownBy(frame));
    box.moveCenter(over.center());
    if (const QScreen* screen = owner_->window()->screen()) {
      const QRect area = screen->availableGeometry();
      box.moveLeft(std::clamp(box.left(), area.left(),
                              std::max(area.left(), area.right() - box.width() + 1)));
      box.moveTop(std::clamp(box.top(), area.top(),
                             std::max(area.top(), area.bottom() - box.height() + 1)));
    }
    move(box.topLeft());
    placed_ = pos();
  }

  QWidget* owner_;
  QPoint placed_;
};

// The window a box belongs to: the form that asked; else the active window; else, with
// no window manager to activate windows, the program's window under the pointer (the
// one just clicked) or its only visible one.
QWidget* OwnerFor(win32::HWND owner) {
  if (QWidget* w = WidgetFor(owner); w && w->isVisible()) return w->window();
  if (QWidget* w = QApplication::activeWindow()) return w;
  if (QWidget* w = QApplication::topLevelAt(QCursor::pos()); w && w->isVisible())
    return w->window();
  QWidget* only = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
    if (only) return nullptr;
    only = w;
  }
  return only;
}

}  // namespace

win32::INT QtMessageBox::show(win32::HWND owner, const std::u16string& text,
                              const std::u16string& caption, win32::UINT style) {
  MessageBox box(IconFor(style), ToQString(caption), ToQString(text), OwnerFor(owner));
  // Modal to every window of the program, as the classic message box: no other form
  // takes input until it is answered. Enter, Space and Escape all press its OK.
  box.setWindowModality(Qt::ApplicationModal);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  return win32::IDOK;
}

}  // namespace qtk
