// The phase-1 pruning tables again, reduced by the 16 symmetries of the cube that keep its
// U-D axis (the 8 rotations about it or turning it over, each also mirrored), for fast
// search: a symmetry carries a cube to one exactly as far from the phase-1 subgroup, so one
// row per class of equivalent coordinates holds the whole table, small enough to stay in the
// core's own cache. Four bits an entry, filled from the byte tables after they are built.
//
// | table        | rows                                   | x     | entries (classes x row) |
// |--------------|----------------------------------------|-------|-------------------------|
// | twistLocation| CornerTwist classes under all 16       | 495   | twistClasses16 x 495    |
// | flipLocation | EdgeFlip classes under the first 8     | 495   | flipClasses8 x 495      |
// | twistFlip    | CornerTwist classes under the first 8  | 2048  | twistClasses8 x 2048    |
//
// The first 8 symmetries also keep the F-B axis, which the edge flips are counted against;
// the other 8 would not carry a flip coordinate to a flip coordinate. A coordinate's entry
// in a class list is class * 16 + s, where symmetry s carries it to its class's first value;
// the second coordinate of the pair is carried by the same s through the conjugate lists.
#pragma once

#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/pruning_tables.h"
#include "solver/successor_tables.h"

namespace quorb::solver {

inline constexpr int kUpDownSymmetries = 16;
inline constexpr int kFrontBackSymmetries = 8;  // the first 8 of the 16

// A symmetry as it acts on moves: face f turns into face faces[f]; a mirror turns a
// clockwise turn into a counter-clockwise one.
struct CubeSymmetry {
  std::uint8_t faces[kFaceCount];
  bool mirrors;
};

// Symmetry 0 is the identity.
const CubeSymmetry& upDownSymmetry(int s);
// The face turn m (0..17) seen through symmetry s.
int movedBySymmetry(int s, int move);

struct SymmetryTables {
  std::unique_ptr<std::uint16_t[]> twistClasses16;      // [twist] -> class * 16 + s
  std::unique_ptr<std::uint16_t[]> twistClasses8;       // [twist] -> class * 16 + s, s < 8
  std::unique_ptr<std::uint16_t[]> flipClasses8;        // [flip] -> class * 16 + s, s < 8
  std::unique_ptr<std::uint16_t[]> twistConjugates;     // [s * 2187 + twist]
  std::unique_ptr<std::uint16_t[]> flipConjugates;      // [s * 2048 + flip], s < 8
  std::unique_ptr<std::uint16_t[]> locationConjugates;  // [s * 495 + location]
  std::unique_ptr<std::uint8_t[]> twistLocation;        // nibbles, low nibble the even index
  std::unique_ptr<std::uint8_t[]> flipLocation;
  std::unique_ptr<std::uint8_t[]> twistFlip;
  std::int32_t twistClassCount16 = 0;
  std::int32_t twistClassCount8 = 0;
  std::int32_t flipClassCount8 = 0;

  bool exists() const { return twistFlip != nullptr; }

  static std::int32_t nibble(const std::uint8_t* data, std::size_t index) {
    return (data[index >> 1] >> ((index & 1u) * 4u)) & 0xF;
  }
  std::size_t twistLocationIndex(std::uint32_t twist, std::uint32_t location) const {
    const std::uint32_t e = twistClasses16[twist];
    return static_cast<std::size_t>(e >> 4) * kMiddleEdgeLocations +
           locationConjugates[(e & 15u) * kMiddleEdgeLocations + location];
  }
  std::size_t flipLocationIndex(std::uint32_t flip, std::uint32_t location) const {
    const std::uint32_t e = flipClasses8[flip];
    return static_cast<std::size_t>(e >> 4) * kMiddleEdgeLocations +
           locationConjugates[(e & 15u) * kMiddleEdgeLocations + location];
  }
  std::size_t twistFlipIndex(std::uint32_t twist, std::uint32_t flip) const {
    const std::uint32_t e = twistClasses8[twist];
    return static_cast<std::size_t>(e >> 4) * kEdgeFlips +
           flipConjugates[(e & 15u) * kEdgeFlips + flip];
  }
};

// Builds the lists and packs the three tables from the byte tables. kOutOfMemory when the
// memory runs out; kUnsupported if a coordinate is not carried by a symmetry as expected.
TableBuildStatus buildSymmetryTables(SymmetryTables& tables, const SuccessorTables& successors,
                                     const PruningTables& pruning, const BuildContext& context);

}  // namespace quorb::solver
