// The help engines: HelpKey's conversion, the guards of ShowHelp and ShowHtmlHelp, what
// each engine is handed, and the file the desktop viewer is given.
#include <gtest/gtest.h>

#include "platform/win32/Help.h"
#include "tests/dialogs/OwnerFormFixture.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"
#include "tests/support/CodePageGuard.h"

using rgntest::CodePageGuard;
using testing_dialogs::ScriptedHelp;
using testing_dialogs::ThrowsDialogError;

namespace {

// --- HelpKey -----------------------------------------------------------------------

struct KeyCase {
  std::u16string text;
  // What the getter returns once the text has gone through a number: its plain decimal form,
  // without blanks, plus sign or leading zeros.
  std::u16string readBack;
};

class HelpKeyNumbers : public ::testing::TestWithParam<KeyCase> {};

// Setter and getter share the name HelpKey. The text is converted on the way in and written out
// again on the way back, so u"007" returns as u"7" and u" 42 " as u"42".
TEST_P(HelpKeyNumbers, ReadBackAsDecimalText) {
  cCommonDlg dlg;
  dlg.HelpKey(GetParam().text);
  EXPECT_EQ(dlg.HelpKey(), GetParam().readBack);
}

// The last two values are the limits of a signed 32-bit integer and must still be accepted.
INSTANTIATE_TEST_SUITE_P(Texts, HelpKeyNumbers,
                         ::testing::Values(KeyCase{u"12", u"12"}, KeyCase{u"-5", u"-5"},
                                           KeyCase{u"0", u"0"}, KeyCase{u"007", u"7"},
                                           KeyCase{u" 42 ", u"42"}, KeyCase{u"+3", u"3"},
                                           KeyCase{u"2147483647", u"2147483647"},
                                           KeyCase{u"-2147483648", u"-2147483648"}));

struct BadKeyCase {
  std::u16string text;
  int error;  // 13 type mismatch, 6 overflow
};

class HelpKeyErrors : public ::testing::TestWithParam<BadKeyCase> {};

// The 99 set first is the witness: a setter that stored anything before its conversion failed
// would change what the getter returns.
TEST_P(HelpKeyErrors, RaiseAndKeepTheEarlierNumber) {
  cCommonDlg dlg;
  dlg.HelpKey(u"99");
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.HelpKey(GetParam().text); }, GetParam().error));
  EXPECT_EQ(dlg.HelpKey(), u"99");
}

// Blank text is a mismatch, not zero, and full-width digits do not count as digits. 2147483648 and
// -2147483649 lie one step outside the 32-bit range, and the 23-digit text must also end as
// overflow, not as a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelpKeyErrors,
    ::testing::Values(BadKeyCase{u"", 13}, BadKeyCase{u"  ", 13}, BadKeyCase{u"abc", 13},
                      BadKeyCase{u"12a", 13}, BadKeyCase{u"1.5", 13}, BadKeyCase{u"-", 13},
                      BadKeyCase{u"1 2", 13}, BadKeyCase{u"１２", 13}, BadKeyCase{u"2147483648", 6},
                      BadKeyCase{u"-2147483649", 6}, BadKeyCase{u"99999999999999999999999", 6}));

TEST(HelpKey, FreshObjectReadsZero) {
  cCommonDlg dlg;
  EXPECT_EQ(dlg.HelpKey(), u"0");
}

// Unlike HelpKey, this key stays text: nothing is converted, and an empty string is accepted.
TEST(HtmlHelpKey, KeepsTheTextAsSet) {
  cCommonDlg dlg;
  dlg.HtmlHelpKey(u"キーワード");
  EXPECT_EQ(dlg.HtmlHelpKey(), u"キーワード");
  dlg.HtmlHelpKey(u"");
  EXPECT_EQ(dlg.HtmlHelpKey(), u"");
}

// --- ShowHelp and ShowHtmlHelp -----------------------------------------------------

