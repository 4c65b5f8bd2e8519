/*
 * Builds the field society on the base member passes. Camera sets come from a maker, either the
 * installed one or one given, and are owned through cameras_ while also attached as members, so
 * each pass updates them. The listener node is moved before every pass, and lights are kept in
 * join order and ranked per position on demand.
 */
#include "game/components/society_ext.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/qx_sound.h"
#include "engine/render/qx_render.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

// Read only when a society is built without its own maker; a later install leaves societies
// already built as they are.
const SceneCamerasMaker* g_installedSceneCamerasMaker = nullptr;

void traceNoSceneCamerasMaker(const char* path) {
  platform::debugTrace(std::string("Scene cameras: no maker for \"") + path + "\"; the society has none");
}

}  // namespace

void InstallSceneCamerasMaker(const SceneCamerasMaker* maker) { g_installedSceneCamerasMaker = maker; }

const SceneCamerasMaker* InstalledSceneCamerasMaker() { return g_installedSceneCamerasMaker; }

CSocietyExt::CSocietyExt(QxNodeHandle cameraNode) : maker_(g_installedSceneCamerasMaker), cameraNode_(cameraNode) {
  AdoptCameras(MakeCameras(kFieldCameraFile));
}

CSocietyExt::CSocietyExt(QxNodeHandle cameraNode, const SceneCamerasMaker& maker)
    : maker_(&maker), cameraNode_(cameraNode) {
  AdoptCameras(MakeCameras(kFieldCameraFile));
}

CSocietyExt::~CSocietyExt() {
  // Deleting the set first lets its CGCBase destructor detach it while the member array is intact;
  // DetachAll then lets the remaining members go without deleting them.
  cameras_.reset();
  lights_.clear();
  DetachAll();
}

int CSocietyExt::RemoveMember(CGCBase* component) { return CSociety::RemoveMember(component) ? 1 : 0; }

int CSocietyExt::UpdateMembers(int ticks) {
  if (ListenerFollows() && listenerNode_) {
    QxSoundListenerFollowNode(listenerNode_);
    QxSoundCommit3D();
  }
  return CSociety::UpdateMembers(ticks);
}

void CSocietyExt::AdoptCameras(std::unique_ptr<CSceneCamerasBase> cameras) {
  cameras_ = std::move(cameras);
  if (cameras_) cameras_->AttachToSociety(this);
}

int CSocietyExt::LoadCameras(const char* path) {
  // The old set is deleted, detaching itself, before the new one is made, so a failed make leaves
  // no cameras.
  cameras_.reset();
  AdoptCameras(MakeCameras(path));
  return cameras_ ? 1 : 0;
}

std::unique_ptr<CSceneCamerasBase> CSocietyExt::MakeCameras(const char* path) const {
  if (maker_) return maker_->Make(path);
  traceNoSceneCamerasMaker(path);
  return nullptr;
}

std::unique_ptr<CSceneCamerasBase> CSocietyExt::SetCameras(std::unique_ptr<CSceneCamerasBase> cameras) {
  // Otherwise the pointer already held would get a second owner; releasing the argument keeps
  // cameras_ the only one.
  if (cameras && cameras.get() == cameras_.get()) {
    (void)cameras.release();  // the society's own pointer, handed back in by the caller
    return nullptr;
  }
  std::unique_ptr<CSceneCamerasBase> previous = std::move(cameras_);
  cameras_ = std::move(cameras);
  if (previous) {
    if (previous->IsPlaying()) previous->Stop();
    previous->DetachFromSociety();
  }
  if (cameras_) cameras_->AttachToSociety(this);
  return previous;
}

QxNodeHandle CSocietyExt::SetCameraNode(QxNodeHandle node) {
  if (node == cameraNode_) return 0;
  QxViewportSetCamera(0, node);
  const QxNodeHandle previous = std::exchange(cameraNode_, node);
  if (listenerNode_) QxNodeSetParent(listenerNode_, node);
  return previous;
}

int CSocietyExt::AddLight(CSceneLightBase* light) {
  if (!light || std::find(lights_.begin(), lights_.end(), light) != lights_.end()) return 0;
  lights_.push_back(light);
  return 1;
}

int CSocietyExt::RemoveLight(CSceneLightBase* light) {
  return static_cast<int>(std::erase(lights_, light));
}

std::vector<CSceneLightBase*> CSocietyExt::CollectLights(const float* position) const {
  std::vector<CSceneLightBase*> ranked;
  for (CSceneLightBase* light : lights_) {
    auto at = ranked.begin();
    bool placed = false;
    for (; at != ranked.end(); ++at) {
      // Insertion by CompareAt: a light goes before the first ranked light it outranks (1), is
      // dropped at the first that answers -1, and passes over ties (0). At the end of the list it
      // is kept unless the null comparison says it does not reach the point. Ranked [A] with B
      // tying A gives [A, B].
      const int order = light->CompareAt(*at, position);
      if (order == 1) {
        ranked.insert(at, light);
        placed = true;
        break;
      }
      if (order == -1) {
        placed = true;
        break;
      }
    }
    if (!placed && light->CompareAt(nullptr, position) != -1) ranked.push_back(light);
  }
  return ranked;
}

int CSocietyExt::SetIntValue(int limit) {
  if (limit < 0) return 0;
  shadowLightLimit_ = limit;
  return 1;
}

}  // namespace game
