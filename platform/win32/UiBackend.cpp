/*
 * Keeps the single UiBackend object that callers share and overwrite.
 */
#include "platform/win32/UiBackend.h"

namespace win32 {

UiBackend& CurrentUi() {
  // Built on the first call, with every slot null.
  static UiBackend ui;
  return ui;
}

}  // namespace win32
