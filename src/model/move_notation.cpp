#include "model/move_notation.h"

#include <array>
#include <cstddef>
#include <optional>

#include "model/cube_model.h"

namespace quorb {
namespace {

// Which slices a move turns, along the outward direction of the face it is named after.
enum class Layers { kOuter, kMiddle, kWide, kWholeCube };

struct MoveLetter {
  char letter;
  Vec3i outward;  // in the notation's frame: the start orientation is the cube's own
  Layers layers;
  bool takesW;  // "Uw": the capital face letters
};

constexpr Vec3i kUp = {0, 1, 0};
constexpr Vec3i kDown = {0, -1, 0};
constexpr Vec3i kFront = {0, 0, 1};
constexpr Vec3i kBack = {0, 0, -1};
constexpr Vec3i kLeft = {1, 0, 0};  // the model's left face lies at +x (cube_model.h)
constexpr Vec3i kRight = {-1, 0, 0};

constexpr MoveLetter kMoveLetters[] = {
    {'U', kUp, Layers::kOuter, true},       {'D', kDown, Layers::kOuter, true},
    {'F', kFront, Layers::kOuter, true},    {'B', kBack, Layers::kOuter, true},
    {'L', kLeft, Layers::kOuter, true},     {'R', kRight, Layers::kOuter, true},
    {'u', kUp, Layers::kWide, false},       {'d', kDown, Layers::kWide, false},
    {'f', kFront, Layers::kWide, false},    {'b', kBack, Layers::kWide, false},
    {'l', kLeft, Layers::kWide, false},     {'r', kRight, Layers::kWide, false},
    {'M', kLeft, Layers::kMiddle, false},   {'E', kDown, Layers::kMiddle, false},
    {'S', kFront, Layers::kMiddle, false},  {'x', kRight, Layers::kWholeCube, false},
    {'y', kUp, Layers::kWholeCube, false},  {'z', kFront, Layers::kWholeCube, false},
    {'X', kRight, Layers::kWholeCube, false}, {'Y', kUp, Layers::kWholeCube, false},
    {'Z', kFront, Layers::kWholeCube, false},
};

const MoveLetter* FindMoveLetter(char c) {
  for (const MoveLetter& move : kMoveLetters) {
    if (move.letter == c) return &move;
  }
  return nullptr;
}

// A quarter step as written, before the rotations ahead of it are taken into account.
struct WrittenStep {
  Vec3i outward;
  Layers layers;
  bool reverse;  // anticlockwise as seen from the outward side
  int quarters;  // 1 or 2
};

// The quarter turns the step makes: a wide quarter turns two slices.
std::size_t StepWeight(const WrittenStep& step) {
  const std::size_t slices = step.layers == Layers::kWide ? 2 : 1;
  return slices * static_cast<std::size_t>(step.quarters);
}

struct Group {
  std::vector<WrittenStep> steps;
  std::size_t weight = 0;
  int openPosition = 0;  // of its '(' (0 for the whole text)
};

// Reads the text one character (UTF-8 code point) at a time, counting characters from 1.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }
  int Position() const { return position_; }
  std::size_t Byte() const { return at_; }
  void Advance() {
    ++at_;
    while (at_ < text_.size() && (static_cast<unsigned char>(text_[at_]) & 0xC0u) == 0x80u) ++at_;
    ++position_;
  }
  // The current character's bytes.
  std::string_view Character() const {
    Cursor next = *this;
    next.Advance();
    return text_.substr(at_, next.at_ - at_);
  }
  std::string_view Since(std::size_t byte) const { return text_.substr(byte, at_ - byte); }
  // The typographic marks that pasted text often has instead of the apostrophe.
  bool AtPrime() const {
    const std::string_view c = Character();
    return c == "'" || c == "\u2019" || c == "\u2032";
  }
  bool AtDigit() const { return !AtEnd() && Peek() >= '0' && Peek() <= '9'; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int position_ = 1;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The messages are appended piece by piece: GCC 12 warns falsely on chains of string sums.
std::string At(int position) {
  return std::string(" at character ").append(std::to_string(position));
}

std::string Quoted(std::string_view token) {
  return std::string("'").append(token).append("'");
}

std::string UnknownMove(std::string_view token, int position) {
  return std::string("Unknown move ").append(Quoted(token)).append(At(position));
}

std::string TooManySteps(int position) {
  return std::string("More than ")
      .append(std::to_string(kMaxNotationQuarters))
      .append(" turns")
      .append(At(position));
}

// The quarter turns and direction of a suffix of digits and primes: "", "'", "2", "2'", "'2",
// "3" (as "'"), "3'"; nullopt for anything else.
struct Amount {
  int quarters;
  bool reverse;
};
std::optional<Amount> ReadAmount(Cursor& cursor) {
  int digit = 0;
  int digits = 0;
  int primes = 0;
  while (!cursor.AtEnd() && (cursor.AtDigit() || cursor.AtPrime())) {
    if (cursor.AtDigit()) {
      ++digits;
      digit = cursor.Peek() - '0';
    } else {
      ++primes;
    }
    cursor.Advance();
  }
  if (digits > 1 || primes > 1) return std::nullopt;
  if (digits == 0) return Amount{1, primes == 1};
  if (digit < 1 || digit > 3) return std::nullopt;
  const bool prime = primes == 1;
  if (digit == 3) return Amount{1, !prime};
  return Amount{digit, prime};
}

// A bracket's repeat count right after its ')', 1 when there is none.
std::optional<int> ReadRepeatCount(Cursor& cursor, std::string* error) {
  if (!cursor.AtDigit()) return 1;
  const int position = cursor.Position();
  const std::size_t start = cursor.Byte();
  int value = 0;
  bool tooLarge = false;
  while (cursor.AtDigit()) {
    value = value * 10 + (cursor.Peek() - '0');
    if (value > kMaxRepeatCount) tooLarge = true;
    if (tooLarge) value = kMaxRepeatCount + 1;  // no overflow, however many digits
    cursor.Advance();
  }
  if (value < 1 || tooLarge) {
    *error = std::string("Repeat count ")
                 .append(Quoted(cursor.Since(start)))
                 .append(At(position))
                 .append(" is out of range: 1 to ")
                 .append(std::to_string(kMaxRepeatCount));
    return std::nullopt;
  }
  return value;
}

// The written steps with the brackets expanded, or the first mistake.
std::string ReadWrittenSteps(std::string_view text, std::vector<WrittenStep>* out) {
  Cursor cursor(text);
  std::vector<Group> groups(1);
  while (!cursor.AtEnd()) {
    const char c = cursor.Peek();
    const int position = cursor.Position();
    if (IsBlank(c)) {
      cursor.Advance();
      continue;
    }
    if (c == '(') {
      if (static_cast<int>(groups.size()) > kMaxBracketDepth) {
        return std::string("Brackets nested deeper than ")
            .append(std::to_string(kMaxBracketDepth))
            .append(At(position));
      }
      groups.push_back(Group{{}, 0, position});
      cursor.Advance();
      continue;
    }
    if (c == ')') {
      if (groups.size() == 1) return std::string("Unmatched ')'").append(At(position));
      cursor.Advance();
      std::string error;
      const std::optional<int> count = ReadRepeatCount(cursor, &error);
      if (!count) return error;
      const Group inner = std::move(groups.back());
      groups.pop_back();
      Group& outer = groups.back();
      if (outer.weight + inner.weight * static_cast<std::size_t>(*count) > kMaxNotationQuarters) {
        return TooManySteps(position);
      }
      for (int i = 0; i < *count; ++i) {
        outer.steps.insert(outer.steps.end(), inner.steps.begin(), inner.steps.end());
      }
      outer.weight += inner.weight * static_cast<std::size_t>(*count);
      continue;
    }
    const MoveLetter* move = FindMoveLetter(c);
    if (move == nullptr) return UnknownMove(cursor.Character(), position);
    const std::size_t start = cursor.Byte();
    cursor.Advance();
    Layers layers = move->layers;
    if (move->takesW && !cursor.AtEnd() && cursor.Peek() == 'w') {
      layers = Layers::kWide;
      cursor.Advance();
    }
    const std::optional<Amount> amount = ReadAmount(cursor);
    if (!amount) return UnknownMove(cursor.Since(start), position);
    Group& group = groups.back();
    const WrittenStep step{move->outward, layers, amount->reverse, amount->quarters};
    group.weight += StepWeight(step);
    if (group.weight > kMaxNotationQuarters) return TooManySteps(position);
    group.steps.push_back(step);
  }
  if (groups.size() > 1) return std::string("Unclosed '('").append(At(groups.back().openPosition));
  *out = std::move(groups.front().steps);
  return {};
}

// 3 x 3 integer rotations, as columns: orientation[c] is where the notation's axis c lies on
// the cube.
using Orientation = std::array<Vec3i, 3>;

constexpr Orientation kStartOrientation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Notation frame to cube.
Vec3i Apply(const Orientation& orientation, const Vec3i& v) {
  Vec3i out{};
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t r = 0; r < 3; ++r) out[r] += orientation[c][r] * v[c];
  }
  return out;
}

// Cube to notation frame: the inverse of a rotation is its transpose.
Vec3i ApplyInverse(const Orientation& orientation, const Vec3i& v) {
  Vec3i out{};
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t r = 0; r < 3; ++r) out[c] += orientation[c][r] * v[r];
  }
  return out;
}

