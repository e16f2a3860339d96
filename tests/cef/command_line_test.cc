/*
 * Checks how a command line is split into program, switches and arguments, and what appending,
 * copying and missing input do to it. Two helpers copy the CEF containers into plain standard
 * ones, so that a whole result can be compared with a table row in one step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_command_line.h"

namespace {

using Switches = std::map<std::string, std::string>;
using Arguments = std::vector<std::string>;

// One input with its expected split. The first entry is the program and the second names the row
// in failure traces, so a row needs at least two entries.
struct ParseCase {
  std::vector<const char*> argv;
  Switches switches;
  Arguments arguments;
};

Switches SwitchesOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::SwitchMap map;
  command_line->GetSwitches(map);
  Switches switches;
  for (const auto& [name, value] : map)
    switches[name] = value;
  return switches;
}

Arguments ArgumentsOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::ArgumentList list;
  command_line->GetArguments(list);
  return Arguments(list.begin(), list.end());
}

TEST(CommandLineTest, ParsesSwitchesAndArguments) {
  // One or two dashes start a switch, and the first "=" ends its name, so a value may hold further
  // ones, as in "x=1=2". A repeated switch keeps its last value. A bare "--" is dropped and turns
  // all that follows into arguments. Entries without a name, such as "-" or "--=value", are
  // arguments too.
  const ParseCase cases[] = {
      {{"prog", "--a", "--b=1", "-c=2", "-d", "plain"},
       {{"a", ""}, {"b", "1"}, {"c", "2"}, {"d", ""}},
       {"plain"}},
      {{"prog", "--url=http://host/?x=1=2"}, {{"url", "http://host/?x=1=2"}}, {}},
      {{"prog", "--empty=", "--repeat=1", "--repeat=2"}, {{"empty", ""}, {"repeat", "2"}}, {}},
      {{"prog", "first", "--after-argument", "--", "--not-a-switch", "-x"},
       {{"after-argument", ""}},
       {"first", "--not-a-switch", "-x"}},
      {{"prog", "-", "--=value", "-=x", ""}, {}, {"-", "--=value", "-=x", ""}},
      {{"prog", "--Mixed-Case=Value"}, {{"Mixed-Case", "Value"}}, {}},
      {{"prog", "--name=\xC3\xA9t\xC3\xA9"}, {{"name", "\xC3\xA9t\xC3\xA9"}}, {}},
  };
  for (const ParseCase& test_case : cases) {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    // The vector has no closing null, so the size, with the program counted in, is what bounds the
    // read.
    command_line->InitFromArgv(static_cast<int>(test_case.argv.size()), test_case.argv.data());
    SCOPED_TRACE(test_case.argv[1]);
    EXPECT_EQ(command_line->GetProgram(), "prog");
    EXPECT_EQ(SwitchesOf(command_line), test_case.switches);
    EXPECT_EQ(ArgumentsOf(command_line), test_case.arguments);
  }
}

TEST(CommandLineTest, MissingInputGivesAnEmptyCommandLine) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(0, nullptr);
  EXPECT_EQ(command_line->GetProgram(), "");
  const char* with_null[] = {"prog", nullptr, "--a"};
  // The null in the middle is skipped rather than taken as the end: "--a" after it is still found.
  command_line->InitFromArgv(3, with_null);
  EXPECT_EQ(SwitchesOf(command_line), (Switches{{"a", ""}}));
  EXPECT_FALSE(command_line->HasSwitch("missing"));
  // A missing switch and a switch without a value both give an empty string; only HasSwitch tells
  // them apart.
  EXPECT_EQ(command_line->GetSwitchValue("missing"), "");
}

TEST(CommandLineTest, AppendedSwitchesReplaceValuesAndCopiesAreIndependent) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  const char* argv[] = {"prog", "--top-chrome-md=material"};
  command_line->InitFromArgv(2, argv);
  command_line->AppendSwitch("use-mock-keychain");
  command_line->AppendSwitchWithValue("top-chrome-md", "non-material");
  // An empty name adds nothing, which is why the size below is 2: one appended switch and one
  // whose value was replaced.
  command_line->AppendSwitch("");
  command_line->AppendArgument("extra");
  // Taken before the next switch is added, so a copy that shared its state would make
  // "only-in-copy" show up in the source as well.
  CefRefPtr<CefCommandLine> copy = command_line->Copy();
  copy->AppendSwitch("only-in-copy");

  EXPECT_TRUE(command_line->HasSwitch("use-mock-keychain"));
  EXPECT_EQ(command_line->GetSwitchValue("use-mock-keychain"), "");
  EXPECT_EQ(command_line->GetSwitchValue("top-chrome-md"), "non-material");
  EXPECT_EQ(SwitchesOf(command_line).size(), 2u);
  EXPECT_EQ(ArgumentsOf(command_line), Arguments{"extra"});
  EXPECT_FALSE(command_line->HasSwitch("only-in-copy"));
  EXPECT_TRUE(copy->HasSwitch("only-in-copy"));
  EXPECT_EQ(copy->GetProgram(), "prog");
}

}  // namespace
