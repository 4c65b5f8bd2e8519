// The fighter's copies: shared and deep clones, the afterimages they leave behind, the
// companion a move brings along, and the creatures attached to its parts.
#include <memory>
#include <string>
#include <utility>

#include "game/components/pelthorn.h"

namespace game {

namespace {
// Replaces a zero fade or rate in modes 1 and 2.
constexpr float kPelthornLeastAfterimageValue = 0.001f;
}  // namespace

// ---- Copies ----

void CMPelthorn::copyFighterInto(CMPelthorn& copy, bool deep) {
  // Attached creatures are cloned at the same depth as the fighter, and deep clones are shown. A
  // clone the copy refuses is deleted, since AttachByKey takes ownership only on success. The
  // helper node gets its own copy, and the copy joins this fighter's society last.
  copy.table_ = table_;
  copy.home_ = home_;
  copy.helperNode_ = helperNode_ ? QxNodeCopy(helperNode_) : 0;
  for (const auto& [key, creature] : attached_) {
    CGCBMixCreature* clone = deep ? creature->CloneDeep() : creature->CloneShared();
    if (deep) clone->Show(1);
    if (!copy.AttachByKey(key, clone)) delete clone;
  }
  if (Society()) copy.AttachToSociety(Society());
}

CMPelthorn* CMPelthorn::CloneShared() {
  auto* copy = new CMPelthorn();
  CopySharedInto(*copy);
  // The move set is shared through moves_, so both fighters see the same tables.
  copy->moves_ = moves_;
  copy->comboGeneration_ = comboGeneration_;
  copyFighterInto(*copy, false);
  return copy;
}

CMPelthorn* CMPelthorn::CloneDeep() {
  auto* copy = new CMPelthorn();
  CopyDeepInto(*copy);
  if (moves_) copy->moves_ = std::make_shared<FenceMoveSet>(moves_->Clone());
  copyFighterInto(*copy, true);
  copy->Update(0);
  return copy;
}

// ---- Afterimages ----

int CMPelthorn::FadeOutAndStop(float speed) {
  // Fades in mode 2 and is deleted once faded. Always returns 1.
  SetFadeMode(2, speed);
  SetDeleteWhenFaded(1);
  SetHeld(1);  // only the fade goes on
  ReleaseFaceTextures();
  return 1;
}

void CMPelthorn::spawnAfterimage() {
  // Only a society deletes a copy once it has faded, so none is left outside one.
  if (!Society()) return;
  CMPelthorn* copy = CloneShared();
  if (!copy->Society()) {
    delete copy;  // the society is full
    return;
  }
  // The copy holds the current frame and fades at afterimageFade_.
  copy->SetFrame(GetFrame());
  copy->FadeOutAndStop(afterimageFade_);
}

// Mode 0 stores fade and rate as given and stops spawning, and any mode other than 0, 1 or 2 is
// refused. Mode 2 ends itself when non-looping play reaches its range's last frame.
int CMPelthorn::SetAfterimageMode(int mode, float fade, float rate) {
  if (mode == 0) {
    afterimageMode_ = 0;
    afterimageFade_ = fade;
    afterimageRate_ = rate;
    return 1;
  }
  if (mode != 1 && mode != 2) return 0;
  afterimageMode_ = mode;
  afterimageFade_ = fade != 0.0f ? fade : kPelthornLeastAfterimageValue;
  afterimageRate_ = rate != 0.0f ? rate : kPelthornLeastAfterimageValue;
  // With no effect creature the first afterimage appears at once and the timer restarts at the new
  // rate.
  if (!effectCreature_) {
    spawnAfterimage();
    afterimageTimer_.Reset();
    afterimageTimer_.SetRate(afterimageRate_);
  }
  return 1;
}

void CMPelthorn::updateAfterimages() {
  if (effectCreature_ || afterimageMode_ == 0) return;
  if (afterimageMode_ == 2 && PlayMode() == 0 && GetFrame() == CurrentRange().last) {
    afterimageMode_ = 0;
    return;
  }
  // At most one afterimage appears per update.
  if (afterimageTimer_.Poll() > 0) spawnAfterimage();
}

// ---- The companion ----

void CMPelthorn::startCompanion(int index) {
  // The companion's model name puts "f" and the move id between stem and extension: "abc.x" and id
  // 12 give "abcf12.x". It starts at the fighter's root with shared clones of the attached
  // creatures. UpdateFrame updates it and EndMove drops it.
  companion_.reset();
  const std::string& model = ModelName();
  const std::size_t dot = model.find('.');
  const std::string stem = model.substr(0, dot);
  const std::string rest = dot == std::string::npos ? std::string() : model.substr(dot);
  const std::string name = stem + "f" + std::to_string(currentTable()[static_cast<std::size_t>(index)].id) + rest;
  companion_ = std::make_unique<CMPelthorn>(name.c_str(), 1, ModelDirectory().c_str());
  companion_->placeRoot(rootPlacement());
  for (const auto& [key, creature] : attached_) {
    CGCBMixCreature* clone = creature->CloneShared();
    if (!companion_->AttachByKey(key, clone)) delete clone;
  }
}

// ---- Attached creatures ----

int CMPelthorn::AttachByKey(AttachKey key, CGCBMixCreature* creature) {
  // Takes ownership only when it returns 1; on 0 the caller keeps the creature. Refuses the
  // fighter itself, a creature already attached under any key, or one with the same model name as
  // the creature at this key. Otherwise the creature at the key is destroyed and replaced, and a
  // null creature just clears the key.
  if (creature == this) return 0;
  for (const auto& entry : attached_)
    if (creature && entry.second.get() == creature) return 0;
  if (const auto held = attached_.find(key); held != attached_.end()) {
    if (creature && creature->ModelName() == held->second->ModelName()) return 0;
    attached_.erase(held);
  }
  if (!creature) return 1;
  attached_.emplace(key, std::unique_ptr<CGCBMixCreature>(creature));
  AttachCreature(creature);
  return 1;
}

// Gives ownership back to the caller, or returns null when the key is empty.
std::unique_ptr<CGCBMixCreature> CMPelthorn::TakeAttached(AttachKey key) {
  const auto held = attached_.find(key);
  if (held == attached_.end()) return nullptr;
  std::unique_ptr<CGCBMixCreature> creature = std::move(held->second);
  attached_.erase(held);
  return creature;
}

CGCBMixCreature* CMPelthorn::Attached(AttachKey key) const {
  const auto held = attached_.find(key);
  return held == attached_.end() ? nullptr : held->second.get();
}

void CMPelthorn::ShowCompanions(int visible) {
  for (const auto& entry : attached_) entry.second->Show(visible);
}

void CMPelthorn::Show(int visible) {
  CGCBMixCreature::Show(visible);
  ShowCompanions(visible);
}

void CMPelthorn::SetTransparency(float alpha) {
  CGCBMixCreature::SetTransparency(alpha);
  for (const auto& entry : attached_) entry.second->SetTransparency(alpha);
}

// Searches the fighter's own parts first, then the attached creatures in key order.
QxNodeHandle CMPelthorn::FindPart(const char* name) {
  if (const QxNodeHandle part = CGCBMixCreature::FindPart(name)) return part;
  for (const auto& entry : attached_)
    if (const QxNodeHandle part = entry.second->FindPart(name)) return part;
  return 0;
}

}  // namespace game
