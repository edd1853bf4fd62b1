/*
 * Reads the edge and corner text into arrays per position and per cubie, then judges whether the
 * result can be a reachable cube. Edges and corners share one parser; a CubieKind carries the
 * differences and points into the caller's ParsedCube, so filling it fills the cube. Parsing
 * resets the arrays, applies the token at each position, and last matches positions without a
 * cubie to the cubies named nowhere. The two checking functions read those arrays and rely on
 * parsing having run first.
 */
#include "solver/cubie_input.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace quorb::solver {

// The order carries meaning: readToken derives cubie and orientation from the index alone, so
// moving a name changes what it stands for.
const char* const kEdgeNames[24] = {
    "UF", "UR", "UB", "UL", "DF", "DR", "DB", "DL", "FR", "FL", "BR", "BL",
    "FU", "RU", "BU", "LU", "FD", "RD", "BD", "LD", "RF", "LF", "RB", "LB",
};

// The last three rows repeat the first three with the second and third letters exchanged, so both
// spellings of a corner are accepted. "UFR" (index 0) and "URF" (index 24) both give cubie 1,
// orientation 1.
const char* const kCornerNames[48] = {
    "UFR", "URB", "UBL", "ULF", "DRF", "DFL", "DLB", "DBR",  //
    "FRU", "RBU", "BLU", "LFU", "RFD", "FLD", "LBD", "BRD",  //
    "RUF", "BUR", "LUB", "FUL", "FDR", "LDF", "BDL", "RDB",  //
    "URF", "UBR", "ULB", "UFL", "DFR", "DLF", "DBL", "DRB",  //
    "FUR", "RUB", "BUL", "LUF", "RDF", "FDL", "LDB", "BDR",  //
    "RFU", "BRU", "LBU", "FLU", "FRD", "LFD", "BLD", "RBD",  //
};

