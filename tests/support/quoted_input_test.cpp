// How error lines show input: every byte that a terminal could act on, or that would end a C
// string, comes out as a visible escape, and a quoted token is cut after 40 bytes.
#include "solver/quoted_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorb::cubetext {
namespace {

// One input with its two expected results, which differ because escapedBytes neither cuts nor adds
// quotes.
struct QuotingCase {
  const char* name;
  // A std::string, not a C string, so that an input can hold a zero byte: NulAndDel passes its
  // length of 4 because the literal would otherwise end after U.
  std::string input;
  std::string escaped;  // escapedBytes
  std::string quoted;   // quotedToken
};

// GoogleTest finds this by argument-dependent lookup and prints the name for the parameter instead
// of the struct's contents.
void PrintTo(const QuotingCase& quotingCase, std::ostream* os) {
  *os << quotingCase.name;
}

class QuotingTest : public testing::TestWithParam<QuotingCase> {};

TEST_P(QuotingTest, ShowsTheBytesAsPrintableText) {
  EXPECT_EQ(escapedBytes(GetParam().input), GetParam().escaped);
  EXPECT_EQ(quotedToken(GetParam().input), GetParam().quoted);
}

// The limit counts input bytes, not shown characters: in CutBeforeEscaping 39 x's and two newlines
// make 41 bytes, so one newline is dropped and the other still shows as a whole \n. EscapeSequence
// splits its literal because c is a hex digit and would be read into \x1b.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotingTest,
    testing::Values(
        QuotingCase{"Empty", "", "", R"("")"},
        QuotingCase{"PrintableAsItIs", "UF -!@? ~", "UF -!@? ~", R"("UF -!@? ~")"},
        QuotingCase{"NamedEscapes", "a\nb\rc\td\\", R"(a\nb\rc\td\\)", R"("a\nb\rc\td\\")"},
        QuotingCase{"QuoteEscapedOnlyInQuotes", "say \"hi\"", "say \"hi\"", R"("say \"hi\"")"},
        QuotingCase{"EscapeSequence",
                    "\x1b[2J\x1b"
                    "c",
                    R"(\x1b[2J\x1bc)", R"("\x1b[2J\x1bc")"},
        QuotingCase{"NulAndDel", std::string("U\0F\x7f", 4), R"(U\x00F\x7f)", R"("U\x00F\x7f")"},
        QuotingCase{"BytesAbove7F", "\xc3\xa9\xff", R"(\xc3\xa9\xff)", R"("\xc3\xa9\xff")"},
        QuotingCase{"FortyBytesWhole", std::string(40, 'x'), std::string(40, 'x'),
                    '"' + std::string(40, 'x') + '"'},
        QuotingCase{"FortyOneBytesCut", std::string(41, 'x'), std::string(41, 'x'),
                    '"' + std::string(40, 'x') + "\"..."},
        QuotingCase{"CutBeforeEscaping", std::string(39, 'x') + "\n\n",
                    std::string(39, 'x') + R"(\n\n)", '"' + std::string(39, 'x') + R"(\n"...)"}),
    [](const testing::TestParamInfo<QuotingCase>& caseInfo) { return caseInfo.param.name; });

TEST(QuotedTokenTest, AMebibyteOfControlBytesGivesAShortQuote) {
  std::string expected = "\"";
  // Each byte grows to four characters, so at 40 bytes the result is 1 + 160 + 4 = 165 characters.
  for (std::size_t i = 0; i < kQuotedTokenBytes; ++i) expected += "\\x01";
  expected += "\"...";
  EXPECT_EQ(quotedToken(std::string(1 << 20, '\x01')), expected);
}

}  // namespace
}  // namespace quorb::cubetext
