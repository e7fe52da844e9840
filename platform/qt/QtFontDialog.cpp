/*
 * Runs a font chooser as a Qt dialog and carries its result back into the caller's CHOOSEFONTA and
 * LOGFONTA. A request reaches ChooseFont, which turns the LOGFONTA into a starting QFont, runs
 * FontDialog on it, and writes the answer back after the user confirms. Inside the dialog the
 * script narrows the faces, the face decides the styles, and each change ends in a redrawn sample.
 * The weight and slant last picked are kept apart from the visible style row, so they survive a
 * change of face. Signal blockers and the order of the constructor keep the linked widgets from
 * triggering each other.
 */
#include "platform/qt/QtFontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtWindows.h"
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
// Values are 0x00BBGGRR, so the low byte is red: 0x0000FF is 赤 and 0xFF0000 is 青.
constexpr NamedColor kTextColors[] = {
    {0x000000, "黒"},       {0x000080, "茶"},   {0x008000, "緑"},   {0x008080, "オリーブ"},
    {0x800000, "紺"},       {0x800080, "紫"},   {0x808000, "青緑"}, {0x808080, "灰色"},
    {0xC0C0C0, "シルバー"}, {0x0000FF, "赤"},   {0x00FF00, "黄緑"}, {0x00FFFF, "黄"},
    {0xFF0000, "青"},       {0xFF00FF, "赤紫"}, {0xFFFF00, "水色"}, {0xFFFFFF, "白"},
};

// Scripts the face list can be narrowed to, with their Japanese names.
struct NamedScript {
  QFontDatabase::WritingSystem system;
  const char* name;
};
// Any must stay first: the combo box starts on its first entry, so the dialog opens with the faces
// of all scripts.
constexpr NamedScript kScripts[] = {
    {QFontDatabase::Any, "すべて"},
    {QFontDatabase::Japanese, "日本語"},
    {QFontDatabase::Latin, "欧文"},
    {QFontDatabase::Greek, "ギリシャ語"},
    {QFontDatabase::Cyrillic, "キリル"},
    {QFontDatabase::Korean, "韓国語"},
    {QFontDatabase::SimplifiedChinese, "中国語 (簡体字)"},
    {QFontDatabase::TraditionalChinese, "中国語 (繁体字)"},
    {QFontDatabase::Arabic, "アラビア語"},
    {QFontDatabase::Hebrew, "ヘブライ語"},
    {QFontDatabase::Thai, "タイ語"},
    {QFontDatabase::Vietnamese, "ベトナム語"},
    {QFontDatabase::Symbol, "記号"},
};

// Point sizes for the list; the field beside it also takes others, such as 10.5.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr const char* kSampleText = "Aaあぁアァ亜宇";

// One entry of the style list: a weight and a slant, real or simulated for the face.
struct Style {
  // Weights are on Qt's scale of 1 to 1000, with 400 regular and 700 bold. The flag `simulated` is
  // reported to the caller in nFontType and takes no part in matching styles.
  int weight = 400;
  bool italic = false;
  bool simulated = false;
};

// The style's name as the platform's Japanese dialog gives it.
QString StyleName(const Style& s) {
  QString name;
  // Weights within 50 of 400 or 700 count as regular or bold. A regular italic starts with an
  // empty name, so it ends up as 斜体 alone, without 標準 in front.
  if (std::abs(s.weight - 400) <= 50) {
    name = s.italic ? QString() : QStringLiteral("標準");
  } else if (std::abs(s.weight - 700) <= 50) {
    name = QStringLiteral("太字");
  } else {
    static const char16_t* const kWeights[] = {u"極細", u"極細",     u"特細", u"細字", u"標準",
                                               u"中字", u"やや太字", u"太字", u"極太", u"超極太"};
    // Rounds to the nearest hundred for the index: 300 gives (300 + 50) / 100 = 3, 細字, and 600
    // gives 6, やや太字. The clamp keeps 1000, which would give 10, on the last name.
    name = QString::fromUtf16(kWeights[std::clamp((s.weight + 50) / 100, 0, 9)]);
  }
  if (s.italic) name += name.isEmpty() ? QStringLiteral("斜体") : QStringLiteral(" 斜体");
  return name;
}

