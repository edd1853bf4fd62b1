// The cube text form used by quorb-solve: 20 blank-separated tokens, the 12 edge positions
// then the 8 corner positions in position order, each token naming the cubie that sits there
// by its sticker letters. This header turns that form into the solver's fixed-field buffers
// and turns the solver's solution text back into a plain line.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "solver/solver_types.h"

namespace quorb::cubetext {

inline constexpr int kEdgeCount = solver::kEdgeCount;
inline constexpr int kCornerCount = solver::kCornerCount;
inline constexpr int kTokenCount = kEdgeCount + kCornerCount;  // 20
// A field holds its token and at least one NUL.
inline constexpr int kEdgeTokenRoom = solver::kEdgeFieldSize - 1;      // 2
inline constexpr int kCornerTokenRoom = solver::kCornerFieldSize - 1;  // 3

// Position names in position order; a position's name also names the cubie that belongs
// there, with its letters in the order of the position's faces.
inline constexpr std::array<std::string_view, kEdgeCount> kEdgeNames = {
    "UF", "UR", "UB", "UL", "DF", "DR", "DB", "DL", "FR", "FL", "BR", "BL"};
inline constexpr std::array<std::string_view, kCornerCount> kCornerNames = {
    "UFR", "URB", "UBL", "ULF", "DRF", "DFL", "DLB", "DBR"};

inline constexpr std::string_view kSolvedCubeText =
    "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR";

// Splits at blanks (space, tab, carriage return, line feed); never yields an empty token.
// Stops after maxTokens tokens, so that a huge line costs no more than the tokens wanted.
std::vector<std::string_view> splitTokens(
    std::string_view text, std::size_t maxTokens = std::numeric_limits<std::size_t>::max());

// The two buffers the solver reads: every field padded with NUL bytes.
struct FaceletText {
  std::array<char, solver::kEdgeTextSize> edges{};
  std::array<char, solver::kCornerTextSize> corners{};
};

// Result of toFaceletText: when ok is false, text is all NUL and error says which token or
// count is wrong, in one short line of printable text (the token quoted by quotedToken).
struct FaceletConversion {
  bool ok = false;
  FaceletText text{};
  std::string error;
};

// Checks the token count and that every token fits its field, so that no token is cut off
// silently, then copies the tokens into their fields. Token contents are left to the solver's
// own parser, which knows the grammar (markers such as "!" or "?" included).
FaceletConversion toFaceletText(std::string_view cube);

// The solver's solution text as one line: its tokens joined by single blanks, without the
// blank the solver writes after every token. Reads at most capacity bytes.
std::string solutionLine(const char* solutionText, std::size_t capacity);

}  // namespace quorb::cubetext
