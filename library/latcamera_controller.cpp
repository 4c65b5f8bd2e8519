// CCameraController: key-framed camera moves read from controller files and played back
// as look-at camera matrices.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/debugcheck.h"
#include "library/floadman.h"
#include "library/kroapi.h"
#include "library/latcamera.h"
#include "library/latcamera_internal.h"
#include "platform/message_box.h"

namespace vkt {

class CCameraControllerImpl {
 public:
  int cameraSegment = 0;
  int targetSegment = 0;
  int currentFrame = -1;  // -1: not playing
  CMatrix44 matrix;
  int selected = -1;  // index into table; -1: none
  std::vector<CONTROL_INFO> table;
};

namespace {

using latcamera::kSource;

// Block values of the controller file.
constexpr int kCameraBlock = 100;
constexpr int kCameraKeyBlock = 101;
constexpr int kTargetKeyBlock = 102;

void readPosition(CFileLoadMan& flm, float* position) { flm >> position[0] >> position[1] >> position[2]; }

// The begin line of a key block carries three integers that nothing uses.
void skipKeyBlockHeader(CFileLoadMan& flm) {
  int unused = 0;
  flm >> unused >> unused >> unused;
}

// The key that stands in for an empty key list: frame 0 at a default position.
CONTROL_KEY firstKeyAt(const float* position) { return {0, {position[0], position[1], position[2]}}; }

CONTROL_KEY readKey(CFileLoadMan& flm) {
  CONTROL_KEY key{};
  flm >> key.frame;
  readPosition(flm, key.position);
  return key;
}

// Reads every controller of an open file into table. One working record serves the whole
// file: a camera block without key blocks of its own reuses the keys of the block before it.
void readControllers(CFileLoadMan& flm, std::vector<CONTROL_INFO>& table) {
  CONTROL_INFO ci;
  int id = 0;
  float defaultCamera[3] = {0.0f, 0.0f, 0.0f};
  float defaultTarget[3] = {0.0f, 0.0f, 0.0f};
  while (flm.Flip()) {
    switch (flm.GetFlipValue()) {
      case kCameraBlock: {
        std::string idWord;
        flm >> idWord;
        id = std::atoi(idWord.c_str());
        readPosition(flm, defaultCamera);
        readPosition(flm, defaultTarget);
        readPosition(flm, ci.param);
        break;
      }
      case kCameraKeyBlock | kFlipBegin:
        skipKeyBlockHeader(flm);
        ci.camera_keys.clear();
        break;
      case kTargetKeyBlock | kFlipBegin:
        skipKeyBlockHeader(flm);
        ci.target_keys.clear();
        break;
      case kCameraKeyBlock:
        ci.camera_keys.push_back(readKey(flm));
        break;
      case kTargetKeyBlock:
        ci.target_keys.push_back(readKey(flm));
        break;
      case kCameraBlock | kFlipEnd:
        if (ci.camera_keys.empty()) ci.camera_keys.push_back(firstKeyAt(defaultCamera));
        if (ci.target_keys.empty()) ci.target_keys.push_back(firstKeyAt(defaultTarget));
        ci.id = id;
        ci.name = "NULL";
        ci.c_frame = std::max(ci.camera_keys.back().frame, ci.target_keys.back().frame);
        table.push_back(ci);
        KRO_CHECK(ci.c_frame>0, kSource);
        break;
      default:
        break;
    }
  }
}

// The position at `frame` along keys, starting from and advancing `segment`. A parameter
// outside [0, 1] (keys out of order) shows `message` with the segment index and holds the
// segment's first key.
void interpolate(const std::vector<CONTROL_KEY>& keys, int& segment, int frame, const char* message,
                 float* out) {
  const int last = static_cast<int>(keys.size()) - 1;
  while (segment < last && frame >= keys[segment + 1].frame) ++segment;
  float t = 0.0f;
  const float* a = keys[last].position;
  const float* b = a;
  if (segment < last) {
    a = keys[segment].position;
    b = keys[segment + 1].position;
    const std::int64_t span = std::int64_t{keys[segment + 1].frame} - keys[segment].frame;
    const std::int64_t into = std::int64_t{frame} - keys[segment].frame;
    t = span != 0 ? static_cast<float>(into) / static_cast<float>(span) : -1.0f;
  }
  if (t < 0.0f || t > 1.0f) {
    t = 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, message, segment);
    platform::messageBox(text);
  }
  for (int i = 0; i < 3; ++i) out[i] = (1.0f - t) * a[i] + t * b[i];
}

// Camera at eye looking at target: row 2 points back from the target, row 0 to the right,
// row 1 up (neither normalised: their length is the sine of the angle to the vertical).
void lookAt(const float* eye, const float* target, CMatrix44& m) {
  float d[3];
  NormalizeVector3(eye, target, d);
  m.Normalize();
  if (d[2] == 1.0f) {
    m[5] = -1.0f;
    m[10] = -1.0f;
  } else if (d[2] != -1.0f) {
    static constexpr float kUp[3] = {0.0f, 0.0f, 1.0f};
    float right[3];
    float up[3];
    CrossVector3(d, kUp, right);
    CrossVector3(right, d, up);
    for (int c = 0; c < 3; ++c) {
      m[c] = right[c];
      m[4 + c] = up[c];
      m[8 + c] = -d[c];
    }
  }
  for (int c = 0; c < 3; ++c) m[12 + c] = eye[c];
}

}  // namespace

