// The Qt backends of the colour, font and print dialogs, answered by a timer as a
// person would: what they open on and what they hand back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QtColorDialog.h"
#include "platform/qt/QtFontDialog.h"
#include "platform/qt/QtPrintDialog.h"
#include "platform/win32/ColorDlg.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/FontDlg.h"
#include "platform/win32/PrintDlg.h"
#include "platform/win32/UiBackend.h"
#include "tests/support/GuiToolkit.h"

namespace {

// Opens the real Qt dialogs through the Win32-style calls and plays the user from a timer. Each of
// those calls blocks until its dialog closes, so a test first hands WhenOpen the actions to
// perform, then makes the call, and checks the returned structure last. The actions store what the
// dialog showed in locals of the test, which stay alive because the call has not returned yet. The
// fixture installs the Qt backends before each test, and afterwards puts back the earlier ones and
// checks that no dialog is still open.
class QtDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rgntest::EnsureToolkit(); }
  // The copy is taken in the initialiser, before the installs below write to the shared backend
  // table.
  QtDialogs() : saved_(win32::CurrentUi()) {
    qtk::InstallColorDialogUi();
    qtk::InstallFontDialogUi();
    qtk::InstallPrintDialogUi();
  }
  ~QtDialogs() override {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog was left open";
    win32::CurrentUi() = saved_;
  }

  // Runs `act` on the modal dialog once it is open (polling, as a person waits for it).
  static void WhenOpen(const std::function<void(QDialog&)>& act) {
    // `act` is captured by value because WhenOpen returns long before it runs. Whatever `act`
    // itself holds by reference must live until the dialog has closed.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        // Stopped before acting, so that an action which opens a further dialog is not started
        // again by the next tick. deleteLater waits for the event loop, which keeps the timer and
        // its captures alive while `act` runs.
        timer->stop();
        timer->deleteLater();
        act(*d);
      }
    });
    timer->start(20);
  }

 private:
  win32::UiBackend saved_;
};

TEST_F(QtDialogs, ColourDialogOpensOnTheColourWithRgbInitAndReturnsTheChoice) {
  win32::COLORREF custom[16];
  for (auto& c : custom) c = 0xFFFFFF;
  win32::CHOOSECOLORA cc{};
  cc.lStructSize = win32::kChooseColorSize;
  cc.lpCustColors = custom;
  cc.rgbResult = 0x336699;  // red 0x99, green 0x66, blue 0x33
  cc.Flags = win32::CC_RGBINIT;
  QColor shown;
  WhenOpen([&](QDialog& d) {
    auto& dialog = static_cast<QColorDialog&>(d);
    shown = dialog.currentColor();
    dialog.setCurrentColor(QColor(0x10, 0x20, 0x30));
    dialog.accept();
  });
  ASSERT_NE(win32::ChooseColorA(&cc), win32::FALSE);
  EXPECT_EQ(shown, QColor(0x99, 0x66, 0x33));
  // COLORREF is 0x00BBGGRR, so the chosen red 0x10, green 0x20, blue 0x30 come back as 0x302010.
  EXPECT_EQ(cc.rgbResult, 0x302010u);

  cc.Flags = 0;  // without CC_RGBINIT the dialog opens on black; a cancel changes nothing
  WhenOpen([&](QDialog& d) {
    shown = static_cast<QColorDialog&>(d).currentColor();
    d.reject();
  });
  EXPECT_EQ(win32::ChooseColorA(&cc), win32::FALSE);
  // FALSE is returned for a cancel and for a failure alike; the error code 0 tells that this was a
  // cancel.
  EXPECT_EQ(win32::CommDlgExtendedError(), 0u);
  EXPECT_EQ(shown, QColor(0, 0, 0));
  EXPECT_EQ(cc.rgbResult, 0x302010u);
}

// A bold, underlined font of the given face and height. The structure starts zeroed and at most
// size - 1 characters are copied, so a long name is cut but still ends in a zero.
win32::LOGFONTA Face(const char* name, win32::LONG height) {
  win32::LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = 700;
  lf.lfUnderline = 1;
  std::strncpy(lf.lfFaceName, name, sizeof lf.lfFaceName - 1);
  return lf;
}

