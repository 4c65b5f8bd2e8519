/*
 * Draws creature ground shadows in one of two ways, chosen by the high nibble of the mode. In one,
 * blob patches are laid over the ground triangles under the creature, one per light up to a limit.
 * In the other, a silhouette is rendered from the strongest light into a pooled render texture and
 * projected onto the ground. All creatures share one ShadowShared, kept in a function-local static
 * slot: the first CreatureShadow creates it and the last one's Leave frees it. It holds the
 * texture pool and the shadow camera. A creature owns and destroys its blob nodes but only borrows
 * a pool entry, which ReleaseEntry gives back.
 */
#include "game/components/creature_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "game/components/engine_helpers.h"
#include "game/components/society_ext.h"

namespace game {
namespace {

// The slot is empty before the first Join and after the last Leave; Current reads it without
// creating anything.
std::unique_ptr<ShadowShared>& SharedSlot() {
  static std::unique_ptr<ShadowShared> shared;
  return shared;
}

QxHandle FirstMaterial(QxNodeHandle node) {
  QxHandle handles[1] = {};
  int count = 1;
  // count goes in as the capacity of handles. A count above 0 afterwards is taken to mean
  // handles[0] holds the first material; otherwise 0 is returned.
  QxMeshListMaterials(node, handles, &count);
  return count > 0 ? handles[0] : 0;
}

std::array<float, 3> LightPosition(CSceneLightBase* light) {
  std::array<float, 3> position{};
  // Without a light the position stays at the origin; ProjectBlobShadow tests the light itself
  // before using this value.
  if (light) light->GetPlacement(position.data(), nullptr, nullptr);
  return position;
}

// Writes the corners of the ground triangles (9 floats each) over the patch's faces in order,
// each corner lifted off the ground, its texture coordinates given by uv(corner); faces past
// the triangles get u = v = 0. 0 when there is no ground triangle under the node.
template <typename Mapping>
int LayPatchOnGround(QxNodeHandle baseNode, QxNodeHandle patch, Mapping uv) {
  std::vector<float> ground;
  const int triangles = CollectGroundTriangles(baseNode, ground);
  if (triangles <= 0) return 0;
  int faceCount = 0, stride = 0, vertexCount = 0;
  const std::int32_t* faces = QxMeshGetFaces(patch, &faceCount);
  float* vertices = QxMeshGetVertices(patch, &vertexCount, nullptr, &stride);
  if (!faces || !vertices) return 0;
  const std::int32_t* record = faces;
  // Each face record is 6 ints, with the primitive kind first and the corner vertex indices at
  // 3..5. The walk stops at the first face that is not a triangle.
  for (int face = 0; face < faceCount; ++face, record += 6) {
    if (record[0] != kQxPrimitiveTriangle) break;
    for (int corner = 0; corner < 3; ++corner) {
      const std::int32_t index = record[3 + corner];
      if (index < 0 || index >= vertexCount) continue;
      float* vertex = vertices + static_cast<std::ptrdiff_t>(index) * stride;
      // Face n takes ground triangle n. With 3 ground triangles under a 5 x 5 grid (32 faces),
      // faces 0..2 are laid on the ground, and faces 3..31 keep their positions but get u = v = 0.
      if (face < triangles) {
        const float* g = &ground[static_cast<std::size_t>(face) * 9 + static_cast<std::size_t>(corner) * 3];
        vertex[0] = g[0];
        vertex[1] = g[1];
        vertex[2] = g[2] + CreatureShadow::kGroundLift;
        // uv sees the ground corner without the lift; slots 6 and 7 are u and v in the 8-float
        // vertex.
        uv(g, vertex[6], vertex[7]);
      } else {
        vertex[6] = 0.0f;
        vertex[7] = 0.0f;
      }
    }
  }
  QxMeshUpdateBounds(patch);
  return 1;
}

}  // namespace

QxNodeHandle CreateShadowNode(int renderTarget, const char* textureName, int size) {
  // Without renderTarget the texture is always "shadow1". With one, it is the given name, or
  // "shadow2" when the name is null.
  const char* texture = !renderTarget ? "shadow1" : textureName ? textureName : "shadow2";
  // The size is passed on only for render targets; blob patches use 128.
  const QxNodeHandle node = CreateGridMesh(5, 5, 20.0f, 20.0f, texture, renderTarget, renderTarget ? size : 128);
  if (!node) return 0;
  QxNodeSetCulling(node, 0);
  // Black texels leave the ground as it is under the shadow's blend (options 22 and 23). The
  // software path does not blend: option 5 keys them out there. On the device it sets an
  // additive blend at half opacity, which the opacity and the blend below replace.
  QxNodeSetRenderOption(node, 5, 1);
  QxNodeSetAlpha(node, kShadowPatchAlpha);
  QxNodeSetRenderOption(node, 23, 4);
  QxNodeSetRenderOption(node, 22, 1);
  QxNodeSetRenderOption(node, 10, 2);
  return node;
}

// ---- The pool ----

ShadowTexturePool::~ShadowTexturePool() {
  // This also destroys patches still lent out. The pool lives in ShadowShared, which is freed only
  // after the last creature's destructor has released its entry.
  for (const auto& entry : entries_) QxNodeDestroy(entry->node);
}

ShadowTextureEntry* ShadowTexturePool::Acquire() {
  // Free entries are reused in index order, so entry 0, the one with the large texture, is handed
  // out first whenever it is free.
  for (const auto& entry : entries_) {
    if (!entry->inUse) {
      entry->inUse = true;
      return entry.get();
    }
  }
  auto entry = std::make_unique<ShadowTextureEntry>();
  // Entries are only appended, so the index equals the entry's position in entries_; index 3 gives
  // the name "_ShadowRT003".
  entry->index = Size();
  char name[32];
  std::snprintf(name, sizeof name, "_ShadowRT%03d", entry->index);
  entry->node = CreateShadowNode(1, name, entry->index == 0 ? kFirstSize : kOtherSize);
  // The software path and a full texture table give a patch without a render texture.
  const QxHandle material = FirstMaterial(entry->node);
  // An entry with material 0 still joins the pool and is handed out again later; UpdateTexture
  // gives it straight back and marks that creature failed.
  entry->material = material && QxMaterialPrepareRenderTarget(material) == 1 ? material : 0;
  QxNodeSetVisible(entry->node, 0);
  entry->inUse = true;
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

void ShadowTexturePool::Release(ShadowTextureEntry* entry) {
  if (!entry) return;
  entry->inUse = false;
  QxNodeSetVisible(entry->node, 0);
}

// ---- What the creatures share ----

ShadowShared::~ShadowShared() { QxNodeDestroy(camera); }

ShadowShared& ShadowShared::Join(int* sequence) {
  std::unique_ptr<ShadowShared>& shared = SharedSlot();
  if (!shared) shared = std::make_unique<ShadowShared>();
  *sequence = shared->creatureCount++;
  return *shared;
}

void ShadowShared::Leave() {
  std::unique_ptr<ShadowShared>& shared = SharedSlot();
  // Reaching zero destroys the pool's patches and the camera together.
  if (shared && --shared->creatureCount <= 0) shared.reset();
}

ShadowShared* ShadowShared::Current() { return SharedSlot().get(); }

// ---- One creature's shadow ----

CreatureShadow::CreatureShadow() {
  ShadowShared::Join(&sequence_);
  // counter_ starts at the sequence, so creatures whose sequences differ in parity take their
  // render turns on alternate updates.
  counter_ = sequence_;
}

CreatureShadow::~CreatureShadow() {
  // Order matters here: the entry goes back while the shared pool still exists, and Leave may then
  // free that pool.
  ReleaseEntry();
  for (QxNodeHandle blob : blobs_) QxNodeDestroy(blob);
  ShadowShared::Leave();
}

void CreatureShadow::ReleaseEntry() {
  if (!entry_) return;
  if (ShadowShared* shared = ShadowShared::Current()) shared->pool.Release(entry_);
  entry_ = nullptr;
}

void CreatureShadow::EnsureFirstBlob() {
  if (!blobs_.empty()) return;
  if (const QxNodeHandle blob = CreateShadowNode(0, nullptr)) {
    QxNodeSetAlpha(blob, opacity_);
    blobs_.push_back(blob);
  }
}

void CreatureShadow::SetOpacity(float alpha) {
  // Any alpha of 1 or more becomes kShadowPatchAlpha: 0.5 stays 0.5, while 1.0 becomes 0.99.
  opacity_ = alpha < 1.0f ? alpha : kShadowPatchAlpha;
  for (QxNodeHandle blob : blobs_) QxNodeSetAlpha(blob, opacity_);
  if (entry_) QxNodeSetAlpha(entry_->node, opacity_);
}

void CreatureShadow::ShowBlobs(int visible) {
  for (QxNodeHandle blob : blobs_) QxNodeSetVisible(blob, visible);
}

void CreatureShadow::Enable(bool on, int mode) {
  if (!on) {
    Hide();
    return;
  }
  // In texture mode only an entry already held is shown; a new one is acquired by the next Update.
  if (IsTextureMode(mode)) {
    if (entry_) QxNodeSetVisible(entry_->node, 1);
  } else {
    EnsureFirstBlob();
    ShowBlobs(1);
  }
}

void CreatureShadow::Hide() {
  ReleaseEntry();
  ShowBlobs(0);
}

void CreatureShadow::ModeChanged(int mode, bool on) {
  // Clearing failed_ lets texture mode try again, and phase_ 1 with dirty_ makes the next texture
  // update render and project straight away.
  failed_ = false;
  phase_ = 1;
  dirty_ = true;
  if (IsTextureMode(mode)) {
    ShowBlobs(0);
  } else {
    EnsureFirstBlob();
    ReleaseEntry();
    ShowBlobs(on ? 1 : 0);
  }
}

int CreatureShadow::Update(const Frame& frame) {
  // Movement makes the next texture update reproject, and also render when phase_ is 1. Blobs in
  // follow mode are relaid on every update anyway.
  if (frame.moved) dirty_ = true;
  return IsTextureMode(frame.mode) ? UpdateTexture(frame) : UpdateBlobs(frame);
}

int CreatureShadow::ProjectBlobShadow(QxNodeHandle baseNode, QxNodeHandle patch, float halfSize,
                                      CSceneLightBase* light, const float* colour) {
  float c[3] = {};
  QxNodeGetWorldFrame(baseNode, c, nullptr, nullptr);
  const std::array<float, 3> l = LightPosition(light);
  const float dx = c[0] - l[0], dy = c[1] - l[1];
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float height = l[2] - c[2];
  float cosine = 1.0f, sine = 0.0f, offset = 0.0f, stretch = 1.0f;
  // A light that is absent, straight above or not above the node leaves the mapping unrotated,
  // unshifted and unstretched, centred on the node.
  if (light && distance > 0.0001f && height > 0.0001f) {
    cosine = dy / distance;
    sine = -dx / distance;
    offset = -0.25f;
    // Example: a light 200 units away horizontally and 132 units up gives stretch 200 / 100 + 1 =
    // 3. The height used never falls below 1.
    stretch = distance / std::max(1.0f, height - 32.0f) + 1.0f;
  }
  const int laid = LayPatchOnGround(baseNode, patch, [&](const float* g, float& u, float& v) {
    const float ex = c[0] - g[0], ey = c[1] - g[1];
    // The vector from the corner to the node is rotated into light-aligned axes. u runs along the
    // light direction, scaled by halfSize x stretch and shifted by the offset; v runs across it,
    // scaled by halfSize. Both are centred on 0.5.
    u = 0.5f - (ex * sine - ey * cosine) / (halfSize * stretch) - offset;
    v = 0.5f - (ey * sine + ex * cosine) / halfSize;
  });
  if (!laid) return 0;
  if (colour) {
    // The colour is dimmed by 1 / (2 x stretch²): stretch 1 halves it, stretch 3 divides it by 18.
    // The fourth colour slot gets the colour as given.
    const float scale = 1.0f / (2.0f * stretch * stretch);
    const float dimmed[3] = {colour[0] * scale, colour[1] * scale, colour[2] * scale};
    QxMaterialSetColors(FirstMaterial(patch), dimmed, dimmed, nullptr, colour);
  }
  return 1;
}

int CreatureShadow::UpdateBlobs(const Frame& frame) {
  if (blobs_.empty()) return 0;
  // Blobs follow the ground only when the low nibble of the mode is 2.
  const bool follow = (frame.mode & 0x0F) == 2;
  CSceneLightBase* strongest = frame.lights.empty() ? nullptr : frame.lights.front();
  float colour[3] = {0.4f, 0.4f, 0.4f};
  const QxNodeHandle first = blobs_.front();
  if (follow && ProjectBlobShadow(frame.baseNode, first, kBlobHalfSize, strongest, colour)) {
    QxNodeSetParent(first, 0);
    QxNodeSetVisible(first, 1);
  } else if (frame.kind) {
    float world[12];
    QxNodeGetMatrix(first, world, 0);
    QxNodeTranslate(first, 0.0f, 0.0f, kGroundLift - world[11], 2);
  } else if (follow) {
    QxNodeSetVisible(first, 0);  // no ground under the creature
  }
  std::size_t used = 1;
  // Lights 1 onward get the further blobs, up to lightLimit blobs in all, and a negative limit
  // counts as 0. Blob 0 is always handled above. For example, 5 lights with limit 3 use blobs 1
  // and 2.
  for (; used < frame.lights.size() && used < static_cast<std::size_t>(std::max(frame.lightLimit, 0)); ++used) {
    if (used >= blobs_.size()) {
      // Copies of the first blob are made on demand and kept for later updates.
      const QxNodeHandle copy = QxNodeCopy(first);
      QxNodeSetCulling(copy, 0);
      QxNodeSetRenderOption(copy, 10, 2);
      QxNodeSetAlpha(copy, opacity_);
      blobs_.push_back(copy);
    }
    // Each further light's colour is 0.6 times the one before it (0.4, 0.24, 0.144), before
    // ProjectBlobShadow's own dimming.
    for (float& channel : colour) channel *= 0.6f;
    const QxNodeHandle blob = blobs_[used];
    const bool laid = follow && ProjectBlobShadow(frame.baseNode, blob, kBlobHalfSize, frame.lights[used], colour);
    QxNodeSetVisible(blob, laid ? 1 : 0);
  }
  // Blobs past the lights used are hidden, not destroyed.
  for (std::size_t i = used; i < blobs_.size(); ++i) QxNodeSetVisible(blobs_[i], 0);
  return 1;
}

int CreatureShadow::UpdateTexture(const Frame& frame) {
  // A failure lasts until ModeChanged clears it.
  if (failed_) return 0;
  ShadowShared* shared = ShadowShared::Current();
  if (!shared) return 0;
  if (!entry_) {
    entry_ = shared->pool.Acquire();
    if (!entry_->material) {
      // Nothing to draw the silhouette into: no patch, and no further tries in this mode.
      ReleaseEntry();
      failed_ = true;
      return 0;
    }
    // The patch may come from another creature: it takes this creature's opacity.
    QxNodeSetAlpha(entry_->node, opacity_);
    QxNodeSetVisible(entry_->node, 1);
    if (entry_->index == 0) {
      step_ = 0;
      phase_ = 1;
      counter_ = 1;  // the holder of the large texture renders on every update
    } else {
      // Other entries advance counter_ by 1 each update, so they render on every other update.
      step_ = 1;
    }
  }
  if (dirty_) {
    // Rendering happens only on phase 1. A phase-0 update forced by movement lays the old texture
    // and projection_ over the new ground.
    if (phase_) RenderShadowTexture(frame, frame.lights.empty() ? nullptr : frame.lights.front());
    // With no ground under the node, the entry is given back and texture shadows stop until the
    // mode changes.
    if (!ProjectShadowTexture(frame.baseNode)) {
      ReleaseEntry();
      failed_ = true;
      return 0;
    }
  }
  // With step 1, a counter going 4 to 5 gives phase 1, so the next update draws; going 5 to 6
  // gives phase 0, so the next update is skipped unless the creature moved.
  counter_ += step_;
  phase_ = counter_ & 1;
  dirty_ = phase_ != 0;
  return 1;
}

void CreatureShadow::RenderShadowTexture(const Frame& frame, CSceneLightBase* light) {
  ShadowShared* shared = ShadowShared::Current();
  // The shared camera is made lazily by the first render and freed together with ShadowShared.
  if (!shared->camera) shared->camera = QxCameraCreate(0, 1.0f, 43.4f, 0.86f, 10.0f, 7000.0f);
  const QxNodeHandle camera = shared->camera;
  const float target[3] = {frame.position[0], frame.position[1], frame.position[2] + 30.0f};
  float eye[3];
  if (light) {
    const std::array<float, 3> l = LightPosition(light);
    // The eye is the light's position multiplied by 10 component by component.
    for (int i = 0; i < 3; ++i) eye[i] = l[static_cast<std::size_t>(i)] * 10.0f;
  } else {
    eye[0] = target[0] + 200.0f;
    eye[1] = target[1] + 200.0f;
    // Without a light the eye sits almost straight above the target, offset 200 units in x and in
    // y.
    eye[2] = target[2] + 1000000.0f;
  }
  float view[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  const float distance = std::sqrt(QxVectorDot(view, view));
  QxVectorNormalize(view);
  // When the view runs along z, a z up vector would be parallel to it, so x is used as up instead.
  const bool vertical = std::fabs(view[0]) < 0.00001f && std::fabs(view[1]) < 0.00001f;
  const float up[3] = {vertical ? 1.0f : 0.0f, 0.0f, vertical ? 0.0f : 1.0f};
  QxNodeMatrixFromPlacement(camera, eye, view, up);

  float cameraUp[3];
  QxNodeGetWorldFrame(camera, nullptr, nullptr, cameraUp);
  float edge[3];
  // The field of view is set so that a point 40 units off the target along the camera's up lies at
  // the edge: twice the angle to it, in degrees (114.59165 is 360 / π).
  for (int i = 0; i < 3; ++i) edge[i] = target[i] + 40.0f * cameraUp[i] - eye[i];
  QxVectorNormalize(edge);
  const float cosine = std::clamp(QxVectorDot(view, edge), -1.0f, 1.0f);
  QxCameraSetFieldOfView(camera, 1.0f, std::acos(cosine) * 114.59165f);
  // The near and far planes lie 100 units on either side of the target's distance.
  QxCameraSetClipPlanes(camera, distance - 100.0f, distance + 100.0f);

  if (frame.parts && !frame.parts->empty()) {
    // The silhouette is drawn only when there are parts, but projection_ below is updated either
    // way.
    QxMaterialRenderToTexture(frame.parts->data(), static_cast<int>(frame.parts->size()), entry_->material, camera, 1,
                              1);
    ++renders_;
  }
  float world[12], wide[16], inverse[16], projection[16];
  QxNodeGetMatrix(camera, world, 0);
  Mat43ToMat44(world, wide);
  QxMatrix4Invert(wide, inverse);
  QxCameraGetProjection(camera, projection);
  // This combines the inverse of the camera's world matrix with its projection into projection_,
  // which ProjectShadowTexture uses to map world points to texture coordinates.
  QxMatrix4Multiply(projection_.data(), inverse, projection);
}

int CreatureShadow::ProjectShadowTexture(QxNodeHandle baseNode) {
  const float* m = projection_.data();
  const int laid = LayPatchOnGround(baseNode, entry_->node, [m](const float* g, float& u, float& v) {
    const float p[3] = {g[0], g[1], g[2] + kGroundLift};
    float out[4];
    // p, lifted like the vertices and taken with w = 1, is multiplied as a row vector by m.
    for (int i = 0; i < 4; ++i) out[i] = p[0] * m[i] + p[1] * m[4 + i] + p[2] * m[8 + i] + m[12 + i];
    // A zero w is replaced by 1, so the division below is never by zero.
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    // Clip-space x and y in -1..1 become u and v in 0..1, with v flipped: (0.5, 0.5) gives u 0.75
    // and v 0.25.
    u = (out[0] / w + 1.0f) / 2.0f;
    v = 1.0f - (out[1] / w + 1.0f) / 2.0f;
  });
  if (!laid) return 0;
  const float grey[3] = {0.2f, 0.2f, 0.2f};
  const float glow[3] = {0.4f, 0.4f, 0.4f};
  QxMaterialSetColors(entry_->material, grey, grey, nullptr, glow);
  return 1;
}

}  // namespace game
