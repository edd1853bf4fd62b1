#include "solver/symmetry_tables.h"

#include <array>

namespace quorb::solver {
namespace {

constexpr int kTurnAmounts = 3;
constexpr std::uint16_t kUnset = 0xFFFF;
constexpr std::uint32_t kSymmetryBits = 4;

// Face numbers of move order: F L U B R D.
constexpr std::uint8_t kF = 0, kL = 1, kU = 2, kB = 3, kR = 4, kD = 5;
// The generators: a quarter turn about the U-D axis, a half turn about the R-L axis (U-D
// upside down), and the mirror that swaps L and R.
constexpr CubeSymmetry kAboutUpDown = {{kL, kB, kU, kR, kF, kD}, false};
constexpr CubeSymmetry kUpsideDown = {{kB, kL, kD, kF, kR, kU}, false};
constexpr CubeSymmetry kLeftRightMirror = {{kF, kR, kU, kB, kL, kD}, true};
constexpr CubeSymmetry kIdentity = {{kF, kL, kU, kB, kR, kD}, false};

// First `first`, then `second`.
constexpr CubeSymmetry compose(const CubeSymmetry& first, const CubeSymmetry& second) {
  CubeSymmetry out{};
  for (int f = 0; f < kFaceCount; ++f) out.faces[f] = second.faces[first.faces[f]];
  out.mirrors = first.mirrors != second.mirrors;
  return out;
}

constexpr CubeSymmetry power(const CubeSymmetry& s, int n) {
  CubeSymmetry out = kIdentity;
  for (int i = 0; i < n; ++i) out = compose(out, s);
  return out;
}

// mirror^a * upsideDown^b * aboutUpDown^k; the even k come first, and they keep the F-B axis.
constexpr std::array<CubeSymmetry, kUpDownSymmetries> makeSymmetries() {
  std::array<CubeSymmetry, kUpDownSymmetries> out{};
  int i = 0;
  for (int odd = 0; odd < 2; ++odd) {
    for (int a = 0; a < 2; ++a) {
      for (int b = 0; b < 2; ++b) {
        for (int k = odd; k < 4; k += 2) {
          out[static_cast<std::size_t>(i++)] = compose(
              compose(power(kLeftRightMirror, a), power(kUpsideDown, b)), power(kAboutUpDown, k));
        }
      }
    }
  }
  return out;
}

constexpr std::array<CubeSymmetry, kUpDownSymmetries> kSymmetries = makeSymmetries();

// conjugates[s * range + c]: coordinate c as seen through symmetry s. Found by walking the
// move graph from the solved value, which every symmetry keeps: the value after move m is
// carried to the carried value after the carried move. False when two walks disagree (the
// symmetry does not act on the coordinate).
bool fillConjugates(std::uint16_t* conjugates, int symmetries, const MoveTable<std::uint16_t>& next,
                    std::int32_t range, std::uint16_t* queue) {
  for (int s = 0; s < symmetries; ++s) {
    std::uint16_t* conjugate = conjugates + static_cast<std::size_t>(s * range);
    for (std::int32_t c = 0; c < range; ++c) conjugate[c] = kUnset;
    conjugate[0] = 0;
    std::int32_t head = 0;
    std::int32_t tail = 0;
    queue[tail++] = 0;
    while (head < tail) {
      const std::uint16_t c = queue[head++];
      const std::uint16_t* row = next.row(c);
      const std::uint16_t* carriedRow = next.row(conjugate[c]);
      for (int m = 0; m < kFaceTurnCount; ++m) {
        const std::uint16_t value = carriedRow[movedBySymmetry(s, m)];
        std::uint16_t& slot = conjugate[row[m]];
        if (slot == kUnset) {
          slot = value;
          queue[tail++] = row[m];
        } else if (slot != value) {
          return false;
        }
      }
    }
    if (tail != range) return false;
  }
  return true;
}

// Classes of a coordinate under the first `symmetries` symmetries: each value's entry is
// class * 16 + s with conjugate s of the value the least of its class. Returns the count.
std::int32_t fillClasses(std::uint16_t* classes, const std::uint16_t* conjugates, int symmetries,
                         std::int32_t range, std::uint16_t* representatives) {
  // First the least value of each class and the symmetry reaching it, then the class numbers
  // in the order of those least values.
  std::int32_t count = 0;
  const auto conjugateOf = [&](int s, std::int32_t c) {
    return conjugates[static_cast<std::size_t>(s * range + c)];
  };
  for (std::int32_t c = 0; c < range; ++c) {
    int best = 0;
    for (int s = 1; s < symmetries; ++s) {
      if (conjugateOf(s, c) < conjugateOf(best, c)) best = s;
    }
    const std::uint16_t least = conjugateOf(best, c);
    if (least == c) representatives[count++] = static_cast<std::uint16_t>(c);
    classes[c] = static_cast<std::uint16_t>(best);  // the class number follows below
  }
  // A value's class is that of its least value, which is its own class's first member.
  std::uint16_t* classOfLeast = representatives + range;
  for (std::int32_t i = 0; i < count; ++i)
    classOfLeast[representatives[i]] = static_cast<std::uint16_t>(i);
  for (std::int32_t c = 0; c < range; ++c) {
    const std::uint32_t s = classes[c];
    const std::uint16_t least = conjugateOf(static_cast<int>(s), c);
    classes[c] = static_cast<std::uint16_t>(
        (static_cast<std::uint32_t>(classOfLeast[least]) << kSymmetryBits) | s);
  }
  return count;
}

// Packs rows `representatives[0..count)` of a byte table (rows of `rowLength`) as nibbles.
void packRows(std::uint8_t* out, const PruningTable& bytes, const std::uint16_t* representatives,
              std::int32_t count, std::int32_t rowLength) {
  const std::size_t entries = static_cast<std::size_t>(count) * static_cast<std::size_t>(rowLength);
  for (std::size_t i = 0; i < (entries + 1) / 2; ++i) out[i] = 0;
  std::size_t i = 0;
  for (std::int32_t r = 0; r < count; ++r) {
    for (std::int32_t x = 0; x < rowLength; ++x, ++i) {
      const std::uint8_t entry = bytes.at(representatives[r], x);
      out[i >> 1] = static_cast<std::uint8_t>(out[i >> 1] | (entry << ((i & 1u) * 4u)));
    }
  }
}

}  // namespace

const CubeSymmetry& upDownSymmetry(int s) {
  return kSymmetries[static_cast<std::size_t>(s)];
}

int movedBySymmetry(int s, int move) {
  const CubeSymmetry& symmetry = kSymmetries[static_cast<std::size_t>(s)];
  const int amount = move % kTurnAmounts;
  return symmetry.faces[move / kTurnAmounts] * kTurnAmounts +
         (symmetry.mirrors ? kTurnAmounts - 1 - amount : amount);
}

TableBuildStatus buildSymmetryTables(SymmetryTables& tables, const SuccessorTables& successors,
                                     const PruningTables& pruning, const BuildContext& context) {
  const std::size_t scratchSize = 2 * static_cast<std::size_t>(kEdgeFlips) + kCornerTwists;
  tables.twistConjugates =
      context.allocate<std::uint16_t>(static_cast<std::size_t>(kUpDownSymmetries) * kCornerTwists);
  const auto scratch = context.allocate<std::uint16_t>(scratchSize);
  tables.flipConjugates =
      context.allocate<std::uint16_t>(static_cast<std::size_t>(kFrontBackSymmetries) * kEdgeFlips);
  tables.locationConjugates = context.allocate<std::uint16_t>(
      static_cast<std::size_t>(kUpDownSymmetries) * kMiddleEdgeLocations);
  tables.twistClasses16 = context.allocate<std::uint16_t>(kCornerTwists);
  tables.twistClasses8 = context.allocate<std::uint16_t>(kCornerTwists);
  tables.flipClasses8 = context.allocate<std::uint16_t>(kEdgeFlips);
  if (!tables.twistConjugates || !scratch || !tables.flipConjugates || !tables.locationConjugates ||
      !tables.twistClasses16 || !tables.twistClasses8 || !tables.flipClasses8)
    return TableBuildStatus::kOutOfMemory;

  if (!fillConjugates(tables.twistConjugates.get(), kUpDownSymmetries, successors.twist,
                      kCornerTwists, scratch.get()) ||
      !fillConjugates(tables.flipConjugates.get(), kFrontBackSymmetries, successors.flip,
                      kEdgeFlips, scratch.get()) ||
      !fillConjugates(tables.locationConjugates.get(), kUpDownSymmetries, successors.location,
                      kMiddleEdgeLocations, scratch.get()))
    return TableBuildStatus::kUnsupported;

  struct Reduced {
    std::unique_ptr<std::uint8_t[]>& table;
    std::uint16_t* classes;
    std::int32_t& count;
    const std::uint16_t* conjugates;
    int symmetries;
    std::int32_t range;
    const PruningTable& bytes;
    std::int32_t rowLength;
  };
  const Reduced reduced[] = {
      {tables.twistLocation, tables.twistClasses16.get(), tables.twistClassCount16,
       tables.twistConjugates.get(), kUpDownSymmetries, kCornerTwists, pruning.TwistLocationTable,
       kMiddleEdgeLocations},
      {tables.flipLocation, tables.flipClasses8.get(), tables.flipClassCount8,
       tables.flipConjugates.get(), kFrontBackSymmetries, kEdgeFlips, pruning.FlipLocationTable,
       kMiddleEdgeLocations},
      {tables.twistFlip, tables.twistClasses8.get(), tables.twistClassCount8,
       tables.twistConjugates.get(), kFrontBackSymmetries, kCornerTwists, pruning.TwistFlipTable,
       kEdgeFlips},
  };
  for (const Reduced& r : reduced) {
    if (context.stopped()) return TableBuildStatus::kStopped;
    r.count = fillClasses(r.classes, r.conjugates, r.symmetries, r.range, scratch.get());
    const std::size_t entries =
        static_cast<std::size_t>(r.count) * static_cast<std::size_t>(r.rowLength);
    r.table = context.allocate<std::uint8_t>((entries + 1) / 2);
    if (!r.table) return TableBuildStatus::kOutOfMemory;
    packRows(r.table.get(), r.bytes, scratch.get(), r.count, r.rowLength);
  }
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
