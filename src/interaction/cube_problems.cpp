#include "interaction/cube_problems.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorb {

namespace {

// The words of the explanations.
constexpr std::array<std::string_view, kColorCount> kDefaultColorWords = {
    "blue", "white", "red", "orange", "green", "yellow", "purple"};
constexpr std::array<std::string_view, kFaceCount> kFaceWords = {"top",  "bottom", "front",
                                                                 "back", "left",   "right"};
// The rows of Color Options, by colour index.
constexpr std::array<std::string_view, kColorCount> kColorRowWords = {
    "Top", "Bottom", "Front", "Back", "Left", "Right", "Empty"};
constexpr std::string_view kNineOfEach = "; a cube has nine of each colour.";
constexpr std::string_view kOnNoCentre = ", a colour that no centre has.";
constexpr std::string_view kOppositeColors = ", which are opposite colours.";
constexpr std::string_view kThreeDifferent = "; a corner has three different colours.";
constexpr std::string_view kMirrorOrder =
    " in mirror order: on a real corner these colours go round the other way.";
constexpr std::string_view kFlippedEdge =
    "One edge is flipped: somewhere an edge's two colours are the wrong way round.";
constexpr std::string_view kTwistedClockwise =
    "One corner is twisted clockwise: somewhere a corner's colours are turned a third of a "
    "turn clockwise.";
constexpr std::string_view kTwistedCounterClockwise =
    "One corner is twisted counter-clockwise: somewhere a corner's colours are turned a third "
    "of a turn counter-clockwise.";
constexpr std::string_view kSwappedPieces =
    "Two pieces are swapped: somewhere two edges, or two corners, are in each other's places.";

constexpr int kEdgePieces = 12;
constexpr int kCornerPieces = 8;
constexpr int kStickersPerColor = kFaceSize * kFaceSize;  // 9

// One edge or corner position: the faces its stickers lie on, in face order (so a corner's
// first face is the top or the bottom), and the sticker on each.
struct Piece {
  int size = 0;  // 2 or 3
  std::array<int, 3> faces{};
  std::array<int, 3> stickers{};
};

struct Pieces {
  std::vector<Piece> edges;
  std::vector<Piece> corners;
};

// The pieces found from where each sticker's cubie lies, stickers grouped by cubie.
Pieces FindPieces() {
  std::array<Piece, 27> byCubie{};  // indexed by the cubie's coordinates, each -1..1, in base 3
  std::vector<int> order;
  for (int face = 0; face < kFaceCount; ++face) {
    for (int row = 0; row < kFaceSize; ++row) {
      for (int col = 0; col < kFaceSize; ++col) {
        const Vec3i cubie = StickerCubie(face, row, col);
        const int key = (cubie[0] + 1) * 9 + (cubie[1] + 1) * 3 + (cubie[2] + 1);
        Piece& piece = byCubie[static_cast<std::size_t>(key)];
        if (piece.size == 0) order.push_back(key);
        piece.faces[static_cast<std::size_t>(piece.size)] = face;
        piece.stickers[static_cast<std::size_t>(piece.size)] = StickerIndex(face, row, col);
        ++piece.size;
      }
    }
  }
  Pieces pieces;
  for (const int key : order) {
    const Piece& piece = byCubie[static_cast<std::size_t>(key)];
    if (piece.size == 2) pieces.edges.push_back(piece);
    if (piece.size == 3) pieces.corners.push_back(piece);
  }
  return pieces;
}

const Pieces& ThePieces() {
  static const Pieces pieces = FindPieces();
  return pieces;
}

const Vec3i& Outward(int face) {
  return kFaceFrames[static_cast<std::size_t>(face)].outward;
}

// Faces are numbered in opposite pairs: top-bottom, front-back, left-right.
int Axis(int face) {
  return face / 2;
}

bool Opposite(int a, int b) {
  return a != b && Axis(a) == Axis(b);
}

// The sign of the triple product of three faces' outward directions. The world is
// left-handed and shown unmirrored, so for a corner's three faces a positive sign means that
// a -> b -> c goes clockwise as seen from outside the corner.
int Handedness(int a, int b, int c) {
  const Vec3i& u = Outward(a);
  const Vec3i& v = Outward(b);
  const Vec3i& w = Outward(c);
  const int det = u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                  u[2] * (v[0] * w[1] - v[1] * w[0]);
  return det > 0 ? 1 : -1;
}

// For a corner of three different, pairwise adjacent colours: whether the colours' own faces
// go round the other way than the faces they lie on.
bool IsMirrored(const Piece& corner, const std::array<int, 3>& home) {
  return Handedness(home[0], home[1], home[2]) !=
         Handedness(corner.faces[0], corner.faces[1], corner.faces[2]);
}

std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The stickers as colours and faces: what the centres carry and how each colour is named.
class Painting {
 public:
  Painting(const CubeStickers& stickers, const FaceColorTable& colors) : stickers_(stickers) {
    for (const std::uint8_t color : stickers) {
      if (color < kColorCount) ++count_[color];
    }
    for (int face = 0; face < kFaceCount; ++face) {
      const int color = centreColor(face);
      if (color < kColorCount) centres_[static_cast<std::size_t>(color)].push_back(face);
    }
    for (int color = 0; color < kColorCount; ++color)
      names_[static_cast<std::size_t>(color)] = NameOf(color, colors);
  }

