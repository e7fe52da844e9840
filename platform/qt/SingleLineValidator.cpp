#include "platform/qt/SingleLineValidator.h"

namespace qtk {
namespace {

qsizetype FirstBreak(const QString& text, qsizetype from = 0) {
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') return i;
  }
  return -1;
}

}  // namespace

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  const qsizetype cut = FirstBreak(input);
  if (cut < 0) return Acceptable;
  if (cut < pos) {
    // The text before the edit had no break, so this one came with the text just put in,
    // which ends at the cursor: drop from the break to the cursor, keep what follows.
    QString after = input.mid(pos);
    const qsizetype again = FirstBreak(after);
    if (again >= 0) after.truncate(again);
    input = input.left(cut) + after;
    pos = static_cast<int>(cut);
  } else {
    input.truncate(cut);
    if (pos > cut) pos = static_cast<int>(cut);
  }
  return Acceptable;
}

}  // namespace qtk
