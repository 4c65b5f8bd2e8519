// The record a 3D device keeps of the calls it receives while recording is on, so that tests
// of its callers can read back the stream they submitted: scene brackets, state changes,
// transforms, texture bindings and draws with their vertices and indices.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum class PrimitiveType { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4 };

enum class DeviceCallKind {
  BeginScene,
  EndScene,
  RenderState,   // state, value
  LightState,    // state, value
  StageState,    // stage, state, value
  Texture,       // stage, value: the texture's handle (0: none)
  Transform,     // state: the TransformKind number
  Draw,          // the draw fields below
};

struct DeviceCall {
  DeviceCallKind kind = DeviceCallKind::Draw;
  int stage = 0;
  std::uint32_t state = 0;
  std::uint32_t value = 0;
  // Draws.
  PrimitiveType primitive = PrimitiveType::TriangleList;
  std::uint32_t vertexFormat = 0;
  std::vector<float> vertices;         // 8 words per vertex, copied bit for bit (colours too)
  bool indexed = false;
  std::vector<std::uint16_t> indices;  // indexed draws only
  std::uint32_t flags = 0;
  std::uint32_t texture = 0;   // handle of the texture bound to stage 0 (0: none)
  std::uint32_t material = 0;  // light state "material" at the time of the draw

  int vertexCount() const { return static_cast<int>(vertices.size() / 8); }
};

// Off until started: a device drawing a whole game would otherwise keep every call.
class DeviceLog {
 public:
  void start() { recording_ = true; }
  void stop() { recording_ = false; }
  bool recording() const { return recording_; }
  const std::vector<DeviceCall>& calls() const { return calls_; }
  // The draws among the calls, in order.
  std::vector<const DeviceCall*> draws() const;
  void clear() { calls_.clear(); }
  void add(DeviceCall call) {
    if (recording_) calls_.push_back(std::move(call));
  }

 private:
  bool recording_ = false;
  std::vector<DeviceCall> calls_;
};

}  // namespace platform