// The styles offered for `family`: regular, italic, bold and bold italic for every face
// (simulated where the face has none, unless simulations are refused), then the face's
// own other weights.
std::vector<Style> StylesOf(const QString& family, bool simulations) {
  // The face's own styles, with near duplicates dropped: of two with the same slant and weights at
  // most 50 apart, such as 400 and 450, the first one reported stays.
  std::vector<Style> real;
  for (const QString& style : QFontDatabase::styles(family)) {
    const Style s{QFontDatabase::weight(family, style), QFontDatabase::italic(family, style),
                  false};
    const bool known = std::any_of(real.begin(), real.end(), [&](const Style& r) {
      return r.italic == s.italic && std::abs(r.weight - s.weight) <= 50;
    });
    if (!known) real.push_back(s);
  }
  std::vector<Style> styles;
  for (const Style basic :
       {Style{400, false}, Style{400, true}, Style{700, false}, Style{700, true}}) {
    const bool there = std::any_of(real.begin(), real.end(), [&](const Style& r) {
      return r.italic == basic.italic && std::abs(r.weight - basic.weight) <= 50;
    });
    // Upright 400 is offered even if the face lacks it and simulations are refused, so the result
    // is never empty. An entry without a real counterpart is marked as simulated.
    if (there || simulations || (basic.weight == 400 && !basic.italic)) {
      styles.push_back({basic.weight, basic.italic, !there});
    }
  }
  for (const Style& r : real) {
    // Weights near 400 and 700 are already represented by the four basic styles under their
    // nominal weight, so adding them here would list them twice.
    if (std::abs(r.weight - 400) > 50 && std::abs(r.weight - 700) > 50) styles.push_back(r);
  }
  // By weight, upright before slanted: 標準, 斜体, 太字, 太字 斜体 as the platform lists them.
  std::stable_sort(styles.begin(), styles.end(), [](const Style& a, const Style& b) {
    return a.weight != b.weight ? a.weight < b.weight : !a.italic && b.italic;
  });
  return styles;
}

