// What the cut-scene player uses of the field scene it plays in: the ground to stand its
// creatures on, the scene's lights and its per-frame world step. The field's scene manager
// provides it.
#pragma once

#include "engine/scene/qx_scene.h"

namespace game {

class CutsceneScene {
 public:
  virtual ~CutsceneScene() = default;
  virtual QxNodeHandle GroundMesh() const = 0;
  virtual QxTerrainHandle Terrain() const = 0;
  virtual int LightCount() const = 0;
  virtual QxNodeHandle LightNode(int index) const = 0;
  virtual int LightValue(int index) const = 0;
  // The scene's world step for the ticks.
  virtual void UpdateWorld(int ticks) = 0;
};

}  // namespace game