Vec3i Negated(Vec3i v) {
  for (int& value : v) value = -value;
  return v;
}

// The quarter turn about unit axis n, clockwise as seen from the side n points to: in the
// cube's coordinates (left face at +x) that is n (n . v) + n x v.
Vec3i QuarterTurn(const Vec3i& n, const Vec3i& v) {
  const int dot = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
  return {n[0] * dot + n[1] * v[2] - n[2] * v[1], n[1] * dot + n[2] * v[0] - n[0] * v[2],
          n[2] * dot + n[0] * v[1] - n[1] * v[0]};
}

// After the whole cube turned clockwise about cube direction `about`, a face name means the
// face the rotation brought to that side: the frame's axes take the inverse quarter turn.
void TurnFrame(Orientation& orientation, const Vec3i& about) {
  const Vec3i back = Negated(about);
  for (Vec3i& column : orientation) column = QuarterTurn(back, column);
}

struct SignedAxis {
  int axis;
  int sign;
};

SignedAxis AxisOf(const Vec3i& v) {
  for (int a = 0; a < 3; ++a) {
    const int value = v[static_cast<std::size_t>(a)];
    if (value != 0) return {a, value};
  }
  return {kAxisX, 1};  // unreachable: the outward directions are unit vectors
}

Vec3i UnitAlong(int axis, int sign) {
  Vec3i v{};
  v[static_cast<std::size_t>(axis)] = sign;
  return v;
}

