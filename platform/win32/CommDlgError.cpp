/*
 * Keeps one extended error code per thread, 0 until a call sets it.
 */
#include "platform/win32/CommDlgError.h"

namespace win32 {
namespace {

thread_local DWORD g_lastError = 0;

}  // namespace

DWORD CommDlgExtendedError() { return g_lastError; }

void SetCommDlgExtendedError(DWORD code) { g_lastError = code; }

}  // namespace win32
