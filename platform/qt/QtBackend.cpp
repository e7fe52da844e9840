#include "platform/qt/QtBackend.h"

#include <QApplication>
#include <QScreen>
#include <cmath>

#include "platform/forms/Picture.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtFormPeer.h"
#include "platform/qt/QtPictureDecoder.h"

namespace qtk {
namespace {

int RoundDpi(double dpi) { return dpi > 0 ? static_cast<int>(std::lround(dpi)) : 96; }

}  // namespace

std::unique_ptr<forms::FormPeer> QtBackend::CreateForm(forms::Form& form) {
  return std::make_unique<QtFormPeer>(form);
}

forms::Picture QtBackend::DecodePicture(const std::u16string& path) {
  return DecodePictureFile(path);
}

void QtBackend::DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A window shown just before may not have had its expose event yet: paint the
  // visible forms now, so that one pass shows them painted.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<FormWindow*>(widget) && widget->isVisible()) widget->repaint();
  }
}

int QtBackend::LogicalDpiX() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? RoundDpi(screen->logicalDotsPerInchX()) : 96;
}

int QtBackend::LogicalDpiY() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? RoundDpi(screen->logicalDotsPerInchY()) : 96;
}

win32::HWND QtBackend::ActiveWindow() const {
  auto* window = qobject_cast<FormWindow*>(QApplication::activeWindow());
  return window ? window->handle() : 0;
}

std::u16string QtBackend::DefaultFontName() const { return FromQString(QApplication::font().family()); }

int QtBackend::Run() { return QApplication::exec(); }

}  // namespace qtk
