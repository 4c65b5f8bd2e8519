// The 3D device's reference pipeline on the anchor scene of anchor_scene.h: 2000 textured,
// Gouraud-shaded, depth-tested triangles of about 300 pixels as screen-space vertices in one
// draw, a 256 x 256 16-bit texture, a 640 x 480 16-bit target with a 16-bit depth buffer;
// nearest texels (as the software path samples) and bilinear ones (the engine's default).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "anchor_scene.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

using platform::Result;

// Builds the whole device state once per benchmark run: a 640 x 480 Rgb565 target with a Depth16
// z-buffer attached, a device on the first listed device, a full-screen viewport, a seeded random
// texture in stage 0, and the scene's triangles flattened into one vertex list.
struct DeviceScene {
  std::shared_ptr<platform::Display> display;
  std::shared_ptr<platform::Direct3D> direct3d;
  std::shared_ptr<platform::Surface> target, depth;
  std::shared_ptr<platform::Device3D> device;
  std::shared_ptr<platform::Viewport3D> viewport;
  std::vector<platform::ScreenVertex> vertices;

  // filter sets both the magnification and the minification filter of stage 0.
  explicit DeviceScene(std::uint32_t filter) {
    platform::headless::install();
    platform::Display::open(nullptr, display);
    display->openDirect3D(direct3d);
    platform::SurfaceDesc desc;
    desc.width = anchor::kWidth;
    desc.height = anchor::kHeight;
    desc.format = platform::formats::Rgb565;
    desc.renderTarget3d = true;
    display->createSurface(desc, target);
    // The depth surface copies the target's size and differs only in kind and format, and it is
    // not itself a render target.
    platform::SurfaceDesc z = desc;
    z.kind = platform::SurfaceKind::ZBuffer;
    z.format = platform::formats::Depth16;
    z.renderTarget3d = false;
    display->createSurface(z, depth);
    target->attachZBuffer(depth);
    direct3d->createDevice(direct3d->devices().front().guid, target, device);
    direct3d->createViewport(viewport);
    device->addViewport(viewport);
    viewport->setViewport(platform::ViewportDesc{0, 0, anchor::kWidth, anchor::kHeight, -1, 1, 2, 2, 0, 1});
    device->setCurrentViewport(*viewport);

    platform::SurfaceDesc texels;
    texels.width = texels.height = anchor::kTextureSide;
    texels.format = platform::formats::Rgb565;
    texels.texture = true;
    std::shared_ptr<platform::Surface> surface;
    display->createSurface(texels, surface);
    // A fixed seed gives the same texture each run; doubling rand() before keeping the low 16 bits
    // makes every texel value even.
    platform::srand(7);
    for (int y = 0; y < anchor::kTextureSide; ++y)
      for (int x = 0; x < anchor::kTextureSide; ++x)
        surface->setPixel(x, y, static_cast<std::uint32_t>(platform::rand() * 2 & 0xFFFF));
    std::shared_ptr<platform::Texture3D> texture;
    platform::Texture3D::create(surface, texture);
    device->setTexture(0, texture);

    namespace rs = platform::render_state;
    namespace ss = platform::stage_state;
    // With culling off, every triangle is drawn whatever the order of its corners.
    device->setRenderState(rs::CullMode, platform::cull::None);
    device->setTextureStageState(0, ss::MagFilter, filter);
    device->setTextureStageState(0, ss::MinFilter, filter);
    // Stage 0 takes alpha from the vertex colour, which each vertex below sets fully opaque.
    device->setTextureStageState(0, ss::AlphaArgument1, platform::stage_argument::Diffuse);

    for (const anchor::Triangle& triangle : anchor::triangles())
      for (const anchor::Corner& c : triangle) {
        platform::ScreenVertex v;
        v.x = c.x;
        v.y = c.y;
        // Corner depths span 500..60500 (scene depth plus or minus 500), so z lies between about
        // 0.008 and 0.92, always below the clear depth of 1.0.
        v.z = static_cast<float>(c.depth) / 65535.0f;
        v.rhw = 1;
        const auto shade = static_cast<std::uint32_t>(c.shade);
        // The light level fills red, green and blue equally over an opaque alpha: shade 200 (0xC8)
        // gives 0xFFC8C8C8.
        v.diffuse = 0xFF000000u | shade << 16 | shade << 8 | shade;
        v.u = c.u;
        v.v = c.v;
        vertices.push_back(v);
      }
  }
};

// Times one draw of all 6000 vertices per iteration. Clearing the depth buffer to 1.0 is kept out
// of the timing, and the colour target is never cleared, so each frame draws over the last.
void DeviceAnchorScene(benchmark::State& state, std::uint32_t filter) {
  DeviceScene scene(filter);
  const platform::Rect all{0, 0, anchor::kWidth, anchor::kHeight};
  for (auto _ : state) {
    state.PauseTiming();
    scene.viewport->clear({&all, 1}, platform::clear_flag::ZBuffer, 0, 1.0f);
    state.ResumeTiming();
    scene.device->beginScene();
    const Result drawn =
        scene.device->drawPrimitive(platform::PrimitiveType::TriangleList, platform::vertex_format::Screen,
                                    scene.vertices.data(), static_cast<int>(scene.vertices.size()), 0);
    scene.device->endScene();
    // A refused draw marks the run as failed, but the loop still runs to its end.
    if (drawn != Result::Ok) state.SkipWithError("the draw was refused");
    // Makes the compiler treat memory as read, so the draw's writes cannot be dropped as unused.
    benchmark::ClobberMemory();
  }
  // 6000 vertices / 3 gives 2000 triangles; the pixel count rebuilds the same scene from its fixed
  // seed and sums the triangles' areas.
  state.counters["triangles"] = static_cast<double>(scene.vertices.size() / 3);
  state.counters["pixels"] = anchor::coveredPixels(anchor::triangles());
}
// Both runs draw the same scene and differ only in the filter handed to DeviceScene.
BENCHMARK_CAPTURE(DeviceAnchorScene, Nearest, platform::texture_filter::Point)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeviceAnchorScene, Bilinear, platform::texture_filter::Linear)->Unit(benchmark::kMillisecond);

}  // namespace
