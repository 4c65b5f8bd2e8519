/*
 * An effect object built on a CMPelthorn, which it either loads and owns through LoadModel or
 * borrows through BindOwner. Both paths capture each part's material colours, which SetBrightness
 * later scales. PlayAction stores the action and its frame limits; AdvanceFrame uses them each
 * frame to loop, restart or finish the move. Release runs before every rebinding, deleting only a
 * creature of its own.
 */
#include "game/effects/a_mc_object.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/render/qx_render.h"
#include "game/effects/effect_math.h"

namespace game {

namespace {
const char* const kEffectCreatureDirectory = ".\\data\\creature";

// Refuses an empty name or one holding a backslash, slash, colon or "..", so the name stands for a
// file directly in the creature folder.
bool EffectCreatureNameAllowed(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

A_MCObject::~A_MCObject() { Release(); }

void A_MCObject::Release() {
  ForgetNode();  // the root node is the creature's
  // Only a creature made by LoadModel is deleted; one from BindOwner belongs to the set's owner.
  if (ownsCreature_) delete creature_;
  creature_ = nullptr;
  ownsCreature_ = 0;
  baseColours_.clear();
}

std::vector<QxNodeHandle> A_MCObject::PartNodes() const {
  std::vector<QxNodeHandle> nodes;
  if (!creature_) return nodes;
  // Rigid parts come first, then morph parts, the order in which CaptureColours stores colours, so
  // SetBrightness can pair them by index.
  nodes = creature_->RigidNodes();
  nodes.insert(nodes.end(), creature_->MorphNodes().begin(), creature_->MorphNodes().end());
  return nodes;
}

void A_MCObject::CaptureColours() {
  baseColours_.clear();
  for (QxNodeHandle node : PartNodes()) {
    std::array<float, 12> colours{};
    // Only face material 0 of each part is read. The four triples land at offsets 0, 3, 6 and 9.
    QxMaterialGetInfo(QxMeshGetFaceMaterial(node, 0), &colours[0], &colours[3], &colours[6], &colours[9]);
    baseColours_.push_back(colours);
  }
}

void A_MCObject::BindOwner(CMPelthorn* creature) {
  Release();
  creature_ = creature;
  // A null creature leaves node 0 and no captured colours.
  node_ = creature ? creature->BaseNode() : 0;
  CaptureColours();
}

int A_MCObject::LoadModel(const char* name) {
  Release();
  std::string stem = name ? name : "";
  // Everything from the first '.' is dropped: "knight.mcb" becomes "knight", then "knight.MCB".
  stem = stem.substr(0, stem.find('.'));
  if (!EffectCreatureNameAllowed(stem)) return 0;
  auto creature = std::make_unique<CMPelthorn>((stem + ".MCB").c_str(), 1, kEffectCreatureDirectory);
  // Without a base node the creature counts as not loaded; the unique_ptr deletes it and nothing
  // is kept.
  if (!creature->BaseNode()) return 0;
  creature->SetEffectCreature(true);
  creature_ = creature.release();
  ownsCreature_ = 1;
  // Captured before any brightness change, so these colours stay the base of later scaling.
  CaptureColours();
  creature_->SetActionListener(1, 1);
  creature_->ShowMarkedParts(0);
  creature_->SetPartsCulling(0);
  node_ = creature_->BaseNode();
  SetVisible(1);
  return 1;
}

void A_MCObject::PlayAction(int action, int endFrame, int restartFrame, int loop) {
  if (creature_) {
    creature_->EndMove();
    // Starts the move at frame 0 and, below, clears finished_ so AdvanceFrame runs it again.
    creature_->PlayActionRestart(action, 0);
    creature_->SeekInAction(0);
  }
  action_ = action;
  endFrame_ = endFrame;
  restartFrame_ = restartFrame;
  loopAction_ = loop;
  finished_ = 0;
}

void A_MCObject::SetBrightness(float value) {
  brightness_ = value;
  // Only mode 2 recolours; in any other mode the value is just stored.
  if (brightnessMode_ != 2) return;
  const std::vector<QxNodeHandle> nodes = PartNodes();
  // Parts beyond the captured list are left alone. A value of 0.5 halves each captured component.
  for (std::size_t i = 0; i < nodes.size() && i < baseColours_.size(); ++i) {
    std::array<float, 12> colours = baseColours_[i];
    for (float& c : colours) c *= value;
    QxMaterialSetColors(QxMeshGetFaceMaterial(nodes[i], 0), &colours[0], &colours[3], &colours[6], &colours[9]);
  }
}

void A_MCObject::AddBrightness(float step) { SetBrightness(std::clamp(brightness_ + step, 0.0f, 1.0f)); }

QxNodeHandle A_MCObject::GetNode(const char* partName) {
  // Without a model or a part name, the root node answers.
  if (!creature_ || !creature_->Model()) return node_;
  if (!partName || !*partName) return node_;
  const McbModelTables& tables = creature_->Model()->Tables();
  // Names compare without regard to case. Rigid parts are searched first, so a name in both lists
  // gives the rigid node.
  for (std::size_t i = 0; i < tables.rigid.size() && i < creature_->RigidNodes().size(); ++i)
    if (strcasecmp(tables.rigid[i].name.c_str(), partName) == 0) return creature_->RigidNodes()[i];
  for (std::size_t i = 0; i < tables.morph.size() && i < creature_->MorphNodes().size(); ++i)
    if (strcasecmp(tables.morph[i].name.c_str(), partName) == 0) return creature_->MorphNodes()[i];
  return node_;
}

void A_MCObject::GetFrame(QxNodeHandle partNode, float* position, float* direction, float* up) {
  NodeFrame(partNode ? partNode : node_, position, direction, up);
}

void A_MCObject::Scale(float sx, float sy, float sz, int mode) {
  // The engine call receives sx, sz, sy: the y and z arguments trade places.
  for (QxNodeHandle node : PartNodes()) QxNodeScale(node, sx, sz, sy, mode);
}

void A_MCObject::SetVisible(int flag) {
  if (creature_) creature_->Show(flag);
  visible_ = flag;
}

int A_MCObject::AdvanceFrame(int) {
  // Returns 0 when hidden, finished or without a creature; every other path returns 1.
  if (!visible_ || finished_ || !creature_) return 0;
  int index = 0, length = 0, position = 0;
  creature_->GetActionState(&index, &length, &position);
  // With an end frame set (not -1) and looping on, reaching it jumps back early. With end 30 and
  // restart 10, frames 10 to 30 repeat.
  if (endFrame_ >= 0 && loopAction_ && position >= endFrame_) {
    creature_->PlayActionRestart(action_, 0);
    creature_->SeekInAction(restartFrame_);
    StepCreature();
    return 1;
  }
  creature_->Update(1);
  // The move still runs, so nothing else is needed this frame.
  if (creature_->IsMoveRunning()) return 1;
  if (loopAction_) {
    creature_->PlayActionRestart(action_, 0);
    creature_->SeekInAction(restartFrame_);
    StepCreature();
    return 1;
  }
  // A move that does not loop ends held at the frame it reached, and finished_ stops later calls.
  creature_->EndMove();
  creature_->PlayActionRestart(action_, 0);
  creature_->SeekInAction(position);
  finished_ = 1;
  return 1;
}

void A_MCObject::StepCreature() {
  if (!creature_) return;
  creature_->Update(1);
  // If this step ran the move out, it restarts at restartFrame_, so a looping object never rests
  // on an ended move.
  if (!creature_->IsMoveRunning()) {
    creature_->PlayActionRestart(action_, 0);
    creature_->SeekInAction(restartFrame_);
  }
  // Each part's face material also steps one frame with the creature.
  for (QxNodeHandle node : PartNodes()) QxMaterialNextFrame(QxMeshGetFaceMaterial(node, 0), 1, 1);
}

void A_MCObject::RestartAction() {
  if (creature_) creature_->PlayActionRestart(action_, 0);
}

}  // namespace game
