// The software device on a frame like the program's: 54 sticker quads (two-triangle strips from
// user memory) under the default camera from (3, 3, 3), and in the Arrow style also the inner
// box with culling off and the semi-transparent arrow mesh; cleared, drawn and presented onto a
// client area of the same size. The program's figures: at most 1 ms a frame at 400 x 400 and
// 5 ms at 1000 x 1000.
//
//   ninja -C build d3d9_bench && build/bench/d3d9_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "view/d3d9/d3d9.h"

namespace {

using namespace quorb::d3d9;

struct StickerVertex {
  float x, y, z;
  D3DCOLOR color;
};

constexpr D3DCOLOR kFaceColors[6] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u,
                                     0xFFFFFF00u, 0xFFFF8000u, 0xFFFFFFFFu};

// The sticker quads as the scene builds them: cells 0.6 wide with 0.0666 gaps, the last one
// reaching the cube's edge, corners exchanged on faces 0, 3 and 5 so that all face outwards.
std::vector<StickerVertex> Stickers() {
  std::vector<StickerVertex> out;
  auto cell = [](int e, float* lo, float* hi) {
    *lo = e == 0 ? -1.0f : static_cast<float>(e - 1) * 0.6666f - 0.3333f;
    *hi = e == 2 ? 1.0f : *lo + 0.6f;
  };
  for (int face = 0; face < 6; ++face) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        float rl, rh, cl, ch;
        cell(face == 2 ? 2 - row : row, &rl, &rh);
        cell(face == 4 ? 2 - column : column, &cl, &ch);
        auto point = [&](float r, float c) -> StickerVertex {
          const D3DCOLOR color = kFaceColors[face];
          switch (face) {
            case 0:
              return {c, 1, r, color};
            case 1:
              return {c, -1, r, color};
            case 2:
              return {c, r, 1, color};
            case 3:
              return {c, r, -1, color};
            case 4:
              return {1, c, r, color};
            default:
              return {-1, c, r, color};
          }
        };
        StickerVertex quad[4] = {point(rl, cl), point(rl, ch), point(rh, cl), point(rh, ch)};
        if (face == 0 || face == 3 || face == 5) std::swap(quad[0], quad[3]);
        out.insert(out.end(), quad, quad + 4);
      }
    }
  }
  return out;
}

std::vector<StickerVertex> InnerBox() {
  std::vector<StickerVertex> out;
  constexpr float e = 0.99f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float plane : {e, -e}) {
      for (int i = 0; i < 4; ++i) {
        float v[3];
        v[axis] = plane;
        v[(axis + 1) % 3] = (i & 1) ? e : -e;
        v[(axis + 2) % 3] = (i & 2) ? e : -e;
        out.push_back({v[0], v[1], v[2], 0xFF000000u});
      }
    }
  }
  return out;
}

class Window : public PresentTarget {
 public:
  explicit Window(int size)
      : size_(size), pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {}
  quorb::platform::Framebuffer ClientArea() override {
    return {pixels_.data(), size_, size_, size_};
  }

 private:
  int size_;
  std::vector<std::uint32_t> pixels_;
};

struct Frame {
  explicit Frame(int size) : window(size) {
    ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = params.BackBufferHeight = static_cast<std::uint32_t>(size);
    params.hDeviceWindow = &window;
    params.EnableAutoDepthStencil = true;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    IDirect3DDevice9* raw = nullptr;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window,
                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &raw);
    device.reset(raw);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    const D3DXVECTOR3 eye(3, 3, 3), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1.0f, 0.2f, 500.0f);
    D3DXMatrixIdentity(&world);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_WORLD, &world);
    // The arrow over the top face's front middle sticker, turned to curl over the front edge,
    // as the Arrow style places it (turn by yaw pi, then move to (0, 1.2, 0.7)).
    D3DXMATRIX turn, move;
    D3DXMatrixRotationYawPitchRoll(&turn, 3.14159265f, 0.0f, 0.0f);
    D3DXMatrixTranslation(&move, 0.0f, 1.2f, 0.7f);
    D3DXMatrixMultiply(&arrowPlacement, &turn, &move);
    std::ifstream in(QUORB_ARROW_MESH_PATH, std::ios::binary);
    const std::vector<char> data{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    ID3DXMesh* mesh = nullptr;
    D3DXLoadMeshFromXInMemory(data.data(), static_cast<std::uint32_t>(data.size()),
                              D3DXMESH_SYSTEMMEM, device.get(), nullptr, nullptr, nullptr, nullptr,
                              &mesh);
    arrow.reset(mesh);
  }

  void Render(bool arrowStyle) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    for (std::size_t s = 0; s < stickers.size(); s += 4) {
      device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &stickers[s], sizeof(StickerVertex));
    }
    if (arrowStyle) {
      device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      for (std::size_t s = 0; s < box.size(); s += 4) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &box[s], sizeof(StickerVertex));
      }
      device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
      device->SetTransform(D3DTS_WORLD, &arrowPlacement);
      if (arrow) arrow->DrawSubset(0);
      device->SetTransform(D3DTS_WORLD, &world);
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }

  Window window;
  ReleasedPtr<IDirect3DDevice9> device;
  ReleasedPtr<ID3DXMesh> arrow;
  D3DXMATRIX world, arrowPlacement;
  std::vector<StickerVertex> stickers = Stickers();
  std::vector<StickerVertex> box = InnerBox();
};

// Arguments: the square client size, and 1 for the Arrow style (box and arrow mesh as well).
void BM_CubeFrame(benchmark::State& state) {
  Frame frame(static_cast<int>(state.range(0)));
  const bool arrowStyle = state.range(1) != 0;
  for (auto _ : state) {
    frame.Render(arrowStyle);
    benchmark::DoNotOptimize(frame.device->BackBuffer().pixels[0]);
  }
  state.SetLabel(arrowStyle ? "arrow style" : "drag style");
}
BENCHMARK(BM_CubeFrame)
    ->ArgsProduct({{400, 1000}, {0, 1}})
    ->ArgNames({"size", "arrow"})
    ->Unit(benchmark::kMicrosecond);

// The first back buffer (392 x 354) stretched onto a client area grown to 1000 x 1000.
void BM_PresentStretched(benchmark::State& state) {
  Window window(1000);
  ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  D3DPRESENT_PARAMETERS params;
  params.BackBufferWidth = 392;
  params.BackBufferHeight = 354;
  params.hDeviceWindow = &window;
  IDirect3DDevice9* raw = nullptr;
  d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window,
                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &raw);
  ReleasedPtr<IDirect3DDevice9> device(raw);
  for (auto _ : state) device->Present(nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_PresentStretched)->Unit(benchmark::kMicrosecond);

void BM_LoadArrowMesh(benchmark::State& state) {
  std::ifstream in(QUORB_ARROW_MESH_PATH, std::ios::binary);
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    XFileResult result = ParseXFileMesh(data);
    benchmark::DoNotOptimize(result.mesh.indices.data());
  }
}
BENCHMARK(BM_LoadArrowMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