// The platform's font dialog in Japanese: face, style and size lists, the effects
// (strike-out, underline, colour) and a sample of the font in the chosen colour. The
// chosen weight and slant are the user's: a change of face keeps them (the nearest
// style of the same slant where the face lacks that weight), and bold and italic are
// offered for every face, simulated where the face has neither.
class FontDialog final : public QDialog {
 public:
  // The order matters: the effects, sample and script widgets must exist before FillFaces, because
  // it reads the script and its refresh of the sample reads the check boxes and colour. The
  // handlers are connected after the first fill, so setting the starting values does not run them.
  FontDialog(const QFont& initial, const win32::CHOOSEFONTA& cf, QWidget* parent)
      : QDialog(parent), cf_(cf) {
    setWindowTitle(QStringLiteral("フォント"));
    // Set before FillFaces, which selects the style nearest to this.
    wanted_ = {initial.weight(), initial.italic(), false};
    auto* grid = new QGridLayout;
    faces_ = AddList(grid, 0, QStringLiteral("フォント名(&F):"), QStringLiteral("faceList"));
    face_ = new QLineEdit(this);
    face_->setObjectName(QStringLiteral("faceEdit"));
    grid->addWidget(face_, 1, 0);
    styles_ = AddList(grid, 1, QStringLiteral("スタイル(&Y):"), QStringLiteral("styleList"));
    size_ = new QLineEdit(this);
    size_->setObjectName(QStringLiteral("sizeEdit"));
    // The validator lets an empty or half-typed number stand in the field, so done() tests the
    // size again.
    size_->setValidator(new QDoubleValidator(1, 1638, 1, size_));
    sizes_ = AddList(grid, 2, QStringLiteral("サイズ(&S):"), QStringLiteral("sizeList"));
    grid->addWidget(size_, 1, 2);
    grid->addWidget(sizes_, 2, 2);
    for (int s : kSizes) {
      if ((cf.Flags & win32::CF_LIMITSIZE) && (s < cf.nSizeMin || s > cf.nSizeMax)) continue;
      sizes_->addItem(QString::number(s));
    }

    auto* effects = new QGroupBox(QStringLiteral("文字飾り"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    strike_ = new QCheckBox(QStringLiteral("取り消し線(&K)"), effects);
    strike_->setObjectName(QStringLiteral("strikeOut"));
    underline_ = new QCheckBox(QStringLiteral("下線(&U)"), effects);
    underline_->setObjectName(QStringLiteral("underline"));
    strike_->setChecked(initial.strikeOut());
    underline_->setChecked(initial.underline());
    effectsLayout->addWidget(strike_);
    effectsLayout->addWidget(underline_);
    colors_ = new QComboBox(effects);
    colors_->setObjectName(QStringLiteral("textColor"));
    const win32::COLORREF color = cf.rgbColors & 0xFFFFFF;
    for (const NamedColor& c : kTextColors)
      colors_->addItem(QString::fromUtf8(c.name), QVariant::fromValue<uint>(c.color));
    // A colour outside the sixteen gets an entry of its own, so that confirming without touching
    // the colour returns it. The top byte is masked off beforehand, or a listed colour with extra
    // high bits would not be found.
    if (colors_->findData(QVariant::fromValue<uint>(color)) < 0) {
      colors_->addItem(QStringLiteral("カスタム"), QVariant::fromValue<uint>(color));
    }
    colors_->setCurrentIndex(colors_->findData(QVariant::fromValue<uint>(color)));
    auto* colorLabel = new QLabel(QStringLiteral("色(&C):"), effects);
    colorLabel->setBuddy(colors_);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(colors_);
    // Hidden, not left out: Font() still reads the check boxes, so the sample shows the strike-out
    // and underline the caller passed in.
    effects->setVisible(cf.Flags & win32::CF_EFFECTS);

    auto* sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sample_ = new QLabel(QString::fromUtf8(kSampleText), sampleBox);
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(200, 60);
    sampleLayout->addWidget(sample_);
    scripts_ = new QComboBox(sampleBox);
    scripts_->setObjectName(QStringLiteral("writingSystem"));
    const QList<QFontDatabase::WritingSystem> present = QFontDatabase::writingSystems();
    for (const NamedScript& s : kScripts) {
      // Scripts that no installed font supports are not offered, as choosing one would leave the
      // face list empty.
      if (s.system == QFontDatabase::Any || present.contains(s.system)) {
        scripts_->addItem(QString::fromUtf8(s.name), static_cast<int>(s.system));
      }
    }
    auto* scriptLabel = new QLabel(QStringLiteral("文字セット(&R):"), sampleBox);
    scriptLabel->setBuddy(scripts_);
    sampleLayout->addWidget(scriptLabel);
    sampleLayout->addWidget(scripts_);

    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Lists that show a face's whole name and several lines, at any scale.
    const QFontMetrics metrics = fontMetrics();
    faces_->setMinimumSize(metrics.averageCharWidth() * 30, metrics.height() * 9);
    styles_->setMinimumWidth(metrics.averageCharWidth() * 16);
    sizes_->setMinimumWidth(metrics.averageCharWidth() * 8);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    FillFaces(initial.family());
    face_->setText(Family());
    // A font sized in pixels reports -1 points and opens at 9. The number is written without
    // trailing zeros, so 12.0 becomes "12" and matches the list entry.
    size_->setText(QString::number(initial.pointSizeF() > 0 ? initial.pointSizeF() : 9));
    SelectSizeInList();

    // Runs for clicks, keys and typed names alike. FillFaces blocks this signal, so it calls
    // FillStyles itself and its callers set the text of the field.
    connect(faces_, &QListWidget::currentRowChanged, this, [this] {
      if (!typing_) face_->setText(Family());
      FillStyles();
    });
    // Typing a name selects the first face that begins with it.
    connect(face_, &QLineEdit::textEdited, this, [this](const QString& text) {
      // The match ignores case, so "ari" finds Arial. With no match the list stays where it was,
      // and the result still comes from the list, not from the typed text.
      const QList<QListWidgetItem*> found = faces_->findItems(text, Qt::MatchStartsWith);
      if (!text.isEmpty() && !found.isEmpty()) {
        // The list follows the typing; the text stays what was typed.
        typing_ = true;
        // The row change is signalled during this call, so the flag has to be set around it;
        // otherwise the handler would replace the half-typed text with the full name.
        faces_->setCurrentItem(found.front());
        typing_ = false;
        faces_->scrollToItem(found.front());
      }
    });
    connect(styles_, &QListWidget::currentRowChanged, this, [this](int row) {
      // A style picked by the user becomes the wanted one. FillStyles blocks this signal, so a
      // substitute it selects is not remembered: with 900 wanted, a face that stops at 700 shows
      // 700, and the next face with 900 shows 900 again.
      if (row >= 0 && row < static_cast<int>(shown_.size()))
        wanted_ = shown_[static_cast<std::size_t>(row)];
      UpdateSample();
    });
    // The list and the field update each other. The loop ends because SelectSizeInList blocks the
    // list's signals, and the empty text sent when the selection is cleared is ignored here, so a
    // typed size is not wiped.
    connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
      if (!text.isEmpty() && size_->text() != text) size_->setText(text);
    });
    connect(size_, &QLineEdit::textChanged, this, [this] {
      SelectSizeInList();
      UpdateSample();
    });
    connect(strike_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(colors_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    connect(scripts_, &QComboBox::currentIndexChanged, this, [this] {
      // The current face is read before FillFaces clears the list. If the new script lacks it,
      // another face is selected, and the field must then follow by hand.
      FillFaces(Family());
      face_->setText(Family());
    });
    UpdateSample();
  }

  // Empty when the list has no current row, for instance when the caller's flags filter out all
  // faces; done() then refuses OK.
  QString Family() const {
    return faces_->currentItem() ? faces_->currentItem()->text() : QString();
  }
  Style Chosen() const {
    const int row = styles_->currentRow();
    return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(row)]
                                                             : Style{};
  }
  // Gives 0 for an empty or unreadable text, which done() refuses and Font() raises to 1.
  double Points() const { return size_->text().toDouble(); }
  // The chosen font as Qt draws it (a simulated style made by Qt's renderer).
  QFont Font() const {
    QFont font(Family());
    // QFont does not accept a size of zero or less, and the sample is redrawn while the field may
    // be empty.
    font.setPointSizeF(std::max(1.0, Points()));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(Chosen().weight, 1, 1000)));
    font.setItalic(Chosen().italic);
    font.setStrikeOut(strike_->isChecked());
    font.setUnderline(underline_->isChecked());
    return font;
  }
  // Without the effects group the caller's value goes back unmasked and unchanged.
  win32::COLORREF Color() const {
    return (cf_.Flags & win32::CF_EFFECTS) ? colors_->currentData().toUInt() : cf_.rgbColors;
  }

  // Both accept() and reject() end here, so the checks cover the OK button and the Enter key.
  // Returning without calling the base keeps the dialog open; cancelling skips the checks.
  void done(int result) override {
    if (result == QDialog::Accepted) {
      const double size = Points();
      if (Family().isEmpty()) {
        Warn(QStringLiteral("フォント名を一覧から選んでください。"));
        return;
      }
      // Written as a negation so that a NaN is refused too.
      if (!(size > 0)) {
        Warn(QStringLiteral("サイズには数値を指定してください。"));
        return;
      }
      if ((cf_.Flags & win32::CF_LIMITSIZE) && (size < cf_.nSizeMin || size > cf_.nSizeMax)) {
        Warn(QStringLiteral("サイズは %1 から %2 ポイントの間で選んでください。")
                 .arg(cf_.nSizeMin)
                 .arg(cf_.nSizeMax));
        return;
      }
    }
    QDialog::done(result);
  }

 private:
  // The caption goes in row 0 and the list in row 2; row 1 is left for the edit field that the
  // face and size columns have. The buddy lets the caption's shortcut key move the focus to the
  // list.
  QListWidget* AddList(QGridLayout* grid, int column, const QString& caption, const QString& name) {
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    auto* label = new QLabel(caption, this);
    label->setBuddy(list);
    grid->addWidget(label, 0, column);
    grid->addWidget(list, 2, column);
    return list;
  }

  void Warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
  }

  // The faces of the chosen script, with `keep` (or the nearest face Qt would use for
  // it) selected.
  void FillFaces(const QString& keep) {
    const auto script = static_cast<QFontDatabase::WritingSystem>(scripts_->currentData().toInt());
    // Clearing and refilling would otherwise signal passing rows, rebuilding the styles and
    // overwriting the face field each time. FillStyles at the end does that work once.
    QSignalBlocker block(faces_);
    faces_->clear();
    for (const QString& family : QFontDatabase::families(script)) {
      if (QFontDatabase::isPrivateFamily(family)) continue;
      if ((cf_.Flags & win32::CF_FIXEDPITCHONLY) && !QFontDatabase::isFixedPitch(family)) continue;
      if ((cf_.Flags & (win32::CF_SCALABLEONLY | win32::CF_TTONLY)) &&
          !QFontDatabase::isScalable(family))
        continue;
      faces_->addItem(family);
    }
    QList<QListWidgetItem*> found = faces_->findItems(keep, Qt::MatchFixedString);
    // The name may be an alias or a font that is not installed; QFontInfo tells which family Qt
    // really uses for it.
    if (found.isEmpty())
      found = faces_->findItems(QFontInfo(QFont(keep)).family(), Qt::MatchFixedString);
    if (!found.isEmpty()) {
      faces_->setCurrentItem(found.front());
    } else if (faces_->count() > 0) {
      faces_->setCurrentRow(0);
    }
    faces_->scrollToItem(faces_->currentItem(), QAbstractItemView::PositionAtCenter);
    FillStyles();
  }

  // The styles of the chosen face, with the wanted weight and slant selected: exactly
  // where the face offers it, else the nearest weight of the same slant, else regular.
  void FillStyles() {
    shown_ = StylesOf(Family(), !(cf_.Flags & win32::CF_NOSIMULATIONS));
    const Style wanted = wanted_;
    QSignalBlocker block(styles_);
    styles_->clear();
    int best = -1;
    int bestDistance = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      styles_->addItem(StyleName(shown_[i]));
      // The 10000 outweighs any difference in weight, so slant decides first. With 700 italic
      // wanted, 400 italic scores 300 and 700 upright scores 10000, so 400 italic wins. On a tie
      // the earlier, lighter style stays.
      const int distance = std::abs(shown_[i].weight - wanted.weight) +
                           (shown_[i].italic != wanted.italic ? 10000 : 0);
      if (best < 0 || distance < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = distance;
      }
    }
    // Reached when italic is wanted, simulations are refused and the face has no italic; an
    // upright wish always finds at least the upright 400.
    if (best >= 0 && bestDistance >= 10000) best = 0;  // no style of that slant: regular
    styles_->setCurrentRow(best);
    UpdateSample();
  }

  void SelectSizeInList() {
    QSignalBlocker block(sizes_);
    // Compares text, not numbers: "12" selects its row, while "12.0" or "10.5" leaves the list
    // without a selection.
    const QList<QListWidgetItem*> found = sizes_->findItems(size_->text(), Qt::MatchExactly);
    sizes_->setCurrentItem(found.isEmpty() ? nullptr : found.front());
  }

  void UpdateSample() {
    if (!sample_) return;
    sample_->setFont(Font());
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(Color()));
    sample_->setPalette(palette);
  }

  // A copy, so the dialog never writes to the caller's structure; ChooseFont does that after
  // confirmation.
  win32::CHOOSEFONTA cf_;
  // The weight and slant the user last chose, which may differ from the row selected now.
  Style wanted_;
  // Row i of styles_ is shown_[i], so the two must be refilled together.
  std::vector<Style> shown_;
  QListWidget* faces_ = nullptr;
  QLineEdit* face_ = nullptr;
  bool typing_ = false;  // the face list moves because of typing in face_
  QListWidget* styles_ = nullptr;
  QListWidget* sizes_ = nullptr;
  QLineEdit* size_ = nullptr;
  QCheckBox* strike_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QComboBox* colors_ = nullptr;
  QComboBox* scripts_ = nullptr;
  QLabel* sample_ = nullptr;
};

