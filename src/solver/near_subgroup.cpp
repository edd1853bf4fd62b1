#include "solver/near_subgroup.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "solver/parallel_rows.h"

namespace quorb::solver {
namespace {

constexpr std::uint32_t kFlipLocations =
    static_cast<std::uint32_t>(kEdgeFlips) * static_cast<std::uint32_t>(kMiddleEdgeLocations);
// Keys count the twist classes in their highest digits.
constexpr std::uint64_t kMostTwistClasses = 512;
// Some 1.7 million keys within 7 and 0.15 million within 6: about 10 and 14 bits a key.
constexpr int kBlockBits[] = {12, 15};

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
    least = std::min(least, c * kFlipLocations +
                                symmetry.flipConjugates[u * kEdgeFlips + flip] *
                                    kMiddleEdgeLocations +
                                symmetry.locationConjugates[u * kMiddleEdgeLocations + location]);
  }
  return least;
}

TableBuildStatus buildNearSubgroup(NearSubgroup& near, const SuccessorTables& successors,
                                   const SymmetryTables& symmetry, const BuildContext& context) {
  const auto classCount = static_cast<std::size_t>(symmetry.twistClassCount8);
  if (classCount > kMostTwistClasses) return TableBuildStatus::kUnsupported;
  NearSubgroupFilter& within6 = near.within_[0];
  NearSubgroupFilter& within7 = near.within_[1];
  near.keepers_ = context.allocate<std::uint8_t>(classCount);
  if (!near.keepers_ || !within6.allocate(kBlockBits[0], context) ||
      !within7.allocate(kBlockBits[1], context))
    return TableBuildStatus::kOutOfMemory;
  std::vector<std::uint16_t> firstTwist(classCount);
  std::fill_n(near.keepers_.get(), classCount, std::uint8_t{0});
  for (std::uint32_t twist = 0; twist < kCornerTwists; ++twist) {
    const std::uint32_t entry = symmetry.twistClasses8[twist];
    // A class's first twist is the one that the identity, symmetry 0, carries there.
    if ((entry & 15u) != 0) continue;
    firstTwist[entry >> 4] = static_cast<std::uint16_t>(twist);
    for (std::uint32_t u = 1; u < kFrontBackSymmetries; ++u) {
      if (symmetry.twistConjugates[u * kCornerTwists + twist] == twist)
        near.keepers_[entry >> 4] = static_cast<std::uint8_t>(near.keepers_[entry >> 4] | (1u << u));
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
  for (int distance = 0; distance < NearSubgroup::kNearest; ++distance) {
    if (context.stopped()) return TableBuildStatus::kStopped;
    for (const std::uint32_t key : current) {
      within6.add(NearSubgroupFilter::hashOf(key));
      within7.add(NearSubgroupFilter::hashOf(key));
    }
    found.clear();
    for (const std::uint32_t key : current)
      forEachNeighbour(key, [&](std::uint32_t k) { found.push_back(k); });
    sortKeys(found, scratch);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // A neighbour is one move nearer, as near, or one move farther.
    std::vector<std::uint32_t> farther;
    scratch.clear();
    std::set_difference(found.begin(), found.end(), previous.begin(), previous.end(),
                        std::back_inserter(scratch));
    std::set_difference(scratch.begin(), scratch.end(), current.begin(), current.end(),
                        std::back_inserter(farther));
    previous = std::move(current);
    current = std::move(farther);
  }
  for (const std::uint32_t key : current) within6.add(NearSubgroupFilter::hashOf(key));

  // The second filter takes the classes 6 moves out and their neighbours, the cubes 7 out and
  // some nearer: most of the work, in rounds. The neighbours are found and hashed on several
  // threads, then added on this one, each block asked for well ahead of its turn so that the
  // reads of the filter overlap (several threads adding would have to lock every word).
  constexpr std::size_t kKeysPerClass = kFaceTurnCount + 1;
  constexpr std::size_t kClassesPerRound = 16384;
  constexpr int kClassesPerBlock = 1024;
  constexpr std::size_t kAhead = 32;
  std::vector<std::uint64_t> hashes(kClassesPerRound * kKeysPerClass);
  for (std::size_t first = 0; first < current.size(); first += kClassesPerRound) {
    if (context.stopped()) return TableBuildStatus::kStopped;
    const std::size_t count = std::min(kClassesPerRound, current.size() - first);
    forEachRow(
        static_cast<int>(count), kClassesPerBlock, tableBuildThreads(),
        [&](int, int row) {
          const std::uint32_t key = current[first + static_cast<std::size_t>(row)];
          std::uint64_t* out = &hashes[static_cast<std::size_t>(row) * kKeysPerClass];
          *out++ = NearSubgroupFilter::hashOf(key);
          forEachNeighbour(key, [&](std::uint32_t k) { *out++ = NearSubgroupFilter::hashOf(k); });
        },
        [](int) {});
    const std::size_t hashCount = count * kKeysPerClass;
    for (std::size_t i = 0; i < hashCount; ++i) {
      if (i + kAhead < hashCount) within7.prefetch(hashes[i + kAhead]);
      within7.add(hashes[i]);
    }
  }
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
