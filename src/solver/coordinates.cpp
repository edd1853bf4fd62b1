/*
 * Numbers a parsed cube's twists, flips, places and orders, and gives the size and the solved
 * numbers of those numberings. The masks decide how many pieces a numbering covers, so an
 * arrangement, its count and its goals belong together only when made from the same mask.
 * computeCoordinates builds the masks first and then ranks the cube's values under them. The
 * phase-2 conversions at the end unrank a complete layer over 12 positions and rank it again over
 * fewer.
 */
#include "solver/coordinates.h"

#include <algorithm>

namespace quorb::solver {
namespace {

constexpr std::uint32_t kCornerOrientBits = 0xFFu;  // bits 0..7 of cornerMask
constexpr std::uint32_t kEdgeOrientBits = 0xFFFu;   // bits 0..11 of edgeMask
constexpr int kEdgesPerLayer = 4;
constexpr int kMiddleSlotStart = 8;  // FR FL BR BL are positions 8..11

std::int32_t power(std::int32_t base, std::int32_t exponent) {
  std::int32_t result = 1;
  for (std::int32_t i = 0; i < exponent; ++i) result *= base;
  return result;
}

// Looks at the orientation bits alone, because an unplaced piece can still have a known
// orientation.
bool allOrientationsKnown(const Arrangement& a, std::uint32_t orientBits) {
  return (a.mask & orientBits) == 0;
}

// Twist and flip share one numbering: the orientations of the known pieces as digits in the
// given base, the last digit dropped when every orientation is known (it is implied by the
// others), then which positions are known.
std::int32_t orientationGet(const Arrangement& a, std::int32_t base, std::uint32_t orientBits) {
  std::int32_t digits = 0;
  std::int32_t place = 1;
  for (std::int32_t i = 0; i < a.n; ++i) {
    const std::int32_t o = a.values[i];
    if (o == 0) continue;
    // Grows by one factor per known position, so it ends as base^known, one above the largest
    // possible digits.
    place *= base;
    digits = base * digits + (o - 1);
  }
  if (allOrientationsKnown(a, orientBits)) {
    // Dividing by base drops the last position's digit. Twists 2 1 1 1 1 1 1 3 make digits 2189,
    // which becomes 729.
    return digits / base + (place / base) * a.combinationRank();
  }
  return digits + place * a.combinationRank();
}

// Undoes orientationGet: the quotient tells which positions are known, the remainder holds their
// digits, read from the last one back. The arrangement must carry the same mask and k that the
// number was made with.
void orientationSet(Arrangement& a, std::int32_t x, std::int32_t base, std::uint32_t orientBits) {
  const std::int32_t q = power(base, a.k);
  if (allOrientationsKnown(a, orientBits)) {
    a.combinationUnrank(x / (q / base));
    x %= q / base;
    std::int32_t sum = 0;
    for (std::int32_t i = a.n - 2; i >= 0; --i) {
      const std::int32_t digit = x % base;
      a.values[i] = digit + 1;
      sum += digit;
      x /= base;
    }
    // Restores the dropped digit so that the digits add up to a multiple of base. For 729 in base
    // 3 the sum is 1, so the last digit is 2 and the value 3. The outer remainder turns a digit
    // equal to base into 0.
    a.values[a.n - 1] = (base - sum % base) % base + 1;
    return;
  }
  a.combinationUnrank(x / q);
  x %= q;
  for (std::int32_t i = a.n - 1; i >= 0; --i) {
    // combinationUnrank left 1 at known positions and 0 elsewhere; the zeros use up no digit.
    if (a.values[i] == 0) continue;
    a.values[i] = x % base + 1;
    x /= base;
  }
}

// With 6 known corners this is 3^6 * 28 = 20412; with all 8 known, 6561 / 3 = 2187.
std::int32_t orientationCount(std::int32_t n, std::int32_t known, std::int32_t base,
                              bool allKnown) {
  const std::int32_t count = power(base, known) * binomial(n, known);
  return allKnown ? count / base : count;
}

// Goals of twist and flip: placed pieces at orientation 1 where known; the unplaced pieces
// with known orientation may sit on any of the unplaced pieces' home slots.
// The unplaced pieces of a mask (bits n..2n-1), and how many of them have a known orientation.
struct UnplacedPieces {
  std::int32_t count = 0;
  std::int32_t orientationKnown = 0;
};

UnplacedPieces unplacedPieces(std::int32_t n, std::uint32_t mask) {
  UnplacedPieces pieces;
  for (std::int32_t c = 0; c < n; ++c) {
    if (((mask >> (n + c)) & 1u) == 0) continue;
    ++pieces.count;
    if (((mask >> c) & 1u) == 0) ++pieces.orientationKnown;
  }
  return pieces;
}

// Three unplaced pieces, one of them with known orientation, give 3 goals, one for each slot that
// piece may sit in.
std::int32_t orientationGoalCount(std::int32_t n, std::uint32_t mask) {
  const UnplacedPieces unplaced = unplacedPieces(n, mask);
  return binomial(unplaced.count, unplaced.orientationKnown);
}

// Goal i picks which unplaced pieces' home slots hold a known orientation. The index into the
// choice moves on only at such slots; a placed piece gets 1 or, if its orientation is unknown, 0.
void orientationGoalValues(std::int32_t n, std::uint32_t mask, std::int32_t i, Arrangement& a) {
  const UnplacedPieces unplaced = unplacedPieces(n, mask);
  Arrangement choice(unplaced.count, unplaced.orientationKnown);
  choice.combinationUnrank(i);
  std::int32_t next = 0;
  for (std::int32_t c = 0; c < n; ++c) {
    const bool isUnplaced = ((mask >> (n + c)) & 1u) != 0;
    const bool orientationKnown = ((mask >> c) & 1u) == 0;
    a.values[c] = isUnplaced ? choice.values[next++] : (orientationKnown ? 1 : 0);
  }
}

int layerFirstBit(SliceLayer layer) {
  return kEdgesPerLayer * static_cast<int>(layer);
}

std::int32_t layerKnownCount(SliceLayer layer, std::uint32_t edgeUnplacedBits) {
  const int first = layerFirstBit(layer);
  return knownCount(edgeUnplacedBits, first, first + kEdgesPerLayer - 1);
}

// Label of edge cubie c (1..12) within its layer: its place in the layer, counting only the
// layer's placed cubies; 0 when it is not of the layer or unplaced.
std::int32_t layerLabel(SliceLayer layer, std::uint32_t edgeUnplacedBits, std::int32_t cubie) {
  const int first = layerFirstBit(layer);
  const int index = cubie - 1;
  // Cubie 0 gives index -1 and also leaves here, before the shift below could take a negative
  // count.
  if (index < first || index >= first + kEdgesPerLayer) return 0;
  if (((edgeUnplacedBits >> index) & 1u) != 0) return 0;
  // With edge 10 unplaced, edge 11 gets label 2 in the middle layer, so labels run without gaps.
  return knownCount(edgeUnplacedBits, first, index);
}

}  // namespace

// Occupied slots here are corners of known orientation, placed or not. The whole mask is kept, as
// cornerTwistGet and cornerTwistSet test it for the implied last twist.
Arrangement cornerTwistArrangement(std::uint32_t cornerMask) {
  Arrangement a(kCornerCount, knownCount(cornerMask, 0, kCornerCount - 1));
  a.mask = cornerMask;
  return a;
}

Arrangement edgeFlipArrangement(std::uint32_t edgeMask) {
  Arrangement a(kEdgeCount, knownCount(edgeMask, 0, kEdgeCount - 1));
  a.mask = edgeMask;
  return a;
}

// All 12 positions are slots, but only the placed middle edges count as occupied.
Arrangement middleEdgeLocationArrangement(std::uint32_t edgeUnplacedBits) {
  Arrangement a(kEdgeCount, layerKnownCount(kMiddleLayer, edgeUnplacedBits));
  a.mask = edgeUnplacedBits;
  return a;
}

Arrangement cornerPermutationArrangement(std::uint32_t cornerUnplacedBits) {
  Arrangement a(kCornerCount, knownCount(cornerUnplacedBits, 0, kCornerCount - 1));
  a.mask = cornerUnplacedBits;
  return a;
}

Arrangement sliceEdgeArrangement(SliceLayer layer, std::uint32_t edgeUnplacedBits) {
  Arrangement a(kEdgeCount, layerKnownCount(layer, edgeUnplacedBits));
  a.mask = edgeUnplacedBits;
  return a;
}

std::int32_t cornerTwistGet(const Arrangement& a) {
  return orientationGet(a, 3, kCornerOrientBits);
}
void cornerTwistSet(Arrangement& a, std::int32_t x) {
  orientationSet(a, x, 3, kCornerOrientBits);
}
std::int32_t edgeFlipGet(const Arrangement& a) {
  return orientationGet(a, 2, kEdgeOrientBits);
}
void edgeFlipSet(Arrangement& a, std::int32_t x) {
  orientationSet(a, x, 2, kEdgeOrientBits);
}

std::int32_t cornerTwistCount(std::uint32_t cornerMask) {
  return orientationCount(kCornerCount, knownCount(cornerMask, 0, kCornerCount - 1), 3,
                          (cornerMask & kCornerOrientBits) == 0);
}

std::int32_t edgeFlipCount(std::uint32_t edgeMask) {
  return orientationCount(kEdgeCount, knownCount(edgeMask, 0, kEdgeCount - 1), 2,
                          (edgeMask & kEdgeOrientBits) == 0);
}

std::int32_t middleEdgeLocationCount(std::uint32_t edgeUnplacedBits) {
  return binomial(kEdgeCount, layerKnownCount(kMiddleLayer, edgeUnplacedBits));
}

std::int32_t cornerPermutationCount(std::uint32_t cornerUnplacedBits) {
  return falling(kCornerCount, knownCount(cornerUnplacedBits, 0, kCornerCount - 1));
}

std::int32_t sliceEdgeCount(SliceLayer layer, std::uint32_t edgeUnplacedBits) {
  return falling(kEdgeCount, layerKnownCount(layer, edgeUnplacedBits));
}

std::int32_t cornerTwistGoalCount(std::uint32_t cornerMask) {
  return orientationGoalCount(kCornerCount, cornerMask);
}

// Ranks the goal values with cornerTwistGet itself, so goals and cube share one numbering. For an
// empty mask i is 0, every value is 1 and the goal is 0.
std::int32_t cornerTwistGoal(std::uint32_t cornerMask, std::int32_t i) {
  Arrangement a = cornerTwistArrangement(cornerMask);
  orientationGoalValues(kCornerCount, cornerMask, i, a);
  return cornerTwistGet(a);
}

std::int32_t edgeFlipGoalCount(std::uint32_t edgeMask) {
  return orientationGoalCount(kEdgeCount, edgeMask);
}

std::int32_t edgeFlipGoal(std::uint32_t edgeMask, std::int32_t i) {
  Arrangement a = edgeFlipArrangement(edgeMask);
  orientationGoalValues(kEdgeCount, edgeMask, i, a);
  return edgeFlipGet(a);
}

// The placed middle edges may fill any of the four middle positions: three placed edges make 4
// goals, four make 1.
std::int32_t middleEdgeLocationGoalCount(std::uint32_t edgeUnplacedBits) {
  return binomial(kEdgesPerLayer, layerKnownCount(kMiddleLayer, edgeUnplacedBits));
}

std::int32_t middleEdgeLocationGoal(std::uint32_t edgeUnplacedBits, std::int32_t i) {
  const std::int32_t placed = layerKnownCount(kMiddleLayer, edgeUnplacedBits);
  Arrangement middle(kEdgesPerLayer, placed);
  middle.combinationUnrank(i);
  Arrangement a = middleEdgeLocationArrangement(edgeUnplacedBits);
  // The eight up and down positions stay 0, so a complete middle layer ranks as 0.
  for (std::int32_t s = 0; s < kEdgesPerLayer; ++s)
    a.values[kMiddleSlotStart + s] = middle.values[s];
  return a.combinationRank();
}

std::int32_t cornerPermutationGoal(std::uint32_t cornerUnplacedBits) {
  Arrangement a = cornerPermutationArrangement(cornerUnplacedBits);
  std::int32_t label = 0;
  for (std::int32_t c = 0; c < kCornerCount; ++c) {
    // Labels rise in home order and skip unplaced corners, which leave their home position empty.
    // A complete cube gives 1..8 and so goal 0.
    a.values[c] = ((cornerUnplacedBits >> c) & 1u) != 0 ? 0 : ++label;
  }
  return a.arrangementRank();
}

// Puts each edge at its home position. For complete layers the goals are 494 * 24 = 11856 for up,
// 69 * 24 = 1656 for down and 0 for middle.
std::int32_t sliceEdgeGoal(SliceLayer layer, std::uint32_t edgeUnplacedBits) {
  Arrangement a = sliceEdgeArrangement(layer, edgeUnplacedBits);
  for (std::int32_t p = 0; p < kEdgeCount; ++p)
    a.values[p] = layerLabel(layer, edgeUnplacedBits, p + 1);
  return a.arrangementRank();
}

// Valid only when isPhase2Ready holds for the position: an edge among the last four slots would be
// cut off, leaving fewer than the four pieces the ranking assumes. The solved up layer goes from
// 11856 to 1656, the solved down layer from 1656 to 0.
std::int32_t edgeLayerPosition(std::int32_t sliceEdgePosition) {
  Arrangement all(kEdgeCount, kEdgesPerLayer);
  all.arrangementUnrank(sliceEdgePosition);
  Arrangement layers(kMiddleSlotStart, kEdgesPerLayer);
  layers.copyFrom(all.values);
  return layers.arrangementRank();
}

// Needs all four middle edges in positions 8..11. Their combination rank is then 0, so valid
// inputs are 0 to 23 and come back unchanged.
std::int32_t middleEdgePermutation(std::int32_t middleSliceEdgePosition) {
  Arrangement all(kEdgeCount, kEdgesPerLayer);
  all.arrangementUnrank(middleSliceEdgePosition);
  Arrangement middle(kEdgesPerLayer);
  middle.copyFrom(all.values + kMiddleSlotStart);
  return middle.arrangementRank();
}

bool isPhase2Ready(std::int32_t sliceEdgePosition) {
  Arrangement all(kEdgeCount, kEdgesPerLayer);
  all.arrangementUnrank(sliceEdgePosition);
  for (std::int32_t s = kMiddleSlotStart; s < kEdgeCount; ++s) {
    if (all.values[s] != 0) return false;
  }
  return true;
}

// Both inputs are numbers from edgeLayerPosition and must occupy different positions; where they
// overlap, the down label would replace the up label and the result would not number a
// permutation.
std::int32_t upDownEdgePermutation(std::int32_t upLayerPosition, std::int32_t downLayerPosition) {
  Arrangement merged(kMiddleSlotStart, kEdgesPerLayer);
  merged.arrangementUnrank(upLayerPosition);
  std::int32_t highest = 0;
  for (std::int32_t s = 0; s < merged.n; ++s) highest = std::max(highest, merged.values[s]);
  Arrangement down(kMiddleSlotStart, kEdgesPerLayer);
  down.arrangementUnrank(downLayerPosition);
  for (std::int32_t s = 0; s < down.n; ++s) {
    // Up labels are 1..4, so down labels become 5..8. The solved pair 1656 and 0 merges to 1..8,
    // which ranks as 0.
    if (down.values[s] != 0) merged.values[s] = highest + down.values[s];
  }
  // A fresh arrangement with k = 8 is needed, since merged still ranks as if four slots were
  // occupied.
  Arrangement full(kMiddleSlotStart);
  full.copyFrom(merged.values);
  return full.arrangementRank();
}

void computeCoordinates(const ParsedCube& cube, CubeCoordinates& c) {
  c.maxLength = kMaxLength;
  c.resumeLength = 0;
  c.minDepth = 0;
  for (std::int32_t& move : c.resumeMoves) move = -1;

  std::uint32_t cornerUnplaced = 0;
  std::uint32_t cornerOrientation = 0;
  for (int i = 0; i < kCornerCount; ++i) {
    cornerUnplaced |= static_cast<std::uint32_t>(cube.cornerUnplaced[i]) << i;
    cornerOrientation |= static_cast<std::uint32_t>(cube.cornerOrientUnknown[i]) << i;
  }
  c.cornerUnplacedBits = static_cast<std::uint16_t>(cornerUnplaced);
  // Corner 1 both unplaced and of unknown orientation sets bits 0 and 8, making 257.
  c.cornerMask = cornerOrientation | (cornerUnplaced << kCornerCount);
  Arrangement twist = cornerTwistArrangement(c.cornerMask);
  // The mask goes by corner, the values by position, so it is the number of known orientations
  // that has to agree.
  twist.copyFrom(cube.cornerOrient);
  c.CornerTwist = static_cast<std::uint16_t>(cornerTwistGet(twist));

  std::uint32_t edgeUnplaced = 0;
  std::uint32_t edgeOrientation = 0;
  for (int i = 0; i < kEdgeCount; ++i) {
    edgeUnplaced |= static_cast<std::uint32_t>(cube.edgeUnplaced[i]) << i;
    edgeOrientation |= static_cast<std::uint32_t>(cube.edgeOrientUnknown[i]) << i;
  }
  c.edgeUnplacedBits = static_cast<std::uint16_t>(edgeUnplaced);
  c.edgeMask = edgeOrientation | (edgeUnplaced << kEdgeCount);
  Arrangement flip = edgeFlipArrangement(c.edgeMask);
  flip.copyFrom(cube.edgeOrient);
  // Kept at 32 bits, because a partial mask allows up to 126720 numbers, more than 16 bits hold.
  c.EdgeFlip = edgeFlipGet(flip);

  Arrangement location = middleEdgeLocationArrangement(edgeUnplaced);
  for (int p = 0; p < kEdgeCount; ++p) {
    location.values[p] = cube.edgeCubie[p] >= 9 && cube.edgeCubie[p] <= 12 ? 1 : 0;
  }
  c.MiddleEdgeLocation = static_cast<std::uint16_t>(location.combinationRank());

  Arrangement corners = cornerPermutationArrangement(cornerUnplaced);
  // Cubie numbers can stand in for labels, because orderRank only compares them; a position
  // without a known corner must hold 0.
  corners.copyFrom(cube.cornerCubie);
  c.CornerPermutation = static_cast<std::uint16_t>(corners.arrangementRank());

  // Cubies of other layers get label 0 and count as empty. The result stays below 11880 and fits
  // 16 bits.
  const auto slicePosition = [&](SliceLayer layer) {
    Arrangement a = sliceEdgeArrangement(layer, edgeUnplaced);
    for (int p = 0; p < kEdgeCount; ++p)
      a.values[p] = layerLabel(layer, edgeUnplaced, cube.edgeCubie[p]);
    return static_cast<std::uint16_t>(a.arrangementRank());
  };
  c.MiddleSliceEdgePosition = slicePosition(kMiddleLayer);
  c.UpSliceEdgePosition = slicePosition(kUpLayer);
  c.DownSliceEdgePosition = slicePosition(kDownLayer);
}

}  // namespace quorb::solver
