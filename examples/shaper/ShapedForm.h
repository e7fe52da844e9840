#pragma once
// A window that takes the shape of a region project file: any click on it closes it.
#include "platform/forms/Form.h"

namespace shaperdemo {

class ShapedForm : public forms::Form {
 public:
  ShapedForm();
  void Form_Click() override;
};

}  // namespace shaperdemo
