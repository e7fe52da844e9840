#pragma once
// The process's module handle (the application's instance handle).
#include "platform/win32/Types.h"

namespace win32 {

// The instance handle of the running program for nullptr; 0 for any named module
// (the layer loads no other modules).
HINSTANCE GetModuleHandleA(const char* lpModuleName);

}  // namespace win32
