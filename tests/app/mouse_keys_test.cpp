// The keys and the mouse in the main window, end to end through the script lines: the digit
// keys' turns both ways, the face letters, 's', the slice drag with its snap, painting, the Arrow style's hover and click,
// and the right button's view rotation in both Turn Styles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "interaction/keyboard.h"
#include "interaction/mouse_turning.h"
#include "model/cube_model.h"
#include "model/sticker_id.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "support/cube_turns.h"
#include "support/facelet_tokens.h"
#include "view/d3d9/d3dx_math.h"

namespace quorb {
namespace {

using d3d9::D3DXVECTOR3;
using test::FaceletTokens;
using testing::ProgramSession;

CubeStickers ParseCube(const std::string& text) {
  std::istringstream in(text);
  CubeStickers cube{};
  for (auto& sticker : cube) {
    unsigned value = 0;
    in >> std::hex >> value;
    sticker = static_cast<std::uint8_t>(value);
  }
  EXPECT_FALSE(in.fail()) << text;
  return cube;
}

// A turn worked out from the cube's geometry alone: every sticker of the slice's layer moves
// to where a rotation by +90 degrees (or -90 for reverse) about the slice's axis carries its
// centre. +90 takes +x to +y about z, +y to +z about x, +z to +x about y.
struct Layer {
  std::size_t axis;
  int coordinate;
};
constexpr Layer kLayers[9] = {{2, -1}, {2, 0}, {2, 1}, {0, -1}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};

Vec3i StickerCentre(int index) {
  const StickerCoord s = StickerAt(index);
  const FaceFrame& f = kFaceFrames[static_cast<std::size_t>(s.face)];
  Vec3i p{};
  for (std::size_t a = 0; a < 3; ++a) {
    p[a] = 3 * f.outward[a] + 2 * (s.row - 1) * f.rowDir[a] + 2 * (s.col - 1) * f.colDir[a];
  }
  return p;
}

Vec3i QuarterTurn(Vec3i p, std::size_t axis) {
  switch (axis) {
    case 2:
      return {-p[1], p[0], p[2]};
    case 0:
      return {p[0], -p[2], p[1]};
    default:
      return {p[2], p[1], -p[0]};
  }
}

CubeStickers Turned(const CubeStickers& cube, int slice, bool reverse) {
  const Layer& layer = kLayers[static_cast<std::size_t>(slice)];
  CubeStickers result = cube;
  for (int i = 0; i < kStickerCount; ++i) {
    Vec3i p = StickerCentre(i);
    // The cubie of a centre point is its sign pattern: 3 and 2 are +1, -2 and -3 are -1.
    const int c = p[layer.axis];
    if ((c > 1 ? 1 : c < -1 ? -1 : 0) != layer.coordinate) continue;
    for (int k = 0; k < (reverse ? 3 : 1); ++k) p = QuarterTurn(p, layer.axis);
    for (int j = 0; j < kStickerCount; ++j) {
      if (StickerCentre(j) == p) result[static_cast<std::size_t>(j)] = cube[static_cast<std::size_t>(i)];
    }
  }
  return result;
}

struct ClientPoint {
  int x;
  int y;
};

// Where a point of the cube's own space is seen in the client area, by the mapping picking
// uses (x over the client width less 2, y over the client height).
ClientPoint SeenAt(const D3DXVECTOR3& point) {
  d3d9::D3DXMATRIX worldView, all;
  d3d9::D3DXMatrixMultiply(&worldView, &ViewState.world, &g_view);
  d3d9::D3DXMatrixMultiply(&all, &worldView, &g_projection);
  D3DXVECTOR3 ndc;
  d3d9::D3DXVec3TransformCoord(&ndc, &point, &all);
  const float width = static_cast<float>(g_frameWidth - kFrameWidthExtra - 2);
  const float height = static_cast<float>(g_frameHeight - kFrameHeightExtra);
  return {static_cast<int>(std::lround((ndc.x + 1.0f) * width / 2.0f)),
          static_cast<int>(std::lround((1.0f - ndc.y) * height / 2.0f))};
}

std::string At(const ClientPoint& p) {
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

// Where the ray from the camera through F11's centre crosses the plane z = 0, the plane a drag
// of a Front sticker is measured in: the camera is at (3, 3, 3), so at (-1.5, -1.5, 0).
constexpr float kF11PlaneU = -1.5f;
constexpr float kF11PlaneV = -1.5f;

ClientPoint OnFrontPlane(float du, float dv) {
  return SeenAt({kF11PlaneU + du, kF11PlaneV + dv, 0.0f});
}

constexpr float kDegree = 3.14159265f / 180.0f;

class MouseKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("clock virtual");
  }
  void TearDown() override {
    g_paintColor = kNoPaintColor;
    platform::SetClockMode(platform::ClockMode::kReal);
  }
  CubeStickers Cube() { return ParseCube(program.Print("cube")); }