int SliceAt(int axis, int layer) {
  for (int s = 0; s < kSliceCount; ++s) {
    const SliceInfo& info = kSlices[static_cast<std::size_t>(s)];
    if (info.axis == axis && info.layer == layer) return s;
  }
  return 0;  // unreachable: every axis has the layers -1, 0 and +1
}

void Resolve(const std::vector<WrittenStep>& written, std::vector<NotationStep>* steps) {
  Orientation orientation = kStartOrientation;
  for (const WrittenStep& step : written) {
    const Vec3i outward = Apply(orientation, step.outward);
    const SignedAxis axis = AxisOf(outward);
    // Clockwise about an outward direction on the negative side is -pi/2 about the axis.
    const bool reverse = (axis.sign < 0) != step.reverse;
    auto turn = [&](int layer) {
      steps->push_back(NotationStep{NotationStep::Kind::kSliceTurn,
                                    SliceTurn{SliceAt(axis.axis, layer), reverse},
                                    CubeRotation{}, step.quarters});
    };
    switch (step.layers) {
      case Layers::kOuter:
        turn(axis.sign);
        break;
      case Layers::kMiddle:
        turn(0);
        break;
      case Layers::kWide:
        turn(axis.sign);
        turn(0);
        break;
      case Layers::kWholeCube:
        steps->push_back(NotationStep{NotationStep::Kind::kCubeRotation, SliceTurn{},
                                      CubeRotation{axis.axis, reverse}, step.quarters});
        for (int q = 0; q < step.quarters; ++q) {
          TurnFrame(orientation, step.reverse ? Negated(outward) : outward);
        }
        break;
    }
  }
}

// The letter of kMoveLetters with these layers whose direction is +-direction, and whether the
// turn about `direction` is its anticlockwise one.
struct Written {
  char letter;
  bool prime;
};
Written LetterFor(Layers layers, const Vec3i& direction) {
  for (const MoveLetter& move : kMoveLetters) {
    if (move.layers != layers) continue;
    if (move.outward == direction) return {move.letter, false};
    if (move.outward == Negated(direction)) {
      // An outer face is named by its own side; a middle slice or a rotation by its one letter.
      if (layers == Layers::kOuter) continue;
      return {move.letter, true};
    }
  }
  return {'?', false};  // unreachable: every direction has its letters
}

}  // namespace

NotationParse ParseMoveNotation(std::string_view text) {
  NotationParse result;
  std::vector<WrittenStep> written;
  result.error = ReadWrittenSteps(text, &written);
  if (result.error.empty()) Resolve(written, &result.steps);
  return result;
}

std::string FormatMoveNotation(std::span<const NotationStep> steps) {
  Orientation orientation = kStartOrientation;
  std::string text;
  for (const NotationStep& step : steps) {
    const bool rotation = step.kind == NotationStep::Kind::kCubeRotation;
    if (!rotation && (step.turn.slice < 0 || step.turn.slice >= kSliceCount)) continue;
    const SliceInfo& slice = kSlices[static_cast<std::size_t>(rotation ? 0 : step.turn.slice)];
    const int axis = rotation ? step.rotation.axis : slice.axis;
    const bool reverse = rotation ? step.rotation.reverse : step.turn.reverse;
    // The clockwise direction of the turn, on the cube and in the notation's frame.
    const Vec3i about = UnitAlong(axis, reverse ? -1 : 1);
    const Vec3i written = ApplyInverse(orientation, about);
    Written name{};
    if (rotation) {
      name = LetterFor(Layers::kWholeCube, written);
    } else {
      const int layer = slice.layer;
      if (layer == 0) {
        name = LetterFor(Layers::kMiddle, written);
      } else {
        const Vec3i face = ApplyInverse(orientation, UnitAlong(axis, layer));
        name = LetterFor(Layers::kOuter, face);
        name.prime = face != written;
      }
    }
    if (!text.empty()) text += ' ';
    text += name.letter;
    if (step.quarters == 2) {
      text += '2';
    } else if (name.prime) {
      text += '\'';
    }
    if (rotation) {
      for (int q = 0; q < step.quarters; ++q) TurnFrame(orientation, about);
    }
  }
  return text;
}

}  // namespace quorb
