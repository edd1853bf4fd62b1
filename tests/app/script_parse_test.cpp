// The script lines the headless run understands, and the errors for those it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"

namespace {

using quorb::script::Line;
using quorb::script::LineKind;
using quorb::script::MouseAction;
using quorb::script::MouseButtonName;
using quorb::script::ParseInlineScript;
using quorb::script::ParseResult;
using quorb::script::ParseScriptText;

// Parses text that must hold exactly one good line. The checks are not fatal, so a failed parse
// returns a default Line; indexing the empty list instead would be undefined behaviour and could
// end the whole test run.
Line ParseOne(const std::string& text) {
  const ParseResult result = ParseScriptText(text);
  EXPECT_EQ(result.error, "") << text;
  EXPECT_EQ(result.lines.size(), 1u) << text;
  return result.lines.empty() ? Line{} : result.lines[0];
}

// A script line and the kind it must parse to; the arguments are checked in the tests further
// down.
struct KindCase {
  const char* text;
  LineKind kind;
};

// Forms of one verb share a kind: open, save, cancel and text are all kDialog. Code that gets a
// Line has to look at its other fields to tell them apart, which the dialog and text tests below
// cover.
TEST(ScriptParse, EveryLineKind) {
  const KindCase cases[] = {
      {"command 40006", LineKind::kCommand},
      {"key 1", LineKind::kKey},
      {"mouse left down 10 20", LineKind::kMouse},
      {"size 500 500", LineKind::kSize},
      {"wait 100", LineKind::kWait},
      {"wait-ready", LineKind::kWaitReady},
      {"clock virtual", LineKind::kClock},
      {"dialog open cube.qbf", LineKind::kDialog},
      {"dialog save cube", LineKind::kDialog},
      {"dialog cancel", LineKind::kDialog},
      {"dialog text R U", LineKind::kDialog},
      {"title", LineKind::kTitle},
      {"menu-state 40007", LineKind::kMenuState},
      {"cube", LineKind::kCube},
      {"messages", LineKind::kMessages},
      {"clipboard", LineKind::kClipboard},
      {"clipboard set R U", LineKind::kClipboard},
      {"screenshot a.png", LineKind::kScreenshot},
      {"target Color Options", LineKind::kTarget},
      {"close", LineKind::kClose},
      {"windows", LineKind::kWindows},
      {"quit", LineKind::kQuit},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(ParseOne(c.text).kind, c.kind) << c.text;
  }
}

TEST(ScriptParse, Arguments) {
  EXPECT_EQ(ParseOne("command 40006").id, 40006u);
  // Extra blanks between the verb and its argument are skipped.
  EXPECT_EQ(ParseOne("menu-state   40038").id, 40038u);
  EXPECT_EQ(ParseOne("key s").character, 's');
  // The text ends in two blanks: the first parts the verb from its argument and the second is the
  // key itself. Trimming the end of the line before reading the key would break this.
  EXPECT_EQ(ParseOne("key  ").character, ' ');  // a blank can be typed too
  EXPECT_EQ(ParseOne("wait 1500").milliseconds, 1500u);
  EXPECT_TRUE(ParseOne("clock virtual").virtualClock);
  EXPECT_FALSE(ParseOne("clock real").virtualClock);

  // Width and height travel in x and y, the same fields that hold a mouse line's point.
  const Line size = ParseOne("size 640 480");
  EXPECT_EQ(size.x, 640);
  EXPECT_EQ(size.y, 480);

  const Line shot = ParseOne("screenshot out/main.png");
  EXPECT_EQ(shot.path, "out/main.png");
  EXPECT_EQ(shot.windowTitle, "");
  // The path ends at the first blank and the rest is the title. Blanks around the title are
  // dropped and the one inside it stays, so "views.png   Multi Views  " gives "views.png" and
  // "Multi Views".
  const Line titled = ParseOne("screenshot views.png   Multi Views  ");
  EXPECT_EQ(titled.path, "views.png");
  EXPECT_EQ(titled.windowTitle, "Multi Views");

  EXPECT_EQ(ParseOne("target   Quorb Cube Teacher ").windowTitle, "Quorb Cube Teacher");
  // The word main is turned into the empty title, the same value a screenshot line has when it
  // names no window.
  EXPECT_EQ(ParseOne("target main").windowTitle, "");  // back to the main window
}

// What a mouse line must give. A line that names no button is expected to carry kNone, so a plain
// move differs from a drag.
struct MouseCase {
  const char* text;
  MouseButtonName button;
  MouseAction action;
  int x;
  int y;
};

TEST(ScriptParse, DialogLinesTakeTheRestOfTheLineAsThePath) {
  struct Case {
    const char* text;
    const char* path;  // empty: the dialog is cancelled
  };
  // A path may contain blanks without quoting, as "my cubes" does, but the blanks around it are
  // cut.
  const Case cases[] = {
      {"dialog open /tmp/my cubes/first.qbf", "/tmp/my cubes/first.qbf"},
      {"dialog save   cube  ", "cube"},
      {"dialog cancel", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOne(c.text).path, c.path) << c.text;
  }
}

// Two flags are needed: replaceAnswer says that the line answers the replace question and replace
// holds the answer. With replace alone, "no" would look the same as a line that answers nothing.
TEST(ScriptParse, ReplaceLinesTakeYesOrNoOnly) {
  const Line yes = ParseOne("dialog replace yes");
  EXPECT_TRUE(yes.replaceAnswer);
  EXPECT_TRUE(yes.replace);
  const Line no = ParseOne("dialog replace no");
  EXPECT_TRUE(no.replaceAnswer);
  EXPECT_FALSE(no.replace);
  // After save, the word replace is just a file name, so the line must not count as an answer.
  EXPECT_FALSE(ParseOne("dialog save replace").replaceAnswer);
  // A missing answer, an unknown one, one word too many and capitals are all refused. Searching
  // with rfind from position 0 matches only at the start, so this is a prefix test.
  for (const char* refused : {"dialog replace", "dialog replace maybe", "dialog replace yes no",
                              "dialog replace YES"}) {
    EXPECT_EQ(ParseInlineScript(refused).error.rfind("line 1: expected \"dialog open|save", 0), 0u)
        << refused;
  }
}

TEST(ScriptParse, TextLinesTakeTheRestOfTheLine) {
  struct Case {
    const char* text;
    bool textAnswer;
    bool setsText;
    const char* answer;
  };
  // An empty text still counts: "dialog text" answers with nothing and "clipboard set" sets
  // nothing, and only their flags tell them from lines without a text. In "dialog open text" the
  // last word is a path, so both flags stay false. Blanks inside a text are kept, as in "R  U",
  // while those around it go.
  const Case cases[] = {
      {"dialog text (R U R' U')6", true, false, "(R U R' U')6"},
      {"dialog text   R  U  ", true, false, "R  U"},
      {"dialog text", true, false, ""},
      {"dialog open text", false, false, ""},
      {"clipboard set F2 (M E)3", false, true, "F2 (M E)3"},
      {"clipboard set", false, true, ""},
      {"clipboard", false, false, ""},
  };
  for (const Case& c : cases) {
    const Line line = ParseOne(c.text);
    EXPECT_EQ(line.textAnswer, c.textAnswer) << c.text;
    EXPECT_EQ(line.setsText, c.setsText) << c.text;
    EXPECT_EQ(line.text, c.answer) << c.text;
  }
  // The full message is compared here: the line number, the accepted forms, then the refused line
  // in quotes.
  const ParseResult refused = ParseInlineScript("clipboard get");
  EXPECT_EQ(refused.error,
            "line 1: expected \"clipboard | clipboard set TEXT\", got \"clipboard get\"");
}

TEST(ScriptParse, MouseLines) {
  // Zero and negative coordinates are accepted, so a drag can go past the left edge of the client
  // area, as -5 does.
  const MouseCase cases[] = {
      {"mouse left down 10 20", MouseButtonName::kLeft, MouseAction::kDown, 10, 20},
      {"mouse left up 11 21", MouseButtonName::kLeft, MouseAction::kUp, 11, 21},
      {"mouse right down 0 0", MouseButtonName::kRight, MouseAction::kDown, 0, 0},
      {"mouse right up 5 6", MouseButtonName::kRight, MouseAction::kUp, 5, 6},
      {"mouse move 300 200", MouseButtonName::kNone, MouseAction::kMove, 300, 200},
      {"mouse left move -5 7", MouseButtonName::kLeft, MouseAction::kMove, -5, 7},
  };
  for (const MouseCase& c : cases) {
    const Line line = ParseOne(c.text);
    EXPECT_EQ(line.button, c.button) << c.text;
    EXPECT_EQ(line.action, c.action) << c.text;
    EXPECT_EQ(line.x, c.x) << c.text;
    EXPECT_EQ(line.y, c.y) << c.text;
  }
}

TEST(ScriptParse, FileLinesSkipBlanksAndCommentsAndKeepTheirNumbers) {
  const ParseResult result = ParseScriptText("# a demo\r\ncommand 40006\n\n  title  \r\n");
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0].number, 2);
  EXPECT_EQ(result.lines[0].kind, LineKind::kCommand);
  EXPECT_EQ(result.lines[1].number, 4);
  EXPECT_EQ(result.lines[1].kind, LineKind::kTitle);
}

