// How the mixed creature shows: visibility, transparency and render settings of its parts,
// fades and the pulsing tint, material colours, frame boxes, face textures and the shadow state.
#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "engine/assets/qx_assets.h"
#include "engine/render/qx_render.h"
#include "game/components/mix_creature.h"
#include "game/components/society_ext.h"
#include "platform/files.h"

namespace game {

namespace {

// This render option is switched on for the pulsing tint and off when the tint is reset.
constexpr int kMixOptionSpecular = 9;
// Power given to every face material created.
constexpr float kMixFacePower = 40.0f;

// At most 64 materials per node are read. count goes in as the buffer size and comes back as the
// number listed.
std::vector<QxHandle> partMaterials(QxNodeHandle node) {
  QxHandle handles[64];
  int count = 64;
  QxMeshListMaterials(node, handles, &count);
  return std::vector<QxHandle>(handles, handles + count);
}

// Whether the directory holds a file "<name>.<anything>", letter case aside.
bool hasFileNamed(const std::vector<platform::DirectoryEntry>& entries, const std::string& name) {
  // For example, "dogm00" matches "DOGM00.bmp" but not "dogm001.bmp", where the character after
  // the name is not a dot. Directory entries never match.
  return std::any_of(entries.begin(), entries.end(), [&](const platform::DirectoryEntry& entry) {
    return !entry.directory && entry.name.size() > name.size() && entry.name[name.size()] == '.' &&
           strncasecmp(entry.name.c_str(), name.c_str(), name.size()) == 0;
  });
}

}  // namespace

// ---- Visibility and render settings ----

void CGCBMixCreature::Show(int visible) {
  // Marked rigid parts are hidden here but never shown; ShowMarkedParts shows them. Showing turns
  // the shadow back on when its switch is on, and hiding hides it.
  visible_ = visible;
  for (QxNodeHandle node : morphNodes_) QxNodeSetVisible(node, visible);
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i)
    if (!tables().rigid[i].marked() || !visible) QxNodeSetVisible(rigidNodes_[i], visible);
  if (shadowOn_ && visible) EnableShadow(1);
  if (!visible) shadow_.Hide();
}

void CGCBMixCreature::ShowMarkedParts(int visible) {
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i)
    if (tables().rigid[i].marked()) QxNodeSetVisible(rigidNodes_[i], visible);
}

void CGCBMixCreature::SetTransparency(float alpha) {
  if (!shared_) return;
  const std::vector<float>& partAlphas = shared_->model->PartAlphas();
  // Rigid part i uses the model's part alpha i, and morph part i uses index rigid count plus i. A
  // part past the list gets alpha unscaled. Alpha 0.5 with a part alpha of 0.8 gives 0.4.
  auto alphaOf = [&](std::size_t part) { return part < partAlphas.size() ? alpha * partAlphas[part] : alpha; };
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i)
    if (!tables().rigid[i].marked()) QxNodeSetAlpha(rigidNodes_[i], alphaOf(i));
  for (std::size_t i = 0; i < morphNodes_.size(); ++i) QxNodeSetAlpha(morphNodes_[i], alphaOf(rigidNodes_.size() + i));
  // The shadow takes the unscaled alpha.
  shadow_.SetOpacity(alpha);
}

void CGCBMixCreature::SetPartsRenderOption(int option, int value) {
  for (QxNodeHandle node : morphNodes_) QxNodeSetRenderOption(node, option, value);
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i)
    if (!tables().rigid[i].marked()) QxNodeSetRenderOption(rigidNodes_[i], option, value);
}

void CGCBMixCreature::SetPartsFillMode(int mode) {
  for (QxNodeHandle node : morphNodes_) QxNodeSetFillMode(node, mode);
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i)
    if (!tables().rigid[i].marked()) QxNodeSetFillMode(rigidNodes_[i], mode);
}

void CGCBMixCreature::SetPartsCulling(int mode) {
  // Only morph parts get culling changes.
  for (QxNodeHandle node : morphNodes_) QxNodeSetCulling(node, mode);
}

