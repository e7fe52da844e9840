#pragma once
// Sets the layer's ANSI code page for one test and restores the earlier one after.
#include <gtest/gtest.h>

#include "platform/win32/CodePage.h"

namespace rgntest {

class CodePageGuard {
 public:
  explicit CodePageGuard(win32::UINT cp) : saved_(win32::GetACP()) {
    EXPECT_TRUE(win32::SetAnsiCodePage(cp)) << "code page " << cp;
  }
  ~CodePageGuard() { win32::SetAnsiCodePage(saved_); }
  CodePageGuard(const CodePageGuard&) = delete;
  CodePageGuard& operator=(const CodePageGuard&) = delete;

 private:
  win32::UINT saved_;
};

}  // namespace rgntest