  // Presses on F11, moves 0.15 along u or v (which decides the direction and sets the anchor
  // there), then on by `degrees` (one plane unit is one radian) and releases.
  void DragFrontCentre(bool alongU, float degrees) {
    const float rest = 0.15f + degrees * kDegree;
    program.Run("mouse left down " + At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
                At(alongU ? OnFrontPlane(0.15f, 0.0f) : OnFrontPlane(0.0f, 0.15f)) +
                "; mouse left move " +
                At(alongU ? OnFrontPlane(rest, 0.0f) : OnFrontPlane(0.0f, rest)) +
                "; mouse left up " +
                At(alongU ? OnFrontPlane(rest, 0.0f) : OnFrontPlane(0.0f, rest)));
  }

  ProgramSession program;
};

TEST_F(MouseKeysTest, DigitKeysTurnTheirSlicesForward) {
  struct Case {
    char key;
    int slice;
  };
  const Case kCases[] = {{'1', 2}, {'2', 1}, {'3', 0}, {'4', 5}, {'5', 4},
                         {'6', 3}, {'7', 6}, {'8', 7}, {'9', 8}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    program.Run("command 40006");  // from a mixed cube, so that every sticker counts
    const CubeStickers before = Cube();
    program.Run(std::string("key ") + c.key);
    EXPECT_EQ(Cube(), Turned(before, c.slice, false));
  }
}

// The face keys in the names a cube solver uses: clockwise as seen from the face.
TEST_F(MouseKeysTest, FaceKeysMakeTheFaceTurnsTheirSlicesName) {
  struct Case {
    char key;
    const char* turn;
  };
  const Case kCases[] = {{'1', "F"}, {'3', "B'"}, {'4', "L"}, {'6', "R'"}, {'7', "U"}, {'9', "D'"}};
  for (const Case& c : kCases) {
    program.Run("command 40006");
    const std::string before = FaceletTokens(Cube());
    program.Run(std::string("key ") + c.key);
    EXPECT_EQ(FaceletTokens(Cube()), test::applyTurns(before, c.turn)) << c.key;
  }
}

TEST_F(MouseKeysTest, ShiftWithADigitTurnsItsSliceBackAndUndoesTheDigit) {
  for (int digit = 1; digit <= 9; ++digit) {
    const std::string key(1, static_cast<char>('0' + digit));
    SCOPED_TRACE(key);
    program.Run("command 40006");
    const CubeStickers before = Cube();
    program.Run("shift-key " + key);
    EXPECT_EQ(Cube(), Turned(before, DigitKeySlice(static_cast<platform::WPARAM>('0' + digit)), true));
    program.Run("key " + key);
    EXPECT_EQ(Cube(), before);
    program.Run("key " + key + "; shift-key " + key);
    EXPECT_EQ(Cube(), before);
  }
}

// The shifted digit's character is no key of its own, and Shift ends with its release: the
// plain digit after it turns forward again.
TEST_F(MouseKeysTest, TheShiftedCharacterAloneTurnsNothingAndShiftEndsWithItsRelease) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  program.Run("key !; key @; key (");
  EXPECT_EQ(Cube(), before);
  program.Run("shift-key 1; key 1; key 1");
  EXPECT_EQ(Cube(), Turned(before, 2, false));
}

