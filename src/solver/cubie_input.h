// Cubie-level input: reading the solver's text form of a cube (the FaceletString) into
// cubie arrays, and deciding whether those cubies form a reachable cube.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver_types.h"

namespace quorb::solver {

// The cube as parseCubies reads it. Position and cubie numbers count from 1 in the order
// UF UR UB UL DF DR DB DL FR FL BR BL and UFR URB UBL ULF DRF DFL DLB DBR; array index
// p - 1 holds position p (or cubie c - 1 holds cubie c for the last four arrays).
struct ParsedCube {
  std::int32_t edgeCubie[kEdgeCount];  // cubie at each position, 0 = unknown
  std::int32_t cornerCubie[kCornerCount];
  std::int32_t edgeOrient[kEdgeCount];      // 1 as named, 2 flipped, 0 = unknown
  std::int32_t cornerOrient[kCornerCount];  // 1, 2, 3, 0 = unknown
  std::int32_t edgeUnplaced[kEdgeCount];    // per cubie: 1 = named nowhere
  std::int32_t cornerUnplaced[kCornerCount];
  std::int32_t edgeOrientUnknown[kEdgeCount];  // per cubie: -1 unaccounted, 0 known, 1 unknown
  std::int32_t cornerOrientUnknown[kCornerCount];
};

// Receives each message line of parseCubies and checkCubies, with its line break.
using MessageSink = std::vector<std::string>;

// Reads the 36-byte edge text and the 32-byte corner text. Each token is read up to its
// NUL or the end of its field, whichever comes first. Returns 0 on success, 1 on failure.
std::int32_t parseCubies(const char* edgeText, const char* cornerText, ParsedCube& cube,
                         MessageSink& messages);

// Checks cubie sets, permutation parity, total flip and total twist. Returns 0 when the
// cube is acceptable, 1 otherwise.
std::int32_t checkCubies(const ParsedCube& cube, MessageSink& messages);

// True when every cubie and orientation is known: the tables are built for such cubes only.
bool isCompletelyKnown(const ParsedCube& cube);

// The names of positions and cubies, in number order.
extern const char* const kEdgeNames[24];  // index j: cubie j % 12 + 1, orientation j / 12 + 1
extern const char* const
    kCornerNames[48];  // index j: cubie j % 8 + 1, orientation (j % 24) / 8 + 1

}  // namespace quorb::solver
