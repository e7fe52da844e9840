#pragma once
// The preview window of the test display: the bitmap cut to its shape. A click on it
// hides it and frees a region the shaper still holds.
#include "platform/forms/Form.h"

namespace shape {

class TestRgn : public forms::Form {
 public:
  TestRgn();
  void Form_Click() override;
};

}  // namespace shape
