// Labels wrap their text: at blanks first, and inside a word that alone is wider than
// the label (a long file name), so nothing runs out at the right edge.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "tests/platform/qt/ToolkitEnvironment.h"

namespace {

using rgntest::WidgetOf;

// The lowest row of the picture with a dark pixel, or -1.
int LowestInkRow(const QImage& image) {
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) return y;
    }
  }
  return -1;
}

TEST(LabelWidget, WrapsAtBlanksAndInsideWordsTooLongForALine) {
  struct Case {
    const char* name;
    const char16_t* text;
    int lines;  // lines of ink expected
  } cases[] = {
      {"short text stays on one line", u"Copies=1", 1},
      {"words wrap at the blank", u"FileName=/tmp/abcdefgh FileTitle=abcdefgh.bmp", 2},
      {"one long word wraps inside", u"averyveryveryverylongfilenamewithoutanybreak.bmp", 2},
      {"line breaks of the text are kept", u"a\nb\nc", 3},
  };
  forms::Form form;
  forms::Label label(form);
  label.Move(0, 0, 2400, 1500);  // 160 x 100 pixels
  form.Show();
  auto* widget = qobject_cast<QLabel*>(WidgetOf(label));
  ASSERT_NE(widget, nullptr);
  const int lineHeight = QFontMetrics(widget->font()).lineSpacing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label.Caption(c.text);
    const int lowest = LowestInkRow(widget->grab().toImage());
    ASSERT_GE(lowest, 0) << "no text drawn";
    EXPECT_EQ(lowest / lineHeight + 1, c.lines) << "lowest ink at row " << lowest;
  }
}

}  // namespace