void CGCBMixCreature::CollectPartNodes(std::vector<QxNodeHandle>& list, int visibleOnly) {
  // The list is replaced, morph parts first, then rigid parts.
  list = morphNodes_;
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i)
    if (!visibleOnly || !tables().rigid[i].marked()) list.push_back(rigidNodes_[i]);
}

// ---- Colours and fades ----

void CGCBMixCreature::SetMaterialColours(const float* ambient, const float* diffuse, const float* specular,
                                         const float* emissive) {
  // Every part gets the colours, marked ones included, and a null triple is passed through as is.
  for (const auto* nodes : {&rigidNodes_, &morphNodes_})
    for (QxNodeHandle node : *nodes)
      for (QxHandle material : partMaterials(node)) QxMaterialSetColors(material, ambient, diffuse, specular, emissive);
}

void CGCBMixCreature::SavePartColours() {
  savedColours_.clear();
  for (const auto* nodes : {&rigidNodes_, &morphNodes_})
    for (QxNodeHandle node : *nodes)
      for (QxHandle material : partMaterials(node)) {
        // Ambient, diffuse, specular and emissive triples sit at 0, 3, 6 and 9.
        std::array<float, 12> colours{};
        QxMaterialGetInfo(material, &colours[0], &colours[3], &colours[6], &colours[9]);
        savedColours_.emplace_back(material, colours);
      }
}

void CGCBMixCreature::RestorePartColours() {
  for (const auto& [material, colours] : savedColours_)
    QxMaterialSetColors(material, &colours[0], &colours[3], &colours[6], &colours[9]);
}

int CGCBMixCreature::SetFadeMode(int kind, float speed) {
  switch (kind) {
    // Reset sets ambient and specular white and emissive black, leaves diffuse as it is, and turns
    // the specular option off.
    case 0: {
      const float white[3] = {1.0f, 1.0f, 1.0f};
      const float black[3] = {0.0f, 0.0f, 0.0f};
      SetMaterialColours(white, nullptr, white, black);
      SetPartsRenderOption(kMixOptionSpecular, 0);
      break;
    }
    // Fades only set the starting alpha here. UpdateFade applies it from its next call.
    case 1:
      alpha_ = 0.0f;
      break;
    case 2:
      alpha_ = 1.0f;
      break;
    case 3:
      SetPartsRenderOption(kMixOptionSpecular, 1);
      break;
    // Any other kind is stored, but UpdateFade does nothing with it.
    default:
      break;
  }
  fadeMode_ = kind;
  fadeSpeed_ = speed;
  return 1;
}

int CGCBMixCreature::UpdateFade(int ticks) {
  switch (fadeMode_) {
    // Speed is alpha per tick. At 0.25 alpha reaches 1.0 after four ticks, which is not above 1,
    // so the fade stops on the fifth tick, clamped at 1.
    case 1:
      alpha_ += static_cast<float>(ticks) * fadeSpeed_;
      if (alpha_ > 1.0f) {
        alpha_ = 1.0f;
        fadeMode_ = 0;
      }
      SetTransparency(alpha_);
      break;
    case 2:
      alpha_ -= static_cast<float>(ticks) * fadeSpeed_;
      // Once alpha drops below 0, the creature is hidden rather than made transparent, and alpha_
      // goes back to 1.
      if (alpha_ < 0.0f) {
        alpha_ = 1.0f;
        fadeMode_ = 0;
        if (deleteWhenFaded_) SetDead(1);
        Show(0);
      } else {
        SetTransparency(alpha_);
      }
      break;
    case 3: {
      // The phase moves by speed each call, whatever the ticks, and wraps to 0 at 1. Phase 0.5
      // gives tint (1, 0.5, 0.5) and specular (0.2, 0.1, 0.1), so colours run from red toward
      // white.
      pulsePhase_ += fadeSpeed_;
      if (pulsePhase_ >= 1.0f) pulsePhase_ = 0.0f;
      const float p = pulsePhase_;
      const float tint[3] = {1.0f, p, p};
      const float specular[3] = {0.2f, 0.2f * p, 0.2f * p};
      SetMaterialColours(tint, nullptr, specular, tint);
      break;
    }
    default:
      break;
  }
  // The shadow is updated on every call, whatever the fade mode.
  UpdateShadow();
  return 1;
}

