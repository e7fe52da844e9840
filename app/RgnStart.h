#pragma once
// The progress window "リージョン作成中": shows the bitmap being scanned under a
// one-line explanation. It cannot be closed by the user; the scan shows and hides it.
#include <cstdint>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

namespace app {

class RgnStart : public forms::Form {
 public:
  RgnStart();

  forms::Label Label1;
  forms::PictureBox Picture1;  // measures in pixels and takes the size of its picture

  // Refuses every close request (close box, system menu, keyboard, session end).
  void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) override;
};

}  // namespace app