// Each face letter against the independent applier; the capitals typed both with Shift and as
// characters alone (as Caps Lock types them).
TEST_F(MouseKeysTest, FaceLettersTurnTheirFacesClockwiseAndWithShiftAnticlockwise) {
  struct Case {
    const char* line;
    const char* turn;
  };
  const Case kCases[] = {
      {"key u", "U"},        {"key d", "D"},        {"key f", "F"},        {"key b", "B"},
      {"key l", "L"},        {"key r", "R"},        {"shift-key u", "U'"}, {"shift-key d", "D'"},
      {"shift-key f", "F'"}, {"shift-key b", "B'"}, {"shift-key l", "L'"}, {"shift-key r", "R'"},
      {"key U", "U'"},       {"key D", "D'"},       {"key F", "F'"},       {"key B", "B'"},
      {"key L", "L'"},       {"key R", "R'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    program.Run("command 40006");
    const std::string before = FaceletTokens(Cube());
    program.Run(c.line);
    EXPECT_EQ(FaceletTokens(Cube()), test::applyTurns(before, c.turn));
  }
}

TEST_F(MouseKeysTest, AFaceLetterEndsTheStepPlaybackAsADigitDoes) {
  program.Run("wait-ready; command 40006; key s");
  ASSERT_NE(g_solutionPos, 0);
  program.Run("key r");
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(g_solutionPos, 0);
}

TEST_F(MouseKeysTest, OtherCharactersOnlyRedraw) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  for (const char* key : {"S", "0", "x", "a"}) {
    const int frames = program.FramesShown();
    program.Run(std::string("key ") + key);
    EXPECT_EQ(Cube(), before) << key;
    EXPECT_GT(program.FramesShown(), frames) << key;
  }
}

TEST_F(MouseKeysTest, ADigitKeyAbandonsTheStepPlaybackAndTheNextStepSearchesAgain) {
  program.Run("wait-ready; command 40006");
  const CubeStickers mixed = Cube();
  program.Run("key s");
  const std::string stepping = program.Print("title");
  ASSERT_EQ(stepping.rfind("Quorb Cube - ", 0), 0u) << stepping;
  EXPECT_NE(Cube(), mixed);
  EXPECT_NE(g_solutionPos, 0);
  program.Run("key 1");
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(g_solutionPos, 0);
  // The next step plays the first move of a fresh solution, which ends on a solved cube.
  program.Run("key s");
  ASSERT_NE(g_solutionPos, 0);
  for (int i = 0; i < 40 && g_solutionPos != 0; ++i) program.Run("key s");
  EXPECT_TRUE(IsSolved(Cube()));
}

TEST_F(MouseKeysTest, DraggingF11AlongXTurnsTheMiddleYSliceAndAlongYTheMiddleXSlice) {
  struct Case {
    const char* name;
    bool alongU;
    float degrees;
    int slice;
    bool reverse;
  };
  // Along +x the front layer's stickers follow the cursor towards +x: +90 degrees about y. Up
  // along +y they follow upwards: -90 degrees about x.
  const Case kCases[] = {
      {"right along x", true, 60.0f, 7, false},
      {"left along x", true, -60.0f, 7, true},
      {"up along y", false, 60.0f, 4, true},
      {"down along y", false, -60.0f, 4, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    program.Run("command 40006");
    const CubeStickers before = Cube();
    DragFrontCentre(c.alongU, c.degrees);
    EXPECT_EQ(Cube(), Turned(before, c.slice, c.reverse));
    EXPECT_EQ(g_pickedSticker, kNoSticker);
  }
}

TEST_F(MouseKeysTest, FiftyDegreesSnapsToAQuarterTurnAndFortyBack) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  DragFrontCentre(true, 40.0f);
  EXPECT_EQ(Cube(), before);
  DragFrontCentre(true, 50.0f);
  EXPECT_EQ(Cube(), Turned(before, 7, false));
}

// A press beside the cube takes no sticker; every move then picks again, and the first sticker
// reached becomes the drag's anchor.
TEST_F(MouseKeysTest, APressBesideTheCubeTakesTheFirstStickerTheCursorReaches) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  const float rest = 0.15f + 60.0f * kDegree;
  program.Run("mouse left down 3 3; mouse left move 20 20; mouse left move " +
              At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
              At(OnFrontPlane(0.15f, 0.0f)) + "; mouse left move " + At(OnFrontPlane(rest, 0.0f)) +
              "; mouse left up " + At(OnFrontPlane(rest, 0.0f)));
  EXPECT_EQ(Cube(), Turned(before, 7, false));
}