namespace {

// One kind of cubie (edges or corners): its names, the arrays it fills and its messages.
struct CubieKind {
  int count;                     // positions and cubies: 12 or 8
  int fieldSize;                 // bytes per text field
  const char* const* names;      // 2 * 12 or 6 * 8 names
  int nameCount;                 // 24 or 48
  int orientations;              // 2 or 3
  std::int32_t* cubie;           // per position
  std::int32_t* orient;          // per position
  std::int32_t* unplaced;        // per cubie
  std::int32_t* orientUnknown;   // per cubie
  const char* improperPrefix;    // "Improper ... cubie: ", then the token
  const char* badFormatMessage;  // "Bad ... format. ..."
};

// The marker tokens, tried before the prefix forms: token, known position (or unknown
// position), orientation written (0 = unknown).
struct Marker {
  std::string_view token;
  bool placed;
  std::int32_t orient;
};

// Prefix characters and how many orientation steps they turn the named cubie on.
struct Prefix {
  char character;
  int steps;  // -1: orientation unknown
};

constexpr Marker kEdgeMarkers[] = {
    {"!", true, 1},  {"@!", true, 0},  {"-!", true, 2},
    {"?", false, 1}, {"@?", false, 0}, {"-?", false, 2},
};
constexpr Marker kCornerMarkers[] = {
    {"!", true, 1},  {"@!", true, 0},  {"+!", true, 2},  {"-!", true, 3},
    {"?", false, 1}, {"@?", false, 0}, {"+?", false, 2}, {"-?", false, 3},
};
constexpr Prefix kEdgePrefixes[] = {{'@', -1}, {'-', 1}};
// Corner orientations go round in threes, so one step back is written as two steps forward.
constexpr Prefix kCornerPrefixes[] = {{'@', -1}, {'+', 1}, {'-', 2}};

void addMessage(MessageSink& messages, std::string_view first, std::string_view second = {},
                std::string_view third = {}) {
  std::string line(first);
  line += second;
  line += third;
  messages.push_back(std::move(line));
}

int findName(const CubieKind& kind, std::string_view name) {
  for (int j = 0; j < kind.nameCount; ++j) {
    if (name == kind.names[j]) return j;
  }
  return -1;
}

// Reads one field: the token ends at its NUL or at the end of the field.
std::string_view fieldToken(const char* text, int field, int fieldSize) {
  const char* start = text + field * fieldSize;
  return {start, strnlen(start, static_cast<std::size_t>(fieldSize))};
}

// Records a named cubie at a position (from 0); cubieNumber counts from 1, hence the - 1 below.
// Naming a cubie twice just overwrites its per-cubie entries, which leaves some other cubie
// unaccounted for parseKind to find.
void place(const CubieKind& kind, int position, int cubieNumber, std::int32_t orient,
           std::int32_t orientUnknown) {
  kind.cubie[position] = cubieNumber;
  if (orient != 0) kind.orient[position] = orient;
  kind.unplaced[cubieNumber - 1] = 0;
  kind.orientUnknown[cubieNumber - 1] = orientUnknown;
}

// Applies the first rule that matches the token at a position; false when none does.
bool readToken(const CubieKind& kind, const Marker* markers, int markerCount,
               const Prefix* prefixes, int prefixCount, int position, std::string_view token) {
  // Markers have to come before prefixes: "@!" also starts with '@' and would otherwise be looked
  // up as the name "!" and rejected.
  for (int i = 0; i < markerCount; ++i) {
    const Marker& marker = markers[i];
    if (token != marker.token) continue;
    if (marker.placed) {
      place(kind, position, position + 1, marker.orient, marker.orient == 0 ? 1 : 0);
    } else if (marker.orient != 0) {
      // The cubie stays 0 here; only the orientation is kept, and parseKind reads it when it
      // assigns the leftover cubies.
      kind.orient[position] = marker.orient;
    }
    return true;
  }
  const int perOrientation = kind.count * kind.orientations;  // 24 names per name block
  // The test for an empty token protects front(); an empty field then matches no name below and is
  // reported as improper.
  for (int i = 0; i < prefixCount && !token.empty(); ++i) {
    if (token.front() != prefixes[i].character) continue;
    const int j = findName(kind, token.substr(1));
    if (j < 0) return false;
    if (prefixes[i].steps < 0) {
      // The orientation implied by the spelling is dropped: "@UF" and "@FU" both give cubie 1 with
      // unknown orientation.
      place(kind, position, j % kind.count + 1, 0, 1);
    } else {
      // A step moves one block of names on, wrapping at 24. For corners "+UFR" is (0 + 8) % 24 =
      // 8, cubie 1 in orientation 2, and "-FRU" is (8 + 16) % 24 = 0, cubie 1 in orientation 1.
      const int turned = (j + prefixes[i].steps * kind.count) % perOrientation;
      place(kind, position, turned % kind.count + 1, turned / kind.count + 1, 0);
    }
    return true;
  }
  const int j = findName(kind, token);
  if (j < 0) return false;
  // The remainder folds the second spellings of corners onto the first: "FUR" has index 32, so the
  // cubie is 32 % 8 + 1 = 1 and the orientation (32 % 24) / 8 + 1 = 2.
  place(kind, position, j % kind.count + 1, (j % perOrientation) / kind.count + 1, 0);
  return true;
}

bool parseKind(const CubieKind& kind, const char* text, const Marker* markers, int markerCount,
               const Prefix* prefixes, int prefixCount, MessageSink& messages) {
  bool failed = false;
  // The caller need not initialise the cube. The -1 marks a cubie as unaccounted, which both later
  // loops test for.
  for (int p = 0; p < kind.count; ++p) {
    kind.cubie[p] = 0;
    kind.orient[p] = 0;
    kind.unplaced[p] = 1;
    kind.orientUnknown[p] = -1;
  }
  for (int p = 0; p < kind.count; ++p) {
    const std::string_view token = fieldToken(text, p, kind.fieldSize);
    if (!readToken(kind, markers, markerCount, prefixes, prefixCount, p, token)) {
      addMessage(messages, kind.improperPrefix, token, "\n");
      // Reading goes on after a bad token so that each one gets its own message; its position
      // stays unknown.
      failed = true;
    }
  }
  // Every position without a known cubie takes one of the cubies not named anywhere.
  for (int p = 0; p < kind.count; ++p) {
    if (kind.cubie[p] != 0) continue;
    int k = 0;
    while (k < kind.count && kind.orientUnknown[k] != -1) ++k;
    if (k == kind.count) {
      addMessage(messages, kind.badFormatMessage);
      failed = true;
      continue;
    }
    // Only the orientation state is settled: cubie[p] stays 0 and unplaced stays 1, as which
    // leftover cubie sits here is not known. Leaving -1 also keeps the next unknown position from
    // taking the same cubie.
    kind.orientUnknown[k] = kind.orient[p] == 0 ? 1 : 0;
  }
  // Catches duplicates: with "UF" at two positions and every other position named, one cubie is
  // never named and no position is left to take it. One message is enough, hence the break.
  for (int c = 0; c < kind.count; ++c) {
    if (kind.orientUnknown[c] == -1) {
      addMessage(messages, kind.badFormatMessage);
      failed = true;
      break;
    }
  }
  return failed;
}

// Zero means unknown and may repeat; other values must lie in 1..count and differ.
bool hasBadCubies(const std::int32_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (values[i] < 0 || values[i] > count) return true;
    for (int j = i + 1; j < count; ++j) {
      if (values[i] != 0 && values[i] == values[j]) return true;
    }
  }
  return false;
}

