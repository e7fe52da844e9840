#include "platform/qt/QtFontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtConvert.h"
#include "platform/win32/DeviceCaps.h"
#include "platform/win32/FontDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

// The sixteen text colours the platform's font dialog offers, in its order.
struct NamedColor {
  win32::COLORREF color;
  const char* name;
};
constexpr NamedColor kTextColors[] = {
    {0x000000, "黒"},     {0x000080, "茶"},     {0x008000, "緑"},   {0x008080, "オリーブ"},
    {0x800000, "紺"},     {0x800080, "紫"},     {0x808000, "青緑"}, {0x808080, "灰色"},
    {0xC0C0C0, "シルバー"}, {0x0000FF, "赤"},   {0x00FF00, "黄緑"}, {0x00FFFF, "黄"},
    {0xFF0000, "青"},     {0xFF00FF, "赤紫"},   {0xFFFF00, "水色"}, {0xFFFFFF, "白"},
};

class FontDialog final : public QFontDialog {
 public:
  FontDialog(const QFont& initial, const win32::CHOOSEFONTA& cf, QWidget* parent)
      : QFontDialog(initial, parent), cf_(cf) {
    setWindowTitle(QStringLiteral("フォント"));
    setOption(QFontDialog::DontUseNativeDialog, true);
    if (cf.Flags & win32::CF_FIXEDPITCHONLY) setOption(QFontDialog::MonospacedFonts, true);
    if (cf.Flags & (win32::CF_SCALABLEONLY | win32::CF_TTONLY)) {
      setOption(QFontDialog::ScalableFonts, true);
    }
    QGroupBox* effects = EffectsBox();
    if (!(cf.Flags & win32::CF_EFFECTS)) {
      if (effects) effects->hide();
      return;
    }
    colors_ = new QComboBox(this);
    colors_->setObjectName(QStringLiteral("textColor"));
    bool known = false;
    for (const NamedColor& c : kTextColors) {
      colors_->addItem(QString::fromUtf8(c.name), QVariant::fromValue<uint>(c.color));
      known = known || c.color == (cf.rgbColors & 0xFFFFFF);
    }
    if (!known) colors_->addItem(QStringLiteral("カスタム"), QVariant::fromValue<uint>(cf.rgbColors & 0xFFFFFF));
    colors_->setCurrentIndex(colors_->findData(QVariant::fromValue<uint>(cf.rgbColors & 0xFFFFFF)));
    auto* label = new QLabel(QStringLiteral("色(&C):"), this);
    label->setBuddy(colors_);
    if (effects && effects->layout()) {
      effects->layout()->addWidget(label);
      effects->layout()->addWidget(colors_);
    } else if (layout()) {
      layout()->addWidget(label);
      layout()->addWidget(colors_);
    }
  }

  win32::COLORREF Color() const {
    return colors_ ? colors_->currentData().toUInt() : cf_.rgbColors;
  }

  void done(int result) override {
    if (result == QDialog::Accepted && (cf_.Flags & win32::CF_LIMITSIZE)) {
      const double size = currentFont().pointSizeF();
      if (size < cf_.nSizeMin || size > cf_.nSizeMax) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("サイズは %1 から %2 ポイントの間で選んでください。")
                                 .arg(cf_.nSizeMin)
                                 .arg(cf_.nSizeMax));
        return;
      }
    }
    QFontDialog::done(result);
  }

 private:
  // The group with the strike-out and underline boxes.
  QGroupBox* EffectsBox() {
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
      if (!box->findChildren<QCheckBox*>().isEmpty()) return box;
    }
    return nullptr;
  }

  win32::CHOOSEFONTA cf_;
  QComboBox* colors_ = nullptr;
};

// The font the dialog opens on. A height of either sign is read by its size, so the
// size a caller puts in comes back unchanged.
QFont InitialFont(const win32::CHOOSEFONTA& cf, int logPixelsY) {
  QFont font = QApplication::font();
  if (!(cf.Flags & win32::CF_INITTOLOGFONTSTRUCT)) return font;
  const win32::LOGFONTA& lf = *cf.lpLogFont;
  const std::u16string face = win32::GetFaceName(lf.lfFaceName);
  if (!face.empty()) font.setFamily(QString::fromStdU16String(face));
  if (lf.lfHeight != 0) {
    const double points = std::abs(static_cast<double>(lf.lfHeight)) * 72.0 / logPixelsY;
    font.setPointSizeF(std::max(1.0, std::round(points)));
  }
  const int weight = lf.lfWeight == 0 ? 400 : std::clamp<int>(lf.lfWeight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

void PutFont(const QFont& font, const win32::CHOOSEFONTA& cf, int logPixelsY,
             win32::LOGFONTA& lf) {
  double points = font.pointSizeF();
  if (points <= 0) points = font.pixelSize() * 72.0 / logPixelsY;
  const win32::LOGFONTA before = lf;
  lf = win32::LOGFONTA{};
  lf.lfHeight = -static_cast<win32::LONG>(std::lround(points * logPixelsY / 72.0));
  lf.lfWeight = font.weight();
  lf.lfItalic = font.italic() ? 1 : 0;
  // Without effects the dialog offers no underline or strike-out: they stay as given.
  const bool effects = cf.Flags & win32::CF_EFFECTS;
  lf.lfUnderline = effects ? (font.underline() ? 1 : 0) : before.lfUnderline;
  lf.lfStrikeOut = effects ? (font.strikeOut() ? 1 : 0) : before.lfStrikeOut;
  lf.lfCharSet = 1;        // DEFAULT_CHARSET
  lf.lfOutPrecision = 3;   // OUT_STROKE_PRECIS
  lf.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
  lf.lfQuality = 1;        // DRAFT_QUALITY
  lf.lfPitchAndFamily = font.fixedPitch() ? 0x31 : 0x22;
  win32::PutFaceName(font.family().toStdU16String(), lf.lfFaceName);
}

class QtFontDialogUi final : public win32::FontDialogUi {
 public:
  win32::DialogAnswer ChooseFont(win32::CHOOSEFONTA& cf, int logPixelsY) override {
    if (!qApp) return win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE);
    if (QFontDatabase::families().isEmpty()) return win32::DialogAnswer::Failed(win32::CFERR_NOFONTS);
    FontDialog dialog(InitialFont(cf, logPixelsY), cf, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return win32::DialogAnswer::Cancelled();
    const QFont font = dialog.selectedFont();
    PutFont(font, cf, logPixelsY, *cf.lpLogFont);
    double points = font.pointSizeF();
    if (points <= 0) points = font.pixelSize() * 72.0 / logPixelsY;
    cf.iPointSize = static_cast<win32::INT>(std::lround(points * 10));
    cf.nFontType = static_cast<win32::WORD>(win32::SCREEN_FONTTYPE |
                                            (font.bold() ? 0x0100 : 0x0400) |
                                            (font.italic() ? 0x0200 : 0));
    cf.rgbColors = dialog.Color();
    return win32::DialogAnswer::Confirmed();
  }
};

}  // namespace

void InstallFontDialogUi() {
  static QtFontDialogUi ui;
  win32::CurrentUi().fontDialog = &ui;
  // Dialogs without a device context measure heights on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    win32::SetScreenLogPixels(qRound(screen->logicalDotsPerInchY()));
  }
}

}  // namespace qtk
