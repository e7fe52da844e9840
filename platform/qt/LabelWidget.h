#pragma once
// The native widget of a label: a QLabel whose lines wrap at word boundaries, and
// inside a word only where the word alone is wider than the label (a long path or file
// name), so no text is cut at the right edge. QLabel would let such a word run out.
#include <QLabel>

namespace qtk {

class LabelWidget : public QLabel {
 public:
  explicit LabelWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qtk
