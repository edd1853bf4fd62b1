// Which phase-1 cubes are within 6, and within 7, face turns of the phase-2 subgroup, for
// fast search. Most of its phase-1 nodes have 7 moves left, and the pruning tables, each blind
// to one of the three coordinates, let through some six times more of them than can still
// reach the subgroup in time. The whole sets would not fit (13 million cubes within 7), so
// each is a blocked Bloom filter over the cubes' classes under the first 8 symmetries of
// symmetry_tables.h: never wrong about a member, wrong about some one in ten others within 7
// and one in four hundred within 6.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/successor_tables.h"
#include "solver/symmetry_tables.h"

namespace quorb::solver {

class NearSubgroupFilter {
 public:
  // One cache line: a key's bits all fall in one block.
  struct alignas(64) Block {
    std::uint64_t words[8];
  };

  // `blockBits`: log2 of the block count.
  bool allocate(int blockBits, const BuildContext& context);
  bool exists() const { return blocks_ != nullptr; }

  // A key's hash, which names its block and its bits there.
  static std::uint64_t hashOf(std::uint64_t key) {
    // The finaliser of splitmix64: every bit of the key moves every bit of the hash.
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9u;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBu;
    return key ^ (key >> 31);
  }
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&blocks_[blockOf(hash)]); }
  void add(std::uint64_t hash);
  // False only when no key of this hash was added.
  bool mayHold(std::uint64_t hash) const {
    const Block& block = blocks_[blockOf(hash)];
    std::uint64_t missing = 0;
    for (int j = 0; j < kBitsPerKey; ++j) {
      const std::uint32_t bit = bitOf(hash, j);
      missing |= ~block.words[bit >> 6] & (std::uint64_t{1} << (bit & 63u));
    }
    return missing == 0;
  }

 private:
  static constexpr int kBitsPerKey = 6;
  static constexpr int kBitIndexBits = 9;  // 512 bits a block

  std::size_t blockOf(std::uint64_t hash) const {
    return static_cast<std::size_t>(hash >> blockShift_);
  }
  // A block's bits come from the low end of the hash, its number from the high end.
  static std::uint32_t bitOf(std::uint64_t hash, int j) {
    return static_cast<std::uint32_t>(hash >> (j * kBitIndexBits)) & ((1u << kBitIndexBits) - 1);
  }

  std::unique_ptr<Block[]> blocks_;
  int blockShift_ = 64;
};

class NearSubgroup {
 public:
  static constexpr int kNearest = 6;
  static constexpr int kFarthest = 7;

  bool exists() const { return keepers_ != nullptr && within_[kFarthest - kNearest].exists(); }

  // The filter of cubes within `moves`, or null for other counts.
  const NearSubgroupFilter* filterFor(std::int32_t moves) const {
    const auto i = static_cast<std::uint32_t>(moves - kNearest);
    return i <= kFarthest - kNearest && within_[i].exists() ? &within_[i] : nullptr;
  }

  // A phase-1 cube's key: its twist's class, with its flip and location as the symmetry that
  // carries the twist there carries them. Where other symmetries keep the class's first twist
  // (rare but for twists near the subgroup's), the least of the keys they give.
  // `twistFlipIndex` is symmetry.twistFlipIndex(twist, flip), which the search has at hand.
  std::uint32_t keyOf(const SymmetryTables& symmetry, std::uint32_t twist,
                      std::size_t twistFlipIndex, std::uint32_t location) const {
    const std::uint32_t entry = symmetry.twistClasses8[twist];
    const std::uint32_t key =
        static_cast<std::uint32_t>(twistFlipIndex) * kMiddleEdgeLocations +
        symmetry.locationConjugates[(entry & 15u) * kMiddleEdgeLocations + location];
    const std::uint8_t keepers = keepers_[entry >> 4];
    return keepers == 0 ? key : leastKey(symmetry, key, keepers);
  }

 private:
  friend TableBuildStatus allocateNearSubgroup(NearSubgroup& near, const SymmetryTables& symmetry,
                                               const BuildContext& context);
  friend TableBuildStatus fillFilters(NearSubgroup& near, const SuccessorTables& successors,
                                      const SymmetryTables& symmetry,
                                      const std::atomic<bool>* stop);

  static std::uint32_t leastKey(const SymmetryTables& symmetry, std::uint32_t key,
                                std::uint8_t keepers);

  NearSubgroupFilter within_[kFarthest - kNearest + 1];  // within 6, within 7
  // [twist class]: bit u when symmetry u (of the first 8) keeps the class's first twist.
  std::unique_ptr<std::uint8_t[]> keepers_;
};

// Takes the filters' memory, through the context's budget. kOutOfMemory when it runs out,
// kUnsupported if the twist classes are more than the keys have room for.
TableBuildStatus allocateNearSubgroup(NearSubgroup& near, const SymmetryTables& symmetry,
                                      const BuildContext& context);

// Walks the classes out from the subgroup, 6 moves deep, and adds them to both filters, and
// their neighbours to the second. It takes no memory through a context, so it may run on a
// thread of its own while other tables are built. kStopped once `stop` (may be null) is set,
// kOutOfMemory when its lists find no memory.
TableBuildStatus fillNearSubgroup(NearSubgroup& near, const SuccessorTables& successors,
                                  const SymmetryTables& symmetry, const std::atomic<bool>* stop);

}  // namespace quorb::solver
