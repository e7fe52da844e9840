#include "examples/dialogdemo/DemoReport.h"

#include <cstdint>
#include <cstdio>

#include "dialogs/cCommonDlg.h"

namespace demo {
namespace {

std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Number(std::int32_t value) { return Text(std::to_string(value)); }

// A multiple selection (folder NUL name NUL name) shown with blanks between its parts.
std::u16string Printable(std::u16string text) {
  for (char16_t& c : text) {
    if (c == u'\0') c = u' ';
  }
  return text;
}

}  // namespace

std::u16string ColorRefText(std::int32_t color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
  return Text(buf);
}

std::u16string HtmlColorText(std::int32_t color) {
  const auto c = static_cast<std::uint32_t>(color);
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
  return Text(buf);
}

std::u16string TitleOf(const std::u16string& fileName) {
  if (fileName.find(u'\0') != std::u16string::npos) return {};
  const std::size_t slash = fileName.find_last_of(u'/');
  return slash == std::u16string::npos ? fileName : fileName.substr(slash + 1);
}

std::vector<std::u16string> OutputLines(const std::u16string& what, const cCommonDlg& d) {
  return {
      what + u": Action=" + Number(d.Action()),
      u"CancelButton=" + Number(d.CancelButton()),
      u"ErrNumber=" + Number(d.ErrNumber()) + u" " + d.ErrDescription(),
      u"Color=" + ColorRefText(d.Color()),
      u"Font=" + d.FontName() + u" " + Number(d.FontSize()) + u"pt Bold=" + Number(d.FontBold()) +
          u" Italic=" + Number(d.FontItalic()),
      u"Underline=" + Number(d.FontUnderline()) + u" Strikethru=" + Number(d.FontStrikethru()),
      u"FromPage=" + Number(d.FromPage()) + u" ToPage=" + Number(d.ToPage()) + u" Min=" +
          Number(d.Min()) + u" Max=" + Number(d.Max()),
      u"Copies=" + Number(d.Copies()),
  };
}

std::vector<std::u16string> WindowLines(const std::u16string& what, const cCommonDlg& d) {
  std::vector<std::u16string> lines = OutputLines(what, d);
  lines[3] += u" " + HtmlColorText(d.Color());
  // The file dialogs have no button of their own: they are the Action numbers 1 and 2
  // (the other dialogs leave Action as it was, so only the Action button counts).
  if (what == u"Action" && (d.Action() == 1 || d.Action() == 2)) {
    lines.push_back(u"FileName=" + Printable(d.FileName()));
    lines.push_back(u"FileTitle=" + TitleOf(d.FileName()));
  }
  return lines;
}

}  // namespace demo
