// Plays the vertex frames of a morphing scene mesh ("M_" object) on its node.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"
#include "game/world/scene_records.h"

namespace game {

class MorphPlayer {
 public:
  // Binds the morph to the mesh node and copies the mesh's vertices (position, and u, v when
  // the morph has texture coordinates) into the morph's frame 0. Only as many vertices as
  // both the morph and the mesh have are copied, here and in every step.
  void Init(SceneMorph& morph, QxHandle node, std::uint16_t objectIndex);
  // Advances by the ticks (a frame lasts interval + 1 ticks), wrapping at the frame count,
  // and writes the frame reached into the mesh whenever at least one frame passed.
  void Step(int ticks);

  // Writes frame `frame` of the morph into the mesh.
  void ApplyFrame(int frame) const;

  int Frame() const { return frame_; }
  std::uint16_t ObjectIndex() const { return objectIndex_; }
  QxHandle Node() const { return node_; }
  SceneMorph* Morph() const { return morph_; }
  // Floats per morph vertex: 5 with texture coordinates, else 3.
  int MorphStride() const;
  // The vertices the morph and the mesh have in common (0 without usable frames).
  int SharedVertexCount() const;

 private:
  // Morph frames actually present in the data.
  int FramesHeld() const;

  int elapsed_ = 0;
  std::uint16_t frame_ = 0;
  SceneMorph* morph_ = nullptr;
  std::uint16_t objectIndex_ = 0;
  QxHandle node_ = 0;
};

}  // namespace game