TEST_F(MouseKeysTest, TheSliceFollowsTheCursorWhileTheButtonIsHeld) {
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
              At(OnFrontPlane(0.15f, 0.0f)) + "; mouse left move " +
              At(OnFrontPlane(0.15f + 30.0f * kDegree, 0.02f)));
  EXPECT_EQ(g_turnSlice, 7);
  EXPECT_NEAR(g_dragAngle, 30.0f * kDegree, 2.0f * kDegree);
  // Nothing is applied before the release.
  EXPECT_EQ(Cube(), SolvedCube());
  program.Run("mouse left up " + At(OnFrontPlane(0.15f + 30.0f * kDegree, 0.0f)));
  EXPECT_EQ(Cube(), SolvedCube());
  EXPECT_EQ(g_turnSlice, -1);
}

TEST_F(MouseKeysTest, ADigitKeyDuringADragIsIgnored) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
              At(OnFrontPlane(0.15f, 0.0f)) + "; key 1; key 7");
  EXPECT_EQ(Cube(), before);
  EXPECT_EQ(g_turnSlice, 7);
  program.Run("mouse left up " + At(OnFrontPlane(0.15f, 0.0f)) + "; key 1");
  EXPECT_EQ(Cube(), Turned(before, 2, false));
}

TEST_F(MouseKeysTest, ShiftedDigitsAndFaceLettersDuringADragAreIgnored) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
              At(OnFrontPlane(0.15f, 0.0f)) + "; shift-key 1; key u; shift-key r; key F");
  EXPECT_EQ(Cube(), before);
  EXPECT_EQ(g_turnSlice, 7);
  program.Run("mouse left up " + At(OnFrontPlane(0.15f, 0.0f)) + "; shift-key 1");
  EXPECT_EQ(Cube(), Turned(before, 2, true));
}

// 's' would play a solution move on the slice record the drag owns (the move taking the drag's
// sign) and end the drag; like the digits it is dropped, and the drag goes on as if unkeyed.
TEST_F(MouseKeysTest, StepSolveDuringADragIsDroppedAndTheDragGoesOn) {
  program.Run("wait-ready; command 40006");
  const CubeStickers before = Cube();
  const ClientPoint held = OnFrontPlane(0.15f + 30.0f * kDegree, 0.0f);
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
              At(OnFrontPlane(0.15f, 0.0f)) + "; mouse left move " + At(held));
  const int frames = program.FramesShown();
  program.Run("key s");
  EXPECT_EQ(program.FramesShown(), frames);
  EXPECT_EQ(Cube(), before);
  EXPECT_EQ(g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(g_turnState, kTurnFirstAxis);
  EXPECT_EQ(g_turnSlice, 7);
  EXPECT_NEAR(g_dragAngle, 30.0f * kDegree, 2.0f * kDegree);
  const ClientPoint rest = OnFrontPlane(0.15f + 60.0f * kDegree, 0.0f);
  program.Run("mouse left move " + At(rest) + "; mouse left up " + At(rest));
  EXPECT_EQ(Cube(), Turned(before, 7, false));
  // Once the button is up, 's' steps again.
  program.Run("key s");
  EXPECT_NE(g_solutionPos, 0);
}

