// The while-busy line: its time and the key or close line it gives, parsed by that line's verb.
#include <gtest/gtest.h>

#include <string>

#include "script.h"

namespace {

using quorb::script::LineKind;
using quorb::script::ParseResult;
using quorb::script::ParseScriptText;

// One accepted line and the fields expected of the single parsed line it yields.
struct GivenCase {
  const char* text;
  unsigned milliseconds;
  // Compared with busyKind, since the line's own kind stays kWhileBusy whichever line it gives.
  LineKind gives;
  char character;
  // Shift is kept apart from the character: "shift-key 1" expects '1' with shift set, not '!'.
  bool shift;
  // Nonzero just for the named key Esc (0x1B); the rows that type a character, and close, expect
  // 0.
  unsigned virtualKey;
};

TEST(WhileBusyParse, TakesTheTimeAndTheLineItGives) {
  const GivenCase cases[] = {
      {"while-busy 1500 press Esc", 1500, LineKind::kKey, '\x1b', false, 0x1B},
      {"while-busy 0 key 7", 0, LineKind::kKey, '7', false, 0},
      // A key line may type a blank, taken from the text as the key line itself takes it.
      {"while-busy 20 key  ", 20, LineKind::kKey, ' ', false, 0},
      {"while-busy 20 shift-key 1", 20, LineKind::kKey, '1', true, 0},
      {"while-busy  300   close", 300, LineKind::kClose, 0, false, 0},
  };
  for (const GivenCase& c : cases) {
    const ParseResult result = ParseScriptText(c.text);
    ASSERT_EQ(result.error, "") << c.text;
    // Must be an ASSERT: lines[0] below would read past the end of an empty result. A failure here
    // ends the test, so later rows are not tried.
    ASSERT_EQ(result.lines.size(), 1u) << c.text;
    const auto& line = result.lines[0];
    EXPECT_EQ(line.kind, LineKind::kWhileBusy) << c.text;
    EXPECT_EQ(line.milliseconds, c.milliseconds) << c.text;
    EXPECT_EQ(line.busyKind, c.gives) << c.text;
    EXPECT_EQ(line.character, c.character) << c.text;
    EXPECT_EQ(line.shift, c.shift) << c.text;
    EXPECT_EQ(line.virtualKey, c.virtualKey) << c.text;
  }
}

TEST(WhileBusyParse, RefusesAnythingButAKeyOrCloseLineAfterATime) {
  const char* const refused[] = {
      "while-busy",
      "while-busy 100",
      "while-busy soon key 7",
      "while-busy -1 key 7",
      "while-busy 100 command 40006",
      "while-busy 100 wait 5",
      "while-busy 100 while-busy 5 key 7",
      "while-busy 100 key ab",
      "while-busy 100 close now",
      "while-busy 100 fly",
  };
  for (const char* text : refused) {
    const ParseResult result = ParseScriptText(text);
    // The message quotes the whole line whichever part is wrong, so "key ab" after a good time
    // gets this error too.
    EXPECT_EQ(result.error, "line 1: expected \"while-busy MS LINE\", got \"" + std::string(text) +
                                "\"")
        << text;
    EXPECT_TRUE(result.lines.empty()) << text;
  }
}

}  // namespace
