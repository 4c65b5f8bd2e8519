// The 3D device: device enumeration with capabilities, depth and texture formats, device
// creation on a render-target surface, viewports with their clear, lights, materials,
// transforms, render, light and texture-stage states (numbers in device3d_states.h), textures
// bound to stages (texture3d.h), and drawing. Drawing is a software reference pipeline:
// world, view and projection transforms of row vectors, lighting, vertex and table fog,
// clipping to the viewport's clip volume, then per pixel texturing, colour key, alpha test,
// depth test and write, fog and blending into the render target's pixel format. It is exact
// and repeatable, so tests can check pixels. Every call can be recorded (device3d_log.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/device3d_log.h"
#include "platform/display_hardware.h"
#include "platform/display_result.h"
#include "platform/surface.h"
#include "platform/texture3d.h"

namespace platform {

namespace detail {
struct DisplayCore;
}
class Device3D;

struct ColourValue {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ColourValue&) const = default;
};
struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};
using Matrix4 = std::array<float, 16>;  // row by row, translation in elements 12-14
Matrix4 identityMatrix();

// The three vertex layouts (vertex_format in device3d_states.h), 32 bytes each. Colours are
// packed alpha << 24 | red << 16 | green << 8 | blue.
struct ModelVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float u = 0, v = 0;
};
struct LitVertex {
  float x = 0, y = 0, z = 0;
  std::uint32_t reserved = 0;
  std::uint32_t diffuse = 0, specular = 0;
  float u = 0, v = 0;
};
struct ScreenVertex {
  float x = 0, y = 0;  // pixels of the render target
  float z = 0;         // depth, 0 near to 1 far
  float rhw = 1;       // 1 / w
  std::uint32_t diffuse = 0, specular = 0;
  float u = 0, v = 0;
};
static_assert(sizeof(ModelVertex) == 32 && sizeof(LitVertex) == 32 && sizeof(ScreenVertex) == 32);

enum class LightType { Point = 1, Spot = 2, Directional = 3, ParallelPoint = 4 };

struct LightDesc {
  LightType type = LightType::Directional;
  ColourValue colour{1, 1, 1, 1};
  Vector3 position;
  Vector3 direction{0, 0, 1};
  float range = 0;
  float falloff = 1;
  float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float umbra = 0;     // inner cone angle, radians
  float penumbra = 0;  // outer cone angle, radians
  bool active = true;
  bool operator==(const LightDesc&) const = default;
};

struct MaterialDesc {
  ColourValue diffuse, ambient, specular, emissive;
  float power = 0;
  int rampSize = 0;
  bool operator==(const MaterialDesc&) const = default;
};

struct ViewportDesc {
  int x = 0, y = 0, width = 0, height = 0;
  float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // the clip volume
  float minZ = 0, maxZ = 1;
  bool operator==(const ViewportDesc&) const = default;
};

namespace clear_flag {
constexpr std::uint32_t Target = 1;
constexpr std::uint32_t ZBuffer = 2;
}  // namespace clear_flag

class Light3D : public DisplayObject {
 public:
  Result set(const LightDesc& desc);
  const LightDesc& desc() const { return desc_; }

 private:
  LightDesc desc_;
};

class Material3D : public DisplayObject {
 public:
  Material3D();
  ~Material3D();
  Result set(const MaterialDesc& desc);
  const MaterialDesc& desc() const { return desc_; }
  // The handle by which the light state "material" names this material (never 0).
  std::uint32_t handle() const { return handle_; }

 private:
  MaterialDesc desc_;
  std::uint32_t handle_;
};

class Viewport3D : public DisplayObject {
 public:
  // Needs the viewport to belong to a device (Device3D::addViewport).
  Result setViewport(const ViewportDesc& desc);
  const ViewportDesc& viewport() const { return desc_; }
  Result addLight(std::shared_ptr<Light3D> light);
  Result deleteLight(const Light3D& light);
  const std::vector<std::shared_ptr<Light3D>>& lights() const { return lights_; }
  // Clears rectangles of the device's render target to colour (0xAARRGGBB) and/or of its
  // depth buffer to z (0..1), each cut to the viewport and to the surface.
  Result clear(std::span<const Rect> rects, std::uint32_t flags, std::uint32_t colour, float z);
  Device3D* device() const { return device_; }

 private:
  friend class Device3D;
  ViewportDesc desc_;
  std::vector<std::shared_ptr<Light3D>> lights_;
  Device3D* device_ = nullptr;
};

