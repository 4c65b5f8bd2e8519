// A 3D device drawing into a small 32-bit target (exact colours) with a 16-bit depth buffer,
// one viewport over all of it, and helpers for vertices and textures.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/device3d.h"
#include "platform/device3d_states.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

namespace device3d_test {

using platform::Result;

inline platform::ScreenVertex screen(float x, float y, float z = 0.5f, std::uint32_t diffuse = 0xFFFFFFFF,
                                     float u = 0, float v = 0) {
  platform::ScreenVertex vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  vertex.rhw = 1;
  vertex.diffuse = diffuse;
  vertex.u = u;
  vertex.v = v;
  return vertex;
}

// A device of its own drawing into a black 5-6-5 target of width x height, with a 16-bit depth
// buffer holding `depthValue` when one is given, and one viewport over all of it.
struct Rgb565Device {
  std::shared_ptr<platform::Surface> target, depth;
  std::shared_ptr<platform::Device3D> device;
  std::shared_ptr<platform::Viewport3D> viewport;
};
inline Rgb565Device rgb565Device(platform::Display& display, platform::Direct3D& direct3d, int width, int height,
                                 std::optional<std::uint32_t> depthValue) {
  Rgb565Device made;
  platform::SurfaceDesc desc;
  desc.width = width;
  desc.height = height;
  desc.format = platform::formats::Rgb565;
  desc.renderTarget3d = true;
  EXPECT_EQ(display.createSurface(desc, made.target), Result::Ok);
  made.target->fill(nullptr, 0);
  if (depthValue) {
    desc.kind = platform::SurfaceKind::ZBuffer;
    desc.format = platform::formats::Depth16;
    desc.renderTarget3d = false;
    EXPECT_EQ(display.createSurface(desc, made.depth), Result::Ok);
    EXPECT_EQ(made.target->attachZBuffer(made.depth), Result::Ok);
    made.depth->fill(nullptr, *depthValue);
  }
  EXPECT_EQ(direct3d.createDevice(direct3d.devices().front().guid, made.target, made.device), Result::Ok);
  EXPECT_EQ(direct3d.createViewport(made.viewport), Result::Ok);
  EXPECT_EQ(made.device->addViewport(made.viewport), Result::Ok);
  EXPECT_EQ(made.viewport->setViewport(platform::ViewportDesc{0, 0, width, height}), Result::Ok);
  EXPECT_EQ(made.device->setCurrentViewport(*made.viewport), Result::Ok);
  return made;
}

class DeviceFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 16;
  static constexpr int kHeight = 16;

  void SetUp() override {
    platform::headless::install();
    platform::clearDisplayFaults();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
    ASSERT_EQ(display->openDirect3D(direct3d), Result::Ok);
    platform::SurfaceDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.format = platform::formats::Xrgb8888;
    desc.renderTarget3d = true;
    ASSERT_EQ(display->createSurface(desc, target), Result::Ok);
    platform::SurfaceDesc z;
    z.kind = platform::SurfaceKind::ZBuffer;
    z.width = kWidth;
    z.height = kHeight;
    z.format = platform::formats::Depth16;
    ASSERT_EQ(display->createSurface(z, depth), Result::Ok);
    ASSERT_EQ(target->attachZBuffer(depth), Result::Ok);
    ASSERT_EQ(direct3d->createDevice(direct3d->devices().front().guid, target, device), Result::Ok);
    ASSERT_EQ(direct3d->createViewport(viewport), Result::Ok);
    ASSERT_EQ(device->addViewport(viewport), Result::Ok);
    ASSERT_EQ(viewport->setViewport(platform::ViewportDesc{0, 0, kWidth, kHeight, -1, 1, 2, 2, 0, 1}), Result::Ok);
    ASSERT_EQ(device->setCurrentViewport(*viewport), Result::Ok);
    clear(0x000000);
    ASSERT_EQ(device->beginScene(), Result::Ok);
  }

  void clear(std::uint32_t colour) {
    const platform::Rect all{0, 0, kWidth, kHeight};
    ASSERT_EQ(viewport->clear({&all, 1}, platform::clear_flag::Target | platform::clear_flag::ZBuffer, colour, 1.0f),
              Result::Ok);
  }

  Result drawScreen(platform::PrimitiveType type, std::initializer_list<platform::ScreenVertex> vertices) {
    const std::vector<platform::ScreenVertex> list(vertices);
    return device->drawPrimitive(type, platform::vertex_format::Screen, list.data(), static_cast<int>(list.size()),
                                 0);
  }

  // Two triangles over the pixel centres of columns x0..x1-1 and rows y0..y1-1, texture
  // coordinates (u0, v0) at the top left to (u1, v1) at the bottom right.
  Result drawRectangle(float x0, float y0, float x1, float y1, std::uint32_t diffuse = 0xFFFFFFFF, float z = 0.5f,
                       float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
    return drawScreen(platform::PrimitiveType::TriangleList,
                      {screen(l, t, z, diffuse, u0, v0), screen(r, t, z, diffuse, u1, v0), screen(l, b, z, diffuse, u0, v1),
                       screen(r, t, z, diffuse, u1, v0), screen(r, b, z, diffuse, u1, v1), screen(l, b, z, diffuse, u0, v1)});
  }

  // A video-memory texture of the given format with the pixel values row by row.
  std::shared_ptr<platform::Texture3D> texture(int width, int height, const platform::PixelFormat& format,
                                               std::initializer_list<std::uint32_t> pixels) {
    platform::SurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.texture = true;
    std::shared_ptr<platform::Surface> surface;
    EXPECT_EQ(display->createSurface(desc, surface), Result::Ok);
    int i = 0;
    for (std::uint32_t pixel : pixels) {
      surface->setPixel(i % width, i / width, pixel);
      ++i;
    }
    std::shared_ptr<platform::Texture3D> made;
    EXPECT_EQ(platform::Texture3D::create(surface, made), Result::Ok);
    return made;
  }

  std::uint32_t colourAt(int x, int y) const { return target->pixelAt(x, y) & 0xFFFFFF; }

  std::shared_ptr<platform::Display> display;
  std::shared_ptr<platform::Direct3D> direct3d;
  std::shared_ptr<platform::Surface> target, depth;
  std::shared_ptr<platform::Device3D> device;
  std::shared_ptr<platform::Viewport3D> viewport;
};

// A display and its 3D interface on the headless machine whose surface rows are padded by the
// parameter's bytes: with none, the memory of a surface ends with the last pixel of its last
// row, so that a span's wide reads or writes there cannot reach past its end unseen.
class PaddedRowsDevice : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    platform::headless::install();
    for (platform::DriverHardware& driver : platform::headless::machine().drivers) driver.rowPadding = GetParam();
    platform::clearDisplayFaults();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
    ASSERT_EQ(display->openDirect3D(direct3d), Result::Ok);
  }

  std::shared_ptr<platform::Display> display;
  std::shared_ptr<platform::Direct3D> direct3d;
};

}  // namespace device3d_test