class ShowHelp : public testing_dialogs::OwnerFormTest {
 protected:
  // Must stay declared before ui, whose initializer calls Install() on it. Members are destroyed
  // in reverse order, so ui also goes before the script it came from.
  ScriptedHelp help;
  win32::ScopedUi ui = help.Install();
  // Code page 65001 is UTF-8, so the Japanese file name below reaches the engine without loss.
  CodePageGuard cp{65001};
};

// Each of the three katakana becomes three UTF-8 bytes in the call, while the property still reads
// as it was set. The context -1 arrives as 0xFFFFFFFF because the data argument is unsigned.
TEST_F(ShowHelp, HandsTheEngineFileCommandAndContext) {
  dlg.HelpFile(u"/usr/share/help/ヘルプ.hlp");
  dlg.HelpCommand(static_cast<std::int32_t>(win32::HELP_KEY));
  dlg.HelpContext(-1);
  dlg.ShowHelp();
  ASSERT_EQ(help.calls.size(), 1u);
  const win32::HelpCall& c = help.calls[0];
  EXPECT_EQ(c.engine, win32::HelpEngine::Classic);
  EXPECT_EQ(c.owner, form.hWnd());
  EXPECT_EQ(c.file, "/usr/share/help/\xE3\x83\x98\xE3\x83\xAB\xE3\x83\x97.hlp");
  EXPECT_EQ(c.command, win32::HELP_KEY);
  EXPECT_EQ(c.data, 0xFFFFFFFFu) << "the context goes as the fourth argument, whatever the command";
  EXPECT_EQ(dlg.HelpFile(), u"/usr/share/help/ヘルプ.hlp");
}

// Each half leaves out one condition: first a file with command 0, then command 1 with no file.
// Either gap alone must keep the engine from being called.
TEST_F(ShowHelp, GuardsStopWithoutFileOrCommand) {
  dlg.HelpFile(u"a.hlp");
  dlg.HelpCommand(0);
  dlg.ShowHelp();
  dlg.HelpFile(u"");
  dlg.HelpCommand(1);
  dlg.ShowHelp();
  EXPECT_TRUE(help.calls.empty());
}

// Help calls report nothing through the shared result properties, even with CancelError on.
// ShowPrinter, by contrast, sets Action to 5.
TEST_F(ShowHelp, TouchesNoOutcomeProperty) {
  dlg.CancelError(cCommonDlg::True);
  dlg.HelpFile(u"a.hlp");
  dlg.HelpCommand(1);
  dlg.ShowHelp();
  dlg.HtmlHelpFile(u"a.chm");
  dlg.ShowHtmlHelp();
  EXPECT_EQ(dlg.Action(), 0);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
  EXPECT_EQ(dlg.ErrNumber(), 0);
}

// The file name is written back after its conversion to the code page. 1252 has no ゴ, so the
// property itself changes to u"help-?.hlp"; a plain ASCII name comes back the same.
TEST_F(ShowHelp, FileNameKeepsOnlyWhatItsAnsiCopyCarries) {
  CodePageGuard western(1252);
  dlg.HelpFile(u"help-ゴ.hlp");
  dlg.HelpCommand(1);
  dlg.ShowHelp();
  EXPECT_EQ(dlg.HelpFile(), u"help-?.hlp");
  dlg.HtmlHelpFile(u"plain.chm");
  dlg.ShowHtmlHelp();
  EXPECT_EQ(dlg.HtmlHelpFile(), u"plain.chm");
}

// Zero is a valid command here, whereas ShowHelp stops on it. The topic after "::" is passed on
// uncut; shortening the name is left to HelpFileToShow.
TEST_F(ShowHelp, HtmlEnginePassesCommandZero) {
  dlg.HtmlHelpFile(u"guide.chm::/intro.htm");
  dlg.HtmlHelpCommand(0);
  dlg.HtmlHelpContext(1234);
  dlg.ShowHtmlHelp();
  ASSERT_EQ(help.calls.size(), 1u);
  EXPECT_EQ(help.calls[0].engine, win32::HelpEngine::Html);
  EXPECT_EQ(help.calls[0].file, "guide.chm::/intro.htm");
  EXPECT_EQ(help.calls[0].command, 0u);
  EXPECT_EQ(help.calls[0].data, 1234u);
  EXPECT_EQ(help.calls[0].owner, form.hWnd());
}