  int colorAt(int sticker) const { return stickers_[static_cast<std::size_t>(sticker)]; }
  int centreColor(int face) const { return colorAt(StickerIndex(face, 1, 1)); }
  int count(int color) const { return count_[static_cast<std::size_t>(color)]; }
  const std::vector<int>& centres(int color) const {
    return centres_[static_cast<std::size_t>(color)];
  }
  // The face whose centre carries the sticker's colour; only once every colour on the cube
  // is on exactly one centre.
  int homeFace(int sticker) const { return centres(colorAt(sticker)).front(); }
  const std::string& name(int color) const { return names_[static_cast<std::size_t>(color)]; }
  // Whether the name is a colour word, which stands before "sticker" ("red stickers").
  bool isWord(int color) const { return words_[static_cast<std::size_t>(color)]; }

 private:
  std::string NameOf(int color, const FaceColorTable& colors) {
    const std::uint32_t value = colors[static_cast<std::size_t>(color)];
    bool shared = false;
    for (int other = 0; other < kColorCount; ++other) {
      shared = shared || (other != color && count(other) > 0 &&
                          colors[static_cast<std::size_t>(other)] == value);
    }
    for (int k = 0; k < kColorCount && !shared; ++k) {
      if (kDefaultFaceColors[static_cast<std::size_t>(k)] != value) continue;
      words_[static_cast<std::size_t>(color)] = true;
      return std::string(kDefaultColorWords[static_cast<std::size_t>(k)]);
    }
    if (centres(color).size() == 1) {
      return "the " + std::string(kFaceWords[static_cast<std::size_t>(centres(color).front())]) +
             " centre's colour";
    }
    return "the \"" + std::string(kColorRowWords[static_cast<std::size_t>(color)]) +
           "\" colour of Color Options";
  }

