// Section models and trails of effect sets. A section model is a textured strip built from a
// row of cross-sections (each a segment between two end points), neighbouring sections joined
// by one quadrilateral mesh node. A trail uses the strip as a ribbon whose first section
// follows two work points (refreshed by the effect set from two parts of a creature) while
// older sections keep earlier positions; once its time runs out it fades and stops.
#pragma once

#include <string>
#include <vector>

#include "game/effects/a_model.h"

namespace game {

class A_SectionalModel : public A_Model {
 public:
  ~A_SectionalModel() override;

  // Builds the strip (texture mode 1 stretches the texture once along it, 2 repeats it on
  // every segment); with fewer than 2 sections only the old strip is freed.
  void BuildStrip(const char* textureName, int frames, float length, float width, int sections, int textureMode);
  // Moves section `index` (points in effect coordinates); indexes outside the strip are ignored.
  void SetSection(int index, const float* first, const float* second);
  // The two end points of a section in effect coordinates (six floats); ignored past the end.
  void GetSection(int index, float* out) const;
  void SetTextureSpan(float uStart, float vFirst, float uEnd, float vSecond);
  // Recomputes normals and bounds of every segment, then averages the normals of the
  // vertices neighbouring segments share.
  void Smooth();
  void SetTrailFlag(int flag) { trailFlag_ = flag; }
  void SetFacing(int facing) { facing_ = facing; }

  void SetMaterialColor(int kind, float r, float g, float b) override;
  void GetMaterialColors(float* ambient, float* diffuse, float* specular, float* emissive) override;
  void SetBlendStates(int srcOption, int srcValue, int dstOption, int dstValue, float alpha) override;
  void SetVisible(int flag) override;
  void Scale(float sx, float sy, float sz, int mode) override;
  void SetTransparency(int mode, float alpha) override;
  void ScrollTexture(float du, float dv) override;
  void SetCameraNode(QxNodeHandle node) override { cameraNode_ = node; }
  // Turns a facing strip towards the camera, when it has one, then steps the texture frames.
  int AdvanceFrame(int n) override;

  int SectionCount() const { return sectionCount_; }
  const std::vector<QxNodeHandle>& Segments() const { return segments_; }
  const std::string& TextureName() const { return textureName_; }
  const float* ScaleValue() const { return scale_; }

  // The texture name cut at its first "." and before two digits that end the stem.
  static std::string CutTextureName(const char* name);

 protected:
  void ShowSegments(int flag);
  void FreeStrip();

 private:
  void FaceCamera();

  float length_ = 0.0f;
  float width_ = 0.0f;
  int sectionCount_ = 0;
  int textureMode_ = 1;
  float vStep_ = 0.0f;
  std::vector<float> sections_;  // six floats per section, engine order
  std::vector<QxNodeHandle> segments_;
  std::string textureName_;
  float scale_[3] = {1.0f, 1.0f, 1.0f};
  int trailFlag_ = 1;
  int facing_ = 0;
  QxNodeHandle cameraNode_ = 0;
};

// The trail record of an effect set; the two work points are where the trail's parts are.
struct TrailRecord {
  float length = 0.0f;
  float width = 0.0f;
  int sections = 0;
  int textureMode = 1;
  int frameCount = 0;
  std::string textureName;
  float firstPoint[3] = {};
  float secondPoint[3] = {};
};

class A_TractionEfficacy : public A_SectionalModel {
 public:
  // Keeps the record (borrowed), builds the strip from it, whitens it and hides it.
  void Attach(const TrailRecord* record);
  // Collapses every section onto the work points and shows the trail, which follows them for
  // `frames` steps (-1: endless) and then fades by `fadeStep` per step.
  void Start(int frames, float fadeStep);
  void Stop();
  void SetVisible(int flag) override;
  int AdvanceFrame(int n) override;

  int IsActive() const { return active_; }
  int RemainingFrames() const { return remaining_; }
  float FadeLevel() const { return fade_; }

 private:
  int active_ = 0;
  const TrailRecord* record_ = nullptr;
  int remaining_ = 0;
  float fadeStep_ = 0.0f;
  float fade_ = 1.0f;
};

}  // namespace game
