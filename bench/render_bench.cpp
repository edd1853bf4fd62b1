// The cost of one frame of the 3D view: RenderFrame draws the stickers and presents them onto
// the client area. A turn animation draws 16 frames with a 15 ms pause after each, so a frame
// must stay far below that pause: at most 1 ms at the start size (400 x 400) and 5 ms at
// 1000 x 1000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/slice_turn.h"
#include "model/sticker_id.h"
#include "scene_device.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/d3d9/d3d9.h"
#include "view/scene.h"

namespace {

using namespace quorb;

// The cube as the user mostly sees it: a mixed cube, turned a little from the start view.
void PrepareView() {
  for (int i = 0; i < 40; ++i) ApplySliceTurn((i * 7 + 3) % 9);
  d3d9::D3DXMatrixRotationYawPitchRoll(&ViewState.world, 0.35f, 0.2f, 0.0f);
  g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
}

void BM_RenderFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  scene_test::SceneDevice device(size, size);
  if (!device.ok()) {
    state.SkipWithError("no device");
    return;
  }
  PrepareView();
  for (auto _ : state) RenderFrame();
  state.SetLabel(std::to_string(size) + " x " + std::to_string(size));
}
BENCHMARK(BM_RenderFrame)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame of a turn animation with the axis display on: a slice in its own matrix, the axis
// strokes and their letters.
void BM_RenderTurningFrameWithAxis(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  scene_test::SceneDevice device(size, size);
  if (!device.ok()) {
    state.SkipWithError("no device");
    return;
  }
  PrepareView();
  g_showAxis = true;
  MarkTurningSlice(6);
  g_turnState = kTurnFirstAxis;
  d3d9::D3DXMATRIX rotation;
  d3d9::D3DXMatrixRotationY(&rotation, 0.5f);
  d3d9::D3DXMatrixMultiply(&g_turningSliceMatrix, &rotation, &ViewState.world);
  for (auto _ : state) RenderFrame();
}
BENCHMARK(BM_RenderTurningFrameWithAxis)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The Arrow style with the cursor over a sticker: the inner box under every gap, and the
// program's own arrow mesh blended over the sticker.
void BM_RenderArrowStyleFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  scene_test::SceneDevice device(size, size);
  std::ifstream in(QUORB_ARROW_MESH_PATH, std::ios::binary);
  const std::vector<std::uint8_t> arrow{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  if (!device.ok() || !device.LoadArrowMesh(arrow)) {
    state.SkipWithError("no device or no arrow mesh");
    return;
  }
  PrepareView();
  g_arrowStyle = kArrowSideStyle;
  g_pickedSticker = MakeStickerId(kFaceF, 0, 1);
  d3d9::D3DXMatrixTranslation(&g_arrowMatrix, 0.0f, 0.67f, 1.0f);
  for (auto _ : state) RenderFrame();
}
BENCHMARK(BM_RenderArrowStyleFrame)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
