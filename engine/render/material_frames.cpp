// Texture frames of materials.
#include "engine/render/material_frames.h"

#include <cstdio>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace {

// The frames of the chain in order, at most the frame count.
std::vector<QxTextureRecord*> chainOf(const QxMaterial& material) {
  // The walk is bounded by frameCount as well as by null, so the next links of the last frame are
  // never followed into other records.
  std::vector<QxTextureRecord*> frames;
  for (QxTextureRecord* frame = material.first; frame && static_cast<int>(frames.size()) < material.frameCount;
       frame = frame->next)
    frames.push_back(frame);
  return frames;
}

// Position of the current frame in the chain, -1 when there is none or it is not in the chain.
int currentIndex(const QxMaterial& material, const std::vector<QxTextureRecord*>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i] == material.current) return static_cast<int>(i);
  return -1;
}

}  // namespace

int QxMaterialLoadFrames(QxMaterial& material, const char* name, int frames, const QxFrameLoader& load) {
  // These fields are cleared first, so a load that fails leaves the material with no frames rather
  // than stale ones.
  material.first = material.current = nullptr;
  material.frameCount = 0;
  if (frames <= 0) {
    material.first = material.current = load(name);
    material.frameCount = material.first ? 1 : 0;
    return material.frameCount;
  }
  QxTextureRecord* last = nullptr;
  for (int index = 0; index < frames; ++index) {
    char frameName[kQxTextureNameField];
    // Name "water" with index 3 gives "water03"; from index 100 on, three digits are written.
    const int length = std::snprintf(frameName, sizeof frameName, "%s%02d", name, index);
    // A name that is cut off or fails to format ends the loading; the frames loaded so far are
    // kept.
    if (length < 0 || length >= static_cast<int>(sizeof frameName)) break;
    QxTextureRecord* frame = load(frameName);
    // The first missing frame ends the chain: if "water02" does not load, two frames remain.
    if (!frame) break;
    // Only links between loaded frames are set; the last frame's next link is left as it was.
    if (last)
      last->next = frame;
    else
      material.first = frame;
    last = frame;
    ++material.frameCount;
  }
  material.current = material.first;
  return material.frameCount;
}

void QxMaterialShareFrames(QxMaterial& clone, const QxMaterial& source) {
  const std::vector<QxTextureRecord*> frames = chainOf(source);
  // Each shared frame gains one reference, so each material's later release drops only its own.
  for (QxTextureRecord* frame : frames) ++frame->refCount;
  clone.first = clone.current = source.first;
  clone.frameCount = static_cast<int>(frames.size());
}

void QxMaterialReleaseFrames(QxMaterial& material) {
  const std::vector<QxTextureRecord*> frames = chainOf(material);
  // The fields are cleared before the scan, so the scan below does not redirect this material's
  // own pointers.
  material.first = material.current = nullptr;
  material.frameCount = 0;
  for (QxTextureRecord* frame : frames) {
    // The count and successor are read before the release, because the release may free the frame.
    const bool freed = frame->refCount == 1;
    QxTextureRecord* successor = frame->next;
    QxTextureRelease(frame);
    if (!freed) continue;
    // Other materials still pointing at a freed frame, such as clones, move on to its successor.
    for (QxMaterial* other : g_materials.slots) {
      if (!other) continue;
      if (other->first == frame) other->first = successor;
      if (other->current == frame) other->current = successor;
    }
  }
}

int QxMaterialStepFrames(QxMaterial& material, int n, int mode) {
  // n = 0 resets to the first frame whatever the mode.
  if (n == 0) {
    material.current = material.first;
  } else if (mode == 0 || mode == 1) {
    const std::vector<QxTextureRecord*> frames = chainOf(material);
    int index = currentIndex(material, frames);
    // With current outside the chain the index is -1 and no step is taken. With 3 frames, current
    // index 1 and n = 3: step 1 gives 2, step 2 gives 3, which is past the end, so mode 1 wraps to
    // 0 and stops, and mode 0 leaves no frame.
    for (int step = 0; step < n && index >= 0; ++step) {
      if (++index < static_cast<int>(frames.size())) continue;
      index = mode == 1 && !frames.empty() ? 0 : -1;
      break;
    }
    material.current = index >= 0 ? frames[static_cast<std::size_t>(index)] : nullptr;
  }
  return material.current ? 1 : 0;
}

int QxMaterialNextFrame(QxHandle handle, int n, int mode) {
  if (!QxEngineHasWorld()) return 0;
  QxMaterial* material = QxMaterialLookup(handle);
  return material ? QxMaterialStepFrames(*material, n, mode) : 0;
}
