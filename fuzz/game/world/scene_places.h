// What the scene readers promise of the places they keep: every dummy not refused and every
// point stands at a finite place facing a finite direction, and the start place is finite.
#pragma once

#include <array>
#include <cmath>

#include "game/world/scene_data.h"

inline bool FuzzSceneKeepsFinitePlaces(const game::SceneData& scene) {
  const auto finite = [](const std::array<float, 3>& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
  };
  for (const game::SceneDummy& dummy : scene.dummies)
    if (!dummy.refused && !(finite(dummy.position) && finite(dummy.direction))) return false;
  for (const game::ScenePoint& point : scene.points)
    if (!finite(point.position) || !finite(point.direction)) return false;
  return finite(scene.startPosition);
}
