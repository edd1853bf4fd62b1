#include "solver/layer_table.h"

#include "solver/arrangement.h"
#include "solver/move_tables.h"
#include "solver/symmetry_tables.h"

namespace quorb::solver {
namespace {

constexpr int kPieces = 8;
constexpr std::int32_t kPermutations = 40320;  // 8!, the corners' and the up and down edges'
static_assert(kPermutations == kCornerPermutations && kPermutations == kUpDownEdgePermutations);
constexpr int kUpPieces = 4;          // pieces 1..4 belong to the up layer
constexpr std::uint8_t kUnset = 0xF;
constexpr std::uint16_t kNone = 0xFFFF;

std::uint8_t entry(const std::uint8_t* data, std::size_t i) {
  return static_cast<std::uint8_t>((data[i >> 1] >> ((i & 1u) * 4u)) & 0xF);
}
void setEntry(std::uint8_t* data, std::size_t i, std::uint8_t value) {
  const unsigned shift = (i & 1u) * 4u;
  const unsigned kept = data[i >> 1] & ~(0xFu << shift);
  data[i >> 1] = static_cast<std::uint8_t>(kept | (static_cast<unsigned>(value) << shift));
}

// The phase-2 face turn i seen through symmetry s, as a phase-2 index.
int phase2MoveBySymmetry(int s, int i) {
  const int move = movedBySymmetry(s, kPhase2Moves[static_cast<std::size_t>(i)]);
  for (int j = 0; j < kPhase2FaceTurnCount; ++j) {
    if (kPhase2Moves[static_cast<std::size_t>(j)] == move) return j;
  }
  return -1;
}

// A coordinate's graph under the phase-2 face turns: next(value, i).
template <typename Next>
bool conjugatesBySymmetry(int s, std::int32_t range, std::uint16_t solved, Next next,
                          std::uint16_t* conjugate, std::uint16_t* queue) {
  int moved[kPhase2FaceTurnCount];
  for (int i = 0; i < kPhase2FaceTurnCount; ++i) {
    moved[i] = phase2MoveBySymmetry(s, i);
    if (moved[i] < 0) return false;
  }
  for (std::int32_t c = 0; c < range; ++c) conjugate[c] = kNone;
  // The solved value is carried to itself; the value after a move to the carried value after
  // the carried move.
  conjugate[solved] = solved;
  std::int32_t head = 0;
  std::int32_t tail = 0;
  queue[tail++] = solved;
  while (head < tail) {
    const std::uint16_t c = queue[head++];
    for (int i = 0; i < kPhase2FaceTurnCount; ++i) {
      const auto to = static_cast<std::uint16_t>(next(c, i));
      const auto value = static_cast<std::uint16_t>(next(conjugate[c], moved[i]));
      if (conjugate[to] == kNone) {
        conjugate[to] = value;
        queue[tail++] = to;
      } else if (conjugate[to] != value) {
        return false;
      }
    }
  }
  return tail == range;
}

// The three generators the tables' symmetries are made of (a quarter turn about U-D, a half
// turn about R-L, the L-R mirror) in symmetry_tables' numbering; symmetry s here is
// mirror^a * halfTurn^b * quarterTurn^k, s = 8a + 4b + k, the quarter turns applied first.
constexpr int kGenerators[3] = {8, 2, 4};
int generatorPower(int s, int g) {
  return g == 0 ? s % 4 : g == 1 ? (s / 4) % 2 : s / 8;
}

}  // namespace

int phase2MoveThroughSymmetry(int s, int i) {
  for (int g = 0; g < 3 && i >= 0; ++g) {
    for (int n = 0; n < generatorPower(s, g) && i >= 0; ++n)
      i = phase2MoveBySymmetry(kGenerators[g], i);
  }
  return i;
}

TableBuildStatus buildLayerTable(LayerTable& table, const MoveTable<std::uint16_t>& whole,
                                 const MoveTable<std::uint16_t>& placed,
                                 const MoveTable<std::uint16_t>& middle,
                                 const PruningTable& middleWhole, const BuildContext& context) {
  table.placesOf = context.allocate<std::uint8_t>(kPermutations);
  table.classes = context.allocate<std::uint16_t>(kPermutations);
  table.placesConjugates =
      context.allocate<std::uint8_t>(static_cast<std::size_t>(kUpDownSymmetries) * kLayerPlaces);
  table.middleConjugates = context.allocate<std::uint8_t>(
      static_cast<std::size_t>(kUpDownSymmetries) * kMiddlePermutations);
  const auto representative = context.allocate<std::int32_t>(kPermutations);
  const auto layerRepresentative = context.allocate<std::int32_t>(kLayerPlaces);
  const auto layerNext =
      context.allocate<std::uint8_t>(static_cast<std::size_t>(kLayerPlaces) * kPhase2FaceTurnCount);
  const auto conjugate = context.allocate<std::uint16_t>(kPermutations);
  const auto wholeBy = context.allocate<std::uint16_t>(3 * static_cast<std::size_t>(kPermutations));
  const auto least = context.allocate<std::uint16_t>(kPermutations);
  const auto queue = context.allocate<std::uint16_t>(kPermutations);
  // Bit s set where symmetry s leaves the whole permutation as it is.
  const auto fixedBy = context.allocate<std::uint16_t>(kPermutations);
  if (!table.placesOf || !table.classes || !table.placesConjugates || !table.middleConjugates ||
      !representative ||
      !layerRepresentative || !layerNext || !conjugate || !least || !queue || !fixedBy || !wholeBy)
    return TableBuildStatus::kOutOfMemory;

  // The up pieces carry the labels 1..4 of the placed permutation. Working the places out of a
  // permutation takes an unranking, so only a few permutations are unranked: the places of
  // the others follow by a walk over the permutations, each move taking places to places as
  // found once from the first permutation met with them.
  Arrangement permutation(kPieces);
  Arrangement layer(kPieces, kUpPieces);
  const auto placesOf = [&](std::int32_t p) {
    permutation.arrangementUnrank(p);
    for (int s = 0; s < kPieces; ++s) layer.values[s] = permutation.values[s] <= kUpPieces ? 1 : 0;
    return static_cast<std::uint8_t>(layer.combinationRank());
  };
  constexpr std::uint8_t kUnknown = 0xFF;
  for (std::size_t p = 0; p < kPermutations; ++p) table.placesOf[p] = kUnknown;
  for (std::size_t c = 0; c < kLayerPlaces; ++c) layerRepresentative[c] = -1;
  for (std::size_t i = 0; i < kLayerPlaces * kPhase2FaceTurnCount; ++i) layerNext[i] = kUnknown;
  table.placesOf[0] = placesOf(0);
  {
    std::int32_t head = 0;
    std::int32_t tail = 0;
    queue[static_cast<std::size_t>(tail++)] = 0;
    while (head < tail) {
      const std::uint16_t p = queue[static_cast<std::size_t>(head++)];
      const std::size_t places = table.placesOf[p];
      if (layerRepresentative[places] < 0) layerRepresentative[places] = p;
      const std::uint16_t* row = placed.row(p);
      for (std::size_t i = 0; i < kPhase2FaceTurnCount; ++i) {
        std::uint8_t& after = layerNext[places * kPhase2FaceTurnCount + i];
        if (after == kUnknown) after = placesOf(row[i]);
        if (table.placesOf[row[i]] != kUnknown) continue;
        table.placesOf[row[i]] = after;
        queue[static_cast<std::size_t>(tail++)] = row[i];
      }
    }
    if (tail != kPermutations) return TableBuildStatus::kUnsupported;
  }
  const std::uint8_t layerGoal = table.placesOf[0];

  // The up pieces' places through each symmetry, and each whole permutation's least
  // conjugate with the symmetry reaching it, a symmetry at a time.
  const auto wholeNext = [&](std::int32_t c, int i) { return whole.row(c)[i]; };
  const auto placesNext = [&](std::int32_t c, int i) {
    return layerNext[static_cast<std::size_t>(c) * kPhase2FaceTurnCount + static_cast<std::size_t>(i)];
  };
  // Walks are needed for the three generators only; each symmetry is applied as the
  // generators' maps one after another, in the same order for every coordinate.
  const auto middleNext = [&](std::int32_t c, int i) { return middle.row(c)[i]; };
  std::uint8_t placesBy[3][kLayerPlaces];
  std::uint8_t middleBy[3][kMiddlePermutations];
  for (int g = 0; g < 3; ++g) {
    if (context.stopped()) return TableBuildStatus::kStopped;
    if (!conjugatesBySymmetry(kGenerators[g], kLayerPlaces, layerGoal, placesNext, conjugate.get(),
                              queue.get()))
      return TableBuildStatus::kUnsupported;
    for (std::size_t c = 0; c < kLayerPlaces; ++c)
      placesBy[g][c] = static_cast<std::uint8_t>(conjugate[c]);
    if (!conjugatesBySymmetry(kGenerators[g], kMiddlePermutations, 0, middleNext, conjugate.get(),
                              queue.get()))
      return TableBuildStatus::kUnsupported;
    for (std::size_t c = 0; c < kMiddlePermutations; ++c)
      middleBy[g][c] = static_cast<std::uint8_t>(conjugate[c]);
    if (!conjugatesBySymmetry(kGenerators[g], kPermutations, 0, wholeNext,
                              wholeBy.get() + static_cast<std::size_t>(g) * kPermutations,
                              queue.get()))
      return TableBuildStatus::kUnsupported;
  }
  const auto times = generatorPower;
  for (int s = 0; s < kUpDownSymmetries; ++s) {
    for (std::size_t c = 0; c < kPermutations; ++c) {
      std::uint16_t value = static_cast<std::uint16_t>(c);
      for (int g = 0; g < 3; ++g) {
        for (int n = 0; n < times(s, g); ++n)
          value = wholeBy[static_cast<std::size_t>(g) * kPermutations + value];
      }
      if (s == 0 || value < least[c]) {
        least[c] = value;
        table.classes[c] = static_cast<std::uint16_t>(s);
      }
      if (s == 0) fixedBy[c] = 0;
      if (value == c) fixedBy[c] = static_cast<std::uint16_t>(fixedBy[c] | (1u << s));
    }
    for (std::size_t c = 0; c < kLayerPlaces; ++c) {
      std::uint8_t value = static_cast<std::uint8_t>(c);
      for (int g = 0; g < 3; ++g) {
        for (int n = 0; n < times(s, g); ++n) value = placesBy[g][value];
      }
      table.placesConjugates[static_cast<std::size_t>(s) * kLayerPlaces + c] = value;
    }
    for (std::size_t c = 0; c < kMiddlePermutations; ++c) {
      std::uint8_t value = static_cast<std::uint8_t>(c);
      for (int g = 0; g < 3; ++g) {
        for (int n = 0; n < times(s, g); ++n) value = middleBy[g][value];
      }
      table.middleConjugates[static_cast<std::size_t>(s) * kMiddlePermutations + c] = value;
    }
  }
  std::int32_t classes = 0;
  for (std::int32_t c = 0; c < kPermutations; ++c) {
    if (least[static_cast<std::size_t>(c)] == c) {
      representative[static_cast<std::size_t>(classes)] = c;
      queue[static_cast<std::size_t>(c)] =
          static_cast<std::uint16_t>(classes++);  // class of its first
    }
  }
  for (std::size_t c = 0; c < kPermutations; ++c)
    table.classes[c] = static_cast<std::uint16_t>((queue[least[c]] << 4) | table.classes[c]);
  table.classCount = classes;

  // A symmetry keeps a cube's distance, so the class's first permutation, with the middle
  // edges seen through the same symmetry, stands for the whole class.
  table.middleDistances =
      context.allocate<std::uint8_t>(static_cast<std::size_t>(classes) * kMiddlePermutations);
  if (!table.middleDistances) return TableBuildStatus::kOutOfMemory;
  for (std::int32_t c = 0; c < classes; ++c) {
    for (std::int32_t m = 0; m < kMiddlePermutations; ++m)
      table.middleDistances[static_cast<std::size_t>(c * kMiddlePermutations + m)] =
          middleWhole.at(m, representative[static_cast<std::size_t>(c)]);
  }

  // Level by level from the goal, over classes x places: forwards while fewer than half the
  // entries are reached, then backwards, each entry not yet reached looking for a neighbour
  // on the last level (the phase-2 face turns undo each other). Where a symmetry leaves a
  // class's first permutation as it is, the places it carries into each other are one cube
  // seen two ways: an entry is always set together with those of its such images.
  const std::size_t entries = static_cast<std::size_t>(classes) * kLayerPlaces;
  auto distances = context.allocate<std::uint8_t>((entries + 1) / 2);
  if (!distances) return TableBuildStatus::kOutOfMemory;
  std::uint8_t* data = distances.get();
  for (std::size_t i = 0; i < (entries + 1) / 2; ++i) data[i] = 0xFF;
  std::size_t reached = 0;
  const auto setWithImages = [&](std::size_t i, std::uint8_t value) {
    const std::size_t row = i / kLayerPlaces;
    const std::size_t places = i % kLayerPlaces;
    const std::uint32_t fixing = fixedBy[static_cast<std::size_t>(representative[row])];
    for (std::size_t t = 0; t < kUpDownSymmetries; ++t) {
      if ((fixing & (1u << t)) == 0) continue;
      const std::size_t image =
          row * kLayerPlaces + table.placesConjugates[t * kLayerPlaces + places];
      if (entry(data, image) != kUnset) continue;
      setEntry(data, image, value);
      ++reached;
    }
  };
  setWithImages(layerGoal, 0);  // the solved permutation is class 0, seen through symmetry 0
  for (std::uint8_t depth = 0; reached < entries; ++depth) {
    if (depth + 1 >= kUnset) return TableBuildStatus::kUnsupported;
    const auto next = static_cast<std::uint8_t>(depth + 1);
    const bool backwards = reached > entries / 2;
    for (std::size_t i = 0; i < entries; ++i) {
      if (entry(data, i) != (backwards ? kUnset : depth)) continue;
      const std::int32_t first = representative[i / kLayerPlaces];
      const std::size_t places = i % kLayerPlaces;
      for (int m = 0; m < kPhase2FaceTurnCount; ++m) {
        const std::uint16_t to = wholeNext(first, m);
        const std::uint32_t e = table.classes[to];
        const std::size_t j = static_cast<std::size_t>(e >> 4) * kLayerPlaces +
                              table.placesConjugates[(e & 15u) * kLayerPlaces +
                                                     layerNext[places * kPhase2FaceTurnCount +
                                                               static_cast<std::size_t>(m)]];
        if (backwards) {
          if (entry(data, j) == depth) {
            setWithImages(i, next);
            break;
          }
        } else if (entry(data, j) == kUnset) {
          setWithImages(j, next);
        }
      }
    }
  }
  table.distances = std::move(distances);
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