// Above the window the rays of a top-face drag run nearly along its plane y = 0 and meet it
// far away, where a pixel of motion moves the point by whole turns; such moves are left out,
// as those past the horizon are, and the slice keeps the angle of the last move near the cube.
TEST_F(MouseKeysTest, MovesFarAboveTheWindowLeaveATopFaceDragWhereItWas) {
  // The camera at (3, 3, 3) sees U11's centre on the ray that meets y = 0 at (-1.5, 0, -1.5).
  auto onTopPlane = [](float du) { return SeenAt({-1.5f + du, 0.0f, -1.5f}); };
  program.Run("mouse left down " + At(SeenAt({0.0f, 1.0f, 0.0f})) + "; mouse left move " +
              At(onTopPlane(0.15f)) + "; mouse left move " +
              At(onTopPlane(0.15f + 30.0f * kDegree)));
  ASSERT_EQ(g_turnSlice, 1);
  const float angle = g_dragAngle;
  ASSERT_NEAR(std::fabs(angle), 30.0f * kDegree, 2.0f * kDegree);  // the sign is the face's
  // Where the plane's far side meets the horizon, straight up from the cube.
  const ClientPoint horizon = SeenAt({-1.0e5f, 0.0f, -1.0e5f});
  ASSERT_LT(horizon.y, -50);
  for (const int below : {-2, -1, 0, 1, 2, 3, 4, 6, 10, 20, 50}) {
    program.Run("mouse left move " + std::to_string(horizon.x) + " " +
                std::to_string(horizon.y + below));
    EXPECT_EQ(g_dragAngle, angle) << below << " px below the horizon";
  }
  // Back near the cube the slice follows again.
  program.Run("mouse left move " + At(onTopPlane(0.15f + 60.0f * kDegree)));
  EXPECT_NEAR(g_dragAngle, angle * 2.0f, 2.0f * kDegree);
  program.Run("mouse left up " + At(onTopPlane(0.15f + 60.0f * kDegree)));
}

TEST_F(MouseKeysTest, APaintPressPaintsTheStickerAndTheHeldButtonThenDoesNothing) {
  g_paintColor = kEmptyColor;
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.0f, 1.0f})) + "; mouse left move " +
              At(OnFrontPlane(0.5f, 0.0f)) + "; mouse left move " + At(OnFrontPlane(1.5f, 0.0f)));
  CubeStickers expected = SolvedCube();
  expected[static_cast<std::size_t>(StickerIndex(kFaceF, 1, 1))] = kEmptyColor;
  EXPECT_EQ(Cube(), expected);
  EXPECT_EQ(g_turnState, kTurnIdle);
  program.Run("mouse left up " + At(OnFrontPlane(1.5f, 0.0f)));
  EXPECT_EQ(Cube(), expected);
  // The next press paints where it lands; a press beside the cube paints nothing.
  program.Run("mouse left down 3 3; mouse left up 3 3");
  EXPECT_EQ(Cube(), expected);
  program.Run("mouse left down " + At(SeenAt({-0.7f, 1.0f, 0.7f})) + "; mouse left up 3 3");
  expected[static_cast<std::size_t>(StickerIndex(kFaceU, 2, 0))] = kEmptyColor;
  EXPECT_EQ(Cube(), expected);
}

// A drag that comes to rest where it started has turned nothing and leaves the playback alone;
// one that turns a slice, a paint press and an Arrow click each end it.
TEST_F(MouseKeysTest, TurnsByMouseEndAPlaybackAndARestingDragDoesNot) {
  program.Run("wait-ready");
  auto startPlayback = [&] {
    program.Run("command 40006; key s");
    ASSERT_NE(g_solutionPos, 0);
    ASSERT_EQ(program.Print("title").rfind("Quorb Cube - ", 0), 0u);
  };
  startPlayback();
  const std::string title = program.Print("title");
  DragFrontCentre(true, 0.0f);
  DragFrontCentre(true, 30.0f);
  EXPECT_NE(g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), title);
  DragFrontCentre(true, 60.0f);
  EXPECT_EQ(g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");

  startPlayback();
  g_paintColor = kEmptyColor;
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.7f, 1.0f})) + "; mouse left up 3 3");
  g_paintColor = kNoPaintColor;
  EXPECT_EQ(g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");

  program.Run("command 40005");
  startPlayback();
  program.Run("command 40037");
  const std::string edge = At(SeenAt({0.0f, 0.7f, 1.0f}));
  program.Run("mouse move " + edge + "; mouse move " + edge + "; mouse left down " + edge +
              "; mouse left up " + edge);
  EXPECT_EQ(g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

class ArrowStyleTest : public MouseKeysTest {
 protected:
  void SetUp() override {
    MouseKeysTest::SetUp();
    program.Run("command 40037");
  }
  // The hover picks with the cursor of the previous mouse message, so the cursor rests there
  // for two moves.
  void HoverAt(const D3DXVECTOR3& point) {
    program.Run("mouse move " + At(SeenAt(point)) + "; mouse move " + At(SeenAt(point)));
  }
  void ClickAt(const D3DXVECTOR3& point) {
    HoverAt(point);
    program.Run("mouse left down " + At(SeenAt(point)) + "; mouse left up " + At(SeenAt(point)));
  }
};

TEST_F(ArrowStyleTest, AClickOnTheTopEdgeOfFTurnsTheMiddleXSliceInReverse) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  ClickAt({0.0f, 0.7f, 1.0f});
  EXPECT_EQ(Cube(), Turned(before, 4, true));
  // The sticker stays picked: a second click turns again.
  program.Run("mouse left down " + At(SeenAt({0.0f, 0.7f, 1.0f})));
  EXPECT_EQ(Cube(), Turned(Turned(before, 4, true), 4, true));
}

TEST_F(ArrowStyleTest, CentresShowNoArrowAndTakeNoClick) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  for (const D3DXVECTOR3& centre : {D3DXVECTOR3{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f},
                                    D3DXVECTOR3{1.0f, 0.0f, 0.0f}}) {
    ClickAt(centre);
    EXPECT_EQ(g_pickedSticker, kNoSticker);
  }
  EXPECT_EQ(Cube(), before);
}