// The font dialog's parts, by the names a test reaches them with.
struct FontParts {
  QListWidget* faces;
  QListWidget* styles;
  QLineEdit* size;
  QComboBox* colors;
  QLabel* sample;
  QCheckBox* underline;
};
// Looks the parts up by object name. A part that is not there comes back null, so callers have to
// check before use.
FontParts PartsOf(QDialog& d) {
  return {d.findChild<QListWidget*>(QStringLiteral("faceList")),
          d.findChild<QListWidget*>(QStringLiteral("styleList")),
          d.findChild<QLineEdit*>(QStringLiteral("sizeEdit")),
          d.findChild<QComboBox*>(QStringLiteral("textColor")),
          d.findChild<QLabel*>(QStringLiteral("sample")),
          d.findChild<QCheckBox*>(QStringLiteral("underline"))};
}
// Selects the entry whose text is exactly `text`. A failed assertion leaves only this helper, not
// the caller.
void Pick(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << text.toStdString();
  list->setCurrentItem(found.front());
}

TEST_F(QtDialogs, FontDialogRoundTripsTheSizeAndTakesTheColour) {
  win32::LOGFONTA lf = Face("IPAPGothic", 13);  // 10 points at 96 dpi, as the object sends
  win32::CHOOSEFONTA cf{};
  cf.lStructSize = win32::kChooseFontSize;
  cf.lpLogFont = &lf;
  cf.Flags = win32::CF_INITTOLOGFONTSTRUCT | win32::CF_EFFECTS | win32::CF_SCREENFONTS;
  cf.rgbColors = 0x0000FF;
  QString face, style, size, colour, sampleText;
  bool underline = false;
  QColor sampleColour;
  WhenOpen([&](QDialog& d) {
    const FontParts p = PartsOf(d);
    ASSERT_TRUE(p.faces && p.styles && p.size && p.colors && p.sample && p.underline);
    face = p.faces->currentItem() ? p.faces->currentItem()->text() : QString();
    style = p.styles->currentItem() ? p.styles->currentItem()->text() : QString();
    size = p.size->text();
    colour = p.colors->currentText();
    underline = p.underline->isChecked();
    // The colour is changed before the sample is read, so the sample has to follow the choice
    // while the dialog is open.
    p.colors->setCurrentIndex(p.colors->findText(QStringLiteral("緑")));
    sampleText = p.sample->text();
    sampleColour = p.sample->palette().color(QPalette::WindowText);
    d.accept();
  });
  ASSERT_NE(win32::ChooseFontA(&cf), win32::FALSE);
  EXPECT_EQ(face, QStringLiteral("IPAPGothic"));
  EXPECT_EQ(style, QStringLiteral("太字")) << "bold offered (simulated) for a face without it";
  EXPECT_EQ(size, QStringLiteral("10"));
  EXPECT_TRUE(underline);
  EXPECT_EQ(colour, QStringLiteral("赤"));
  EXPECT_TRUE(sampleText.contains(QStringLiteral("あ"))) << "a Japanese sample";
  EXPECT_EQ(sampleColour, QColor(0, 0x80, 0)) << "the sample in the chosen colour";
  // 10 points at 96 dpi are 10 * 96 / 72 = 13.3, rounded to 13 pixels. The height comes back
  // negative, the Win32 form for a character height without internal leading.
  EXPECT_EQ(lf.lfHeight, -13) << "10 points come back as the same pixel height";
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfUnderline, 1);
  // iPointSize counts tenths of a point, so 100 is 10 points.
  EXPECT_EQ(cf.iPointSize, 100);
  EXPECT_EQ(cf.rgbColors, 0x008000u);
  EXPECT_TRUE(cf.nFontType & 0x8000) << "SIMULATED_FONTTYPE";
}

// A change of face keeps the chosen weight and slant, whatever styles the faces have:
// IPAPGothic has only a regular style, DejaVu Sans "Book", "Oblique", "Bold"... and
// DejaVu Serif condensed ones as well.
struct FamilyCase {
  const char* name;
  win32::LONG weight;  // what the dialog opens with, on IPAPGothic
  bool italic;
  std::vector<const char*> faces;  // picked in turn
  win32::LONG weightBack;
  bool italicBack;
};

