#include "solver/search_direction.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace quorb::solver {
namespace {

// Face numbers of move order: F L U B R D.
constexpr std::uint8_t kF = 0, kL = 1, kU = 2, kB = 3, kR = 4, kD = 5;
constexpr std::array<std::uint8_t, kFaceCount> kSameView = {kF, kL, kU, kB, kR, kD};
// A quarter turn of the whole cube about the R-L axis: U goes to F, F to D, D to B, B to U.
constexpr std::array<std::uint8_t, kFaceCount> kUpToFront = {kD, kL, kF, kU, kR, kB};
// A quarter turn about the F-B axis: U goes to R, R to D, D to L, L to U.
constexpr std::array<std::uint8_t, kFaceCount> kUpToRight = {kF, kU, kR, kB, kD, kL};
// A quarter turn about the U-D axis: F goes to L, L to B, B to R, R to F.
constexpr std::array<std::uint8_t, kFaceCount> kFrontToLeft = {kL, kB, kU, kR, kF, kD};

constexpr int kEdgeOrientations = 2;
constexpr int kCornerOrientations = 3;

int faceOfLetter(char letter) {
  const auto* found = std::find(kFaceLetters.begin(), kFaceLetters.end(), letter);
  return static_cast<int>(found - kFaceLetters.begin());
}

char renamedLetter(char letter, const std::array<std::uint8_t, kFaceCount>& map) {
  return kFaceLetters[map[static_cast<std::size_t>(faceOfLetter(letter))]];
}

std::string renamed(std::string_view letters, const std::array<std::uint8_t, kFaceCount>& map) {
  std::string out(letters);
  for (char& letter : out) letter = renamedLetter(letter, map);
  return out;
}

int findName(const char* const* names, int count, std::string_view name) {
  for (int j = 0; j < count; ++j) {
    if (name == names[j]) return j;
  }
  return -1;
}

// One kind of cubie: names in orientation blocks of `count` names.
struct PieceKind {
  int count;
  int orientations;
  const char* const* names;
  int nameCount;
};

// The cubie and orientation arrays of one kind of a ParsedCube.
struct Pieces {
  std::int32_t* cubie;
  std::int32_t* orient;
};
struct ConstPieces {
  const std::int32_t* cubie;
  const std::int32_t* orient;
};

// Turns the whole cube: the piece at position p moves, stickers and all, to the position
// whose faces are p's faces renamed, and every sticker letter is renamed the same way, so
// that the centres keep their letters. Only names are used, so the orientation numbering of
// ParsedCube is followed whatever it is.
// With `onlyFace` set, only the pieces on that face move (a face turn); the others stay.
// Where the piece at position p (cubie and orient from 0) goes, and as what.
struct TurnedPiece {
  int target;
  int cubie;   // from 1, as ParsedCube numbers them
  int orient;  // from 1
};

TurnedPiece turnedPiece(int p, int cubie, int orient, const PieceKind& kind,
                        const std::array<std::uint8_t, kFaceCount>& map, char onlyFace) {
  const std::string_view position = kind.names[p];
  const std::string_view stickers = kind.names[orient * kind.count + cubie];
  const std::string movedFaces = renamed(position, map);
  int target = 0;
  for (; target < kind.count; ++target) {
    if (std::is_permutation(movedFaces.begin(), movedFaces.end(), kind.names[target])) break;
  }
  const std::string_view targetFaces = kind.names[target];
  std::string targetStickers(targetFaces.size(), ' ');
  for (std::size_t k = 0; k < targetFaces.size(); ++k) {
    const std::size_t i = movedFaces.find(targetFaces[k]);
    // A face turn moves the stickers with their pieces; a whole-cube turn renames them too.
    targetStickers[k] = onlyFace != 0 ? stickers[i] : renamedLetter(stickers[i], map);
  }
  const int j = findName(kind.names, kind.nameCount, targetStickers);
  const int perOrientation = kind.count * kind.orientations;
  return {target, j % kind.count + 1, (j % perOrientation) / kind.count + 1};
}

void turnPieces(ConstPieces from, Pieces to, const PieceKind& kind,
                const std::array<std::uint8_t, kFaceCount>& map, char onlyFace = 0) {
  for (int p = 0; p < kind.count; ++p) {
    const std::string_view position = kind.names[p];
    if (onlyFace != 0 && position.find(onlyFace) == std::string_view::npos) {
      to.cubie[p] = from.cubie[p];
      to.orient[p] = from.orient[p];
      continue;
    }
    const TurnedPiece turned =
        turnedPiece(p, from.cubie[p] - 1, from.orient[p] - 1, kind, map, onlyFace);
    to.cubie[turned.target] = turned.cubie;
    to.orient[turned.target] = turned.orient;
  }
}

// turnPieces of a whole-cube turn for every piece a position may hold, worked out once: a
// search turns each cube it is given a dozen times.
constexpr int kMostPieces = kEdgeCount;
constexpr int kMostOrientations = 3;
struct WholeTurn {
  std::uint8_t target[kMostPieces];
  std::uint8_t cubie[kMostPieces][kMostPieces][kMostOrientations];
  std::uint8_t orient[kMostPieces][kMostPieces][kMostOrientations];
};

WholeTurn wholeTurnOf(const PieceKind& kind, const std::array<std::uint8_t, kFaceCount>& map) {
  WholeTurn turn{};
  for (int p = 0; p < kind.count; ++p) {
    for (int c = 0; c < kind.count; ++c) {
      for (int o = 0; o < kind.orientations; ++o) {
        const TurnedPiece turned = turnedPiece(p, c, o, kind, map, 0);
        turn.target[p] = static_cast<std::uint8_t>(turned.target);
        turn.cubie[p][c][o] = static_cast<std::uint8_t>(turned.cubie);
        turn.orient[p][c][o] = static_cast<std::uint8_t>(turned.orient);
      }
    }
  }
  return turn;
}

void turnWholeCube(ConstPieces from, Pieces to, const WholeTurn& turn, int count) {
  for (int p = 0; p < count; ++p) {
    const int c = from.cubie[p] - 1;
    const int o = from.orient[p] - 1;
    to.cubie[turn.target[p]] = turn.cubie[p][c][o];
    to.orient[turn.target[p]] = turn.orient[p][c][o];
  }
}

// The inverse puts cubie p where the cube has cubie c at p, with the opposite orientation.
void invertPieces(ConstPieces from, Pieces to, const PieceKind& kind) {
  for (int p = 0; p < kind.count; ++p) {
    const int cubie = from.cubie[p] - 1;
    const int orient = from.orient[p] - 1;
    to.cubie[cubie] = p + 1;
    to.orient[cubie] = (kind.orientations - orient) % kind.orientations + 1;
  }
}

ParsedCube completeCube() {
  ParsedCube cube{};
  std::fill(std::begin(cube.edgeUnplaced), std::end(cube.edgeUnplaced), 0);
  std::fill(std::begin(cube.cornerUnplaced), std::end(cube.cornerUnplaced), 0);
  std::fill(std::begin(cube.edgeOrientUnknown), std::end(cube.edgeOrientUnknown), 0);
  std::fill(std::begin(cube.cornerOrientUnknown), std::end(cube.cornerOrientUnknown), 0);
  return cube;
}

constexpr PieceKind kEdges{kEdgeCount, kEdgeOrientations, kEdgeNames,
                           kEdgeCount* kEdgeOrientations};
// The corner names hold each orientation twice, the second time with the two later letters
// swapped.
constexpr PieceKind kCorners{kCornerCount, kCornerOrientations, kCornerNames,
                             2 * kCornerCount* kCornerOrientations};

ConstPieces edgesOf(const ParsedCube& cube) {
  return {cube.edgeCubie, cube.edgeOrient};
}
Pieces edgesOf(ParsedCube& cube) {
  return {cube.edgeCubie, cube.edgeOrient};
}
ConstPieces cornersOf(const ParsedCube& cube) {
  return {cube.cornerCubie, cube.cornerOrient};
}
Pieces cornersOf(ParsedCube& cube) {
  return {cube.cornerCubie, cube.cornerOrient};
}

// Position p of first-then-second holds what `first` had where `second` takes its piece
// from, turned by both.
void composePieces(ConstPieces first, ConstPieces second, Pieces out, const PieceKind& kind) {
  for (int p = 0; p < kind.count; ++p) {
    const int from = second.cubie[p] - 1;
    out.cubie[p] = first.cubie[from];
    out.orient[p] = (first.orient[from] - 1 + second.orient[p] - 1) % kind.orientations + 1;
  }
}

ParsedCube makeSolvedCube() {
  ParsedCube cube = completeCube();
  for (int p = 0; p < kEdgeCount; ++p) cube.edgeCubie[p] = p + 1, cube.edgeOrient[p] = 1;
  for (int p = 0; p < kCornerCount; ++p) cube.cornerCubie[p] = p + 1, cube.cornerOrient[p] = 1;
  return cube;
}

// The whole-cube quarter turn that turns each face's layer clockwise as seen facing it.
std::array<std::uint8_t, kFaceCount> clockwiseAbout(int face) {
  static constexpr std::array<std::array<std::uint8_t, kFaceCount>, kFaceCount / 2> kTurns = {
      kUpToRight, kUpToFront, kFrontToLeft};  // F, L, U; their opposites turn the other way
  const auto& turn = kTurns[static_cast<std::size_t>(face % (kFaceCount / 2))];
  if (face < kFaceCount / 2) return turn;
  std::array<std::uint8_t, kFaceCount> back{};
  for (std::size_t f = 0; f < back.size(); ++f) back[turn[f]] = static_cast<std::uint8_t>(f);
  return back;
}

std::array<ParsedCube, kFaceTurnCount> makeFaceTurnCubes() {
  std::array<ParsedCube, kFaceTurnCount> cubes{};
  for (int face = 0; face < kFaceCount; ++face) {
    const ParsedCube& solved = solvedCube();
    ParsedCube quarter = completeCube();
    const auto map = clockwiseAbout(face);
    const char letter = kFaceLetters[static_cast<std::size_t>(face)];
    turnPieces(edgesOf(solved), edgesOf(quarter), kEdges, map, letter);
    turnPieces(cornersOf(solved), cornersOf(quarter), kCorners, map, letter);
    ParsedCube turned = quarter;
    for (int amount = 0; amount < kTurnAmounts; ++amount) {
      cubes[static_cast<std::size_t>(face * kTurnAmounts + amount)] = turned;
      turned = composedCube(turned, quarter);
    }
  }
  return cubes;
}

}  // namespace

