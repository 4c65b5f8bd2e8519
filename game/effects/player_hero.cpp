/*
 * Runs a battle creature through its actions and manages what hangs on it. SetAction, BeginAction
 * or RequestAction make an action current, and RequestAction may queue one that UpdateFrame starts
 * once that kind's frame condition holds. Update advances the frame, in whole frames or in
 * fractions when a divisor is set, records the first key frame crossed and walks the base node by
 * root motion. UpdateFrame spreads the action's travel distance and then calls
 * CMPelthorn::UpdateFrame. The creature owns an EfficacySet stepped once per divisor ticks, four
 * hit vertices that FindHitVertices finds and GetHitPoints reads, and numbered weapons whose
 * ownership moves between looseWeapons_ and the attachments.
 */
#include "game/effects/player_hero.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <strings.h>

#include "engine/core/qx_core.h"
#include "game/effects/efficacy_set.h"
#include "library/matrix.h"

namespace game {

namespace {
const char* const kHeroWeaponDirectory = ".\\creature\\battle\\weapon";
// A vertex matches a hit point when each coordinate lies within 0.1 of it, so the test is a box
// rather than a sphere.
constexpr float kHeroHitVertexReach = 0.1f;
constexpr int kHeroNearKeyFrames = 4;  // within 3 frames
// Rigid parts with these flags are not searched for hit vertices.
constexpr std::uint32_t kHeroSkippedPartFlags = 0x01 | 0x80;
// The warnings are indexed by hit slot: 0 and 1 are the head's front and behind, 2 and 3 the
// body's, matching the pairs GetHitPoints forms. %s takes the model name.
const char* const kHeroHitWarnings[CGrenholt::kHitVertices] = {
    "%s cannot find hit head vertex(Front)", "%s cannot find hit head vertex(Behind)",
    "%s cannot find hit body vertex(Front)", "%s cannot find hit body vertex(Behind)"};

struct HeroLimbPart {
  const char* name;
  int flag;
  int offset;
};
// flag is the GetHitPoints bit that asks for the limb, and offset is the float index where its
// world position goes. For example, _larm with bit 4 fills out[6..8], right after the two
// midpoints in out[0..5].
constexpr HeroLimbPart kHeroLimbs[] = {{"_larm", 4, 6}, {"_rarm", 8, 9}, {"_Lshin", 16, 12}, {"_Rshin", 32, 15}};
}  // namespace

CGrenholt::CGrenholt() { InitialState(); }

CGrenholt::CGrenholt(const char* name, int flags, const char* directory) : CMPelthorn(name, flags, directory) {
  InitialState();
  // Exactly one morph node is expected. Otherwise a warning is shown and the first node is kept,
  // or 0 when there is none.
  if (Model()) {
    if (MorphNodes().size() != 1) QxMessageBox("WARNING", "Invalid VAPart Number");
    morphNode_ = MorphNodes().empty() ? 0 : MorphNodes()[0];
  }
  effect_ = std::make_unique<EfficacySet>();
}

CGrenholt::~CGrenholt() {
  // The effect set's objects may hang on this creature's parts: it goes first.
  effect_.reset();
  ClearWeapons();
}

// crossedKeyFrame_ -1 means no key frame was crossed, and divisor_ 1 means whole-frame stepping.
void CGrenholt::InitialState() {
  travel_ = 0;
  heroFrozen_ = 0;
  crossedKeyFrame_ = -1;
  hitVertices_ = {};
  divisor_ = 1;
  divisorCounter_ = 0;
  fractional_ = 0.0f;
  current_ = {};
  queued_ = {};
  ClearWeapons();
}

void CGrenholt::SetFrozen(int frozen) {
  // heroFrozen_ makes Update return 1 without doing anything, and makes UpdateFrame defer straight
  // to the base class.
  heroFrozen_ = frozen;
  CMPelthorn::SetFrozen(frozen);
}

// ---- Battle actions ----

CGrenholt& CGrenholt::SetAction(const BattleAction& action) {
  // Only a new id restarts playback; setting the current id again leaves the frame where it is.
  if (action.id != current_.id) {
    current_ = action;
    StartAction(action.modelAction, 1, kStartNow);
  }
  return *this;
}

void CGrenholt::BeginAction(const BattleAction& action, int startFrame) {
  current_ = action;
  heroRootMotion_ = action.rootMotion;
  travel_ = action.travel;
  queued_ = {};
  const McbModelData* model = Model();
  // The frame range is taken from the model's action table only when modelAction indexes it;
  // actionFlag 0 passes 1 as the last argument. fractional_ starts at the same frame, so divided
  // stepping continues from there.
  if (model && action.modelAction >= 0 && action.modelAction < static_cast<int>(model->Tables().actions.size())) {
    const McbAction& range = model->Tables().actions[static_cast<std::size_t>(action.modelAction)];
    SetFrameRange(range.frameCount, range.first, range.last, range.third, range.loopFirst, range.loopLast,
                  action.actionFlag == 0 ? 1 : 0);
  }
  SetFrame(startFrame);
  fractional_ = static_cast<float>(startFrame);
}

int CGrenholt::RequestAction(const BattleAction& action) {
  // The same id with actionFlag 0 is refused. Kind 1 is queued only while the frame is within the
  // current range, kind 4 only before its link window closes, and other kinds always. Kind 2 never
  // queues: it takes over at once, and starts frames only for a valid model action above 0.
  if (action.actionFlag == 0 && action.id == current_.id) return 0;
  switch (action.kind) {
    case 1: {
      const McbAction& range = CurrentRange();
      if (GetFrame() < range.first || GetFrame() > range.LoopEnd()) return 0;
      break;
    }
    case 2: {
      const McbModelData* model = Model();
      const int actions = model ? static_cast<int>(model->Tables().actions.size()) : 0;
      if (action.id == 0 || action.modelAction <= 0 || action.modelAction >= actions) {
        current_ = action;
        queued_ = {};
        heroRootMotion_ = action.rootMotion;
        travel_ = action.travel;
      } else {
        BeginAction(action, action.startFrame);
      }
      return 1;
    }
    case 4:
      if (!action.link || GetFrame() >= (*action.link)[kBattleLinkWindowEnd]) return 0;
      break;
    default: break;
  }
  queued_ = action;
  return 1;
}

int CGrenholt::IsActionPlaying() const { return current_.id != 0 && GetFrame() < current_.endFrame; }

// An action can be broken off once the frame reaches its travelEnd, or at any time when there is
// no action.
int CGrenholt::CanInterruptAction() const { return HasNoAction() || GetFrame() >= current_.travelEnd; }

void CGrenholt::ClearActionFlags(int flag) {
  if (!flag) return;
  travel_ = 0;
  heroRootMotion_ = 0;
}

void CGrenholt::SetFrameDivisor(int divisor) {
  // A divisor of 3 makes each tick advance a third of a frame and steps the effect once every
  // three ticks. Zero or negative divisors become 1, and fractional_ is resynced to the whole
  // frame.
  divisor_ = divisor <= 0 ? 1 : divisor;
  divisorCounter_ = 0;
  fractional_ = static_cast<float>(GetFrame());
}

void CGrenholt::SkipToActionEnd() {
  queued_ = {};
  if (current_.id == 0) return;
  SetFrame(current_.endFrame);
  fractional_ = static_cast<float>(GetFrame());
}

int CGrenholt::NearKeyFrame(int* distance) const {
  // The fractional frame is read while stepping is divided. The first key within 3 frames wins,
  // and distance is frame minus key: frame 12 near key 10 gives distance 2, frame 8 gives -2.
  const int frame = divisor_ != 1 ? static_cast<int>(fractional_) : GetFrame();
  const int count = std::clamp(current_.keyFrameCount, 0, BattleAction::kMaxKeyFrames);
  for (int i = 0; i < count; ++i) {
    const int offset = frame - current_.keyFrames[i];
    if (std::abs(offset) < kHeroNearKeyFrames) {
      if (distance) *distance = offset;
      return 1;
    }
  }
  return 0;
}

const float* CGrenholt::RootAt(int frame) const {
  const McbModelData* model = Model();
  // Root samples are three floats per frame. A frame out of range, or a table too short for it,
  // gives null.
  if (!model || frame < 0 || frame >= model->Tables().frameCount) return nullptr;
  const std::vector<float>& root = model->Tables().rootMovement;
  const std::size_t at = static_cast<std::size_t>(frame) * 3;
  return at + 3 <= root.size() ? &root[at] : nullptr;
}

void CGrenholt::WalkRoot(float forward, float sideways, int follow, int tilt) const {
  if (forward != 0.0f) QxNodeWalkForward(BaseNode(), forward, follow, 0.0f, tilt, 1);
  if (sideways != 0.0f) QxNodeWalkSideways(BaseNode(), sideways, follow, 0.0f, tilt, 1);
}

int CGrenholt::Update(int ticks) {
  if (heroFrozen_) return 1;
  divisorCounter_ += ticks;
  // The effect is stepped once per divisor_ ticks, carrying leftover ticks over, and is hidden
  // whenever its Update returns 0.
  if (divisorCounter_ >= divisor_) {
    divisorCounter_ -= divisor_;
    if (effect_ && !effect_->Update()) effect_->Show(0);
  }
  const int frame = GetFrame();
  if (frame >= current_.endFrame) return 0;
  crossedKeyFrame_ = -1;
  const int keyCount = std::clamp(current_.keyFrameCount, 0, BattleAction::kMaxKeyFrames);
  const bool looping = PlayMode() == 1;
  if (divisor_ == 1) {
    int next = frame + ticks;
    // A key counts as crossed when it lies in (frame, frame + ticks]: frame 8 with 2 ticks crosses
    // a key at 10 but not one at 8. fractional_ keeps the unclamped frame. Past the end, the frame
    // wraps to startFrame in play mode 1 or holds at endFrame.
    for (int i = 0; i < keyCount && crossedKeyFrame_ < 0; ++i)
      if (frame < current_.keyFrames[i] && current_.keyFrames[i] <= next) crossedKeyFrame_ = current_.keyFrames[i];
    fractional_ = static_cast<float>(next);
    if (next >= current_.endFrame) next = looping ? current_.startFrame : current_.endFrame;
    SetFrame(next);
  } else {
    // With divisor 4, one tick moves 0.25 of a frame, and the same half-open crossing test runs on
    // fractional frames.
    const float step = static_cast<float>(ticks) / static_cast<float>(divisor_);
    for (int i = 0; i < keyCount && crossedKeyFrame_ < 0; ++i) {
      const float key = static_cast<float>(current_.keyFrames[i]);
      if (fractional_ < key && key <= fractional_ + step) crossedKeyFrame_ = current_.keyFrames[i];
    }
    fractional_ += step;
    if (fractional_ >= static_cast<float>(current_.endFrame))
      fractional_ = static_cast<float>(looping ? current_.startFrame : current_.endFrame);
    SetFramePosition(fractional_);
  }
  if (heroRootMotion_) {
    // Each tick walks the base node by the root step from the current frame to the next, negated.
    // Sample axis 1 gives forward and axis 0 sideways, both scaled by 1/divisor_. A missing sample
    // ends the walk.
    const float scale = divisor_ != 1 ? 1.0f / static_cast<float>(divisor_) : 1.0f;
    for (int i = 0; i < ticks; ++i) {
      int from = GetFrame();
      if (from >= current_.endFrame) from = current_.startFrame;
      const float* a = RootAt(from);
      const float* b = RootAt(from + 1);
      if (!a || !b) break;
      WalkRoot(-(b[1] - a[1]) * scale, -(b[0] - a[0]) * scale, 1, 0);
    }
  }
  return 1;
}

int CGrenholt::UpdateFrame(int ticks) {
  if (heroFrozen_) return CMPelthorn::UpdateFrame(ticks);
  const int reached = GetFrame() + ticks;
  if (travel_) {
    // Travel acts only strictly between startFrame and endFrame; once reached passes travelEnd,
    // travel_ is cleared.
    if (reached > current_.startFrame && reached < current_.endFrame) {
      // A travel span of no frames (or fewer) cannot spread a distance: nothing this frame.
      const int span = current_.travelEnd - current_.travelStart;
      if (span <= 0) return 1;
      float forward = 0.0f, sideways = 0.0f;
      if (!heroRootMotion_) {
        // Without root motion the distance is split evenly: a forwardDistance of 6 over a travel
        // span of 3 moves 2 per frame.
        forward = current_.forwardDistance / static_cast<float>(span);
        sideways = current_.sidewaysDistance / static_cast<float>(span);
      } else {
        // With root motion, each frame's share is this frame's root step length over the whole
        // range's root displacement, divided by divisor_. Uneven animation steps therefore give
        // uneven travel.
        const McbAction& range = CurrentRange();
        const float* first = RootAt(range.first);
        const float* last = RootAt(range.last);
        const int from = GetFrame() >= range.last ? range.first : GetFrame();
        const float* a = RootAt(from);
        const float* b = RootAt(from + 1);
        const float total = first && last ? std::hypot(last[0] - first[0], last[1] - first[1]) : 0.0f;
        if (a && b && total > 0.0f) {
          const float step = std::hypot(b[0] - a[0], b[1] - a[1]);
          const float scale = step / total / (divisor_ != 1 ? static_cast<float>(divisor_) : 1.0f);
          forward = current_.forwardDistance * scale;
          sideways = current_.sidewaysDistance * scale;
        }
      }
      WalkRoot(forward, sideways, 1, 1);
    } else if (reached >= current_.travelEnd) {
      travel_ = 0;
    }
  }
  if (reached >= current_.travelEnd) heroRootMotion_ = 0;
  if (queued_.kind != 0) {
    int start = -1;
    bool due = false;
    const BattleActionTransition* link = queued_.link;
    // Kind 1 starts at its own travelStart after the current travelEnd. Kind 4 jumps to the link's
    // jump frame while inside the link window. Kind 3 starts at the link window start once the
    // current action ends. A start of -1 keeps the queued action waiting.
    switch (queued_.kind) {
      case 1:
        due = reached >= current_.travelEnd;
        start = queued_.travelStart;
        break;
      case 4:
        due = link && reached >= (*link)[kBattleLinkWindowStart] && reached <= (*link)[kBattleLinkWindowEnd];
        start = link ? (*link)[kBattleLinkJumpFrame] : -1;
        break;
      case 3:
        due = reached >= current_.endFrame;
        start = link ? (*link)[kBattleLinkWindowStart] : -1;
        break;
      default: break;
    }
    if (due && start != -1) {
      // A copy is passed because BeginAction clears queued_ before it has finished reading its
      // argument.
      const BattleAction next = queued_;
      BeginAction(next, start);
    }
  }
  return CMPelthorn::UpdateFrame(ticks);
}

// ---- Hit points ----

void CGrenholt::FindHitVertices(const float* points) {
  const McbModelData* model = Model();
  // Each of the four points (three floats each) takes the first vertex within reach. Rigid parts
  // are searched first, skipping flagged parts and parts without a table entry, then morph parts.
  // A slot left with a negative part shows a warning.
  for (int h = 0; h < kHitVertices; ++h) {
    const float* point = &points[h * 3];
    HitVertex found;
    const auto search = [&](const std::vector<QxNodeHandle>& nodes, bool morph, auto skip) {
      for (std::size_t p = 0; p < nodes.size() && found.part < 0; ++p) {
        if (skip(p)) continue;
        int count = 0, stride = 0;
        const float* vertices = QxMeshGetVertices(nodes[p], &count, nullptr, &stride);
        for (int v = 0; vertices && v < count; ++v) {
          const float* at = &vertices[v * stride];
          if (std::fabs(at[0] - point[0]) <= kHeroHitVertexReach && std::fabs(at[1] - point[1]) <= kHeroHitVertexReach &&
              std::fabs(at[2] - point[2]) <= kHeroHitVertexReach) {
            found = {static_cast<int>(p), morph, v};
            return;
          }
        }
      }
    };
    if (model) {
      const McbModelTables& tables = model->Tables();
      search(RigidNodes(), false,
             [&](std::size_t p) { return p >= tables.rigid.size() || (tables.rigid[p].flags & kHeroSkippedPartFlags); });
      search(MorphNodes(), true, [](std::size_t) { return false; });
    }
    hitVertices_[static_cast<std::size_t>(h)] = found;
    if (found.part < 0) {
      char text[256];
      std::snprintf(text, sizeof text, kHeroHitWarnings[h], ModelName().c_str());
      QxMessageBox("Warning", text);
    }
  }
}

bool CGrenholt::ReadHitVertex(const HitVertex& hit, float* world, const float* rootMatrix) const {
  // Returns false for an empty slot, a part index beyond the node list, a missing mesh or a vertex
  // index past its count. Otherwise the stored vertex is taken through rootMatrix into world.
  if (hit.part < 0) return false;
  const std::vector<QxNodeHandle>& nodes = hit.morph ? MorphNodes() : RigidNodes();
  if (static_cast<std::size_t>(hit.part) >= nodes.size()) return false;
  int count = 0, stride = 0;
  const float* vertices = QxMeshGetVertices(nodes[static_cast<std::size_t>(hit.part)], &count, nullptr, &stride);
  if (!vertices || hit.vertex >= count) return false;
  ::vkt::VMultiplyM12(&vertices[hit.vertex * stride], rootMatrix, world);
  return true;
}

int CGrenholt::GetHitPoints(float* out, int flags) {
  // Bit 0 asks for the head midpoint in out[0..2] and bit 1 for the body in out[3..5]. A pair with
  // either vertex unreadable writes zeros and makes the result 0. Limb bits write their parts'
  // world positions, so asking for all of them needs 18 floats.
  if (!out) return 0;
  float root[12];
  QxNodeGetMatrix(BaseNode(), root, 2);
  int result = 1;
  for (int pair = 0; pair < 2; ++pair) {
    if (!(flags & (1 << pair))) continue;
    float* mid = &out[pair * 3];
    float front[3], behind[3];
    if (ReadHitVertex(hitVertices_[static_cast<std::size_t>(pair * 2)], front, root) &&
        ReadHitVertex(hitVertices_[static_cast<std::size_t>(pair * 2 + 1)], behind, root)) {
      for (int c = 0; c < 3; ++c) mid[c] = (front[c] + behind[c]) * 0.5f;
    } else {
      mid[0] = mid[1] = mid[2] = 0.0f;
      result = 0;
    }
  }
  if (const McbModelData* model = Model()) {
    const McbModelTables& tables = model->Tables();
    for (std::size_t p = 0; p < tables.rigid.size() && p < RigidNodes().size(); ++p)
      for (const HeroLimbPart& limb : kHeroLimbs)
        if ((flags & limb.flag) && strcasecmp(tables.rigid[p].name.c_str(), limb.name) == 0)
          QxNodeGetWorldFrame(RigidNodes()[p], &out[limb.offset], nullptr, nullptr);
  }
  return result;
}

// ---- Weapons ----

int CGrenholt::LoadWeapon(const char* name) {
  // Numbers count up from the map size, so the first weapon is 1. weapons_ keeps a plain pointer,
  // while looseWeapons_ owns the creature until it is attached.
  const int number = static_cast<int>(weapons_.size()) + 1;
  auto weapon = std::make_unique<CGCBMixCreature>(name, 1, kHeroWeaponDirectory);
  weapons_[number] = weapon.get();
  looseWeapons_[number] = std::move(weapon);
  return 1;
}

CGCBMixCreature* CGrenholt::HeldWeapon() const {
  const auto held = weapons_.find(heldNumber_);
  return held == weapons_.end() ? nullptr : held->second;
}

int CGrenholt::AttachWeapon(int number) {
  const auto found = weapons_.find(number);
  if (found == weapons_.end()) return 0;
  heldNumber_ = number;
  found->second->Show(1);
  const auto loose = looseWeapons_.find(number);
  // Ownership passes to the attachments only when AttachByKey succeeds. Otherwise the weapon stays
  // in looseWeapons_, still held and shown.
  if (loose != looseWeapons_.end() && AttachByKey(static_cast<AttachKey>(number), found->second)) {
    loose->second.release();  // the attachments hold it now
    looseWeapons_.erase(loose);
  }
  return 1;
}

CGCBMixCreature* CGrenholt::DetachWeapon() {
  CGCBMixCreature* weapon = HeldWeapon();
  if (!weapon) return nullptr;
  // A weapon attached under its number is taken back into looseWeapons_ before its nodes are
  // unparented and it is hidden.
  if (Attached(static_cast<AttachKey>(heldNumber_)) == weapon)
    looseWeapons_[heldNumber_] = TakeAttached(static_cast<AttachKey>(heldNumber_));
  QxNodeSetParent(weapon->BaseNode(), 0);
  for (QxNodeHandle node : weapon->RigidNodes()) QxNodeSetParent(node, 0);
  for (QxNodeHandle node : weapon->MorphNodes()) QxNodeSetParent(node, 0);
  weapon->Show(0);
  heldNumber_ = 0;
  return weapon;
}

void CGrenholt::ClearWeapons() {
  DetachWeapon();
  // Weapons still attached under their numbers are taken out of the attachments before both maps
  // are cleared.
  for (const auto& [number, weapon] : weapons_)
    if (Attached(static_cast<AttachKey>(number)) == weapon) TakeAttached(static_cast<AttachKey>(number));
  looseWeapons_.clear();
  weapons_.clear();
}

int CGrenholt::GetWeaponPartNodes(QxNodeHandle* out, int capacity) const {
  if (!out || capacity <= 0 || !Model()) return 0;
  const McbModelTables& tables = Model()->Tables();
  int written = 0;
  // Rigid parts whose names end in W or w are collected. At most capacity nodes are written, and
  // their count is returned.
  for (std::size_t p = 0; p < tables.rigid.size() && p < RigidNodes().size() && written < capacity; ++p) {
    const std::string& name = tables.rigid[p].name;
    if (!name.empty() && (name.back() == 'W' || name.back() == 'w')) out[written++] = RigidNodes()[p];
  }
  return written;
}

// ---- Effects ----

void CGrenholt::StartEffect(const char* name, int ignored, QxNodeHandle cameraNode, int cameraFollow, int loop) {
  if (!effect_) return;
  effect_->LoadForOwner(name, ignored, cameraNode, this, cameraFollow);
  effect_->SetLoop(loop);
}

// Running here means a loaded set that has not been cleared (nonzero frame count), not whether the
// set is shown.
int CGrenholt::IsEffectRunning() const { return effect_ && effect_->FrameCount() != 0 ? 1 : 0; }

void CGrenholt::StopEffect() {
  if (effect_) effect_->Clear();
}

void CGrenholt::SetEffectMode(int loop) {
  if (effect_) effect_->SetLoop(loop);
}

int CGrenholt::CopyModelTo(CGCBMixCreature& other) {
  CopySharedInto(other);
  other.EnableShadow(0);
  return 1;
}

}  // namespace game
