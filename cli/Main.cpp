/*
 * Builds the command line from the command objects, parses it and turns the outcome into an exit
 * status. Each command first registers its subcommand with the parser; after parsing, the first
 * one that says it was chosen runs, and its return value becomes the status. Errors from parsing
 * or running end here as a printed failure, with 2 for usage and 1 for the rest.
 */
#include "cli/Main.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <utility>

#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/Language.h"

namespace cli {
namespace {

// The help's own words in Japanese under a Japanese locale (the value types stay
// TEXT and INT: the columns are counted in bytes, and ASCII keeps them lined up).
void JapaneseHelpWords(CLI::App& app) {
  const auto formatter = app.get_formatter();
  for (const auto& [key, word] : {std::pair<const char*, const char*>{"Usage", "使い方"},
                                  {"OPTIONS", "オプション"},
                                  {"SUBCOMMAND", "サブコマンド"},
                                  {"Positionals", "引数"},
                                  {"REQUIRED", "必須"},
                                  {"Excludes", "同時に使えない"}})
    formatter->label(key, word);
  // The overload with a filter goes through all declared subcommands; the one without gives only
  // those already parsed, none at this point.
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
    sub->group("サブコマンド");
    for (CLI::Option* option : sub->get_options([](CLI::Option* o) { return o->nonpositional(); }))
      option->group("オプション");
  }
  for (CLI::Option* option : app.get_options([](CLI::Option* o) { return o->nonpositional(); }))
    option->group("オプション");
}

}  // namespace

int Main(int argc, char** argv, const Platform& platform) {
  CLI::App app(Say("ビットマップからウィンドウの形（リージョンプロジェクトファイル "
                   ".rgp）を作り、使います。\n"
                   "引数なしで起動するとウィンドウが開きます。",
                   "Makes window shapes (region project files, .rgp) from bitmaps and uses them.\n"
                   "Without arguments the program opens its window."),
               "rgnform");
  app.require_subcommand(1);
  app.fallthrough(false);
  app.set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));

  std::vector<std::unique_ptr<Command>> commands = MakeCommands(platform);
  for (auto& command : commands) command->Register(app);
  // Must follow the Register calls, since it regroups the subcommands and options that exist by
  // then.
  if (JapaneseLocale()) JapaneseHelpWords(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for a help request, with exit code 0; exit() then prints the help.
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    PrintFailure(
        Say(std::string("引数が正しくありません: ") + e.what() +
                "（rgnform --help で使い方を表示します）",
            std::string("bad arguments: ") + e.what() + " (rgnform --help shows the usage)"));
    return 2;
  }
  for (auto& command : commands) {
    if (!command->Chosen()) continue;
    try {
      // UsageError has to be caught ahead of the catch-all, or a wrong option would end with
      // status 1.
      return command->Run(argc, argv);
    } catch (const UsageError& e) {
      PrintFailure(e.what());
      return 2;
    } catch (...) {
      PrintFailure(FailureText(std::current_exception()));
      return 1;
    }
  }
  return 2;
}

}  // namespace cli