  const CubeStickers& stickers_;
  std::array<int, kColorCount> count_{};
  std::array<std::vector<int>, kColorCount> centres_{};
  std::array<std::string, kColorCount> names_{};
  std::array<bool, kColorCount> words_{};
};

using Sentences = std::vector<std::string>;

std::string FacesOf(const Piece& piece) {
  std::vector<std::string> faces;
  for (int i = 0; i < piece.size; ++i) {
    faces.emplace_back(
        kFaceWords[static_cast<std::size_t>(piece.faces[static_cast<std::size_t>(i)])]);
  }
  return "the " + Join(faces);
}

// "between the top and front faces" or "of the top, front and left faces".
std::string PlaceOf(const Piece& piece) {
  return (piece.size == 2 ? "between " : "of ") + FacesOf(piece) + " faces";
}

std::string NounOf(const Piece& piece, bool plural) {
  return std::string(piece.size == 2 ? "edge" : "corner") + (plural ? "s" : "");
}

// The colours a position shows, in the order of its faces.
std::string ColorsShown(const Painting& painting, const Piece& piece) {
  std::vector<std::string> names;
  for (int i = 0; i < piece.size; ++i) {
    names.push_back(painting.name(painting.colorAt(piece.stickers[static_cast<std::size_t>(i)])));
  }
  return Join(names);
}

Sentences SharedCentres(const Painting& painting) {
  Sentences sentences;
  for (int color = 0; color < kColorCount; ++color) {
    const std::vector<int>& faces = painting.centres(color);
    if (faces.size() < 2) continue;
    std::vector<std::string> words;
    for (const int face : faces) words.emplace_back(kFaceWords[static_cast<std::size_t>(face)]);
    sentences.push_back("The " + Join(words) + " centres are " +
                        (faces.size() == 2 ? "both " : "all ") + painting.name(color) + ".");
  }
  return sentences;
}

// "10 red stickers" first, "8 blue ones" after; "10 stickers of the top centre's colour"
// first, "8 of the front centre's colour" after.
std::string Amount(const Painting& painting, int color, bool first) {
  const int n = painting.count(color);
  const std::string number = std::to_string(n);
  const std::string noun = first ? (n == 1 ? "sticker" : "stickers") : (n == 1 ? "one" : "ones");
  if (painting.isWord(color)) return number + " " + painting.name(color) + " " + noun;
  return number + " " + (first ? noun + " of " : "of ") + painting.name(color);
}

std::string ThereAre(const Painting& painting, const std::vector<int>& colors) {
  std::vector<std::string> amounts;
  for (const int color : colors) amounts.push_back(Amount(painting, color, amounts.empty()));
  return std::string(painting.count(colors.front()) == 1 ? "There is " : "There are ") +
         Join(amounts);
}

Sentences WrongCounts(const Painting& painting) {
  std::vector<int> tooMany;
  std::vector<int> tooFew;
  Sentences sentences;
  for (int face = 0; face < kFaceCount; ++face) {
    const int color = painting.centreColor(face);
    if (painting.count(color) > kStickersPerColor) tooMany.push_back(color);
    if (painting.count(color) < kStickersPerColor) tooFew.push_back(color);
  }
  tooMany.insert(tooMany.end(), tooFew.begin(), tooFew.end());
  if (!tooMany.empty()) sentences.push_back(ThereAre(painting, tooMany) + std::string(kNineOfEach));
  for (int color = 0; color < kColorCount; ++color) {
    if (painting.count(color) == 0 || !painting.centres(color).empty()) continue;
    sentences.push_back(ThereAre(painting, {color}) + std::string(kOnNoCentre));
  }
  return sentences;
}

Sentences BadPieces(const Painting& painting, const Pieces& pieces) {
  Sentences sentences;
  for (const Piece& edge : pieces.edges) {
    const int a = painting.homeFace(edge.stickers[0]);
    const int b = painting.homeFace(edge.stickers[1]);
    const std::string start = "The edge " + PlaceOf(edge) + " shows ";
    if (a == b) {
      sentences.push_back(start + painting.name(painting.colorAt(edge.stickers[0])) +
                          " on both its stickers.");
    } else if (Opposite(a, b)) {
      sentences.push_back(start + ColorsShown(painting, edge) + std::string(kOppositeColors));
    }
  }
  for (const Piece& corner : pieces.corners) {
    std::array<int, 3> home{};
    for (std::size_t i = 0; i < 3; ++i) home[i] = painting.homeFace(corner.stickers[i]);
    const std::string start =
        "The corner " + PlaceOf(corner) + " shows " + ColorsShown(painting, corner);
    if (home[0] == home[1] || home[1] == home[2] || home[0] == home[2]) {
      sentences.push_back(start + std::string(kThreeDifferent));
      continue;
    }
    bool opposite = false;
    for (std::size_t i = 0; i < 3 && !opposite; ++i) {
      for (std::size_t j = i + 1; j < 3 && !opposite; ++j) {
        if (!Opposite(home[i], home[j])) continue;
        opposite = true;
        sentences.push_back(start + "; " + painting.name(painting.colorAt(corner.stickers[i])) +
                            " and " + painting.name(painting.colorAt(corner.stickers[j])) +
                            " are opposite colours.");
      }
    }
    if (opposite) continue;
    if (IsMirrored(corner, home)) sentences.push_back(start + std::string(kMirrorOrder));
  }
  return sentences;
}

// The faces a piece belongs to, as a set of face bits: a position's own, or those of the
// colours it shows.
int FaceSet(const Piece& piece) {
  int set = 0;
  for (int i = 0; i < piece.size; ++i) set |= 1 << piece.faces[static_cast<std::size_t>(i)];
  return set;
}
int ShownSet(const Painting& painting, const Piece& piece) {
  int set = 0;
  for (int i = 0; i < piece.size; ++i) {
    set |= 1 << painting.homeFace(piece.stickers[static_cast<std::size_t>(i)]);
  }
  return set;
}

// For each position, the position where the piece it shows belongs.
std::vector<int> HomesOf(const Painting& painting, const std::vector<Piece>& positions) {
  std::vector<int> homes;
  for (const Piece& shown : positions) {
    int home = -1;
    for (std::size_t p = 0; p < positions.size(); ++p) {
      if (FaceSet(positions[p]) == ShownSet(painting, shown)) home = static_cast<int>(p);
    }
    homes.push_back(home);
  }
  return homes;
}

// A piece's colours, read from the centres of the faces where it belongs.
std::string PieceColors(const Painting& painting, const Piece& home) {
  std::vector<std::string> names;
  for (int i = 0; i < home.size; ++i) {
    names.push_back(painting.name(painting.centreColor(home.faces[static_cast<std::size_t>(i)])));
  }
  return Join(names);
}

// The pieces shown at more than one position, then those shown nowhere.
void AddTwice(const Painting& painting, const std::vector<Piece>& positions, Sentences& sentences) {
  const std::vector<int> homes = HomesOf(painting, positions);
  Sentences missing;
  for (std::size_t home = 0; home < positions.size(); ++home) {
    std::vector<std::string> places;
    for (std::size_t p = 0; p < positions.size(); ++p) {
      if (homes[p] == static_cast<int>(home)) places.push_back(PlaceOf(positions[p]));
    }
    const Piece& piece = positions[home];
    if (places.empty()) {
      missing.push_back("No " + NounOf(piece, false) + " shows " + PieceColors(painting, piece) +
                        ".");
    } else if (places.size() > 1) {
      sentences.push_back("The " + NounOf(piece, true) + " " + Join(places) +
                          (places.size() == 2 ? " both show " : " all show ") +
                          PieceColors(painting, piece) + ".");
    }
  }
  sentences.insert(sentences.end(), missing.begin(), missing.end());
}

Sentences PiecesTwice(const Painting& painting, const Pieces& pieces) {
  Sentences sentences;
  AddTwice(painting, pieces.edges, sentences);
  AddTwice(painting, pieces.corners, sentences);
  return sentences;
}

int PermutationParity(const std::vector<int>& homes) {
  int inversions = 0;
  for (std::size_t i = 0; i < homes.size(); ++i) {
    for (std::size_t j = i + 1; j < homes.size(); ++j) inversions += homes[i] > homes[j] ? 1 : 0;
  }
  return inversions % 2;
}

// The flip, twist and swap that no turning can undo. An edge counts as flipped when its
// colour of the earlier axis (top-bottom, then front-back) is not on its position's face of
// the earlier axis; a corner's twist is how many steps clockwise its top or bottom colour
// lies from its top or bottom face. Every turn keeps both totals and the parities' agreement.
Sentences Unreachable(const Painting& painting, const Pieces& pieces) {
  int flips = 0;
  for (const Piece& edge : pieces.edges) {
    flips += Axis(painting.homeFace(edge.stickers[0])) > Axis(painting.homeFace(edge.stickers[1]));
  }
  int twist = 0;
  for (const Piece& corner : pieces.corners) {
    // The stickers in clockwise order from the one on the top or bottom face, faces[0].
    const bool faceOrderClockwise =
        Handedness(corner.faces[0], corner.faces[1], corner.faces[2]) > 0;
    const std::array<int, 3> clockwise = {0, faceOrderClockwise ? 1 : 2,
                                          faceOrderClockwise ? 2 : 1};
    for (int step = 0; step < 3; ++step) {
      const int sticker =
          corner.stickers[static_cast<std::size_t>(clockwise[static_cast<std::size_t>(step)])];
      if (Axis(painting.homeFace(sticker)) == 0) twist += step;
    }
  }
  Sentences sentences;
  if (flips % 2 != 0) sentences.emplace_back(kFlippedEdge);
  if (twist % 3 == 1) sentences.emplace_back(kTwistedClockwise);
  if (twist % 3 == 2) sentences.emplace_back(kTwistedCounterClockwise);
  if (PermutationParity(HomesOf(painting, pieces.edges)) !=
      PermutationParity(HomesOf(painting, pieces.corners))) {
    sentences.emplace_back(kSwappedPieces);
  }
  return sentences;
}

// The corners whose colours cannot sit together in any way: the mirrored ones among them
// are what the solver's names cannot tell from an unturned corner.
bool AnyMirroredCorner(const Painting& painting, const Pieces& pieces) {
  for (const Piece& corner : pieces.corners) {
    std::array<int, 3> home{};
    for (std::size_t i = 0; i < 3; ++i) home[i] = painting.homeFace(corner.stickers[i]);
    const bool threeAdjacent = home[0] != home[1] && home[1] != home[2] &&
                               home[0] != home[2] && !Opposite(home[0], home[1]) &&
                               !Opposite(home[1], home[2]) && !Opposite(home[0], home[2]);
    if (threeAdjacent && IsMirrored(corner, home)) return true;
  }
  return false;
}

}  // namespace

bool HasMirroredCorner(const CubeStickers& stickers, const FaceColorTable& colors) {
  const Painting painting(stickers, colors);
  // Reading a piece's colours as faces needs one centre per colour and every colour on one.
  if (!SharedCentres(painting).empty() || !WrongCounts(painting).empty()) return false;
  return AnyMirroredCorner(painting, ThePieces());
}

std::string DescribeCubeProblems(const CubeStickers& stickers, const FaceColorTable& colors) {
  const Painting painting(stickers, colors);
  const Pieces& pieces = ThePieces();
  // Each check holds only once the ones before it found nothing: counting needs one centre
  // per colour, and the pieces need every colour on a centre.
  Sentences sentences = SharedCentres(painting);
  if (sentences.empty()) sentences = WrongCounts(painting);
  if (sentences.empty()) sentences = BadPieces(painting, pieces);
  if (sentences.empty()) sentences = PiecesTwice(painting, pieces);
  if (sentences.empty()) sentences = Unreachable(painting, pieces);
  std::string text;
  for (const std::string& sentence : sentences) text += (text.empty() ? "" : " ") + sentence;
  return text;
}

}  // namespace quorb
