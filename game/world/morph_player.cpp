/*
 * Plays per-vertex animation frames held in a SceneMorph on an engine mesh node. Init binds the
 * morph to the node and overwrites morph frame 0 with the mesh's current vertices. Step
 * accumulates ticks, and once a full frame length has passed it advances the frame index and calls
 * ApplyFrame, which copies that frame's positions (and texture coordinates when the morph carries
 * them) into the mesh's vertex buffer. FramesHeld and SharedVertexCount bound every copy to what
 * both the morph data and the mesh actually hold.
 */
#include "game/world/morph_player.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/qx_scene.h"

namespace game {

int MorphPlayer::MorphStride() const { return morph_ && morph_->texCoordFlag ? 5 : 3; }

int MorphPlayer::FramesHeld() const {
  if (!morph_ || morph_->vertexCount <= 0) return 0;
  // For example, 100 vertices at stride 5 give 500 floats per frame; 1800 stored floats then hold
  // 3 whole frames, and a frameCount of 4 is cut to 3.
  const std::size_t frameFloats = static_cast<std::size_t>(morph_->vertexCount) * static_cast<std::size_t>(MorphStride());
  const auto held = static_cast<std::int64_t>(morph_->frames.size() / frameFloats);
  // A negative frameCount counts as zero frames.
  return static_cast<int>(std::min<std::int64_t>(held, std::max(0, morph_->frameCount)));
}

int MorphPlayer::SharedVertexCount() const {
  int perFrame = 0;
  // The mesh's vertex count comes back through perFrame; a failed query means nothing is shared.
  if (!morph_ || !QxMeshGetVertices(node_, &perFrame, nullptr, nullptr)) return 0;
  return std::max(0, std::min(perFrame, morph_->vertexCount));
}

void MorphPlayer::Init(SceneMorph& morph, QxHandle node, std::uint16_t objectIndex) {
  morph_ = &morph;
  node_ = node;
  objectIndex_ = objectIndex;
  elapsed_ = 0;
  frame_ = 0;
  int stride = 0;
  const float* vertices = QxMeshGetVertices(node, nullptr, nullptr, &stride);
  // Frame 0 is written only when at least one whole frame is stored, so the writes stay inside the
  // frames vector.
  if (!vertices || FramesHeld() == 0) return;
  const int count = SharedVertexCount();
  const int morphStride = MorphStride();
  for (int i = 0; i < count; ++i) {
    const float* vertex = vertices + static_cast<std::ptrdiff_t>(i) * stride;
    float* target = morph.frames.data() + static_cast<std::ptrdiff_t>(i) * morphStride;
    std::copy(vertex, vertex + 3, target);
    // In the mesh's vertex layout u and v sit at floats 6 and 7, after the position at 0..2.
    if (morphStride == 5) std::copy(vertex + 6, vertex + 8, target + 3);
  }
}

void MorphPlayer::ApplyFrame(int frame) const {
  int stride = 0;
  float* vertices = QxMeshGetVertices(node_, nullptr, nullptr, &stride);
  if (!vertices || frame < 0 || frame >= FramesHeld()) return;
  const int count = SharedVertexCount();
  const int morphStride = MorphStride();
  const float* source = morph_->frames.data() +
                        static_cast<std::ptrdiff_t>(frame) * morph_->vertexCount * morphStride;
  for (int i = 0; i < count; ++i) {
    float* vertex = vertices + static_cast<std::ptrdiff_t>(i) * stride;
    const float* from = source + static_cast<std::ptrdiff_t>(i) * morphStride;
    std::copy(from, from + 3, vertex);
    if (morphStride == 5) std::copy(from + 3, from + 5, vertex + 6);
  }
}

void MorphPlayer::Step(int ticks) {
  const int frames = FramesHeld();
  if (frames == 0) return;
  elapsed_ += ticks;
  // A frame lasts interval + 1 ticks: interval 0 advances every tick, and a negative interval
  // counts as 0.
  const int length = std::max(0, morph_->frameInterval) + 1;
  if (elapsed_ < length) return;
  // Several frames can pass in one step: with length 3 and 7 elapsed ticks the frame advances by
  // 2, 1 tick is kept, and the index wraps at the held frame count.
  frame_ = static_cast<std::uint16_t>((frame_ + elapsed_ / length) % frames);
  elapsed_ %= length;
  ApplyFrame(frame_);
}

}  // namespace game
