// Numbering the ways of placing values into slots: combinations (which slots are occupied),
// orders (a Lehmer code over the occupied slots) and arrangements (both together). Every
// coordinate of the solver is one of these rankings over cubie values.
#pragma once

#include <cstdint>

namespace quorb::solver {

std::int32_t factorial(std::int32_t n);                 // 1 for n <= 1
std::int32_t binomial(std::int32_t a, std::int32_t k);  // 1 for k <= 0, 0 for 0 <= a < k
std::int32_t falling(std::int32_t a, std::int32_t k);   // a (a-1) ... (a-k+1); 1 for k <= 0
// Number of zero bits among bits first..last of a mask: the pieces of a kind that are known.
std::int32_t knownCount(std::uint32_t mask, int first, int last);

struct Arrangement {
  static constexpr int kMaxSlots = 12;

  std::int32_t values[kMaxSlots] = {};  // slot values, 0 = empty slot
  std::int32_t n = 0;                   // slots in use
  std::int32_t k = 0;                   // occupied slots the numbering assumes
  std::int32_t kFactorial = 1;          // k!
  std::int32_t combinations = 1;        // binomial(n, k)
  std::int32_t arrangements = 1;        // n! / (n - k)!
  std::uint32_t mask = 0;               // mask word of the coordinate being computed

  Arrangement() = default;
  Arrangement(std::int32_t slots, std::int32_t occupied);
  explicit Arrangement(std::int32_t slots) : Arrangement(slots, slots) {}

  void clear();
  void copyFrom(const std::int32_t* source);

  std::int32_t combinationRank() const;
  void combinationUnrank(std::int32_t rank);
  std::int32_t orderRank() const;
  void orderUnrank(std::int32_t rank);
  std::int32_t arrangementRank() const { return combinationRank() * kFactorial + orderRank(); }
  void arrangementUnrank(std::int32_t rank) {
    combinationUnrank(rank / kFactorial);
    orderUnrank(rank % kFactorial);
  }
};

}  // namespace quorb::solver
