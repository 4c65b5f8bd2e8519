#include "game/world/swaying_grass.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/qx_scene.h"
#include "platform/random.h"

namespace game {

namespace {

float GrassUnitRandom() { return static_cast<float>(platform::rand()) / 32767.0f; }

}  // namespace

CQChao::CQChao(int n, const QuadRegion& region, const SceneMorph& morph, QxHandle templateNode) {
  int count = 0;
  int stride = 0;
  const float* vertices = QxMeshGetVertices(templateNode, &count, nullptr, &stride);
  if (!vertices || count <= 0) return;

  // Morph frames hold 5 floats a vertex with texture coordinates, else 3; the positions come
  // first. Only as many vertices as both have are taken.
  const std::size_t morphStride = morph.texCoordFlag ? 5 : 3;
  const int shared = std::min(count, std::max(0, morph.vertexCount));
  const std::size_t frameFloats = static_cast<std::size_t>(std::max(0, morph.vertexCount)) * morphStride;
  const int frameCount =
      frameFloats == 0 ? 0 : static_cast<int>(std::min<std::size_t>(morph.frames.size() / frameFloats, std::max(0, morph.frameCount)));
  const std::size_t imageFloats = static_cast<std::size_t>(count) * static_cast<std::size_t>(stride);
  for (int frame = 0; frame < frameCount; ++frame) {
    std::vector<float>& image = images_.emplace_back(vertices, vertices + imageFloats);
    const float* source = morph.frames.data() + static_cast<std::size_t>(frame) * frameFloats;
    for (int i = 0; i < shared; ++i)
      std::copy_n(source + static_cast<std::size_t>(i) * morphStride, 3, image.begin() + static_cast<std::ptrdiff_t>(i) * stride);
  }
  if (images_.empty()) return;

  const float* c = region.corners.data();
  float x = 0.0f, y = 0.0f;
  for (int i = 0; i < std::clamp(n, 0, kMaxCopies); ++i) {
    const QxHandle copy = QxNodeCopy(templateNode);
    if (!copy) break;
    const float r1 = GrassUnitRandom(), r2 = GrassUnitRandom();
    x = c[2] + r1 * (c[0] - c[2]) + r2 * (c[4] - c[2]);
    y = c[3] + r1 * (c[1] - c[3]) + r2 * (c[5] - c[3]);
    QxNodeTranslate(copy, x, y, 0.0f, 2);
    copies_.push_back(copy);
    frames_.push_back(platform::rand() % static_cast<int>(images_.size()));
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
  const std::vector<float>& image = images_[static_cast<std::size_t>(frame)];
  if (!vertices || static_cast<std::size_t>(count) * static_cast<std::size_t>(stride) != image.size()) return;
  std::copy(image.begin(), image.end(), vertices);
}

void CQChao::SetActive(bool on) {
  if (on) {
    paused_ = false;
    return;
  }
  for (QxHandle copy : copies_) ShowImage(copy, 0);
  paused_ = true;
}

void CQChao::Update() {
  if (paused_) return;
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    ShowImage(copies_[i], frames_[i]);
    frames_[i] = (frames_[i] + 1) % static_cast<int>(images_.size());
  }
}

}  // namespace game
