#pragma once
// Checks of the errors a call throws, in place of a try/catch in every test:
//
//   EXPECT_FILE_ERROR(forms::Open(path, OpenMode::Input, 1), FileOp::Open, ENOENT);
//   EXPECT_RGP_ERROR(rgnfile::ParseRgpText(text, table, n), RgpErrorKind::NoRecord, 0);
//   if (auto e = rgntest::Thrown<forms::FileError>([&] { Write(); })) EXPECT_EQ(e->path, p);
//
// Each fails the test when the statement throws nothing or something else.
#include <optional>
#include <typeinfo>

#include <gtest/gtest.h>

namespace rgntest {

// The E that `statement` throws; nothing (and a test failure) when it throws no E.
template <typename E, typename Statement>
std::optional<E> Thrown(Statement&& statement, const char* text = "the statement") {
  try {
    statement();
  } catch (const E& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << text << " threw " << typeid(e).name() << " (" << e.what() << "), not "
                  << typeid(E).name();
    return std::nullopt;
  }
  ADD_FAILURE() << text << " threw nothing, not " << typeid(E).name();
  return std::nullopt;
}

}  // namespace rgntest

// `statement` throws forms::FileError of `op` (a forms::FileOp) and errno `errno_`.
#define EXPECT_FILE_ERROR(statement, op_, errno_)                                              \
  do {                                                                                         \
    if (auto rgn_e_ = ::rgntest::Thrown<::forms::FileError>([&] { statement; }, #statement)) { \
      EXPECT_EQ(rgn_e_->op, op_) << #statement;                                                \
      EXPECT_EQ(rgn_e_->error, errno_) << #statement;                                          \
    }                                                                                          \
  } while (0)

// `statement` throws rgnfile::RgpFormatError of `kind` on line `line_`.
#define EXPECT_RGP_ERROR(statement, kind_, line_)                                           \
  do {                                                                                      \
    if (auto rgn_e_ =                                                                       \
            ::rgntest::Thrown<::rgnfile::RgpFormatError>([&] { statement; }, #statement)) { \
      EXPECT_EQ(rgn_e_->kind, kind_) << #statement;                                         \
      EXPECT_EQ(rgn_e_->line, line_) << #statement;                                         \
    }                                                                                       \
  } while (0)