// Inherits the dialog set-up and clean-up of QtDialogs and adds the case to run.
class FontFamilyChange : public QtDialogs, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FontFamilyChange, KeepsTheStyle) {
  const FamilyCase& c = GetParam();
  for (const char* f : c.faces) {
    // One missing face skips the whole case, since a substitute face could have other styles.
    if (!QFontDatabase::families().contains(QString::fromUtf8(f)))
      GTEST_SKIP() << f << " is not installed";
  }
  win32::LOGFONTA lf = Face("IPAPGothic", 12);
  lf.lfWeight = c.weight;
  lf.lfItalic = c.italic ? 1 : 0;
  lf.lfUnderline = 0;
  win32::CHOOSEFONTA cf{};
  cf.lStructSize = win32::kChooseFontSize;
  cf.lpLogFont = &lf;
  cf.Flags = win32::CF_INITTOLOGFONTSTRUCT | win32::CF_SCREENFONTS;
  std::vector<QString> styles;
  WhenOpen([&](QDialog& d) {
    const FontParts p = PartsOf(d);
    // The style is noted after every pick, not just the last. A style lost on one face and
    // regained on the next would otherwise go unseen.
    for (const char* f : c.faces) {
      Pick(p.faces, QString::fromUtf8(f));
      styles.push_back(p.styles->currentItem() ? p.styles->currentItem()->text() : QString());
    }
    d.accept();
  });
  ASSERT_NE(win32::ChooseFontA(&cf), win32::FALSE);
  for (const QString& style : styles) {
    EXPECT_EQ(style, styles.front()) << "the style shown stays";
  }
  EXPECT_EQ(lf.lfWeight, c.weightBack);
  EXPECT_EQ(lf.lfItalic != 0, c.italicBack);
  // The faces picked on the way leave no trace; the font returned is the last one.
  EXPECT_EQ(win32::GetFaceName(lf.lfFaceName),
            std::u16string(u"") + QString::fromUtf8(c.faces.back()).toStdU16String());
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontFamilyChange,
    ::testing::Values(
        FamilyCase{"RegularStaysRegular",
                   400,
                   false,
                   {"DejaVu Sans", "DejaVu Serif", "IPAGothic"},
                   400,
                   false},
        FamilyCase{
            "BoldItalicStays", 700, true, {"DejaVu Sans", "DejaVu Serif", "IPAPGothic"}, 700, true},
        FamilyCase{"ItalicStays", 400, true, {"DejaVu Serif", "DejaVu Sans"}, 400, true},
        FamilyCase{"BoldStays", 700, false, {"IPAGothic", "DejaVu Sans"}, 700, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtDialogs, FontDialogRefusesSizesOutsideTheLimits) {
  // At 96 dpi 40 pixels are 40 * 72 / 96 = 30 points, above the maximum of 20 set below.
  win32::LOGFONTA lf = Face("IPAGothic", -40);  // 30 points
  win32::CHOOSEFONTA cf{};
  cf.lStructSize = win32::kChooseFontSize;
  cf.lpLogFont = &lf;
  cf.Flags = win32::CF_INITTOLOGFONTSTRUCT | win32::CF_LIMITSIZE;
  cf.nSizeMin = 8;
  cf.nSizeMax = 20;
  bool warned = false;
  WhenOpen([&](QDialog& d) {
    auto* font = &d;
    // The warning comes up over the dialog; answer it, then give up with Cancel.
    QTimer::singleShot(0, [&, font] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        warned = true;
        box->accept();
      }
      // The refused size keeps the font dialog open after the warning, so it has to be cancelled
      // for ChooseFontA to return.
      font->reject();
    });
    // Accepting brings up the warning and waits in it. The zero timer set above fires inside that
    // wait, which is why it is started first.
    d.accept();
  });
  EXPECT_EQ(win32::ChooseFontA(&cf), win32::FALSE);
  EXPECT_TRUE(warned);
  EXPECT_EQ(lf.lfHeight, -40) << "a cancelled dialog leaves the font";
}