TEST_F(ShowHelp, HtmlEngineGuardAndMissingLibrary) {
  dlg.HtmlHelpFile(u"");
  dlg.ShowHtmlHelp();
  EXPECT_TRUE(help.calls.empty());
  // From here LoadHtmlHelpA yields null, so the call below passes the file guard and stops at the
  // absent engine instead.
  help.htmlInstalled = false;
  dlg.HtmlHelpFile(u"guide.chm");
  EXPECT_NO_THROW(dlg.ShowHtmlHelp()) << "a missing engine does nothing";
  EXPECT_TRUE(help.calls.empty());
  EXPECT_EQ(win32::LoadHtmlHelpA(), nullptr);
}

// With nothing set, both methods return before they need the owner, so no error is raised. Once
// file and command are present, the missing owner raises 91, and this happens before the engine is
// called.
TEST(ShowHelpWithoutOwner, GuardsComeBeforeTheOwner) {
  ScriptedHelp help;
  auto ui = help.Install();
  cCommonDlg dlg;
  EXPECT_NO_THROW(dlg.ShowHelp());
  EXPECT_NO_THROW(dlg.ShowHtmlHelp());
  dlg.HelpFile(u"a.hlp");
  dlg.HelpCommand(1);
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.ShowHelp(); }, 91));
  dlg.HtmlHelpFile(u"a.chm");
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.ShowHtmlHelp(); }, 91));
  EXPECT_TRUE(help.calls.empty());
}

// --- The file handed to the viewer ---------------------------------------------------

struct ViewerCase {
  const char* name;
  win32::HelpEngine engine;
  std::string file;
  win32::UINT command;
  // Empty when the viewer must not be opened at all.
  std::optional<std::string> shown;
};

class ViewerFile : public ::testing::TestWithParam<ViewerCase> {};

// The two zeros are the owner and the data, which these cases leave unset.
TEST_P(ViewerFile, IsTheFilePartForDisplayCommandsOnly) {
  const ViewerCase& c = GetParam();
  EXPECT_EQ(win32::HelpFileToShow({c.engine, 0, c.file, c.command, 0}), c.shown);
}

using win32::HelpEngine;
// The name is cut at "::" or, without a topic, at ">", so both "g.chm::/t.htm>main" and
// "g.chm>main" give "g.chm". "::/t.htm" has nothing before the cut and counts as no file. The quit
// and close-all commands show nothing even with a file. The lambda supplies the test name
// suffixes, which must be unique.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewerFile,
    ::testing::Values(
        ViewerCase{"ClassicContext", HelpEngine::Classic, "a.hlp", win32::HELP_CONTEXT, "a.hlp"},
        ViewerCase{"ClassicKey", HelpEngine::Classic, "a.hlp", win32::HELP_KEY, "a.hlp"},
        ViewerCase{"ClassicQuit", HelpEngine::Classic, "a.hlp", win32::HELP_QUIT, std::nullopt},
        ViewerCase{"ClassicNoFile", HelpEngine::Classic, "", win32::HELP_CONTENTS, std::nullopt},
        ViewerCase{"HtmlTopic", HelpEngine::Html, "g.chm::/t.htm>main", win32::HH_DISPLAY_TOPIC,
                   "g.chm"},
        ViewerCase{"HtmlWindowOnly", HelpEngine::Html, "g.chm>main", win32::HH_HELP_CONTEXT,
                   "g.chm"},
        ViewerCase{"HtmlCloseAll", HelpEngine::Html, "g.chm", win32::HH_CLOSE_ALL, std::nullopt},
        ViewerCase{"HtmlTopicOnly", HelpEngine::Html, "::/t.htm", win32::HH_DISPLAY_TOC,
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
