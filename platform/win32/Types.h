#pragma once
// Scalar and handle types of our Win32 stand-in. Handles are small integers issued
// and checked by the layer (0 is never a valid handle), so a stale or foreign handle
// is an error result, never a wild pointer.
#include <cstdint>

namespace win32 {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using INT = std::int32_t;
using SHORT = std::int16_t;
using BOOL = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using LPARAM = std::intptr_t;

using HANDLE = std::int32_t;
using HWND = HANDLE;
using HRGN = HANDLE;
using HDC = HANDLE;
using HGLOBAL = HANDLE;
using HINSTANCE = HANDLE;
using HGDIOBJ = HANDLE;

struct RECT {
  LONG left, top, right, bottom;  // right and bottom exclusive
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

}  // namespace win32