enum class TransformKind { World = 1, View = 2, Projection = 3 };

class Device3D : public DisplayObject {
 public:
  static constexpr int kStages = 8;

  Device3D(const DeviceHardware& hardware, std::shared_ptr<Surface> target);
  ~Device3D();

  const DeviceInfo& info() const { return hardware_.info; }
  const std::vector<PixelFormat>& textureFormats() const { return hardware_.textureFormats; }
  Surface& renderTarget() { return *target_; }
  // Draws into `target` from now on (with the depth buffer attached to it, if any); refuses
  // a surface that is not a 3D render target.
  Result setRenderTarget(std::shared_ptr<Surface> target);

  Result addViewport(std::shared_ptr<Viewport3D> viewport);
  Result deleteViewport(Viewport3D& viewport);
  Result setCurrentViewport(Viewport3D& viewport);
  Viewport3D* currentViewport() const { return current_; }

  // States are stored as given; an unknown number answers InvalidArgument.
  Result setRenderState(std::uint32_t state, std::uint32_t value);
  std::uint32_t renderState(std::uint32_t state) const;
  Result setLightState(std::uint32_t state, std::uint32_t value);
  std::uint32_t lightState(std::uint32_t state) const;
  Result setTextureStageState(int stage, std::uint32_t state, std::uint32_t value);
  std::uint32_t textureStageState(int stage, std::uint32_t state) const;
  // How many state calls were made (tests of the callers' caches use it).
  long stateCalls() const { return stateCalls_; }

  Result setTransform(TransformKind kind, const Matrix4& matrix);
  const Matrix4& transform(TransformKind kind) const;

  // Draws happen between beginScene and endScene (else Failed); beginScene inside a scene
  // and endScene outside one answer Failed too.
  Result beginScene();
  Result endScene();
  bool inScene() const { return inScene_; }

  // Binds a texture (null: none) to a stage; stage 0's texture is the one drawn with.
  Result setTexture(int stage, std::shared_ptr<Texture3D> texture);
  const std::shared_ptr<Texture3D>& texture(int stage) const;

  // Draws vertexCount (1..65536) vertices of a layout of vertex_format (32 bytes each) into
  // the current viewport of the render target: as a list of the given type, or through
  // indexCount indices into them. Flags are draw_flag bits. A bad layout, count, or index
  // beyond the vertices answers InvalidArgument and draws nothing; no current viewport
  // answers Failed; a lost or locked target, depth buffer or texture SurfaceLost or Busy.
  Result drawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int vertexCount,
                       std::uint32_t flags);
  Result drawIndexedPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                              int vertexCount, const std::uint16_t* indices, int indexCount, std::uint32_t flags);

  DeviceLog& log() { return log_; }

 private:
  void record(DeviceCallKind kind, int stage, std::uint32_t state, std::uint32_t value);
  Result draw(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int vertexCount,
              const std::uint16_t* indices, int indexCount, std::uint32_t flags);

  DeviceHardware hardware_;
  std::shared_ptr<Surface> target_;
  std::vector<std::shared_ptr<Viewport3D>> viewports_;
  Viewport3D* current_ = nullptr;
  std::array<std::uint32_t, 256> renderStates_{};
  std::array<std::uint32_t, 16> lightStates_{};
  std::array<std::array<std::uint32_t, 32>, kStages> stageStates_{};
  std::array<Matrix4, 3> transforms_;
  long stateCalls_ = 0;
  bool inScene_ = false;
  std::array<std::shared_ptr<Texture3D>, kStages> textures_;
  DeviceLog log_;
};

// The 3D interface of a display driver.
class Direct3D : public DisplayObject {
 public:
  explicit Direct3D(std::shared_ptr<detail::DisplayCore> core);
  std::vector<DeviceInfo> devices() const;
  // The depth-buffer formats a device can use (empty for an unknown device).
  std::vector<PixelFormat> zBufferFormats(const Guid& device) const;
  // A device drawing into `target`, which must be a 3D render target.
  Result createDevice(const Guid& device, std::shared_ptr<Surface> target, std::shared_ptr<Device3D>& out);
  Result createViewport(std::shared_ptr<Viewport3D>& out);
  Result createLight(std::shared_ptr<Light3D>& out);
  Result createMaterial(std::shared_ptr<Material3D>& out);

 private:
  const DeviceHardware* find(const Guid& device) const;
  std::shared_ptr<detail::DisplayCore> core_;
};

}  // namespace platform
