// The fighter's frame work and what it plays besides moves: travel ranges, the three-phase
// approach, single timed actions and the idle action; seeking in moves, switching move
// tables and the move read-outs the game asks for.
#include <algorithm>
#include <cmath>

#include "game/components/pelthorn.h"

namespace game {

namespace {
// Squared horizontal distance below which StartApproach leaves the facing as it is, so the
// direction is never divided by a length near zero.
constexpr float kPelthornLeastFacingSq = 1e-6f;
}  // namespace

// Order matters here. updateTravel runs before updateApproach, so a travel range that the approach
// starts in this call first moves the root on the next call. The camera follows only after
// everything else has placed the fighter. Always returns 1.
int CMPelthorn::UpdateFrame(int ticks) {
  CGCBMixCreature::UpdateFrame(ticks);
  if (companion_) companion_->UpdateFrame(ticks);
  updateTravel(ticks);
  updateApproach(ticks);
  updateAfterimages();
  updateActionOnce(ticks);
  updateMoveCamera();
  return 1;
}

// ---- Travel range ----

int CMPelthorn::StartTravelRange(int first, int last, float x, float y, float z) {
  // Refused when there is no model, when the range is negative or reversed, or when the last frame
  // lies beyond the model's frame count.
  if (!Model() || first < 0 || first > last || last >= Model()->Tables().frameCount) return 0;
  // A range of no frames has nothing to share the way among.
  if (first == last) return 0;
  travel_.active = true;
  travel_.first = first;
  travel_.last = last;
  // Length counts frame steps, not frames: first 10 and last 30 give 20.
  travel_.length = last - first;
  travel_.progress = 0;
  travel_.target[0] = x;
  travel_.target[1] = y;
  travel_.target[2] = z;
  // Each axis splits the way from the current root to the target evenly: root x 0, target x 40 and
  // length 20 give 2 per frame.
  const MovePlacement root = rootPlacement();
  for (int axis = 0; axis < 3; ++axis)
    travel_.perFrame[axis] = (travel_.target[axis] - root.position[axis]) / static_cast<float>(travel_.length);
  return 1;
}

// Moves the frame inside the travel range while no move runs. PlayMode 1 wraps and any other mode
// holds at the ends: with range 10..20, frame 18 plus 5 ticks wraps to 10 (not 13), and frame 12
// minus 5 wraps to 20 + 1 - 3 = 18.
int CMPelthorn::stepTravelFrames(int ticks) {
  const bool wraps = PlayMode() == 1;
  int frame = GetFrame() + ticks;
  if (frame > travel_.last)
    frame = wraps ? travel_.first : travel_.last;
  else if (frame < travel_.first)
    frame = wraps ? travel_.last + 1 + (frame - travel_.first) : travel_.first;
  // The clamp keeps a large negative step that wraps past the start inside the range.
  frame = std::clamp(frame, travel_.first, travel_.last);
  return SetFrame(frame);
}

// Moves the root by the frames newly covered, apart from the frame advance in stepTravelFrames.
// Progress never exceeds length and negative ticks add nothing: length 20, progress 18 and 5 ticks
// give progress 20 and a share of 2 frames.
void CMPelthorn::updateTravel(int ticks) {
  if (!travel_.active) return;
  const int before = travel_.progress;
  travel_.progress = std::min(travel_.progress + std::max(ticks, 0), travel_.length);
  const float share = static_cast<float>(travel_.progress - before);
  QxNodeTranslate(BaseNode(), share * travel_.perFrame[0], share * travel_.perFrame[1], share * travel_.perFrame[2], 2);
  if (travel_.progress >= travel_.length) travel_.active = false;
}

// ---- Approach ----

int CMPelthorn::StartApproach(int action, float x, float y, float z, int face, int phase3RootMotion) {
  // Refused while a travel range runs or when the action cannot start. The current root motion is
  // saved so that the end of phase 3 can give it back.
  if (travel_.active || !StartAction(action, 0, kStartNow)) return 0;
  approach_.savedRootMotion = RootMotion();
  SetActionListener(0, 1);
  approach_.target[0] = x;
  approach_.target[1] = y;
  approach_.target[2] = z;
  approach_.phase3RootMotion = phase3RootMotion;
  approach_.action = action;
  approach_.state = 1;
  if (face) {
    MovePlacement root = rootPlacement();
    const float dx = x - root.position[0], dy = y - root.position[1];
    // Only the horizontal direction is used, and up is forced to +z.
    if (dx * dx + dy * dy >= kPelthornLeastFacingSq) {
      const float length = std::sqrt(dx * dx + dy * dy);
      root.direction[0] = dx / length;
      root.direction[1] = dy / length;
      root.direction[2] = 0.0f;
      root.up[0] = root.up[1] = 0.0f;
      root.up[2] = 1.0f;
      placeRoot(root);
    }
  }
  return 1;
}

// Starts action 2 without checking the result and without saving root motion or turning. Phase 3
// then applies whatever savedRootMotion and phase3RootMotion already held.
int CMPelthorn::StartApproachAction2(float x, float y, float z) {
  if (travel_.active) return 0;
  StartAction(2, 0, kStartNow);
  approach_.target[0] = x;
  approach_.target[1] = y;
  approach_.target[2] = z;
  approach_.action = 2;
  approach_.state = 1;
  return 1;
}

// Phase 1 waits for the loop start, phase 2 for the loop end and phase 3 for the action's last
// frame, each judged on the frame this tick reaches. The approach is dropped without restoring
// anything if the action index is bad or the frame has left the action, as when another action was
// started.
void CMPelthorn::updateApproach(int ticks) {
  if (approach_.state == 0) return;
  const std::vector<McbAction>& actions = Model()->Tables().actions;
  if (approach_.action < 0 || static_cast<std::size_t>(approach_.action) >= actions.size()) {
    approach_.state = 0;
    return;
  }
  const McbAction& action = actions[static_cast<std::size_t>(approach_.action)];
  if (GetFrame() < action.first || GetFrame() > action.last) {
    approach_.state = 0;
    return;
  }
  const int f = GetFrame() + ticks;
  switch (approach_.state) {
    case 1:
      if (f < action.LoopStart()) break;
      // The loop part carries the fighter to the target, one share per frame.
      StartTravelRange(action.LoopStart(), action.LoopEnd(), approach_.target[0], approach_.target[1],
                       approach_.target[2]);
      SetActionListener(0, 1);
      approach_.state = 2;
      break;
    case 2:
      if (f < action.LoopEnd()) break;
      SetActionListener(approach_.phase3RootMotion, 1);
      approach_.state = 3;
      break;
    case 3:
      if (f < action.last) break;
      SetActionListener(approach_.savedRootMotion, 1);
      approach_.state = 0;
      StartAction(idleAction_, 2, kStartNow);
      break;
    default:
      approach_.state = 0;
      break;
  }
}

// ---- Timed action ----

void CMPelthorn::SetActionOncePlacement(const float* position, const float* direction) {
  // Starts from the current root placement and overrides only the parts given, three floats each.
  // With both null it stores the current placement.
  MovePlacement placement = rootPlacement();
  if (position) std::copy(position, position + 3, placement.position);
  if (direction) std::copy(direction, direction + 3, placement.direction);
  once_.placement = placement;
}

// Refused when there is no model, the action is bad or the delay is negative. Any travel range is
// cancelled. With restore, a stored placement is applied both now and when the action ends.
int CMPelthorn::PlayActionOnce(int action, int delay, int restore) {
  if (!Model() || action < 0 || static_cast<std::size_t>(action) >= Model()->Tables().actions.size() || delay < 0)
    return 0;
  const McbAction& record = Model()->Tables().actions[static_cast<std::size_t>(action)];
  once_.active = true;
  once_.action = action;
  once_.delay = delay;
  once_.restore = restore != 0;
  travel_.active = false;
  if (once_.restore && once_.placement) placeRoot(*once_.placement);
  if (delay == 0) StartAction(action, 0, kStartNow);
  SetActionListener(1, 1);
  once_.progress = 0;
  // Length in ticks: an action over frames 100..130 ends 30 ticks after it starts.
  once_.length = record.last - record.first;
  return 1;
}

void CMPelthorn::updateActionOnce(int ticks) {
  if (!once_.active) return;
  // The action starts on the tick the delay runs out, and that tick adds no progress: delay 3 with
  // 2-tick updates starts on the second update.
  if (once_.delay > 0) {
    once_.delay -= ticks;
    if (once_.delay <= 0) {
      once_.delay = 0;
      StartAction(once_.action, 0, kStartNow);
    }
    return;
  }
  once_.progress += ticks;
  if (once_.progress < once_.length) return;
  once_.active = false;
  if (once_.restore && once_.placement) placeRoot(*once_.placement);
  // Does nothing while a move runs.
  PlayIdleAction();
}

// ---- Idle action ----

int CMPelthorn::SetIdleAction(int action) {
  // The idle action is always stored. It starts now only when no move runs and it isn't already
  // playing, trying mode 2 and then mode 1.
  idleAction_ = action;
  if (running_ || CurrentAction() == action) return 1;
  if (!StartAction(action, 2, kStartNow)) StartAction(action, 1, kStartNow);
  return 1;
}

int CMPelthorn::PlayIdleAction() { return running_ ? 0 : PlayActionFromHere(idleAction_); }

int CMPelthorn::SetMoveTargetPoints(const float* a, const float* b) {
  if (!a || !b) return 0;
  std::copy(a, a + 3, targetPoints_[0]);
  std::copy(b, b + 3, targetPoints_[1]);
  hasTargetPoints_ = true;
  return 1;
}

// ---- Moves: seeking, tables and read-outs ----

void CMPelthorn::GetActionState(int* action, int* length, int* offset) const {
  int index = 0, frames = 0, at = 0;
  if (running_) {
    index = moveIndex_;
    frames = moveLength_;
    at = GetFrame() - actionOf(currentTable()[static_cast<std::size_t>(moveIndex_)].steps.front())->first;
  }
  if (action) *action = index;
  if (length) *length = frames;
  if (offset) *offset = at;
}

int CMPelthorn::SeekInMove(int frame) {
  // The frame counts move ticks from the move's start, as elapsed_ does.
  if (!running_ || frame < 0 || frame >= moveLength_) return 0;
  // Seeking back restarts the same move from the placement it began at. The restarted move has no
  // target and picks its camera again.
  if (frame < elapsed_) {
    const int index = moveIndex_;
    EndMove();
    placeRoot(moveStart_);
    if (!PlayMove(index, nullptr, 0)) return 0;
  }
  // Advances single ticks so every step change and frame is applied in order, and stops early if
  // the move ends.
  for (int ticks = frame - elapsed_; ticks > 0 && running_; --ticks) Update(1);
  return 1;
}

int CMPelthorn::SelectMoveTable(int table) {
  // Refused while a move runs, so moveIndex_ always refers to the table the move began in.
  if (running_ || !moves_ || table < 0 || table >= static_cast<int>(moves_->tables.size())) return 0;
  table_ = table;
  return 1;
}

int CMPelthorn::GetMoveKindById(std::int32_t id) const {
  const int index = FindMoveIndex(id);
  // Returns -1 when no move in the current table has the id.
  return index < 0 ? -1 : currentTable()[static_cast<std::size_t>(index)].Kind();
}

int CMPelthorn::GetCurrentMoveKind() const {
  return running_ ? currentTable()[static_cast<std::size_t>(moveIndex_)].Kind() : -1;
}

int CMPelthorn::GetMoveSide(int index) const {
  if (!moves_ || index < 0 || index >= MoveCount()) return -1;
  return currentTable()[static_cast<std::size_t>(index)].Side();
}

int CMPelthorn::GetMoveEventCount() const {
  // When no move runs this reads the entry at moveIndex_, which EndMove sets to 0.
  return moves_ ? static_cast<int>(currentTable()[static_cast<std::size_t>(moveIndex_)].events.size()) : 0;
}

std::int32_t CMPelthorn::GetMoveId() const {
  return moves_ ? currentTable()[static_cast<std::size_t>(moveIndex_)].id : -1;
}

}  // namespace game
