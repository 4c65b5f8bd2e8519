// The fighter's moves: starting, queueing and advancing them step by step, the steps' turns,
// frames and straight travel, and the hit events they report.
#include "game/components/pelthorn.h"

#include <algorithm>
#include <string>

#include "platform/debug_trace.h"

namespace game {

namespace {
// Rotations of a step about axes 2, 0 and 1, each in the node's own frame.
constexpr int kPelthornTurnAxes[3] = {2, 0, 1};
constexpr int kPelthornOwnFrame = 1;
}  // namespace

// Also guards actionOf, which indexes actions unchecked.
bool CMPelthorn::movePlayable(int index) const {
  if (!moves_ || !Model() || index < 0 || index >= MoveCount()) return false;
  return FenceMovePlayable(currentTable()[static_cast<std::size_t>(index)],
                           static_cast<int>(Model()->Tables().actions.size()));
}

// No bounds check: callers rely on movePlayable having accepted the move.
const McbAction* CMPelthorn::actionOf(const FenceStep& step) const {
  return &Model()->Tables().actions[static_cast<std::size_t>(step.ActionIndex())];
}

// A running move takes precedence over a travel range.
int CMPelthorn::Update(int ticks) {
  if (running_) return AdvanceMove(ticks);
  if (travel_.active) return stepTravelFrames(ticks);
  return CGCBMixCreature::Update(ticks);
}

int CMPelthorn::PlayMove(int index, IBsCreature* target, int suppressCamera) {
  if (!movePlayable(index)) return 0;
  nextTarget_ = target;
  // A fresh start records home_ for ReturnToHome and takes the move's target now. A queued move
  // takes its target when PrepareMove starts it.
  if (!running_) {
    ResetMoveOrigin();
    home_ = rootPlacement();
    prepared_ = false;
    queuedIndex_ = 0;
    NextComboStep();
    StartMove(index);
    ChooseMoveCamera(suppressCamera);
    return 1;
  }
  // Only one follow-up may wait, and only inside the hit window.
  if (queued_ || !IsInHitWindow()) return 0;
  queued_ = true;
  queuedIndex_ = index;
  // The running move then plays its last action on to that action's loop end.
  const FenceMove& move = currentTable()[static_cast<std::size_t>(moveIndex_)];
  const FenceStep& last = move.steps.back();
  const int rule = last.FirstFrameRule();
  if (rule == 0 || rule == 2) {
    const McbAction* action = actionOf(last);
    // The move is cut to end at the last action's loop end: length 40 with loop end 50 and last
    // frame 60 gives 30.
    moveLength_ = move.Length() + action->LoopEnd() - action->last;
  }
  NextComboStep();
  return 1;
}

int CMPelthorn::PlayMoveById(std::int32_t id, IBsCreature* target, int suppressCamera) {
  const int index = FindMoveIndex(id);
  if (index < 0) {
    platform::debugTrace("Error Fence ID : " + std::to_string(id));
    return 0;
  }
  return PlayMove(index, target, suppressCamera);
}

void CMPelthorn::StartMove(int index) {
  const FenceMove& move = currentTable()[static_cast<std::size_t>(index)];
  target_ = nextTarget_;
  moveIndex_ = index;
  running_ = true;
  elapsed_ = 0;
  step_ = 0;
  lastEventFrame_ = -1;
  newStep_ = false;
  stepStart_ = 0;
  moveLength_ = move.Length();
  if (move.HasCompanion()) startCompanion(index);
  // stepEnd_ is the elapsed tick on which a step ends: a first step of 12 ends at 11.
  stepEnd_ = move.steps.front().Length() - 1;
  if (stepEnd_ < 0) platform::debugTrace("Fence:" + std::to_string(index) + " Compose Frame Number Error!");
  // Kept for the restart in SeekInMove.
  moveStart_ = rootPlacement();
  HandleMoveEvent(0);
  // The combo node is carried over only when comboCurrent() holds.
  comboNode_ = comboCurrent() ? nextComboNode_ : nullptr;
  nextComboNode_ = nullptr;
}

int CMPelthorn::AdvanceMove(int ticks) {
  if (!running_) return 0;
  const FenceMove& move = currentTable()[static_cast<std::size_t>(moveIndex_)];
  newStep_ = false;
  // Clamping to moveLength_ - 1 lets a shortened move end before its last step is done.
  const int end = std::min(stepEnd_, moveLength_ - 1);
  stepEnd_ = end;
  if (elapsed_ + ticks > end) {
    // Ticks that would overshoot are cut to land exactly on the step's end.
    if (elapsed_ < end) {
      ticks = end - elapsed_;
    } else if (step_ + 1 >= static_cast<int>(move.steps.size())) {
      const bool followUp = queued_;
      EndMove();
      if (followUp) {
        PrepareMove(queuedIndex_);
        queuedIndex_ = 0;
      } else {
        if (CSceneCamerasBase* cameras = sceneCameras()) cameras->Stop();
        StartAction(0, -1, kStartNow);
        ReturnToHome();
        ClearCombo();
      }
      return 0;
    } else {
      // Entering a step uses the whole call: with steps of 12 and 8, elapsed 11 becomes 12 and
      // stepEnd_ becomes 19.
      newStep_ = true;
      ++step_;
      ++elapsed_;
      stepEnd_ = end + move.steps[static_cast<std::size_t>(step_)].Length();
      ticks = 0;
    }
  }
  if (newStep_) HandleMoveEvent(step_);
  for (int i = 0; i < ticks; ++i) {
    ++elapsed_;
    ApplyMoveStep(step_);
  }
  return 1;
}

// Turns are applied about z, x, then y before stepFrom_ is taken, so straight travel starts from
// the turned root. The end point is origin_ plus the step's offset.
void CMPelthorn::HandleMoveEvent(int stepIndex) {
  const FenceStep& step = currentTable()[static_cast<std::size_t>(moveIndex_)].steps[static_cast<std::size_t>(stepIndex)];
  const McbAction* action = actionOf(step);
  StartAction(step.ActionIndex(), step.PlayMode(), kStartNow);
  stepStart_ = elapsed_;
  for (int field = 0; field < 3; ++field)
    QxNodeRotate(BaseNode(), kPelthornTurnAxes[field], step.Turn(field), kPelthornOwnFrame);
  stepFrom_ = rootPlacement();
  for (int axis = 0; axis < 3; ++axis) stepEndPoint_[axis] = origin_.position[axis] + step.EndOffset(axis);

  switch (step.FirstFrameRule()) {
    case 1:
    case 2:
      SetFrame(action->LoopStart());
      break;
    case 0:
    case 3:
      // Rules 0 and 3 start at the loop start only after PrepareMove and with current action 0;
      // otherwise they start at the first frame.
      SetFrame(prepared_ && CurrentAction() == 0 ? action->LoopStart() : action->first);
      break;
    case 4:
      SetFrame(action->first + step.StartOffset());
      break;
    default:
      break;
  }
  if (step.Movement() == 0) SetActionListener(0, 1);
  if (step.Movement() == 1) SetActionListener(1, 1);
  // Afterimages are reset on every step.
  SetAfterimageMode(0, 0.0f, 0.0f);
  if (step.TrailKind() == 1) {
    const int divisor = step.AfterimageFadeDivisor();
    // Divisor 5 gives a fade of 50 / 150 ≈ 0.33, and divisor 0 gives 1000.
    const float fade = divisor ? 50.0f / static_cast<float>(divisor * 30) : 1000.0f;
    SetAfterimageMode(1, fade, static_cast<float>(step.AfterimageRate()) * 0.5f);
  }
  // Trail 2 hides the fighter until EndMove shows it again.
  if (step.TrailKind() == 2) Show(0);
}

void CMPelthorn::ApplyMoveStep(int stepIndex) {
  const FenceStep& step = currentTable()[static_cast<std::size_t>(moveIndex_)].steps[static_cast<std::size_t>(stepIndex)];
  const McbAction* action = actionOf(step);
  const int first = action->first + step.StartOffset();
  const int limit = action->last - step.EndTrim();
  // Frames advance up to last minus EndTrim. At that limit, play mode 1 goes back to first plus
  // StartOffset and any other mode holds.
  if (GetFrame() + 1 <= limit)
    CGCBMixCreature::Update(1);
  else if (step.PlayMode() == 1)
    SetFrame(first);
  if (step.Movement() == 2 && moveLength_ > 0) {
    // t reaches 1 on the step's last tick: a step of 8 starting at elapsed 12 gives 2/8 at elapsed
    // 13 and 8/8 at 19.
    const float t = static_cast<float>(elapsed_ - stepStart_ + 1) / static_cast<float>(step.Length());
    MovePlacement placement = stepFrom_;
    for (int axis = 0; axis < 3; ++axis)
      placement.position[axis] = stepFrom_.position[axis] + t * (stepEndPoint_[axis] - stepFrom_.position[axis]);
    placeRoot(placement);
  }
}

// Target, home and origin stay as they are.
int CMPelthorn::EndMove() {
  if (!running_) return 0;
  restoreSceneCameras();
  companion_.reset();
  Show(1);
  SetActionListener(0, 1);
  elapsed_ = 0;
  moveIndex_ = 0;
  running_ = false;
  newStep_ = false;
  prepared_ = false;
  queued_ = false;
  SetAfterimageMode(0, 0.0f, 0.0f);
  followMode_ = 0;
  return 1;
}

// Starts a queued follow-up. Side 0 goes home first, and only the file camera kind changes
// cameras.
int CMPelthorn::PrepareMove(int index) {
  if (!movePlayable(index)) return 0;
  prepared_ = true;
  queued_ = false;
  const FenceMove& move = currentTable()[static_cast<std::size_t>(index)];
  if (move.Side() == 0) ReturnToHome();
  StartMove(index);
  if (move.CameraKind() == 4) ChooseMoveCamera(0);
  const FenceStep& first = move.steps.front();
  const int rule = first.FirstFrameRule();
  if (rule != 0 && rule != 3) return 1;
  // Pre-roll the first action from its first frame to its loop start, so the follow-up
  // picks up the pose where the previous move left off.
  const McbAction* action = actionOf(first);
  const MovePlacement before = rootPlacement();
  for (int frame = action->first; frame < action->LoopStart(); ++frame) CGCBMixCreature::Update(1);
  // Side 1 keeps the root where it stood before the pre-roll.
  if (move.Side() == 1) placeRoot(before);
  return 1;
}

// The low 16 bits of each event are its elapsed frame and the high bits its value. Returns one
// event per call: the first in list order that is due and later than the last one reported, so
// another event at an already reported frame is skipped. The final event is the last one whose
// frame exceeds the first's: for frames 5, 5 and 9 the first is returned, the second skipped and 9
// flagged final.
std::int32_t CMPelthorn::PollMoveEvent() {
  if (!running_) return -1;
  const std::vector<std::uint32_t>& events = currentTable()[static_cast<std::size_t>(moveIndex_)].events;
  if (events.empty()) return -1;
  const auto frameOf = [](std::uint32_t event) { return static_cast<int>(event & 0xFFFF); };
  std::size_t final = 0;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (frameOf(events[i]) > frameOf(events[0])) final = i;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const int frame = frameOf(events[i]);
    if (frame > elapsed_ || frame <= lastEventFrame_) continue;
    lastEventFrame_ = frame;
    std::uint32_t word = events[i] & 0xFFFF0000u;
    if (i == final) word |= static_cast<std::uint32_t>(kFinalMoveEvent);
    return static_cast<std::int32_t>(word);
  }
  return -1;
}

int CMPelthorn::IsInHitWindow() const {
  if (!running_) return 0;
  const FenceMove& move = currentTable()[static_cast<std::size_t>(moveIndex_)];
  const McbAction* action = actionOf(move.steps.back());
  // before counts the ticks ahead of the last step.
  const int before = move.Length() - move.steps.back().Length();
  // The window runs from the last action's third frame to its loop end, each measured from its
  // first frame: before 25, first 100, third 106 and loop end 112 give elapsed 31 to 37.
  return before + action->third - action->first <= elapsed_ && elapsed_ <= before + action->LoopEnd() - action->first;
}

}  // namespace game
