#include "game/world/scene_manager_fade.h"

#include "engine/render/qx_render.h"
#include "game/components/engine_helpers.h"
#include "game/flow/game_services.h"

namespace game {
namespace {

// The software rasteriser draws a node below full opacity as a checkerboard, whatever the
// opacity: there the cover takes the nearest of the three covers it can draw, none, half (the
// checkerboard) and whole.
float DrawnOpacity(float opacity) {
  if (Hardware3DValue != 0) return opacity;
  return opacity < 0.25f ? 0.0f : opacity < 0.75f ? 0.5f : 1.0f;
}

}  // namespace

SceneFade::SceneFade(int direction, int ticks, int hold)
    : ticksLeft_(ticks),
      opacity_(direction != 0 ? 1.0f : 0.0f),
      step_((direction != 0 ? -1.0f : 1.0f) / static_cast<float>(ticks > 0 ? ticks : 1)),
      direction_(direction),
      hold_(hold) {
  const float black[3] = {0.0f, 0.0f, 0.0f};
  cover_ = CreateTexturedQuadNode(0.0f, 0.0f, 640.0f, 480.0f, 0.01f, nullptr, black, 0, 0, 0, 0, 0);
  // The software path colours an untextured quad by its material, not by its corners, and
  // draws a screen quad only when it is not tested against the view volume.
  if (const QxHandle material = QxMeshGetFaceMaterial(cover_, 0))
    QxMaterialSetColors(material, black, black, black, black);
  QxNodeSetCulling(cover_, 0);
  ApplyOpacity();
}

SceneFade::~SceneFade() {
  if (cover_) QxNodeDestroy(cover_);
}

void SceneFade::ApplyOpacity() { QxNodeSetAlpha(cover_, DrawnOpacity(opacity_)); }

int SceneFade::Step() {
  const int before = ticksLeft_;
  if (ticksLeft_ > 0) --ticksLeft_;
  if (before >= 2) {
    opacity_ += step_;
    ApplyOpacity();
    return 0;
  }
  if (hold_ == 0) {
    opacity_ = direction_ != 0 ? 0.0f : 1.0f;
    ApplyOpacity();
    return 1;
  }
  if (direction_ != 0) {
    opacity_ = 0.0f;
    ApplyOpacity();
  }
  return 0;
}

}  // namespace game
