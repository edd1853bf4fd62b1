#include "solver/near_subgroup.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <vector>

namespace quorb::solver {
namespace {

constexpr std::uint32_t kFlipLocations =
    static_cast<std::uint32_t>(kEdgeFlips) * static_cast<std::uint32_t>(kMiddleEdgeLocations);
// Keys count the twist classes in their highest digits.
constexpr std::uint64_t kMostTwistClasses = 512;
// Some 1.7 million keys within 7 and 0.15 million within 6: about 5 and 14 bits a key. Twice
// the bits within 7 would hold 1% of the other cubes instead of 12% and save a quarter of the
// phase-1 nodes, but not their time, as its reads would miss the core's cache more often.
constexpr int kBlockBits[] = {12, 14};

// The walk's slices of the keys, equal runs of them: more would save little memory for
// another pass over the neighbours each.
constexpr std::uint64_t kSlices = 4;

// Sorts keys below 2^30 in three passes of ten bits each, far quicker than comparisons on the
// hundreds of thousands of keys 6 moves out.
void sortKeys(std::vector<std::uint32_t>& keys, std::vector<std::uint32_t>& scratch) {
  constexpr int kDigitBits = 10;
  constexpr std::uint32_t kDigits = 1u << kDigitBits;
  static_assert(kFlipLocations * kMostTwistClasses <= (1ull << (3 * kDigitBits)));
  scratch.resize(keys.size());
  for (int pass = 0; pass < 3; ++pass) {
    const int shift = pass * kDigitBits;
    std::array<std::size_t, kDigits + 1> starts{};
    for (const std::uint32_t key : keys) ++starts[((key >> shift) & (kDigits - 1)) + 1];
    for (std::uint32_t d = 0; d < kDigits; ++d) starts[d + 1] += starts[d];
    for (const std::uint32_t key : keys) scratch[starts[(key >> shift) & (kDigits - 1)]++] = key;
    keys.swap(scratch);
  }
}

}  // namespace

bool NearSubgroupFilter::allocate(int blockBits, const BuildContext& context) {
  const std::size_t count = std::size_t{1} << blockBits;
  blocks_ = context.allocate<Block>(count);
  if (!blocks_) return false;
  std::fill_n(blocks_.get(), count, Block{});
  blockShift_ = 64 - blockBits;
  return true;
}

void NearSubgroupFilter::add(std::uint64_t hash) {
  Block& block = blocks_[blockOf(hash)];
  for (int j = 0; j < kBitsPerKey; ++j) {
    const std::uint32_t bit = bitOf(hash, j);
    block.words[bit >> 6] |= std::uint64_t{1} << (bit & 63u);
  }
}

std::uint32_t NearSubgroup::leastKey(const SymmetryTables& symmetry, std::uint32_t key,
                                     std::uint8_t keepers) {
  const std::uint32_t c = key / kFlipLocations;
  const std::uint32_t flip = key % kFlipLocations / kMiddleEdgeLocations;
  const std::uint32_t location = key % kMiddleEdgeLocations;
  std::uint32_t least = key;
  for (std::uint32_t rest = keepers; rest != 0; rest &= rest - 1) {
    const auto u = static_cast<std::uint32_t>(__builtin_ctz(rest));
    least =
        std::min(least, c * kFlipLocations +
                            symmetry.flipConjugates[u * kEdgeFlips + flip] * kMiddleEdgeLocations +
                            symmetry.locationConjugates[u * kMiddleEdgeLocations + location]);
  }
  return least;
}

TableBuildStatus allocateNearSubgroup(NearSubgroup& near, const SymmetryTables& symmetry,
                                      const BuildContext& context) {
  const auto classCount = static_cast<std::size_t>(symmetry.twistClassCount8);
  if (classCount > kMostTwistClasses) return TableBuildStatus::kUnsupported;
  near.keepers_ = context.allocate<std::uint8_t>(classCount);
  if (!near.keepers_ || !near.within_[0].allocate(kBlockBits[0], context) ||
      !near.within_[1].allocate(kBlockBits[1], context))
    return TableBuildStatus::kOutOfMemory;
  return TableBuildStatus::kBuilt;
}

TableBuildStatus fillFilters(NearSubgroup& near, const SuccessorTables& successors,
                             const SymmetryTables& symmetry, const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  const auto classCount = static_cast<std::size_t>(symmetry.twistClassCount8);
  NearSubgroupFilter& within6 = near.within_[0];
  NearSubgroupFilter& within7 = near.within_[1];
  std::vector<std::uint16_t> firstTwist(classCount);
  std::fill_n(near.keepers_.get(), classCount, std::uint8_t{0});
  for (std::uint32_t twist = 0; twist < kCornerTwists; ++twist) {
    const std::uint32_t entry = symmetry.twistClasses8[twist];
    // A class's first twist is the one that the identity, symmetry 0, carries there.
    if ((entry & 15u) != 0) continue;
    firstTwist[entry >> 4] = static_cast<std::uint16_t>(twist);
    for (std::uint32_t u = 1; u < kFrontBackSymmetries; ++u) {
      if (symmetry.twistConjugates[u * kCornerTwists + twist] == twist)
        near.keepers_[entry >> 4] =
            static_cast<std::uint8_t>(near.keepers_[entry >> 4] | (1u << u));
    }
  }
  // Calls visit with the key of each cube a face turn from the class of `key`.
  const auto forEachNeighbour = [&](std::uint32_t key, auto visit) {
    const std::uint16_t* twistRow = successors.twist.row(firstTwist[key / kFlipLocations]);
    const std::uint16_t* flipRow =
        successors.flip.row(static_cast<int>(key % kFlipLocations / kMiddleEdgeLocations));
    const std::uint16_t* locationRow =
        successors.location.row(static_cast<int>(key % kMiddleEdgeLocations));
    for (int m = 0; m < kFaceTurnCount; ++m) {
      visit(near.keyOf(symmetry, twistRow[m], symmetry.twistFlipIndex(twistRow[m], flipRow[m]),
                       locationRow[m]));
    }
  };

  // Each distance's classes as their keys, sorted; the subgroup is one class of key 0.
  std::vector<std::uint32_t> previous;
  std::vector<std::uint32_t> current = {0};
  std::vector<std::uint32_t> found;
  std::vector<std::uint32_t> scratch;
  const std::uint64_t keyRange = classCount * kFlipLocations;
  // Calls visit with each class one move farther out than `current`, a slice of the keys at a
  // time, which keeps the list of neighbours, most of the memory the walk takes, to a slice's.
  // A neighbour is one move nearer, as near, or one move farther.
  const auto forEachFarther = [&](auto visit) {
    const auto known = [&](std::uint32_t k) {
      return std::binary_search(previous.begin(), previous.end(), k) ||
             std::binary_search(current.begin(), current.end(), k);
    };
    found.reserve(current.size() * kFaceTurnCount / kSlices * 5 / 4);
    for (std::uint64_t slice = 0; slice < kSlices && !stopped(); ++slice) {
      found.clear();
      for (const std::uint32_t key : current) {
        forEachNeighbour(key, [&](std::uint32_t k) {
          if (k * kSlices / keyRange == slice && !known(k)) found.push_back(k);
        });
      }
      sortKeys(found, scratch);
      found.erase(std::unique(found.begin(), found.end()), found.end());
      for (const std::uint32_t k : found) visit(k);
    }
  };
  for (int distance = 0;; ++distance) {
    if (stopped()) return TableBuildStatus::kStopped;
    for (const std::uint32_t key : current) {
      const std::uint64_t hash = NearSubgroupFilter::hashOf(key);
      within6.add(hash);
      within7.add(hash);
    }
    if (distance + 1 == NearSubgroup::kNearest) break;
    std::vector<std::uint32_t> farther;
    forEachFarther([&](std::uint32_t k) { farther.push_back(k); });
    previous = std::move(current);
    current = std::move(farther);
  }
  // The classes 6 moves out are not kept: each goes to both filters as it is found, and its
  // neighbours, the cubes 7 out and some nearer, to the second: most of the work. A class's
  // hashes are made while the blocks of the one before are on their way in, so that the reads
  // of the filter, larger than the core's cache, overlap.
  constexpr std::size_t kKeysPerClass = kFaceTurnCount + 1;
  std::uint64_t hashes[2][kKeysPerClass];
  std::size_t classes = 0;
  const auto addBefore = [&] {
    if (classes > 0) {
      for (const std::uint64_t hash : hashes[(classes - 1) % 2]) within7.add(hash);
    }
  };
  forEachFarther([&](std::uint32_t key) {
    std::uint64_t* made = hashes[classes % 2];
    std::uint64_t* out = made;
    *out++ = NearSubgroupFilter::hashOf(key);
    within6.add(made[0]);
    forEachNeighbour(key, [&](std::uint32_t k) { *out++ = NearSubgroupFilter::hashOf(k); });
    for (std::size_t i = 0; i < kKeysPerClass; ++i) within7.prefetch(made[i]);
    addBefore();
    ++classes;
  });
  addBefore();
  if (stopped()) return TableBuildStatus::kStopped;
  return TableBuildStatus::kBuilt;
}

TableBuildStatus fillNearSubgroup(NearSubgroup& near, const SuccessorTables& successors,
                                  const SymmetryTables& symmetry, const std::atomic<bool>* stop) {
  try {
    return fillFilters(near, successors, symmetry, stop);
  } catch (const std::bad_alloc&) {
    return TableBuildStatus::kOutOfMemory;
  }
}

}  // namespace quorb::solver