const ParsedCube& solvedCube() {
  static const ParsedCube kSolved = makeSolvedCube();
  return kSolved;
}

ParsedCube composedCube(const ParsedCube& first, const ParsedCube& second) {
  ParsedCube out = completeCube();
  composePieces(edgesOf(first), edgesOf(second), edgesOf(out), kEdges);
  composePieces(cornersOf(first), cornersOf(second), cornersOf(out), kCorners);
  return out;
}

const ParsedCube& faceTurnCube(int move) {
  static const std::array<ParsedCube, kFaceTurnCount> kCubes = makeFaceTurnCubes();
  return kCubes[static_cast<std::size_t>(move)];
}

const std::array<SearchDirection, kDirectionCount> kSearchDirections = {{
    {false, kSameView},
    {false, kUpToFront},
    {false, kUpToRight},
    {true, kSameView},
    {true, kUpToFront},
    {true, kUpToRight},
}};

const SearchDirection kQuarterAboutUpDown = {false, kFrontToLeft};

ParsedCube cubeInDirection(const ParsedCube& cube, const SearchDirection& direction) {
  ParsedCube source = cube;
  if (direction.inverse) {
    source = completeCube();
    invertPieces(edgesOf(cube), edgesOf(source), kEdges);
    invertPieces(cornersOf(cube), cornersOf(source), kCorners);
  }
  // The views the directions and the quarter turn about U-D look from.
  static constexpr std::array<std::array<std::uint8_t, kFaceCount>, 4> kViews = {
      kSameView, kUpToFront, kUpToRight, kFrontToLeft};
  struct Turns {
    WholeTurn edges[kViews.size()];
    WholeTurn corners[kViews.size()];
  };
  static const Turns kTurns = [] {
    Turns turns{};
    for (std::size_t v = 0; v < kViews.size(); ++v) {
      turns.edges[v] = wholeTurnOf(kEdges, kViews[v]);
      turns.corners[v] = wholeTurnOf(kCorners, kViews[v]);
    }
    return turns;
  }();
  ParsedCube turned = completeCube();
  const auto view = std::find(kViews.begin(), kViews.end(), direction.toView);
  if (view == kViews.end()) {
    turnPieces(edgesOf(std::as_const(source)), edgesOf(turned), kEdges, direction.toView);
    turnPieces(cornersOf(std::as_const(source)), cornersOf(turned), kCorners, direction.toView);
    return turned;
  }
  const auto v = static_cast<std::size_t>(view - kViews.begin());
  turnWholeCube(edgesOf(std::as_const(source)), edgesOf(turned), kTurns.edges[v], kEdgeCount);
  turnWholeCube(cornersOf(std::as_const(source)), cornersOf(turned), kTurns.corners[v],
                kCornerCount);
  return turned;
}

void solutionFromDirection(std::span<std::int32_t> moves, const SearchDirection& direction) {
  std::array<std::uint8_t, kFaceCount> fromView{};
  for (std::size_t f = 0; f < fromView.size(); ++f)
    fromView[direction.toView[f]] = static_cast<std::uint8_t>(f);
  for (std::int32_t& move : moves) {
    const int amount = move % kTurnAmounts;
    move = fromView[static_cast<std::size_t>(move / kTurnAmounts)] * kTurnAmounts + amount;
  }
  if (!direction.inverse) return;
  std::reverse(moves.begin(), moves.end());
  // Undoing a quarter turn is the other quarter turn; a half turn undoes itself.
  for (std::int32_t& move : moves) move += (kTurnAmounts - 1) - 2 * (move % kTurnAmounts);
}

}  // namespace quorb::solver
