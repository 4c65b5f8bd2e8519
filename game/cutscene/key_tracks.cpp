/*
 * Builds key tracks from a table that maps each key kind id to a factory, and implements the
 * per-tick rules and the per-kind actions. At-frame tracks act on whatever key sits at current_ +
 * 1. Event tracks keep a target key and act when the frame being entered equals its frame. Each
 * Act casts the actor to the class it needs, does nothing for any other actor, and otherwise
 * passes the key's fields on to it.
 */
#include "game/cutscene/key_tracks.h"

#include <cstring>

#include "game/cutscene/actor_track.h"
#include "game/cutscene/camera_actors.h"
#include "game/cutscene/creature_actor.h"
#include "game/cutscene/dialog_actor.h"
#include "game/cutscene/scene_player.h"
#include "game/cutscene/screen_actors.h"
#include "game/cutscene/sound_actors.h"

namespace game {
namespace {

template <class Track>
std::unique_ptr<SKeyManager> MakeKeyTrack(std::unique_ptr<SKey> first) {
  return std::make_unique<Track>(std::move(first));
}

struct KeyTrackKind {
  int id;
  std::unique_ptr<SKeyManager> (*make)(std::unique_ptr<SKey> first);
};

// Searched linearly; a kind id missing from this table makes CreateKeyManager return null and
// leaves the key with the caller.
constexpr KeyTrackKind kKeyTrackKinds[] = {
    {kKeyShow, MakeKeyTrack<SKMShow>},
    {kKeyPause, MakeKeyTrack<SKMPause>},
    {kKeyOnTerrain, MakeKeyTrack<SKMOnTerrain>},
    {kKeyRotate, MakeKeyTrack<SKMRotate>},
    {kKeySetParent, MakeKeyTrack<SKMSetParent>},
    {kKeyTranslate, MakeKeyTrack<SKMTranslate>},
    {kKeyChangePose, MakeKeyTrack<SKMChangePose>},
    {kKeyCRotate, MakeKeyTrack<SKMCRotate>},
    {kKeyWave, MakeKeyTrack<SKMWave>},
    {kKeyMusic, MakeKeyTrack<SKMMusic>},
    {kKeyOpaque, MakeKeyTrack<SKMOpaque>},
    {kKeyPoseSpeed, MakeKeyTrack<SKMPoseSpeed>},
    {kKeyTargetOffset, MakeKeyTrack<SKMTargetOffset>},
    {kKeyLockTarget, MakeKeyTrack<SKMLockTarget>},
    {kKeyFOV, MakeKeyTrack<SKMFOV>},
    {kKeyWavePlay, MakeKeyTrack<SKMWavePlay>},
    {kKeyDialog, MakeKeyTrack<SKMDialog>},
    {kKeyROSrcBlend, MakeKeyTrack<SKMROSrcBlend>},
    {kKeyRODestBlend, MakeKeyTrack<SKMRODestBlend>},
    {kKeyROUseRGBAsOpaque, MakeKeyTrack<SKMROUseRGBAsOpaque>},
    {kKeyRGB, MakeKeyTrack<SKMRGB>},
    {kKeyShadow, MakeKeyTrack<SKMShadow>},
    {kKeyAdjustMaterialColor, MakeKeyTrack<SKMAdjustMaterialColor>},
    {kKeyChangePage, MakeKeyTrack<SKMChangePage>},
    {kKeyShowBG, MakeKeyTrack<SKMShowBG>},
    {kKeyPosition2D, MakeKeyTrack<SKMPosition2D>},
    {kKeyTextColor, MakeKeyTrack<SKMTextColor>},
    {kKeyTextBColor, MakeKeyTrack<SKMTextBColor>},
};

// Keeps the low 8 bits, so 300 becomes 44 and -1 becomes 255.
int KeyColourByte(std::int32_t value) { return value & 0xFF; }

}  // namespace

std::unique_ptr<SKeyManager> CreateKeyManager(std::unique_ptr<SKey>& first) {
  if (!first) return nullptr;
  for (const KeyTrackKind& kind : kKeyTrackKinds)
    if (kind.id == first->GetTypeId()) return kind.make(std::move(first));
  return nullptr;
}

// ---- Rules ----

int SKeyAtFrameTrack::Apply() {
  // Apply looks at the frame being entered, and Advance must follow it on each tick or the same
  // frame is applied again.
  if (const SKey* key = FindKeyAt(current_ + 1)) Act(*key);
  return 0;
}

int SKeyAtFrameTrack::Advance() {
  ++current_;
  return 0;
}

int SKeyEventTrack::Apply() {
  // Acts only when the frame being entered is the target's own frame, so a target whose frame has
  // passed never fires twice.
  if (target_ && target_->frame == current_ + 1) Act(*target_);
  return 0;
}

// Re-targets after moving on, and stops once current_ reaches the last key frame. A guarded track
// waits for the frame before its target. Example: target at 10, guarded: at current 5 the lookup
// is skipped; at 9 the key after 9 is found at 10, so frame 10 acts on it.
int SKeyEventTrack::Advance() {
  ++current_;
  if (current_ > lastFrame_ - 1) return 0;
  if (guarded_ && current_ < nextFrame_ - 1) return 0;
  target_ = FindNextKey(current_);
  nextFrame_ = target_ ? target_->frame : -1;
  return 0;
}

// Targets the first key so that it can fire on the first frame entered, before any Advance has
// looked anything up.
int SKeyEventTrack::Reset() {
  current_ = -1;
  target_ = FirstKey();
  nextFrame_ = firstFrame_;
  return 0;
}

// ---- Event kinds ----

void SKMShow::Act(const SKey& key) {
  const int value = static_cast<const SKeyShow&>(key).value;
  if (auto* sprite = ActorAs<SSprite>())
    sprite->Show(value);
  else if (auto* visual = ActorAs<SVisual>())
    visual->SetVisible(value);
}

void SKMPause::Act(const SKey& key) {
  if (auto* creature = ActorAs<SCreature>()) creature->SetPauseHolder(static_cast<const SKeyPause&>(key).value);
}

void SKMOnTerrain::Act(const SKey& key) {
  auto* creature = ActorAs<SCreature>();
  if (!creature) return;
  // A value of 0 drops ground following. Any other value first re-snaps to the ground and enables
  // following only if that call returns 0.
  if (static_cast<const SKeyOnTerrain&>(key).value == 0) {
    creature->SetGroundFollow(0);
    return;
  }
  if (creature->ResnapToGround(0.0f, 0) != 0) return;
  creature->SetGroundFollow(1);
}

void SKMChangePose::Act(const SKey& key) {
  auto* creature = ActorAs<SCreature>();
  if (!creature) return;
  const auto& k = static_cast<const SKeyChangePose&>(key);
  const ScenePose pose{k.pose, k.from, k.to, k.playType, k.style, k.walkOut};
  // The follow pose loops and forces the change. It is passed only for a one-shot pose whose
  // followPose is not negative.
  const ScenePose next{k.followPose, -1, -1, SKeyChangePose::kLoop, SKeyChangePose::kForceChange, 0};
  const bool withNext = k.playType == SKeyChangePose::kOnce && k.followPose >= 0;
  creature->ChangePose(pose, withNext ? &next : nullptr);
}

void SKMMusic::Act(const SKey& key) {
  auto* music = ActorAs<SMusic>();
  if (!music) return;
  const auto& k = static_cast<const SKeyMusic&>(key);
  switch (k.mode) {
    case SKeyMusic::kPlay:
      music->PlayTrack(k.track, k.loop ? 1 : 0);
      break;
    case SKeyMusic::kStop:
      music->Stop();
      break;
    case SKeyMusic::kPause:
      music->Pause();
      break;
    // Any mode other than play, stop or pause resumes.
    default:
      music->Resume();
      break;
  }
}

void SKMPoseSpeed::Act(const SKey& key) {
  if (auto* creature = ActorAs<SCreature>()) creature->SetPoseSpeed(static_cast<const SKeyPoseSpeed&>(key).value);
}

int SKMWave::Reset() {
  // Besides re-targeting the first key, also stops the wave actor.
  SKeyEventTrack::Reset();
  if (auto* wave = ActorAs<SWave>()) wave->Stop();
  return 0;
}

void SKMWave::Act(const SKey& key) {
  auto* wave = ActorAs<SWave>();
  if (!wave) return;
  const auto& k = static_cast<const SKeyWave&>(key);
  // Any nonzero playMode stops; only 0 plays, looping when loop is set.
  if (k.playMode != 0)
    wave->Stop();
  else
    wave->Play(k.loop ? 1 : 0);
}

void SKMWavePlay::Act(const SKey& key) {
  auto* wave = ActorAs<SWave>();
  if (!wave) return;
  const auto& k = static_cast<const SKeyWavePlay&>(key);
  if (k.playMode == SKeyWavePlay::kPlay)
    wave->Play(k.playFlag);
  else if (k.playMode == SKeyWavePlay::kPause)
    wave->Pause();
  else
    wave->Stop();
}

void SKMDialog::Act(const SKey& key) {
  auto* dialog = ActorAs<SDialog>();
  if (!dialog) return;
  const auto& k = static_cast<const SKeyDialog&>(key);
  // Only kAsk asks and every other type talks; the stop count is set in both cases.
  if (k.type == SKeyDialog::kAsk)
    dialog->Ask(k.dialogId, nullptr);
  else
    dialog->Talk(k.dialogId, nullptr);
  dialog->SetStopCount(k.stopCount);
}

void SKMROSrcBlend::Act(const SKey& key) {
  if (auto* visual = ActorAs<SVisual>()) visual->SetRenderOption(22, static_cast<const SKeyROSrcBlend&>(key).value);
}

void SKMRODestBlend::Act(const SKey& key) {
  if (auto* visual = ActorAs<SVisual>()) visual->SetRenderOption(23, static_cast<const SKeyRODestBlend&>(key).value);
}

void SKMROUseRGBAsOpaque::Act(const SKey& key) {
  if (auto* visual = ActorAs<SVisual>())
    visual->SetRenderOption(5, static_cast<const SKeyROUseRGBAsOpaque&>(key).value);
}

void SKMRGB::Act(const SKey& key) {
  auto* fade = ActorAs<SFade>();
  if (!fade) return;
  const auto& k = static_cast<const SKeyRGB&>(key);
  fade->Quad().SetColour(KeyColourByte(k.red), KeyColourByte(k.green), KeyColourByte(k.blue));
}

void SKMShadow::Act(const SKey& key) {
  if (auto* creature = ActorAs<SCreature>()) creature->EnableShadow(static_cast<const SKeyShadow&>(key).value);
}

void SKMChangePage::Act(const SKey& key) {
  if (auto* sprite = ActorAs<SSprite>()) sprite->SetFrame(&static_cast<const SKeyChangePage&>(key).value, nullptr, nullptr);
}

void SKMShowBG::Act(const SKey& key) {
  if (auto* dialog = ActorAs<SDialog>()) dialog->SetShowBackground(static_cast<const SKeyShowBG&>(key).value);
}

void SKMPosition2D::Act(const SKey& key) {
  auto* dialog = ActorAs<SDialog>();
  if (!dialog) return;
  const auto& k = static_cast<const SKeyPosition2D&>(key);
  dialog->SetModes(2, -1, -1);
  dialog->SetPosition(k.x, k.y);
}

void SKMTextColor::Act(const SKey& key) {
  if (auto* dialog = ActorAs<SDialog>()) {
    const auto& k = static_cast<const SKeyTextColor&>(key);
    dialog->SetTextColour(KeyColourByte(k.red), KeyColourByte(k.green), KeyColourByte(k.blue));
  }
}

void SKMTextBColor::Act(const SKey& key) {
  if (auto* dialog = ActorAs<SDialog>()) {
    const auto& k = static_cast<const SKeyTextBColor&>(key);
    dialog->SetTextBackColour(KeyColourByte(k.red), KeyColourByte(k.green), KeyColourByte(k.blue));
  }
}

void SKMSetParent::Act(const SKey& key) {
  auto* visual = ActorAs<SVisual>();
  if (!visual) return;
  const auto& k = static_cast<const SKeySetParent&>(key);
  // The name "NULL" detaches the actor and clears the remembered parent.
  if (std::strcmp(k.parentName, "NULL") == 0) {
    visual->SetParent(nullptr);
    parent_ = nullptr;
    return;
  }
  // Only a creature has parts to hang the actor on.
  auto* creature = dynamic_cast<SCreature*>(track_->Player()->FindActor(k.parentType, k.parentName));
  // A parent that is missing, not a creature or the actor itself leaves the current parent as it
  // was.
  if (!creature || creature == actor_) return;
  const QxNodeHandle part = creature->Body().FindPart(k.partName);
  // A part name the body lacks also leaves the parent unchanged.
  if (!part) return;
  visual->SetParent(creature, part);
  parent_ = creature;
}

}  // namespace game
