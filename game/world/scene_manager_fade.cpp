#include "game/world/scene_manager_fade.h"

#include "game/components/engine_helpers.h"

namespace game {

SceneFade::SceneFade(int direction, int ticks, int hold)
    : ticksLeft_(ticks),
      opacity_(direction != 0 ? 1.0f : 0.0f),
      step_((direction != 0 ? -1.0f : 1.0f) / static_cast<float>(ticks > 0 ? ticks : 1)),
      direction_(direction),
      hold_(hold) {
  const float black[3] = {0.0f, 0.0f, 0.0f};
  cover_ = CreateTexturedQuadNode(0.0f, 0.0f, 640.0f, 480.0f, 0.01f, nullptr, black, 0, 0, 0, 0, 0);
  ApplyOpacity();
}

SceneFade::~SceneFade() {
  if (cover_) QxNodeDestroy(cover_);
}

void SceneFade::ApplyOpacity() { QxNodeSetAlpha(cover_, opacity_); }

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