// Inline pieces are numbered from 1 like the lines of a file, so an error in either can be located
// the same way; the third piece here is number 3.
TEST(ScriptParse, InlineLinesAreSeparatedBySemicolonAndBlank) {
  const ParseResult result = ParseInlineScript("command 40006; command 40012; screenshot a.png");
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[1].id, 40012u);
  EXPECT_EQ(result.lines[2].number, 3);
  EXPECT_EQ(result.lines[2].path, "a.png");
}

// A refused text and how its error must begin. Only the start is given, because the message goes
// on to quote the refused line.
struct ErrorCase {
  const char* text;
  const char* errorStart;
};

TEST(ScriptParse, ErrorsNameTheLine) {
  const ErrorCase cases[] = {
      {"title\nfly away", "line 2: unknown line \"fly away\""},
      {"command", "line 1: expected \"command ID\""},
      {"command 4x", "line 1: expected \"command ID\""},
      {"command 70000", "line 1: expected \"command ID\""},
      {"command -1", "line 1: expected \"command ID\""},
      {"menu-state", "line 1: expected \"menu-state ID\""},
      {"key", "line 1: expected \"key C\""},
      {"key ab", "line 1: expected \"key C\""},
      {"mouse left 1 2", "line 1: expected \"mouse left|right down|up|move X Y\""},
      {"mouse down 1 2", "line 1: expected \"mouse left|right down|up|move X Y\""},
      {"mouse left down 1", "line 1: expected \"mouse left|right down|up|move X Y\""},
      {"mouse left down 1 40000", "line 1: expected \"mouse left|right down|up|move X Y\""},
      {"size 0 10", "line 1: expected \"size W H\""},
      {"size 10", "line 1: expected \"size W H\""},
      {"wait soon", "line 1: expected \"wait MS\""},
      {"wait -5", "line 1: expected \"wait MS\""},
      {"clock fast", "line 1: expected \"clock virtual|real\""},
      {"dialog", "line 1: expected \"dialog open|save PATH | dialog replace yes|no | dialog color RRGGBB | dialog text TEXT | dialog cancel\""},
      {"dialog open", "line 1: expected \"dialog open|save PATH | dialog replace yes|no | dialog color RRGGBB | dialog text TEXT | dialog cancel\""},
      {"dialog cancel now", "line 1: expected \"dialog open|save PATH | dialog replace yes|no | dialog color RRGGBB | dialog text TEXT | dialog cancel\""},
      {"dialog print x.qbf", "line 1: expected \"dialog open|save PATH | dialog replace yes|no | dialog color RRGGBB | dialog text TEXT | dialog cancel\""},
      {"title now", "line 1: expected \"title\""},
      {"quit 0", "line 1: expected \"quit\""},
      {"screenshot", "line 1: expected \"screenshot FILE.png [WINDOW-TITLE]\""},
      {"screenshot picture.bmp", "line 1: expected \"screenshot FILE.png [WINDOW-TITLE]\""},
      {"target", "line 1: expected \"target TITLE|main\""},
      {"close About", "line 1: expected \"close\""},
      {"windows all", "line 1: expected \"windows\""},
  };
  for (const ErrorCase& c : cases) {
    const ParseResult result = ParseScriptText(c.text);
    EXPECT_EQ(result.error.rfind(c.errorStart, 0), 0u) << c.text << " gave: " << result.error;
    // One bad line refuses the whole script: even the good "title" ahead of "fly away" is not
    // returned, so a caller cannot run half a script by mistake.
    EXPECT_TRUE(result.lines.empty()) << c.text;
  }
  // Only a semicolon followed by a blank separates lines. "title; cube;quit" therefore splits into
  // "title" and "cube;quit", and the second is unknown as a whole.
  const ParseResult inlineError = ParseInlineScript("title; cube;quit");
  EXPECT_EQ(inlineError.error, "line 2: unknown line \"cube;quit\"");
}

}  // namespace
