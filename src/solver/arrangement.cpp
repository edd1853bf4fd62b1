/*
 * Converts slot contents to a number and back. An arrangement's number is its combination rank
 * times k! plus its order rank, so unranking picks the occupied slots before it hands out labels.
 * The k given at construction drives the ranking, so values must hold that many nonzero slots.
 */
#include "solver/arrangement.h"

namespace quorb::solver {

namespace {

constexpr int kTableSize = Arrangement::kMaxSlots + 1;

constexpr std::int32_t computeFactorial(std::int32_t n) {
  std::int32_t result = 1;
  for (std::int32_t i = 2; i <= n; ++i) result *= i;
  return result;
}

constexpr std::int32_t computeBinomial(std::int32_t a, std::int32_t k) {
  if (k <= 0) return 1;
  if (a >= 0 && a < k) return 0;
  // The product of k consecutive numbers, divided once by k!: exact, and small enough for
  // the 12-slot arrangements used here.
  std::int32_t product = 1;
  // For a = 12, k = 4 this multiplies 12, 11, 10 and 9 to 11880, and 11880 / 24 is 495.
  for (std::int32_t m = k; m >= 1; --m) product *= a - k + m;
  return product / computeFactorial(k);
}

// The rankings ask for these millions of times while the tables are built.
struct SmallTables {
  std::int32_t factorial[kTableSize];
  std::int32_t binomial[kTableSize][kTableSize];
  constexpr SmallTables() : factorial(), binomial() {
    for (int a = 0; a < kTableSize; ++a) {
      factorial[a] = computeFactorial(a);
      for (int k = 0; k < kTableSize; ++k) binomial[a][k] = computeBinomial(a, k);
    }
  }
};

constexpr SmallTables kSmall;

}  // namespace

std::int32_t factorial(std::int32_t n) {
  return n >= 0 && n < kTableSize ? kSmall.factorial[n] : computeFactorial(n);
}

std::int32_t binomial(std::int32_t a, std::int32_t k) {
  if (a >= 0 && a < kTableSize && k >= 0 && k < kTableSize) return kSmall.binomial[a][k];
  return computeBinomial(a, k);
}

std::int32_t falling(std::int32_t a, std::int32_t k) {
  std::int32_t result = 1;
  for (std::int32_t i = 0; i < k; ++i) result *= a - i;
  return result;
}

std::int32_t knownCount(std::uint32_t mask, int first, int last) {
  std::int32_t count = 0;
  for (int bit = first; bit <= last; ++bit) count += ((mask >> bit) & 1u) == 0 ? 1 : 0;
  return count;
}

Arrangement::Arrangement(std::int32_t slots, std::int32_t occupied)
    : n(slots),
      k(occupied),
      kFactorial(factorial(occupied)),
      combinations(binomial(slots, occupied)),
      arrangements(falling(slots, occupied)) {}

void Arrangement::clear() {
  for (std::int32_t i = 0; i < n; ++i) values[i] = 0;
}

void Arrangement::copyFrom(const std::int32_t* source) {
  for (std::int32_t i = 0; i < n; ++i) values[i] = source[i];
}

std::int32_t Arrangement::combinationRank() const {
  std::int32_t r = k;
  std::int32_t total = 0;
  // Stops once the slots left equal the pieces left, which would add 0. With 4 slots and k = 2,
  // occupying the first two gives 3 + 2 = 5, the last two 0.
  for (std::int32_t i = 0; i < n - r; ++i) {
    if (values[i] != 0) {
      total += binomial(n - 1 - i, r);
      --r;
    }
  }
  return total;
}

void Arrangement::combinationUnrank(std::int32_t rank) {
  std::int32_t r = k;
  for (std::int32_t i = 0; i < n; ++i) {
    // The choices that leave slot i empty take the lower ranks. Their count is 0 when the
    // remaining slots must all be filled.
    const std::int32_t c = binomial(n - 1 - i, r);
    if (rank < c) {
      values[i] = 0;
    } else {
      values[i] = 1;
      --r;
      rank -= c;
    }
  }
}

std::int32_t Arrangement::orderRank() const {
  // Values are only compared, so they need not be 1..k. For 2, 3, 1 the first slot gives 1 * 2 = 2
  // and the second adds 1, making 3.
  std::int32_t result = 0;
  for (std::int32_t i = 0; i < n - 1; ++i) {
    const std::int32_t v = values[i];
    if (v == 0) continue;
    std::int32_t after = 0;
    std::int32_t smaller = 0;
    for (std::int32_t j = i + 1; j < n; ++j) {
      if (values[j] == 0) continue;
      ++after;
      if (values[j] < v) ++smaller;
    }
    result += smaller;
    if (after < 2) return result;
    result *= after;
  }
  return result;
}

// Needs the nonzero marks of combinationUnrank. Working from the right, a new label pushes equal
// or larger ones up: rank 3 over three slots yields 1, then 2 1, then 2 3 1.
void Arrangement::orderUnrank(std::int32_t rank) {
  std::int32_t met = 0;
  for (std::int32_t i = n - 1; i >= 0; --i) {
    if (values[i] == 0) continue;
    ++met;
    const std::int32_t label = rank % met + 1;
    rank /= met;
    values[i] = label;
    for (std::int32_t j = i + 1; j < n; ++j) {
      if (values[j] >= label) ++values[j];
    }
  }
}

}  // namespace quorb::solver