// ---- Frame boxes ----

int CGCBMixCreature::GetFrameBox(float* out) {
  // -1 comes back without a model, without frames (boxes empty) or for an invalid current frame.
  // out may be null, which only makes sure the box is computed.
  if (!shared_ || shared_->boxes.empty() || !IsValidFrame(currentFrame_)) return -1;
  const auto frame = static_cast<std::size_t>(currentFrame_);
  // Boxes are cached per frame index in the shared model, so copies sharing it reuse one another's
  // boxes. The first pose computed at a frame stands for that frame.
  if (!shared_->boxReady[frame]) ComputeFrameBox();
  if (out) std::copy(shared_->boxes[frame].begin(), shared_->boxes[frame].end(), out);
  return 1;
}

void CGCBMixCreature::ComputeFrameBox() {
  if (!shared_ || !IsValidFrame(currentFrame_)) return;
  // The box starts inverted so that the first point included replaces it.
  McbFrameBox box = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
  auto include = [&box](const float* point) {
    for (int axis = 0; axis < 3; ++axis) {
      box[static_cast<std::size_t>(axis)] = std::min(box[static_cast<std::size_t>(axis)], point[axis]);
      box[static_cast<std::size_t>(axis) + 3] = std::max(box[static_cast<std::size_t>(axis) + 3], point[axis]);
    }
  };
  for (QxNodeHandle node : morphNodes_) {
    int count = 0;
    const float* vertices = QxMeshGetVertices(node, &count, nullptr, nullptr);
    // Morph parts add the first three floats of each mesh vertex.
    for (int v = 0; vertices && v < count; ++v) include(vertices + v * kQxVertexFloats);
  }
  for (std::size_t i = 0; i < rigidNodes_.size(); ++i) {
    if (tables().rigid[i].marked()) continue;
    float corners[24];
    // Unmarked rigid parts add the eight corners of their world box.
    QxNodeGetWorldBox(rigidNodes_[i], nullptr, corners, nullptr);
    for (int c = 0; c < 8; ++c) include(corners + c * 3);
  }
  // When nothing was added, min stays above max and the box becomes all zeros.
  if (box[0] > box[3]) box = {};
  const auto frame = static_cast<std::size_t>(currentFrame_);
  shared_->boxes[frame] = box;
  shared_->boxReady[frame] = true;
}

// ---- Face textures ----

int CGCBMixCreature::LoadFaceTextures(const char* modelName, const char* partName) {
  // A null part name looks for the part "mface". Its first face material gives the face materials'
  // colours; without the part they are grey 0.7 with black emissive.
  const QxNodeHandle part = FindPart(partName ? partName : "mface");
  float ambient[3] = {0.7f, 0.7f, 0.7f}, diffuse[3] = {0.7f, 0.7f, 0.7f}, specular[3] = {0.7f, 0.7f, 0.7f};
  float emissive[3] = {0.0f, 0.0f, 0.0f};
  if (part) QxMaterialGetInfo(QxMeshGetFaceMaterial(part, 0), ambient, diffuse, specular, emissive);
  ReleaseFaceMaterials();
  std::string stem = modelName ? modelName : "";
  // The stem is the model name up to its first dot plus "m". "Dog.MCB" gives "Dogm", so "Dogm00",
  // "Dogm01" and so on are tried.
  stem = stem.substr(0, stem.find('.')) + "m";
  // The texture files lie in the texture directory, below any folder the model name gives.
  const std::size_t slash = stem.find_last_of("\\/");
  // For "chars\Dog.MCB", files are sought in the texture directory plus "chars\", and names are
  // compared without that folder.
  const std::string folder = QxDirGetTexture() + (slash == std::string::npos ? "" : stem.substr(0, slash + 1));
  const std::vector<platform::DirectoryEntry> entries = platform::listDirectory(folder);
  // Numbering stops at the first number with no file or whose material fails to create, so a gap
  // ends the list.
  for (int n = 0;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", n);
    const std::string texture = stem + name;
    if (!hasFileNamed(entries, slash == std::string::npos ? texture : texture.substr(slash + 1))) break;
    const QxHandle material = QxMaterialCreate(ambient, diffuse, specular, emissive, kMixFacePower, texture.c_str(), 0,
                                               0, 0, 0, 0);
    if (material == 0) break;
    faceMaterials_.push_back(material);
  }
  // 1 when at least one face material was made.
  return faceMaterials_.empty() ? 0 : 1;
}

