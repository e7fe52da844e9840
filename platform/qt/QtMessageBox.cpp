#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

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

}  // namespace

win32::INT QtMessageBox::show(win32::HWND owner, const std::u16string& text,
                              const std::u16string& caption, win32::UINT style) {
  QWidget* parent = WidgetFor(owner);
  if (parent == nullptr) parent = QApplication::activeWindow();
  QMessageBox box(IconFor(style), ToQString(caption), ToQString(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  // Modal to every window of the program, as the classic message box: no other form
  // takes input until it is answered.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return win32::IDOK;
}

}  // namespace qtk