// -1: exactly one cubie unknown; -2: more; otherwise the parity of the inversions.
int permutationParity(const std::int32_t* values, int count) {
  int unknown = 0;
  for (int i = 0; i < count; ++i) unknown += values[i] == 0 ? 1 : 0;
  if (unknown == 1) return -1;
  if (unknown >= 2) return -2;
  int inversions = 0;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) inversions += values[i] > values[j] ? 1 : 0;
  }
  return inversions % 2;
}

// Sum of (orientation - 1), or -1 when some orientation is unknown.
int orientationSum(const std::int32_t* orient, int count) {
  // Known orientations count from 1, so a real sum is never negative and -1 stays free as the
  // unknown mark.
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    if (orient[i] == 0) return -1;
    sum += orient[i] - 1;
  }
  return sum;
}

}  // namespace

std::int32_t parseCubies(const char* edgeText, const char* cornerText, ParsedCube& cube,
                         MessageSink& messages) {
  const CubieKind edges{kEdgeCount,
                        kEdgeFieldSize,
                        kEdgeNames,
                        24,
                        2,
                        cube.edgeCubie,
                        cube.edgeOrient,
                        cube.edgeUnplaced,
                        cube.edgeOrientUnknown,
                        "Improper edge cubie: ",
                        "Bad edge format. (Mail me the input please.)\n"};
  const CubieKind corners{kCornerCount,
                          kCornerFieldSize,
                          kCornerNames,
                          48,
                          3,
                          cube.cornerCubie,
                          cube.cornerOrient,
                          cube.cornerUnplaced,
                          cube.cornerOrientUnknown,
                          "Improper corner cubie: ",
                          "Bad corner format. (Mail me the input please.)\n"};
  // Both kinds are parsed before the results are joined, so corner messages appear even when the
  // edges failed. The counts passed here must match the lengths of the marker and prefix arrays.
  const bool edgesFailed = parseKind(edges, edgeText, kEdgeMarkers, 6, kEdgePrefixes, 2, messages);
  const bool cornersFailed =
      parseKind(corners, cornerText, kCornerMarkers, 8, kCornerPrefixes, 3, messages);
  return edgesFailed || cornersFailed ? 1 : 0;
}

std::int32_t checkCubies(const ParsedCube& cube, MessageSink& messages) {
  // Returns at once because the parity below means something only for distinct cubie numbers.
  if (hasBadCubies(cube.cornerCubie, kCornerCount) || hasBadCubies(cube.edgeCubie, kEdgeCount)) {
    addMessage(messages, "Bad cubies.\n");
    return 1;
  }
  // The sink may already hold messages from parsing, so success is judged by growth, not by
  // emptiness.
  const std::size_t before = messages.size();
  const int cornerParity = permutationParity(cube.cornerCubie, kCornerCount);
  const int edgeParity = permutationParity(cube.edgeCubie, kEdgeCount);
  if (cornerParity == -1) addMessage(messages, "Specify position of last corner cubie!\n");
  if (edgeParity == -1) addMessage(messages, "Specify position of last edge cubie!\n");
  // A face turn cycles four corners and four edges, so both parities change together and must
  // agree. With unknown cubies the parity is negative and the comparison is skipped.
  if (cornerParity >= 0 && edgeParity >= 0 && cornerParity != edgeParity) {
    addMessage(messages, "Swap any two edge cubies or any two corner cubies!\n");
  }
  const int flip = orientationSum(cube.edgeOrient, kEdgeCount);
  if (flip >= 0 && flip % 2 != 0) addMessage(messages, "Flip any edge cubie!\n");
  const int twist = orientationSum(cube.cornerOrient, kCornerCount);
  if (twist >= 0 && twist % 3 != 0) {
    // A remainder of 1, as from a single corner in orientation 2, is undone by one step back; a
    // remainder of 2 needs one more step forward to reach 3.
    addMessage(messages, "Twist any corner cubie ", twist % 3 == 1 ? "counter-" : "",
               "clockwise!\n");
  }
  return messages.size() == before ? 0 : 1;
}

bool isCompletelyKnown(const ParsedCube& cube) {
  for (int i = 0; i < kEdgeCount; ++i) {
    // The index serves as a position for the first two arrays and as a cubie for the last two;
    // testing against 0 also rejects the unaccounted -1.
    if (cube.edgeCubie[i] == 0 || cube.edgeOrient[i] == 0 || cube.edgeOrientUnknown[i] != 0 ||
        cube.edgeUnplaced[i] != 0) {
      return false;
    }
  }
  for (int i = 0; i < kCornerCount; ++i) {
    if (cube.cornerCubie[i] == 0 || cube.cornerOrient[i] == 0 || cube.cornerOrientUnknown[i] != 0 ||
        cube.cornerUnplaced[i] != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace quorb::solver
