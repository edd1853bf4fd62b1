/*
 * Turns sticker arrays into the edge and corner text that the solver reads, and feeds that text to
 * the solver's own parser and checker. The write helper produces both texts and solverVerdict
 * condenses the two solver stages into one number, so a test can tell unreadable text from a
 * readable but impossible cube.
 */
#include "model/facelet_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/slice_turn.h"
#include "solver/cubie_input.h"

namespace quorb {
namespace {

// The text is a row of fixed-width fields, each ending in a null character: an edge takes 3 bytes
// ("UF" and its null), a corner 4. Each string stops at its own null.
std::vector<std::string> tokens(const char* text, int fields, int width) {
  std::vector<std::string> out;
  for (int i = 0; i < fields; ++i) out.emplace_back(text + i * width);
  return out;
}

struct Written {
  char edges[kFaceletEdgeTextSize];
  char corners[kFaceletCornerTextSize];
};

Written write(const CubeStickers& stickers) {
  Written w{};
  WriteFaceletText(stickers, w.edges, w.corners);
  return w;
}

// Returns 1 when the text does not parse, 2 when it parses but the cubies fail the check, and 0
// for a valid cube. The check runs only on a cube that parsed.
std::int32_t solverVerdict(const Written& w) {
  solver::ParsedCube parsed{};
  solver::MessageSink messages;
  if (solver::parseCubies(w.edges, w.corners, parsed, messages) != 0) return 1;
  return solver::checkCubies(parsed, messages) != 0 ? 2 : 0;
}

TEST(FaceletTextTest, TheSolvedCubeReadsAsTheSolversSolvedInput) {
  const Written w = write(SolvedCube());
  EXPECT_EQ(tokens(w.edges, 12, 3), (std::vector<std::string>{"UF", "UR", "UB", "UL", "DF", "DR",
                                                              "DB", "DL", "FR", "FL", "BR", "BL"}));
  EXPECT_EQ(tokens(w.corners, 8, 4),
            (std::vector<std::string>{"UFR", "URB", "UBL", "ULF", "DRF", "DFL", "DLB", "DBR"}));
}

TEST(FaceletTextTest, LettersFollowTheCentresNotTheColourIndices) {
  // Recolour every sticker: the letters name faces by their centres, so the text is the same.
  CubeStickers recoloured = SolvedCube();
  // Shifts the centres together with the other stickers, so each sticker still matches its centre.
  for (std::uint8_t& sticker : recoloured) sticker = static_cast<std::uint8_t>((sticker + 2) % 6);
  const Written plain = write(SolvedCube());
  const Written shifted = write(recoloured);
  // Compares the whole arrays, nulls included; a string built from the pointer alone would end
  // after the first edge.
  EXPECT_EQ(std::string(plain.edges, sizeof plain.edges),
            std::string(shifted.edges, sizeof shifted.edges));
  EXPECT_EQ(std::string(plain.corners, sizeof plain.corners),
            std::string(shifted.corners, sizeof shifted.corners));
}

TEST(FaceletTextTest, EveryTurnedCubeIsAValidCubeForTheSolver) {
  // The fixed seed repeats the same 400 turns on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  CubeStickers cube = SolvedCube();
  for (int turn = 0; turn < 400; ++turn) {
    ApplySliceTurn(cube, static_cast<int>(random() % 9));
    // Middle slices move the centres too; the letters follow them, so the cube stays valid.
    ASSERT_EQ(solverVerdict(write(cube)), 0) << "after " << turn + 1 << " turns";
  }
}

TEST(FaceletTextTest, AColourNoCentreCarriesIsRefusedAsAnInvalidCube) {
  CubeStickers cube = SolvedCube();
  cube[static_cast<std::size_t>(StickerIndex(kFaceU, 2, 1))] = kEmptyColor;  // the U sticker of UF
  const Written w = write(cube);
  // Reads just the first field, the UF edge, whose U letter has become the no-face mark.
  EXPECT_EQ(std::string(w.edges), std::string(1, kNoFaceLetter) + "F");
  EXPECT_EQ(solverVerdict(w), 1);
}

TEST(FaceletTextTest, SwappedStickersOfOneEdgeAreAFlippedEdge) {
  CubeStickers cube = SolvedCube();
  // Both letters are still there, only in reverse order, so the text parses. A single flipped edge
  // cannot come from turning a cube, so the second stage refuses it.
  std::swap(cube[static_cast<std::size_t>(StickerIndex(kFaceU, 2, 1))],
            cube[static_cast<std::size_t>(StickerIndex(kFaceF, 0, 1))]);
  const Written w = write(cube);
  EXPECT_EQ(std::string(w.edges), "FU");
  EXPECT_EQ(solverVerdict(w), 2);
}

}  // namespace
}  // namespace quorb