CCameraController::CCameraController() : impl_(std::make_unique<CCameraControllerImpl>()) {}

CCameraController::~CCameraController() = default;

CCameraController::CCameraController(const CCameraController& other)
    : selectedId_(other.selectedId_), impl_(std::make_unique<CCameraControllerImpl>(*other.impl_)) {}

CCameraController& CCameraController::operator=(const CCameraController& other) {
  if (this != &other) {
    selectedId_ = other.selectedId_;
    *impl_ = *other.impl_;
  }
  return *this;
}

int CCameraController::LoadController(const char* path) {
  CFileLoadMan flm(1024, 128);
  if (path) flm.Open(path);
  if (!KRO_CHECK(flm.IsOpen(), kSource)) return 0;
  flm.AddRemarksSymbol("#");
  flm.AddRemarksSymbol("//");
  flm.AddFileBlockItem(1, "BeginCamera", "EndCamera", kCameraBlock);
  flm.AddFileBlockItem(1, "BeginKeyCamera", "EndKeyCamera", kCameraKeyBlock);
  flm.AddFileBlockItem(1, "BeginKeyTarget", "EndKeyTarget", kTargetKeyBlock);
  readControllers(flm, impl_->table);
  flm.Close();
  return 1;
}

int CCameraController::SelectController(int id) {
  CCameraControllerImpl& state = *impl_;
  const auto found = std::find_if(state.table.begin(), state.table.end(),
                                  [id](const CONTROL_INFO& info) { return info.id == id; });
  if (found == state.table.end()) {
    // Nothing to play: a controller that was playing stops.
    state.selected = -1;
    state.currentFrame = -1;
    return 0;
  }
  state.selected = static_cast<int>(found - state.table.begin());
  state.currentFrame = 0;
  state.cameraSegment = 0;
  state.targetSegment = 0;
  selectedId_ = id;
  return 1;
}

int CCameraController::Update(int elapsed) {
  CCameraControllerImpl& state = *impl_;
  if (state.currentFrame == -1 || state.selected < 0) return 0;
  const CONTROL_INFO& info = state.table[static_cast<size_t>(state.selected)];
  float eye[3];
  float target[3];
  interpolate(info.camera_keys, state.cameraSegment, state.currentFrame,
              "camera data error(owner) (%d)", eye);
  interpolate(info.target_keys, state.targetSegment, state.currentFrame,
              "camera data error(target) (%d)", target);
  lookAt(eye, target, state.matrix);

  const std::int64_t next = std::int64_t{state.currentFrame} + elapsed;
  state.currentFrame = next >= info.c_frame ? -1 : static_cast<int>(next);
  return 1;
}

int CCameraController::IsPlaying() const { return impl_->currentFrame != -1 ? 1 : 0; }

float* CCameraController::GetCameraMatrix() { return impl_->matrix; }

void CCameraController::GetCameraControlID(std::vector<int>* ids) const {
  if (!ids) return;
  for (const CONTROL_INFO& info : impl_->table) ids->push_back(info.id);
}

void CCameraController::GetCameraControlData(std::vector<CONTROL_INFO>* out) const {
  if (out) *out = impl_->table;
}

}  // namespace vkt
