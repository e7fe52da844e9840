#include "platform/win32/Module.h"

namespace win32 {

HINSTANCE GetModuleHandleA(const char* lpModuleName) {
  // The traditional image base of a program: never 0, and never issued to any other
  // kind of handle by the layer.
  constexpr HINSTANCE kProgram = 0x400000;
  return lpModuleName == nullptr ? kProgram : 0;
}

}  // namespace win32