TEST_F(QtDialogs, PrintDialogOffersAndReturnsThePageRange) {
  win32::PRINTDLGA pd{};
  pd.lStructSize = win32::kPrintDlgSize;
  // PD_PAGENUMS makes the dialog open on the page range 2 to 4 instead of on all pages.
  pd.Flags = win32::PD_PAGENUMS | win32::PD_NOSELECTION;
  pd.nMinPage = 1;
  pd.nMaxPage = 9;
  pd.nFromPage = 2;
  pd.nToPage = 4;
  pd.nCopies = 3;
  int from = 0, to = 0;
  QAbstractPrintDialog::PrintRange range = QAbstractPrintDialog::AllPages;
  WhenOpen([&](QDialog& d) {
    auto& dialog = static_cast<QPrintDialog&>(d);
    from = dialog.fromPage();
    to = dialog.toPage();
    range = dialog.printRange();
    // Accepted without a change, so the range returned must be the one passed in.
    dialog.accept();
  });
  ASSERT_EQ(win32::PrintDlgA(&pd), win32::TRUE);
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 4);
  EXPECT_EQ(range, QAbstractPrintDialog::PageRange);
  EXPECT_TRUE(pd.Flags & win32::PD_PAGENUMS);
  EXPECT_EQ(pd.nFromPage, 2);
  EXPECT_EQ(pd.nToPage, 4);
  EXPECT_EQ(pd.nMinPage, 1);
  EXPECT_EQ(pd.nMaxPage, 9);
}

// Typing the start of a face's name picks it, as in the platform's dialog; whether the
// field holds the keyboard focus yet (a window not yet active) makes no difference.
TEST_F(QtDialogs, FontDialogFaceFieldPicksTheFaceTyped) {
  if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Serif"))) GTEST_SKIP();
  for (const bool focused : {true, false}) {
    SCOPED_TRACE(focused ? "field focused" : "field without focus");
    win32::LOGFONTA lf = Face("IPAPGothic", 12);
    win32::CHOOSEFONTA cf{};
    cf.lStructSize = win32::kChooseFontSize;
    cf.lpLogFont = &lf;
    cf.Flags = win32::CF_INITTOLOGFONTSTRUCT | win32::CF_SCREENFONTS;
    QString shown;
    WhenOpen([&](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>(QStringLiteral("faceEdit"));
      ASSERT_NE(edit, nullptr);
      shown = edit->text();
      if (focused)
        edit->setFocus();
      else
        edit->clearFocus();
      // Selects the name already there, so that the typed text replaces it and is not added to it.
      edit->selectAll();
      // Nine characters are enough to tell DejaVu Serif from DejaVu Sans. QTest sends the keys
      // straight to the field, so they arrive without keyboard focus too.
      QTest::keyClicks(edit, QStringLiteral("DejaVu Se"));
      d.accept();
    });
    ASSERT_NE(win32::ChooseFontA(&cf), win32::FALSE);
    EXPECT_EQ(shown, QStringLiteral("IPAPGothic"));
    EXPECT_EQ(win32::GetFaceName(lf.lfFaceName), u"DejaVu Serif");
    // 700 is the weight Face() sets; typing a name must change the face alone.
    EXPECT_EQ(lf.lfWeight, 700) << "the style stays";
  }
}

// The texts Qt's translation leaves in English are Japanese too.
TEST_F(QtDialogs, PrintDialogSpeaksJapanese) {
  win32::PRINTDLGA pd{};
  pd.lStructSize = win32::kPrintDlgSize;
  pd.nMinPage = 1;
  pd.nMaxPage = 9;
  QStringList texts;
  WhenOpen([&](QDialog& d) {
    // Collects the texts of buttons, which include radio buttons and check boxes, and the titles
    // of group boxes.
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) texts << b->text();
    for (QGroupBox* g : d.findChildren<QGroupBox*>()) texts << g->title();
    d.reject();
  });
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  for (const char* english : {"Pages", "Double Sided Printing", "Off", "Long side binding"}) {
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
  }
  // The search for English texts would also pass on an empty list; finding these two shows that
  // the dialog's texts were really collected.
  EXPECT_TRUE(texts.contains(QStringLiteral("ページ指定")));
  EXPECT_TRUE(texts.contains(QStringLiteral("両面印刷")));
}

}  // namespace
