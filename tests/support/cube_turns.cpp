#include "support/cube_turns.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace quorb::test {

namespace {

// Right-handed axes: x points to R, y to U, z to F.
struct Vec {
  int x, y, z;
  bool operator==(const Vec&) const = default;
};

int dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec scaled(Vec a, int k) {
  return {a.x * k, a.y * k, a.z * k};
}

Vec faceNormal(char face) {
  switch (face) {
    case 'U':
      return {0, 1, 0};
    case 'D':
      return {0, -1, 0};
    case 'F':
      return {0, 0, 1};
    case 'B':
      return {0, 0, -1};
    case 'R':
      return {1, 0, 0};
    case 'L':
      return {-1, 0, 0};
    default:
      throw std::invalid_argument(std::string("not a face letter: ") + face);
  }
}

// A clockwise quarter turn seen from outside, looking down the normal n towards the centre,
// is a rotation by -90 degrees about n. Rodrigues' formula with cos = 0, sin = -1:
// v' = n (n . v) - n x v.
Vec quarterTurnClockwise(Vec v, Vec n) {
  return scaled(n, dot(n, v)) - cross(n, v);
}

// Position names in position order: edges then corners. Their letters give both the
// cubie's place (the sum of its faces' normals) and the order of the token's stickers.
constexpr std::array<std::string_view, 20> kPositions = {
    "UF", "UR", "UB",  "UL",  "DF",  "DR",  "DB",  "DL",  "FR",  "FL",
    "BR", "BL", "UFR", "URB", "UBL", "ULF", "DRF", "DFL", "DLB", "DBR"};

struct Sticker {
  Vec place;   // the centre of the cubie that carries it
  Vec normal;  // the direction it faces
  char letter;
};

Vec placeOf(std::string_view position) {
  Vec place{0, 0, 0};
  for (const char face : position) place = place + faceNormal(face);
  return place;
}

std::vector<std::string> splitBlanks(std::string_view text) {
  std::vector<std::string> tokens;
  std::istringstream stream{std::string(text)};
  for (std::string token; stream >> token;) tokens.push_back(token);
  return tokens;
}

std::vector<Sticker> readStickers(std::string_view cube) {
  const std::vector<std::string> tokens = splitBlanks(cube);
  if (tokens.size() != kPositions.size()) {
    throw std::invalid_argument("a cube has 20 tokens, got " + std::to_string(tokens.size()));
  }
  std::vector<Sticker> stickers;
  for (std::size_t p = 0; p < kPositions.size(); ++p) {
    const std::string_view position = kPositions[p];
    const std::string& token = tokens[p];
    if (token.size() != position.size()) {
      throw std::invalid_argument("token \"" + token + "\" does not fit position " +
                                  std::string(position));
    }
    for (std::size_t k = 0; k < position.size(); ++k) {
      faceNormal(token[k]);  // rejects a letter that names no face
      stickers.push_back({placeOf(position), faceNormal(position[k]), token[k]});
    }
  }
  return stickers;
}

std::string writeStickers(const std::vector<Sticker>& stickers) {
  std::string text;
  for (const std::string_view position : kPositions) {
    if (!text.empty()) text += ' ';
    const Vec place = placeOf(position);
    for (const char face : position) {
      const Vec normal = faceNormal(face);
      for (const Sticker& sticker : stickers) {
        if (sticker.place == place && sticker.normal == normal) text += sticker.letter;
      }
    }
  }
  return text;
}

int quarterTurnsOf(const std::string& turn) {
  if (turn.size() == 1) return 1;
  if (turn.size() == 2 && turn[1] == '2') return 2;
  if (turn.size() == 2 && turn[1] == '\'') return 3;
  throw std::invalid_argument("not a face turn: \"" + turn + "\"");
}

}  // namespace

std::string applyTurns(std::string_view cube, std::string_view turns) {
  std::vector<Sticker> stickers = readStickers(cube);
  for (const std::string& turn : splitBlanks(turns)) {
    const Vec axis = faceNormal(turn[0]);
    const int quarterTurns = quarterTurnsOf(turn);
    for (Sticker& sticker : stickers) {
      if (dot(sticker.place, axis) != 1) continue;  // not in the turning layer
      for (int q = 0; q < quarterTurns; ++q) {
        sticker.place = quarterTurnClockwise(sticker.place, axis);
        sticker.normal = quarterTurnClockwise(sticker.normal, axis);
      }
    }
  }
  return writeStickers(stickers);
}

std::string invertTurns(std::string_view turns) {
  std::vector<std::string> tokens = splitBlanks(turns);
  std::string inverse;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    const int quarterTurns = quarterTurnsOf(*it);
    if (!inverse.empty()) inverse += ' ';
    inverse += (*it)[0];
    if (quarterTurns == 1) inverse += '\'';
    if (quarterTurns == 2) inverse += '2';
  }
  return inverse;
}

bool isSolvedText(std::string_view cube) {
  return splitBlanks(cube) == splitBlanks(kSolvedCube);
}

}  // namespace quorb::test
