/*
 * Builds and drives a strip of quadrilateral segments. BuildStrip keeps each section's two end
 * points in sections_ in engine order and makes one two-triangle mesh node per neighbouring pair
 * under a root node. Each vertex has eight floats: position in 0-2, normal in 3-5 and texture
 * coordinates in 6-7. SetSection rewrites both the cache and the shared vertices of the adjacent
 * segments, while SetTextureSpan, ScrollTexture and Smooth edit vertices in place. A trail calls
 * Attach, then Start; each AdvanceFrame then shifts sections one place back, pins section 0 to the
 * record's points and smooths, before fading colour kind 4 and stopping.
 */
#include "game/effects/a_sectional_model.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "game/effects/effect_math.h"

namespace game {

namespace {
constexpr float kStripPower = 40.0f;
constexpr float kStripFacingTolerance = 0.0001f;
constexpr int kStripVertices = 4;

// Texture coordinates wrap into -1..1 as they scroll.
float StripWrapCoordinate(float value) {
  // Wraps by one unit only: -1.3 becomes -0.3 and 1.4 becomes 0.4, while exactly ±1 stays.
  if (value < -1.0f) return value + 1.0f;
  if (value > 1.0f) return value - 1.0f;
  return value;
}
}  // namespace

A_SectionalModel::~A_SectionalModel() { FreeStrip(); }

void A_SectionalModel::FreeStrip() {
  // Segments are destroyed before the root they hang under. The count resets, so SetSection and
  // GetSection then ignore every index.
  for (QxNodeHandle segment : segments_) QxNodeDestroy(segment);
  segments_.clear();
  sections_.clear();
  sectionCount_ = 0;
  if (node_) QxNodeDestroy(node_);
  node_ = 0;
}

std::string A_SectionalModel::CutTextureName(const char* name) {
  std::string text = name ? name : "";
  std::size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  // Steps back over two characters when the one two places before the dot is a digit: "fire01.bmp"
  // gives "fire", while "fire1.bmp" gives "fire1".
  if (dot >= 2 && std::isdigit(static_cast<unsigned char>(text[dot - 2]))) dot -= 2;
  return text.substr(0, dot);
}

void A_SectionalModel::BuildStrip(const char* textureName, int frames, float length, float width, int sections,
                                  int textureMode) {
  FreeStrip();
  // node_ stays 0 here, so the strip has no root.
  if (sections < 2) return;
  textureName_ = CutTextureName(textureName);
  length_ = length;
  width_ = width;
  textureMode_ = textureMode;
  sectionCount_ = sections;
  // Mode 1 spreads the texture once along the strip, so 5 sections give a step of 0.25 per
  // section; any other mode uses 1 per section.
  vStep_ = textureMode == 1 ? 1.0f / static_cast<float>(sections - 1) : 1.0f;
  sections_.resize(static_cast<std::size_t>(sections) * 6);
  for (int i = 0; i < sections; ++i) {
    // Sections are spaced evenly from 0 to length across -width/2..width/2: length 10 with 5
    // sections puts them at 0, 2.5, 5, 7.5 and 10.
    const float along = static_cast<float>(i) * length / static_cast<float>(sections - 1);
    const float points[6] = {0.0f, along, width / 2, 0.0f, along, -width / 2};
    std::memcpy(&sections_[static_cast<std::size_t>(i) * 6], points, sizeof points);
  }
  const float black[3] = {0.0f, 0.0f, 0.0f}, white[3] = {1.0f, 1.0f, 1.0f};
  const QxHandle material =
      QxMaterialCreate(black, black, white, white, kStripPower, textureName_.c_str(), frames, 0, 0, 0, 0);
  QxNodeBegin(QX_NODE_BOX);
  node_ = QxNodeCreate(0);
  for (int i = 0; i + 1 < sections; ++i) {
    // Every segment owns a material (clones share the texture frames), since a mesh frees its
    // materials with itself.
    const QxHandle own = i == 0 ? material : QxMaterialClone(material);
    float vertices[kStripVertices * 8] = {};
    for (int v = 0; v < kStripVertices; ++v) {
      // Vertices 0 and 1 are the two ends of section i; vertices 2 and 3 are those of section i+1.
      const int section = i + v / 2;
      float* out = &vertices[v * 8];
      std::memcpy(out, &sections_[static_cast<std::size_t>(section) * 6 + (v % 2) * 3], 3 * sizeof(float));
      // Index 3 gets 1; Smooth later recomputes and averages the normals in 3-5.
      out[3] = 1.0f;
      // Index 6 rises with the section number (vStep_ times it); index 7 is 1 on the first end and
      // 0 on the second.
      out[6] = vStep_ * static_cast<float>(section);
      out[7] = v % 2 == 0 ? 1.0f : 0.0f;
    }
    const auto m = static_cast<std::int32_t>(own);
    // Two triangles, (0, 1, 3) and (0, 3, 2), cover the quad, each tagged with this segment's
    // material.
    const std::int32_t words[12] = {kQxPrimitiveTriangle, m, 0, 0, 1, 3, kQxPrimitiveTriangle, m, 0, 0, 3, 2};
    QxNodeBegin(QX_NODE_MESH);
    QxMeshAppendGeometry(0, vertices, kStripVertices, words, 12, 2, 1);
    // Each segment is created as a child of node_.
    segments_.push_back(QxNodeCreate(node_));
  }
}

void A_SectionalModel::SetSection(int index, const float* first, const float* second) {
  // Out-of-range indexes are ignored, including every index of an unbuilt strip.
  if (index < 0 || index >= sectionCount_) return;
  float points[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
  EffectSwapYZ(points);
  EffectSwapYZ(points + 3);
  std::memcpy(&sections_[static_cast<std::size_t>(index) * 6], points, sizeof points);
  const auto place = [&points](QxNodeHandle segment, int firstVertex) {
    float* vertices = QxMeshGetVertices(segment, nullptr, nullptr, nullptr);
    if (!vertices) return;
    std::memcpy(&vertices[firstVertex * 8], points, 3 * sizeof(float));
    std::memcpy(&vertices[(firstVertex + 1) * 8], points + 3, 3 * sizeof(float));
  };
  // A section is vertices 2-3 of the segment before it and vertices 0-1 of the one after; the last
  // section has no segment after it. Only positions change here, and normals wait for Smooth.
  if (index > 0) place(segments_[static_cast<std::size_t>(index - 1)], 2);
  if (index < static_cast<int>(segments_.size())) place(segments_[static_cast<std::size_t>(index)], 0);
}

void A_SectionalModel::GetSection(int index, float* out) const {
  if (index < 0 || index >= sectionCount_) return;
  std::memcpy(out, &sections_[static_cast<std::size_t>(index) * 6], 6 * sizeof(float));
  EffectSwapYZ(out);
  EffectSwapYZ(out + 3);
}

void A_SectionalModel::SetTextureSpan(float uStart, float vFirst, float uEnd, float vSecond) {
  if (sectionCount_ < 2) return;
  // Mode 1 divides the span over the segments: 0 to 1 over 5 sections gives 0.25 each, so segment
  // 2 runs 0.5..0.75. Other modes give every segment the whole span, each starting one unit
  // further along.
  const float step = textureMode_ == 1 ? (uEnd - uStart) / static_cast<float>(sectionCount_ - 1) : uEnd - uStart;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    float* vertices = QxMeshGetVertices(segments_[i], nullptr, nullptr, nullptr);
    if (!vertices) continue;
    const float from = textureMode_ == 1 ? uStart + static_cast<float>(i) * step : uStart + static_cast<float>(i);
    for (int v = 0; v < kStripVertices; ++v) {
      vertices[v * 8 + 6] = v < 2 ? from : from + step;
      vertices[v * 8 + 7] = v % 2 == 0 ? vFirst : vSecond;
    }
  }
}

void A_SectionalModel::Smooth() {
  for (QxNodeHandle segment : segments_) {
    QxMeshComputeNormals(segment, 1);
    QxMeshUpdateBounds(segment);
  }
  // Vertices 2-3 of one segment and 0-1 of the next are the same section, so both copies get the
  // mean of their normals.
  for (std::size_t i = 0; i + 1 < segments_.size(); ++i) {
    float* before = QxMeshGetVertices(segments_[i], nullptr, nullptr, nullptr);
    float* after = QxMeshGetVertices(segments_[i + 1], nullptr, nullptr, nullptr);
    if (!before || !after) continue;
    for (int shared = 0; shared < 2; ++shared) {
      float* a = &before[(2 + shared) * 8 + 3];
      float* b = &after[shared * 8 + 3];
      for (int c = 0; c < 3; ++c) a[c] = b[c] = (a[c] + b[c]) * 0.5f;
    }
  }
}

void A_SectionalModel::SetMaterialColor(int kind, float r, float g, float b) {
  for (QxNodeHandle segment : segments_) SetMaterialColorOf(QxMeshGetFaceMaterial(segment, 0), kind, r, g, b);
}

void A_SectionalModel::GetMaterialColors(float* ambient, float* diffuse, float* specular, float* emissive) {
  // Reads from the first segment only; with no strip, the outputs are left untouched.
  if (!segments_.empty())
    QxMaterialGetInfo(QxMeshGetFaceMaterial(segments_[0], 0), ambient, diffuse, specular, emissive);
}

void A_SectionalModel::SetBlendStates(int srcOption, int srcValue, int dstOption, int dstValue, float alpha) {
  for (QxNodeHandle segment : segments_) {
    QxNodeSetAlpha(segment, alpha);
    if (alpha == 1.0f) {
      QxNodeSetRenderOption(segment, 19, 1);
      continue;
    }
    QxNodeSetRenderOption(segment, dstOption, dstValue);
    QxNodeSetRenderOption(segment, srcOption, srcValue);
    QxNodeSetRenderOption(segment, 19, 0);
  }
}

void A_SectionalModel::ShowSegments(int flag) {
  for (QxNodeHandle segment : segments_) QxNodeSetVisible(segment, flag);
}

void A_SectionalModel::SetVisible(int flag) {
  visible_ = flag;
  ShowSegments(flag);
}

void A_SectionalModel::Scale(float sx, float sy, float sz, int mode) {
  const float v[3] = {sx, sy, sz};
  // A nonzero mode adds to the recorded scale and zero replaces it. FaceCamera reapplies scale_ to
  // every segment each frame.
  for (int i = 0; i < 3; ++i) scale_[i] = mode ? scale_[i] + v[i] : v[i];
  for (QxNodeHandle segment : segments_) QxNodeScale(segment, sx, sz, sy, mode);
}

void A_SectionalModel::SetTransparency(int mode, float alpha) {
  for (QxNodeHandle segment : segments_) {
    // Option 5 is set only while trailFlag_ is nonzero; option 19 gets 1 only for mode 0.
    if (trailFlag_) QxNodeSetRenderOption(segment, 5, mode);
    QxNodeSetAlpha(segment, alpha);
    QxNodeSetRenderOption(segment, 19, mode == 0 ? 1 : 0);
  }
}

void A_SectionalModel::ScrollTexture(float du, float dv) {
  // The segment's far end moves by the same amount as its near end, so the texture keeps its
  // span along the segment when the near end wraps.
  for (QxNodeHandle segment : segments_) {
    float* vertices = QxMeshGetVertices(segment, nullptr, nullptr, nullptr);
    if (!vertices) continue;
    for (int v = 0; v < 2; ++v) {
      float* near = &vertices[v * 8 + 6];
      float* far = &vertices[(v + 2) * 8 + 6];
      // For example, a near u of 0.9 scrolled by du -0.3 becomes 1.2 and wraps to 0.2, and the far
      // u moves by the same -0.7.
      const float u = StripWrapCoordinate(near[0] - du), w = StripWrapCoordinate(near[1] - dv);
      far[0] += u - near[0];
      far[1] += w - near[1];
      near[0] = u;
      near[1] = w;
    }
  }
}

void A_SectionalModel::FaceCamera() {
  float view[3] = {}, cameraUp[3] = {}, position[3] = {};
  QxNodeGetWorldFrame(cameraNode_, nullptr, view, cameraUp);
  QxNodeGetWorldFrame(node_, position, nullptr, nullptr);
  QxNodeTranslate(node_, 0.0f, 0.0f, 0.0f, 0);
  // q is the direction opposite to the camera's view.
  float q[3] = {-view[0], -view[1], -view[2]};
  QxVectorNormalize(q);
  const float down[3] = {0.0f, -1.0f, 0.0f};
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  const float dot = QxVectorDot(q, down);
  float matrix[12];
  // The first turn is skipped when q already matches down within 0.0001; otherwise it turns about
  // down×q by the angle between them.
  if (std::fabs(dot - 1.0f) > kStripFacingTolerance) {
    float axis[3] = {0.0f, 0.0f, 1.0f};
    // When q is exactly opposite to down, their cross product is zero, so the Z axis is used
    // instead.
    if (dot != -1.0f) QxVectorCrossNormalized(axis, down, q);
    QxMatrixRotateAboutLine(matrix, origin, axis, std::acos(std::fmax(-1.0f, dot)) * kEffectRadiansToDegrees);
    QxNodeSetMatrix(node_, matrix, 0);
  }
  float up[3] = {};
  QxNodeGetWorldFrame(node_, nullptr, nullptr, up);
  const float turn = QxVectorDot(cameraUp, up);
  // A second turn about q, by the angle between the camera's up and the strip's up, brings them
  // together; the acos argument is clamped to -1..1.
  if (std::fabs(turn - 1.0f) > kStripFacingTolerance) {
    QxMatrixRotateAboutLine(matrix, origin, q, std::acos(std::fmax(-1.0f, std::fmin(1.0f, turn))) * kEffectRadiansToDegrees);
    QxNodeSetMatrix(node_, matrix, 2);
  }
  // Restores the root's earlier world position after the rotations.
  QxNodeTranslate(node_, position[0], position[1], position[2], 2);
  for (QxNodeHandle segment : segments_) QxNodeScale(segment, scale_[0], scale_[2], scale_[1], 1);
}

int A_SectionalModel::AdvanceFrame(int) {
  if (!visible_) return 0;
  // Without a camera (the sets the battle starts get none) there is no view to face.
  if (facing_ && node_ && cameraNode_) FaceCamera();
  // Steps the texture animation of each segment's material.
  for (QxNodeHandle segment : segments_) QxMaterialNextFrame(QxMeshGetFaceMaterial(segment, 0), 1, 1);
  return 1;
}

void A_TractionEfficacy::Attach(const TrailRecord* record) {
  record_ = record;
  // The record is borrowed, so it must outlive the trail.
  BuildStrip(record->textureName.c_str(), record->frameCount, record->length, record->width, record->sections,
             record->textureMode);
  SetMaterialColor(1, 1.0f, 1.0f, 1.0f);
  SetMaterialColor(3, 1.0f, 1.0f, 1.0f);
  // Mode 1 at alpha 0.9 turns depth writing off, and the segments stay hidden until Start.
  SetTransparency(1, 0.9f);
  ShowSegments(0);
}

void A_TractionEfficacy::Start(int frames, float fadeStep) {
  // Every section collapses onto the work points, so the strip has no area until later frames move
  // sections back.
  if (record_)
    for (int i = 0; i < SectionCount(); ++i) SetSection(i, record_->firstPoint, record_->secondPoint);
  // Kind 4 at full white undoes any fade left from an earlier run.
  SetMaterialColor(4, 1.0f, 1.0f, 1.0f);
  remaining_ = frames;
  fadeStep_ = fadeStep;
  fade_ = 1.0f;
  active_ = 1;
  ShowSegments(1);
}

void A_TractionEfficacy::Stop() {
  active_ = 0;
  remaining_ = 0;
  fadeStep_ = 0.0f;
  ShowSegments(0);
}

void A_TractionEfficacy::SetVisible(int flag) {
  // Restarts with whatever frames and fade step are left before showing the segments.
  if (flag) Start(remaining_, fadeStep_);
  A_SectionalModel::SetVisible(flag);
}

int A_TractionEfficacy::AdvanceFrame(int n) {
  if (!visible_) return 0;
  A_SectionalModel::AdvanceFrame(n);
  if (!active_) return 1;
  if (remaining_ != 0) {
    float points[6];
    // Copies run from the back so each section receives its neighbour's old position: with 4
    // sections, 3 takes 2, 2 takes 1 and 1 takes 0, then 0 takes the work points.
    for (int i = SectionCount() - 1; i >= 1; --i) {
      GetSection(i - 1, points);
      SetSection(i, points, points + 3);
    }
    if (record_) SetSection(0, record_->firstPoint, record_->secondPoint);
    Smooth();
  } else if (fade_ != 0.0f) {
    // With step 0.25 the fade goes 0.75, 0.5, 0.25 and 0, and the next frame stops the trail.
    fade_ = std::fmax(0.0f, fade_ - fadeStep_);
    SetMaterialColor(4, fade_, fade_, fade_);
  } else {
    Stop();
  }
  // A trail started with -1 frames never counts down, so it follows forever; one started with 3
  // frames takes three following steps before fading.
  if (remaining_ > 0) --remaining_;
  return 1;
}

}  // namespace game