// F00, the top left corner of the front: on one side of its diagonal the click turns its
// column, on the other its row.
TEST_F(ArrowStyleTest, ACornerOffersTwoTurnsByTheHalfUnderTheCursor) {
  program.Run("command 40006");
  const CubeStickers before = Cube();
  ClickAt({-0.85f, 0.55f, 1.0f});  // near the top edge
  const CubeStickers first = Cube();
  program.Run("command 40006");
  const CubeStickers again = Cube();
  ClickAt({-0.55f, 0.85f, 1.0f});  // near the left edge
  const CubeStickers second = Cube();
  const bool firstIsColumn = first == Turned(before, 3, true) || first == Turned(before, 3, false);
  const bool firstIsRow = first == Turned(before, 6, true) || first == Turned(before, 6, false);
  const bool secondIsColumn =
      second == Turned(again, 3, true) || second == Turned(again, 3, false);
  const bool secondIsRow = second == Turned(again, 6, true) || second == Turned(again, 6, false);
  EXPECT_TRUE((firstIsColumn && secondIsRow) || (firstIsRow && secondIsColumn));
}

int DifferingPixels(const ProgramSession::Picture& a, const ProgramSession::Picture& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) ++count;
  }
  return count;
}

TEST_F(ArrowStyleTest, TheArrowShowsOverAStickerAndNotOverACentreOrBesideTheCube) {
  program.Run("mouse move 3 3; mouse move 3 3");
  const ProgramSession::Picture plain = program.MainPicture();
  HoverAt({0.0f, 0.7f, 1.0f});
  const ProgramSession::Picture withArrow = program.MainPicture();
  EXPECT_GT(DifferingPixels(plain, withArrow), 100);
  // The arrow lies over the sticker: what changed is centred within a sticker's width of it.
  const ClientPoint at = SeenAt({0.0f, 0.7f, 1.0f});
  long sumX = 0, sumY = 0, n = 0;
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      if (plain.At(x, y) == withArrow.At(x, y)) continue;
      sumX += x;
      sumY += y;
      ++n;
    }
  }
  ASSERT_GT(n, 0);
  EXPECT_NEAR(static_cast<double>(sumX) / static_cast<double>(n), at.x, 50.0);
  EXPECT_NEAR(static_cast<double>(sumY) / static_cast<double>(n), at.y, 50.0);
  HoverAt({0.0f, 0.0f, 1.0f});
  EXPECT_EQ(DifferingPixels(plain, program.MainPicture()), 0);
  HoverAt({0.7f, 1.0f, 0.0f});
  EXPECT_GT(DifferingPixels(plain, program.MainPicture()), 100);
  program.Run("mouse move 3 3; mouse move 3 3");
  EXPECT_EQ(DifferingPixels(plain, program.MainPicture()), 0);
}

TEST_F(ArrowStyleTest, SwitchingToTheDragStyleForgetsTheHoveredSticker) {
  HoverAt({0.0f, 0.7f, 1.0f});
  ASSERT_EQ(g_pickedSticker, MakeStickerId(kFaceF, 0, 1));
  program.Run("command 40036");
  EXPECT_EQ(g_pickedSticker, kNoSticker);
  // A drag that starts beside the cube turns nothing.
  program.Run("mouse left down 3 3; mouse left move 60 3; mouse left move 150 3; mouse left up 150 3");
  EXPECT_EQ(Cube(), SolvedCube());
}