int CGCBMixCreature::SetPartTexture(const char* partName, int index) {
  const QxNodeHandle part = partName ? FindPart(partName) : 0;
  // Index n picks faceMaterials_[n], made from file number n, except that 0 puts back the own
  // material. With no face materials every index fails, 0 included.
  if (!part || index < 0 || static_cast<std::size_t>(index) >= faceMaterials_.size()) return 0;
  auto found = faceParts_.find(part);
  // The first change on a part records its own material. A part whose first face material is 0 is
  // refused.
  if (found == faceParts_.end()) {
    const QxHandle own = QxMeshGetFaceMaterial(part, 0);
    if (own == 0) return 0;
    found = faceParts_.emplace(part, FacePart{own, own}).first;
  }
  FacePart& face = found->second;
  const QxHandle wanted = index == 0 ? face.own : faceMaterials_[static_cast<std::size_t>(index)];
  // The swap replaces the shown material with the wanted one on the part.
  if (wanted != face.shown) QxNodeSetMaterial(part, face.shown, wanted);
  face.shown = wanted;
  return 1;
}

void CGCBMixCreature::ReleaseFaceMaterials() {
  // A part's own material goes back before the face materials go, so that no part is left
  // with a destroyed material and no own material is left without a part to free it.
  for (const auto& [part, face] : faceParts_)
    if (face.shown != face.own) QxNodeSetMaterial(part, face.shown, face.own);
  faceParts_.clear();
  for (QxHandle material : faceMaterials_) QxMaterialDestroy(material);
  faceMaterials_.clear();
}

// ---- Shadow state ----

int CGCBMixCreature::UpdateShadow() {
  // Nothing is drawn without the switch, visibility or a base node, and 0 is returned.
  if (!shadowOn_ || !visible_ || !baseNode_) return 0;
  CreatureShadow::Frame frame;
  frame.baseNode = baseNode_;
  QxNodeGetWorldFrame(baseNode_, frame.position.data(), nullptr, nullptr);
  frame.lightLimit = shadowLightLimit_;
  // A CSocietyExt society gives the lights near the creature and the light limit. Otherwise the
  // limit is shadowLightLimit_ and no lights are collected.
  if (const auto* field = dynamic_cast<const CSocietyExt*>(Society())) {
    frame.lights = field->CollectLights(frame.position.data());
    frame.lightLimit = field->GetIntValue();
  }
  frame.mode = shadowMode_;
  frame.kind = shadowKind_;
  frame.moved = shadowDirty_;
  // Texture mode, where mode & 0xF0 is 0x10, draws the unmarked parts, collected once on first
  // need.
  if ((shadowMode_ & 0xF0) == 0x10 && shadowParts_.empty()) CollectPartNodes(shadowParts_, 1);
  frame.parts = &shadowParts_;
  // The moved flag reaches the shadow on one update and is then cleared.
  shadowDirty_ = false;
  return shadow_.Update(frame);
}

int CGCBMixCreature::EnableShadow(int on) {
  // The shadow is enabled with the current mode.
  shadow_.Enable(on != 0, shadowMode_);
  shadowOn_ = on;
  return 1;
}

int CGCBMixCreature::SetShadowMode(int mode) {
  // Setting the mode it already has changes nothing and returns 0.
  if (mode == shadowMode_) return 0;
  if ((mode & 0xF0) == 0x10 && shadowParts_.empty()) CollectPartNodes(shadowParts_, 1);
  shadow_.ModeChanged(mode, shadowOn_ != 0);
  shadowMode_ = mode;
  // The next UpdateShadow passes the change on to the shadow as moved.
  shadowDirty_ = true;
  return 1;
}

}  // namespace game
