// The conversion between the 20-token line and the solver's fixed-field buffers, and back from
// the solver's solution text to an output line.
#include "solver/cube_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quorb::cubetext {
namespace {

// Checks the conversion of a cube line into fixed-width edge and corner fields, the refusal of
// lines that do not fit, and the way back from the solver's text to a clean output line. The
// conversion looks only at the number of tokens, their length and NUL bytes; whether a token names
// a real piece is not its concern, so "!" and "?" pass. Refused lines are a table of cases, each
// with its exact message. The last tests cover splitTokens, whose results are views into the text
// it was given.
TEST(CubeTextTest, TokensLandAtTheStartOfTheirFieldsPaddedWithNul) {
  const FaceletConversion conversion =
      toFaceletText("  FU UR UB UL DF DR DB DL FR FL BR ! \t URF URB UBL ULF DRF DFL DLB ?\r\n");
  ASSERT_TRUE(conversion.ok) << conversion.error;
  EXPECT_TRUE(conversion.error.empty());
  const std::array<char, solver::kEdgeTextSize>& edges = conversion.text.edges;
  const std::array<char, solver::kCornerTextSize>& corners = conversion.text.corners;
  EXPECT_EQ(std::string(edges.data(), 3), std::string("FU\0", 3));
  // An edge field is 3 bytes, two letters and a NUL, so token 9 starts at byte 27. The explicit
  // length keeps the NULs in the comparison; a string built without it would end at the first one.
  EXPECT_EQ(std::string(edges.data() + 3 * 9, 3), std::string("FL\0", 3));
  EXPECT_EQ(std::string(edges.data() + 3 * 11, 3), std::string("!\0\0", 3));
  EXPECT_EQ(std::string(corners.data(), 4), std::string("URF\0", 4));
  // Corner fields are 4 bytes: the last corner, number 7, starts at byte 28, and its single
  // character is followed by three NULs.
  EXPECT_EQ(std::string(corners.data() + 4 * 7, 4), std::string("?\0\0\0", 4));
}

// The cube is a std::string because some cases hold NUL bytes, which a plain C string would cut
// short.
struct BadCubeCase {
  const char* name;
  std::string cube;
  std::string error;
};

// The solved cube's tokens but the first, to follow a token under test.
const std::string kAfterFirst = " UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR";

std::string repeated(std::string_view token, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.append(token).append(" ");
  return text;
}

// Keeps a failing case's printout to its name; one of the cubes is over a million characters long.
void PrintTo(const BadCubeCase& testCase, std::ostream* os) {
  *os << testCase.name;
}

class BadCubeTest : public testing::TestWithParam<BadCubeCase> {};

TEST_P(BadCubeTest, IsRefusedWithItsReasonAndNoBuffers) {
  const FaceletConversion conversion = toFaceletText(GetParam().cube);
  EXPECT_FALSE(conversion.ok);
  EXPECT_EQ(conversion.error, GetParam().error);
  // A refusal must leave both buffers zeroed, even when the bad token is the last one and the 19
  // before it were good.
  const FaceletText empty{};
  EXPECT_EQ(conversion.text.edges, empty.edges);
  EXPECT_EQ(conversion.text.corners, empty.corners);
}

// Too few tokens are reported with their number, too many just as "more than 20", be it 21 or
// 5000. A long token is named by the place it stands in, so "URB" as the second token is reported
// at edge UR. The length is checked before the NUL: four bytes with a NUL inside are too long for
// an edge, while "D" and a NUL fit a corner's three characters and are refused for the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCubeTest,
    testing::Values(
        BadCubeCase{"Empty", "", "expected 20 tokens (12 edges, then 8 corners), got 0"},
        BadCubeCase{"OneShort", "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB",
                    "expected 20 tokens (12 edges, then 8 corners), got 19"},
        BadCubeCase{"OneTooMany",
                    "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR DBR",
                    "expected 20 tokens (12 edges, then 8 corners), got more than 20"},
        BadCubeCase{"ThousandsTooMany", repeated("UF", 5000),
                    "expected 20 tokens (12 edges, then 8 corners), got more than 20"},
        BadCubeCase{"EdgeTokenTooLong",
                    "UF URB UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
                    "token \"URB\" at edge UR is too long (at most 2 characters)"},
        BadCubeCase{"CornerTokenTooLong",
                    "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB +DBR",
                    "token \"+DBR\" at corner DBR is too long (at most 3 characters)"},
        BadCubeCase{"HugeTokenIsCut", std::string(1 << 20, 'U') + kAfterFirst,
                    "token \"" + std::string(40, 'U') +
                        "\"... at edge UF is too long (at most 2 characters)"},
        BadCubeCase{"EscapeSequenceIsEscaped", "\x1b[2J" + kAfterFirst,
                    "token \"\\x1b[2J\" at edge UF is too long (at most 2 characters)"},
        BadCubeCase{"NulInALongTokenIsEscaped", std::string("U\0FU", 4) + kAfterFirst,
                    "token \"U\\x00FU\" at edge UF is too long (at most 2 characters)"},
        BadCubeCase{"NulInAShortToken",
                    "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB " +
                        std::string("D\0", 2),
                    "token \"D\\x00\" at corner DBR holds a NUL byte"}),
    [](const testing::TestParamInfo<BadCubeCase>& caseInfo) { return caseInfo.param.name; });

TEST(CubeTextTest, SolutionLineDropsTheBlankAfterEachTurn) {
  char text[solver::kSolutionTextSize] = {};
  std::strcpy(text, "R U2 F' ");
  EXPECT_EQ(solutionLine(text, sizeof text), "R U2 F'");
  // Writes only a NUL at the front and leaves the older turns behind it, so the line comes out
  // empty only if reading stops at the first NUL.
  std::strcpy(text, "");
  EXPECT_EQ(solutionLine(text, sizeof text), "");
  std::strcpy(text, "  D  B2\n");
  EXPECT_EQ(solutionLine(text, sizeof text), "D B2");
}

TEST(CubeTextTest, SolutionLineReadsNoFurtherThanItsCapacity) {
  char text[8];
  std::memcpy(text, "R U L2 F", 8);  // no NUL within the buffer
  // Five characters end between the L and its 2, so the last turn is cut to L. The capacity is the
  // only bound here.
  EXPECT_EQ(solutionLine(text, 5), "R U L");
}

TEST(CubeTextTest, SplitTokensStopsAtItsLimit) {
  const std::vector<std::string_view> tokens = splitTokens("  a b\tc d", 2);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], "a");
  EXPECT_EQ(tokens[1], "b");
  // A limit of 0 gives no tokens, even though the text has some.
  EXPECT_TRUE(splitTokens("a b", 0).empty());
}

TEST(CubeTextTest, SplitTokensSkipsEveryKindOfBlank) {
  // The blank, carriage return and newline in a row separate only once, so no empty token appears
  // between "bc" and "d".
  const std::vector<std::string_view> tokens = splitTokens(" a\tbc \r\nd  ");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], "a");
  EXPECT_EQ(tokens[1], "bc");
  EXPECT_EQ(tokens[2], "d");
}

}  // namespace
}  // namespace quorb::cubetext