void ExpectWorld(const d3d9::D3DXMATRIX& expected) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(ViewState.world.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
    }
  }
}

TEST_F(MouseKeysTest, TwoAxisRotationFollowsTheMotionInWholeDegrees) {
  program.Run("command 40026; mouse move 100 100; mouse right down 100 100");
  EXPECT_EQ(ViewState.angleX, 0);
  EXPECT_EQ(ViewState.angleY, 0);
  program.Run("mouse right move 90 95");
  EXPECT_EQ(ViewState.angleX, 10);
  EXPECT_EQ(ViewState.angleY, 5);
  d3d9::D3DXMATRIX aboutX, aboutY, expected;
  d3d9::D3DXMatrixRotationX(&aboutX, 10.0f * 0.017453292f);
  d3d9::D3DXMatrixRotationY(&aboutY, 5.0f * 0.017453292f);
  d3d9::D3DXMatrixMultiply(&expected, &aboutX, &aboutY);
  ExpectWorld(expected);
  // Right and down make the angles smaller, through 0 to 359 and below.
  program.Run("mouse right move 110 120; mouse right up 110 120");
  EXPECT_EQ(ViewState.angleX, 350);
  EXPECT_EQ(ViewState.angleY, 340);
  // Without the button the view stays.
  program.Run("mouse move 10 10");
  EXPECT_EQ(ViewState.angleX, 350);
}

TEST_F(MouseKeysTest, DragRotationIsATrackballFromThePressState) {
  // The trackball maps the size record (client + 8, client + 46) onto -1..+1, so its centre is
  // half of those values; opposite rim points at a = b = 1 and a = b = -0.75 lie at 0 and at
  // seven eighths of them.
  const int cx = g_frameWidth / 2, cy = g_frameHeight / 2;
  ASSERT_EQ(g_frameWidth % 8, 0);
  ASSERT_EQ(g_frameHeight % 8, 0);
  const std::string centre = std::to_string(cx) + " " + std::to_string(cy);
  const std::string leftEdge = "0 " + std::to_string(cy);
  const std::string farRim =
      std::to_string(g_frameWidth / 8 * 7) + " " + std::to_string(g_frameHeight / 8 * 7);

  program.Run("mouse right down " + centre + "; mouse right up " + centre);
  EXPECT_NEAR(ViewState.orientation.w, 1.0f, 1e-6f);
  // From the sphere's top to the left edge: a quarter turn about y.
  program.Run("mouse right down " + centre + "; mouse right move 100 " + std::to_string(cy) +
              "; mouse right move " + leftEdge);
  const float k = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR(ViewState.orientation.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ViewState.orientation.y, k, 1e-5f);
  EXPECT_NEAR(ViewState.orientation.z, 0.0f, 1e-5f);
  EXPECT_NEAR(ViewState.orientation.w, k, 1e-5f);
  d3d9::D3DXMATRIX expected;
  d3d9::D3DXMatrixRotationQuaternion(&expected, &ViewState.orientation);
  ExpectWorld(expected);
  // Back at the press point: the press orientation again.
  program.Run("mouse right move " + centre);
  EXPECT_NEAR(ViewState.orientation.w, 1.0f, 1e-5f);
  program.Run("mouse right move " + leftEdge + "; mouse right up " + leftEdge);
  // The next press starts from there; two opposite points on the rim keep it.
  const d3d9::D3DXQUATERNION pressed = ViewState.orientation;
  EXPECT_NEAR(pressed.y, k, 1e-5f);
  program.Run("mouse right down 0 0; mouse right move " + farRim + "; mouse right up " + farRim);
  EXPECT_NEAR(ViewState.orientation.x, pressed.x, 1e-6f);
  EXPECT_NEAR(ViewState.orientation.y, pressed.y, 1e-6f);
  EXPECT_NEAR(ViewState.orientation.z, pressed.z, 1e-6f);
  EXPECT_NEAR(ViewState.orientation.w, pressed.w, 1e-6f);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(ViewState.world.m[r][c]));
  }
}

}  // namespace
}  // namespace quorb
