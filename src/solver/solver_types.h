// Types shared by every stage of the two-phase solver: options, progress and error
// callbacks, the output streams, and the move numbering.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace quorb::solver {

// Passed by value to initialize; the program always passes {2, 0, 0, 0}.
struct SolverOptions {
  std::int32_t metric = 2;       // 1 quarter turns, 2 face turns, 3 slice turns
  std::int32_t equalLength = 0;  // nonzero: keep reporting solutions of equal length
  std::int32_t singlePhase = 0;  // not supported: initialize refuses a nonzero value
  std::int32_t sliceNaming = 0;  // not supported: the writer always names face turns
};

// Called on the building thread with rising percentages, the last being 100.
using ProgressReporter = void (*)(std::int32_t percent);

// Shows one of the two user-visible errors of solve (text, caption).
using ErrorReporter = std::function<void(std::string_view text, std::string_view caption)>;

// Where the engine's lines go; a null stream drops them.
struct SolverStreams {
  std::FILE* diagnostics = stderr;  // build log, parse and check messages, search statistics
  std::FILE* solutions = stdout;    // one line per solution found
};

// Move numbering: faces F, L, U, B, R, D, each clockwise, half, counter-clockwise (0..17),
// then the slice pairs of the three axes (18..26). Phase 2 uses 15 of them.
inline constexpr int kFaceCount = 6;
inline constexpr int kFaceTurnCount = 18;  // 6 faces x 3 amounts
inline constexpr int kMoveCount = 27;      // face turns + 9 slice pairs
inline constexpr int kPhase2MoveCount = 15;

// Text input sizes: 12 edge fields of 3 bytes, 8 corner fields of 4 bytes.
inline constexpr int kEdgeCount = 12;
inline constexpr int kCornerCount = 8;
inline constexpr int kEdgeFieldSize = 3;
inline constexpr int kCornerFieldSize = 4;
inline constexpr int kEdgeTextSize = kEdgeCount * kEdgeFieldSize;        // 36
inline constexpr int kCornerTextSize = kCornerCount * kCornerFieldSize;  // 32
inline constexpr int kSolutionTextSize = 100;

// Longest move sequence the search keeps on its stacks: the first solution must cost less
// than maxLength (30), so 30 nodes plus the root.
inline constexpr int kMaxLength = 30;
inline constexpr int kStackSize = kMaxLength + 1;

}  // namespace quorb::solver
