/*
 * CQChao copies the positions of the morph's frames into one flat table, then scatters copies of
 * the template mesh over a region with random starting frames. Update writes each copy's current
 * frame into its vertices and moves that frame on, and SetActive pauses it or lets it run. frames_
 * runs in step with copies_, one frame index for each copy. The destructor destroys the copies but
 * not the template.
 */
#include "game/world/swaying_grass.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/qx_scene.h"
#include "platform/random.h"

namespace game {

namespace {

// Scales platform::rand by 32767 to get the random weights used for placement.
float GrassUnitRandom() { return static_cast<float>(platform::rand()) / 32767.0f; }

}  // namespace

CQChao::CQChao(int n, const QuadRegion& region, const SceneMorph& morph, QxHandle templateNode) {
  int count = 0;
  int stride = 0;
  const float* vertices = QxMeshGetVertices(templateNode, &count, nullptr, &stride);
  // A template with no vertices leaves no table and no copies, and the object stays paused.
  if (!vertices || count <= 0) return;

  // Morph frames hold 5 floats a vertex with texture coordinates, else 3; the positions come
  // first. Only as many vertices as both have are taken, and only their positions are kept:
  // the rest of each copy's vertices stays as the template's, so the table grows with the
  // morph's data, never with frames times the template's size.
  const std::size_t morphStride = morph.texCoordFlag ? 5 : 3;
  shared_ = std::min(count, std::max(0, morph.vertexCount));
  const std::size_t frameFloats = static_cast<std::size_t>(std::max(0, morph.vertexCount)) * morphStride;
  // The frame count is limited by the data actually present. For example, 10 vertices with texture
  // coordinates make 50 floats a frame, so 260 floats give 5 frames even if morph.frameCount says
  // 8.
  frameCount_ =
      frameFloats == 0 ? 0 : static_cast<int>(std::min<std::size_t>(morph.frames.size() / frameFloats, std::max(0, morph.frameCount)));
  positions_.reserve(static_cast<std::size_t>(frameCount_) * static_cast<std::size_t>(shared_) * 3);
  for (int frame = 0; frame < frameCount_; ++frame) {
    const float* source = morph.frames.data() + static_cast<std::size_t>(frame) * frameFloats;
    for (int i = 0; i < shared_; ++i)
      positions_.insert(positions_.end(), source + static_cast<std::size_t>(i) * morphStride,
                        source + static_cast<std::size_t>(i) * morphStride + 3);
  }
  // With no frames there are no copies, which also keeps the modulo by frameCount_ from ever
  // seeing zero.
  if (frameCount_ == 0) return;

  const float* c = region.corners.data();
  float x = 0.0f, y = 0.0f;
  for (int i = 0; i < std::clamp(n, 0, kMaxCopies); ++i) {
    const QxHandle copy = QxNodeCopy(templateNode);
    // A failed copy ends the scattering, so fewer than n copies may exist.
    if (!copy) break;
    const float r1 = GrassUnitRandom(), r2 = GrassUnitRandom();
    // Corner 1 (floats 2, 3) plus weighted edges to corners 0 and 2. With r1=r2=1 this gives
    // c0+c4-c2, so points fall in the parallelogram on those three corners.
    x = c[2] + r1 * (c[0] - c[2]) + r2 * (c[4] - c[2]);
    y = c[3] + r1 * (c[1] - c[3]) + r2 * (c[5] - c[3]);
    QxNodeTranslate(copy, x, y, 0.0f, 2);
    copies_.push_back(copy);
    frames_.push_back(platform::rand() % frameCount_);
  }
  if (!copies_.empty()) QxNodeTranslate(templateNode, x, y, 0.0f, 2);
}

CQChao::~CQChao() {
  for (QxHandle copy : copies_) QxNodeDestroy(copy);
}

void CQChao::ShowImage(QxHandle copy, int frame) const {
  int count = 0;
  int stride = 0;
  float* vertices = QxMeshGetVertices(copy, &count, nullptr, &stride);
  // A copy with fewer vertices than shared_ is skipped rather than written past its end.
  if (!vertices || count < shared_) return;
  const float* source = positions_.data() + static_cast<std::size_t>(frame) * static_cast<std::size_t>(shared_) * 3;
  for (int i = 0; i < shared_; ++i)
    std::copy_n(source + static_cast<std::size_t>(i) * 3, 3, vertices + static_cast<std::ptrdiff_t>(i) * stride);
}

void CQChao::SetActive(bool on) {
  if (on) {
    paused_ = false;
    return;
  }
  // frames_ is kept as it is, so turning on again resumes each copy where it stopped.
  for (QxHandle copy : copies_) ShowImage(copy, 0);
  paused_ = true;
}

void CQChao::Update() {
  if (paused_) return;
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    ShowImage(copies_[i], frames_[i]);
    // With 4 frames, frame 3 wraps to 0.
    frames_[i] = (frames_[i] + 1) % frameCount_;
  }
}

}  // namespace game
