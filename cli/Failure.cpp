/*
 * Turns whatever exception a command threw into a message in the user's language and writes it to
 * stderr. FailureText rethrows the stored exception to find its type; for most types it pairs the
 * Japanese text shared with the main window with an English text made by the helpers here, and Say
 * picks one. The helpers for paths and line breaks keep multi-line window texts fit for a terminal
 * line.
 */
#include "cli/Failure.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include "app/Messages.h"
#include "app/ScanOverflow.h"
#include "cli/Language.h"
#include "platform/forms/FileIdentity.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/TextFile.h"
#include "platform/forms/Utf8.h"
#include "platform/x11/ForeignWindow.h"
#include "rgnfile/RgpMessages.h"
#include "shape/RgnShapeError.h"

namespace cli {
namespace {

// Replaces each line break character by one space, so "\r\n" becomes two spaces and the length
// stays the same.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// For texts written for message boxes, which may run over several lines.
std::string Ja(const std::u16string& text) {
  return OneLine(forms::ToUtf8(forms::ShownName(text)));
}

std::string Quote(const std::u16string& path) { return "'" + PathText(path) + "'"; }

std::string PictureEn(const forms::PictureError& e) {
  const std::string file = "bitmap " + Quote(e.path());
  switch (e.kind()) {
    case forms::PictureError::Kind::NotFound: return file + " not found.";
    case forms::PictureError::Kind::NotAPicture: return file + " is not a picture file.";
    case forms::PictureError::Kind::Unreadable:
      return file + " cannot be read: the file is damaged or may not be read.";
    case forms::PictureError::Kind::TooLarge: return file + " is too large to load.";
  }
  // Reached only by a kind without a case above. The switch has no default, so a compiler can warn
  // when a new kind is added.
  return file + " cannot be read.";
}

// Names the step that failed, then the system's reason. e.error must be an errno value, since
// strerror turns it into text.
std::string FileEn(const forms::FileError& e) {
  std::string what;
  switch (e.op) {
    case forms::FileOp::Open: what = "cannot open"; break;
    case forms::FileOp::Create: what = "cannot create"; break;
    case forms::FileOp::Read: what = "cannot read"; break;
    // Writing, closing and replacing are all steps of getting the data into the file, so the user
    // sees the same words for each.
    case forms::FileOp::Write:
    case forms::FileOp::Close:
    case forms::FileOp::Replace: what = "cannot write"; break;
  }
  return what + " file " + Quote(e.path) + ": " + std::strerror(e.error) + ".";
}

std::string RgpEn(const rgnfile::RgpFormatError& e) {
  const std::string file = "region project file " + Quote(e.path);
  // Turned into text up front, though NoRecord does not use it: that error concerns the file as a
  // whole and not one line.
  const std::string line = std::to_string(e.line);
  switch (e.kind) {
    case rgnfile::RgpErrorKind::NoRecord: return file + " holds no region data.";
    case rgnfile::RgpErrorKind::MalformedField: return file + ": line " + line + " is malformed.";
    case rgnfile::RgpErrorKind::NumberOutOfRange:
      return file + ": line " + line + " holds a number out of range.";
    case rgnfile::RgpErrorKind::IncompleteRecord: return file + ": line " + line + " is cut short.";
    case rgnfile::RgpErrorKind::TooManyRecords:
      return file + ": line " + line + " goes beyond the limit of " +
             std::to_string(rgnfile::kTableLast) + " records.";
  }
  return file + " is malformed.";
}

std::string ShapeEn(const shape::RgnShapeError& e) {
  const std::string file = "region project file " + Quote(e.path);
  // Every kind except EmptyShape gets the text about coordinates, which relies on e.record to name
  // the run. A new kind needs its own branch here.
  if (e.kind == shape::RgnShapeErrorKind::EmptyShape)
    return file + " has no pixel a window can show.";
  return file + ": run " + std::to_string(e.record) + " has coordinates too large for a window.";
}

// Writes both languages itself, unlike the other helpers, which give only the English text. The
// subject is a display name for NoDisplay, and the window's id or title in the cases that quote it
// as a window.
std::string ForeignText(const x11::ForeignWindowError& e) {
  const std::string& s = e.subject;
  switch (e.kind) {
    case x11::ForeignErrorKind::NoDisplay:
      // An empty subject means that there was no display name to try, so the advice is to set
      // DISPLAY and not to correct it.
      if (s.empty())
        return Say("DISPLAY が設定されていないため、X のディスプレイに接続できません。",
                   "no X display to connect to: DISPLAY is not set.");
      return Say("X のディスプレイ「" + s + "」に接続できません。DISPLAY を確かめてください。",
                 "cannot connect to X display '" + s + "': check DISPLAY.");
    case x11::ForeignErrorKind::NoShapeExtension:
      return Say("X サーバーが SHAPE 拡張に対応していないため、ウィンドウの形を変えられません。",
                 "the X server has no SHAPE extension: window shapes cannot be changed.");
    case x11::ForeignErrorKind::NotFound:
      return Say("ウィンドウ「" + s + "」が見つかりません。", "window '" + s + "' not found.");
    case x11::ForeignErrorKind::Ambiguous:
      return Say(
          "「" + s + "」という名前のウィンドウが複数あります。--window で ID を指定してください。",
          "several windows are named '" + s + "': give its id with --window.");
    case x11::ForeignErrorKind::Refused:
      return Say(
          "ウィンドウ「" + s + "」の形を変更できません。ウィンドウが閉じられた可能性があります。",
          "window '" + s + "' refused its new shape; it may have been closed.");
  }
  return e.what();
}

}  // namespace

std::string PathText(const std::u16string& path) { return forms::ToUtf8(forms::ShownName(path)); }

std::string FailureText(std::exception_ptr error) {
  try {
    // Rethrowing is the only way to look inside an exception_ptr. It must not be null: rethrowing
    // a null pointer is undefined.
    std::rethrow_exception(std::move(error));
  } catch (const UsageError& e) {
    // The text was already chosen by Say where it was thrown, so it is only put on one line. This
    // handler and the next must stay above std::exception, their base class, which would otherwise
    // report them as unexpected errors.
    return OneLine(e.what());
  } catch (const TaskError& e) {
    return OneLine(e.what());
  } catch (const forms::PictureError& e) {
    // Both texts are built before Say chooses, so both helpers must cope with every kind of error.
    return Say(Ja(app::PictureFailureMessage(e)), PictureEn(e));
  } catch (const app::ScanOverflow& e) {
    return Say(Ja(app::TooManyPixelsMessage(e.path, e.limit)),
               "bitmap " + Quote(e.path) + " has too many non-white pixels to make a region: " +
                   "at most 1,000,000 are allowed.");
  } catch (const forms::SameFileError& e) {
    return Say(Ja(app::SameFileMessage(e.path)),
               "project file " + Quote(e.path) + " is the bitmap itself: give another name.");
  } catch (const forms::FileError& e) {
    return Say(Ja(rgnfile::FileErrorMessage(e)), FileEn(e));
  } catch (const rgnfile::RgpFormatError& e) {
    return Say(Ja(rgnfile::RgpFormatMessage(e)), RgpEn(e));
  } catch (const shape::RgnShapeError& e) {
    return Say(Ja(shape::RgnShapeMessage(e)), ShapeEn(e));
  } catch (const x11::ForeignWindowError& e) {
    // ForeignText has already chosen the language, so no Say is needed.
    return ForeignText(e);
  } catch (const std::bad_alloc&) {
    return Say("メモリが足りません。", "out of memory.");
  } catch (const std::exception& e) {
    return Say(Ja(app::UnexpectedFailureMessage(e.what())),
               std::string("unexpected error: ") + e.what());
  } catch (...) {
    // Something was thrown that is no std::exception and has no text, hence the null pointer.
    return Say(Ja(app::UnexpectedFailureMessage(nullptr)), "unexpected error.");
  }
}

void PrintFailure(const std::string& text) {
  const std::string line = "rgnform: " + text + "\n";
  std::size_t done = 0;
  // write may take only part of the line, for instance into a nearly full pipe, so the loop goes
  // on from `done`. On an error or a count of 0 it gives up, as there is nowhere left to report
  // to.
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace cli
