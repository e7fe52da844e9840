#pragma once
// Keeps a line edit on one line as the platform's single-line edit fields do: of text
// pasted, dropped or typed in, only what stands before its first line break goes in.
#include <QValidator>

namespace qtk {

class SingleLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Cuts `input` as above (the inserted text ends at the cursor `pos`); always Acceptable.
  State validate(QString& input, int& pos) const override;
};

}  // namespace qtk