// The font the dialog opens on. A height of either sign is read by its size, so the
// size a caller puts in comes back unchanged.
QFont InitialFont(const win32::CHOOSEFONTA& cf, int logPixelsY) {
  // The application's font fills in what the LOGFONTA leaves open: an empty face name keeps its
  // family and a height of 0 keeps its size.
  QFont font = QApplication::font();
  if (!(cf.Flags & win32::CF_INITTOLOGFONTSTRUCT)) return font;
  const win32::LOGFONTA& lf = *cf.lpLogFont;
  const std::u16string face = win32::GetFaceName(lf.lfFaceName);
  if (!face.empty()) font.setFamily(QString::fromStdU16String(face));
  if (lf.lfHeight != 0) {
    // At 96 dots per inch a height of 16 or -16 gives 16 * 72 / 96 = 12 points, and 13 gives 9.75,
    // rounded to 10. PutFont turns 12 points back into -16.
    const double points = std::abs(static_cast<double>(lf.lfHeight)) * 72.0 / logPixelsY;
    font.setPointSizeF(std::max(1.0, std::round(points)));
  }
  // In a LOGFONTA a weight of 0 means no preference, taken here as regular.
  const int weight = lf.lfWeight == 0 ? 400 : std::clamp<int>(lf.lfWeight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

// Overwrites the whole structure: fields not set below, such as the escapement, become zero.
void PutFont(const FontDialog& dialog, const win32::CHOOSEFONTA& cf, int logPixelsY,
             win32::LOGFONTA& lf) {
  const QFont font = dialog.Font();
  const win32::LOGFONTA before = lf;
  lf = win32::LOGFONTA{};
  // Negative, because a LOGFONTA gives the character height without internal leading that way; 9
  // points at 96 dots per inch become -12.
  lf.lfHeight = -static_cast<win32::LONG>(std::lround(dialog.Points() * logPixelsY / 72.0));
  lf.lfWeight = dialog.Chosen().weight;
  lf.lfItalic = dialog.Chosen().italic ? 1 : 0;
  // Without effects the dialog offers no underline or strike-out: they stay as given.
  const bool effects = cf.Flags & win32::CF_EFFECTS;
  lf.lfUnderline = effects ? (font.underline() ? 1 : 0) : before.lfUnderline;
  lf.lfStrikeOut = effects ? (font.strikeOut() ? 1 : 0) : before.lfStrikeOut;
  lf.lfCharSet = 1;        // DEFAULT_CHARSET
  lf.lfOutPrecision = 3;   // OUT_STROKE_PRECIS
  lf.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
  lf.lfQuality = 1;        // DRAFT_QUALITY
  lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(dialog.Family()) ? 0x31 : 0x22;
  win32::PutFaceName(FromQString(dialog.Family()), lf.lfFaceName);
}

class QtFontDialogUi final : public win32::FontDialogUi {
 public:
  // The structure is changed after confirmation alone; cancelling or failing leaves it as it was.
  // The lpLogFont pointer must be valid even without CF_INITTOLOGFONTSTRUCT, since the result is
  // written through it.
  win32::DialogAnswer ChooseFont(win32::CHOOSEFONTA& cf, int logPixelsY) override {
    // Qt widgets cannot be created before the application object exists.
    if (!qApp) return win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE);
    if (QFontDatabase::families().isEmpty())
      return win32::DialogAnswer::Failed(win32::CFERR_NOFONTS);
    QWidget* parent = WidgetFor(cf.hwndOwner);
    FontDialog dialog(InitialFont(cf, logPixelsY), cf,
                      parent ? parent : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return win32::DialogAnswer::Cancelled();
    PutFont(dialog, cf, logPixelsY, *cf.lpLogFont);
    // In tenths of a point: 10.5 becomes 105.
    cf.iPointSize = static_cast<win32::INT>(std::lround(dialog.Points() * 10));
    const Style style = dialog.Chosen();
    // Weights from 600 up are reported as bold, others as regular. A simulated bold italic adds
    // 0x0100, 0x0200 and 0x8000, together 0x8300, to the screen type.
    cf.nFontType =
        static_cast<win32::WORD>(win32::SCREEN_FONTTYPE | (style.weight >= 600 ? 0x0100 : 0x0400) |
                                 (style.italic ? 0x0200 : 0) | (style.simulated ? 0x8000 : 0));
    cf.rgbColors = dialog.Color();
    return win32::DialogAnswer::Confirmed();
  }
};

}  // namespace

// The backend is static because the registry keeps a pointer to it after this returns. Call it
// once the application object exists: before that there is no primary screen, and the resolution
// is left as it was.
void InstallFontDialogUi() {
  static QtFontDialogUi ui;
  win32::CurrentUi().fontDialog = &ui;
  // Dialogs without a device context measure heights on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    win32::SetScreenLogPixels(qRound(screen->logicalDotsPerInchY()));
  }
}

}  // namespace qtk
