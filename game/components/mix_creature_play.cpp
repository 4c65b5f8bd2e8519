// The mixed creature's actions and frames: starting, queuing and cross-fading actions,
// advancing frames by the play mode, and posing the parts for a frame or between frames.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/components/mcb_key_vertices.h"
#include "game/components/mix_creature.h"
#include "game/components/vector_math.h"

namespace game {

namespace {
constexpr float kMixFractionThreshold = 1e-6f;
constexpr float kMixKeyThreshold = 1e-6f;
constexpr float kMixBlendKeyThreshold = 1e-7f;
}  // namespace

// ---- Actions ----

int CGCBMixCreature::StartAction(int action, int mode, int flags) {
  // An action can start only after PrepareAction has marked it in the shared data; a refused start
  // returns 0 and leaves the current action, range and queue as they were.
  if (!shared_ || action < 0 || static_cast<std::size_t>(action) >= tables().actions.size() ||
      !shared_->prepared[static_cast<std::size_t>(action)])
    return 0;
  const McbAction& record = tables().actions[static_cast<std::size_t>(action)];
  // Mode 2 plays the loop section, so an action without one is refused in that mode.
  if (mode == 2 && !record.HasLoopSection()) return 0;
  explicitRange_ = 0;
  // Any other flags value passes the checks, changes nothing but explicitRange_, and still returns
  // 1.
  switch (flags) {
    // Starting at once drops any queued action and ends a running cross-fade by zeroing its
    // weight.
    case kStartNow:
      currentAction_ = action;
      range_ = record;
      SetFrame(record.first);
      if (mode != -1) playMode_ = mode;
      queuedAction_ = -1;
      blendWeight_ = 0.0f;
      return 1;
    case kCrossFade: {
      // At the range's last frame the weight reaches 0 on the next frame.
      const int left = range_.last - currentFrame_;
      blendWeight_ = 1.0f;
      // With last frame 20 and current frame 15, left is 5 and the step 0.2, so each posed frame
      // moves the pose a further 0.2 toward the queued action's first frame.
      blendStep_ = left > 0 ? 1.0f / static_cast<float>(left) : 1.0f;
      [[fallthrough]];
    }
    case kQueue:
      // Mode 0 makes the running action stop at its last frame, where Update starts the queued
      // action with the queued mode.
      playMode_ = 0;
      queuedAction_ = action;
      queuedMode_ = mode;
      return 1;
    default:
      return 1;
  }
}

int CGCBMixCreature::PlayActionEx(int action, int loop, int rootMotion) {
  // A nonzero loop picks mode 1, which repeats the whole range; zero picks mode 0, which plays it
  // once.
  if (!StartAction(action, loop ? 1 : 0, kStartNow)) return 0;
  SetActionListener(rootMotion, 1);
  return 1;
}

int CGCBMixCreature::PlayActionFlags(int action, int flags) {
  // The low nibble is the play mode and bits 0xF0 the start flags; in bits 0xF000, 0x1000 turns
  // root motion on, 0x2000 turns it off, and any other value leaves it as it is.
  if (!StartAction(action, flags & 0xF, flags & 0xF0)) return 0;
  if ((flags & 0xF000) == 0x1000) SetActionListener(1, 1);
  if ((flags & 0xF000) == 0x2000) SetActionListener(0, 1);
  return 1;
}

int CGCBMixCreature::PlayActionFromHere(int action) {
  const int started = StartAction(action, 2, kQueue);
  if (!started) return 0;
  // The base node's world position and direction are read at the call, while the current action is
  // still playing.
  QxNodeGetWorldFrame(baseNode_, fromHerePosition_, fromHereDirection_, nullptr);
  SetActionListener(1, 1);
  return started;
}

int CGCBMixCreature::SetFrameRange(int count, int first, int last, int third, int loopFirst, int loopLast, int mode) {
  // Only first and last are checked against the model's frames; the loop bounds are stored as
  // given.
  if (last < first || first < 0 || last >= frameCount()) return 0;
  explicitRange_ = 1;
  if (mode != -1) playMode_ = mode;
  range_ = {count, first, last, third, loopFirst, loopLast};
  return 1;
}

int CGCBMixCreature::PrepareAction(int action) {
  if (!shared_ || action < 0 || static_cast<std::size_t>(action) >= shared_->prepared.size()) return 0;
  // The flag sits in the shared data, so preparing an action here also marks it for every creature
  // using the same shared data; ResetTimers runs only on the first preparation.
  int& prepared = shared_->prepared[static_cast<std::size_t>(action)];
  if (prepared) return 1;
  prepared = 1;
  return ResetTimers(1);
}

void CGCBMixCreature::PrepareAllActions() {
  if (!shared_) return;
  for (std::size_t action = 0; action < shared_->prepared.size(); ++action) PrepareAction(static_cast<int>(action));
}

// Only play-once mode reports done, because the looping modes never hold at the last frame.
int CGCBMixCreature::IsActionDone() const { return playMode_ == 0 && currentFrame_ == range_.last ? 1 : 0; }

void CGCBMixCreature::GetActionState(int* action, int* length, int* offset) const {
  if (action) *action = currentAction_;
  // Both are measured from range_.first, so a 10-frame range reports length 9 and offset 0 on its
  // first frame.
  if (length) *length = range_.last - range_.first;
  if (offset) *offset = currentFrame_ - range_.first;
}

int CGCBMixCreature::SeekInAction(int offset) {
  // Offsets run from 0 to length inclusive, the same scale GetActionState reports.
  if (offset < 0 || offset > range_.last - range_.first) return 0;
  return SetFrame(range_.first + offset);
}

int CGCBMixCreature::IsValidFrame(int frame) const { return frame >= 0 && frame < frameCount() ? 1 : 0; }

// -1 both for no queue and for a queued index outside the action table; SetFrame then skips the
// cross-fade.
int CGCBMixCreature::queuedFirstFrame() const {
  if (queuedAction_ < 0 || static_cast<std::size_t>(queuedAction_) >= tables().actions.size()) return -1;
  return tables().actions[static_cast<std::size_t>(queuedAction_)].first;
}

// ---- Frame advance ----

int CGCBMixCreature::Update(int ticks) {
  // A play-once action resting on its last frame does not advance; Update returns the queued
  // action's start result, or 0 when nothing is queued.
  if (playMode_ == 0 && currentFrame_ == range_.last)
    return queuedAction_ >= 0 ? StartAction(queuedAction_, queuedMode_, kStartNow) : 0;
  tickTotal_ += ticks;
  const int e = currentFrame_ + ticks;
  int frame = 0;
  if (wholeModelCycle_) {
    // With 100 frames, frame 98 and 5 ticks, e is 103 and the frame 3.
    frame = e >= frameCount() ? e - frameCount() : e;
    if (e < 0) frame = 0;
  } else {
    int start = 0, end = 0;
    if (playMode_ == 0 || playMode_ == 1) {
      start = range_.first;
      end = range_.last;
    } else if (playMode_ == 2) {
      start = range_.loopFirst;
      end = range_.loopLast;
    }
    // The backward wrap into the range: with start 10, end 20 and e 8 the frame is 19, two steps
    // back from 10 through 20.
    const int wrapped = end + e - start + 1;
    if (e > end) {
      if (e < 1) frame = 0;
      else if (playMode_ == 0) frame = end;
      else if (playMode_ == 1 || playMode_ == 2) frame = start;
    } else if (e >= start) {
      frame = e;
    } else if (playMode_ == 0) {
      frame = start;
    } else if (playMode_ == 1) {
      frame = wrapped;
    } else if (playMode_ == 2) {
      // In mode 2, frames below the loop start going forward play as given, so the lead-in before
      // the loop runs once; going backward wraps into the loop.
      frame = ticks < 0 ? wrapped : e;
    }
  }
  // Root motion is stepped once per tick before SetFrame moves currentFrame_, and lastWalk_ keeps
  // only the last step's result.
  if (rootMotion_) {
    shadowDirty_ = true;
    for (int step = 0; step < std::abs(ticks); ++step) lastWalk_ = StepRootMotion(ticks < 0 ? 1 : 0);
  } else {
    lastWalk_ = 0;
  }
  SetFrame(frame);
  return 1;
}

int CGCBMixCreature::UpdateFrame(int ticks) {
  // Only the tick count is stored; frames are advanced by Update.
  frameTicks_ = ticks;
  return 1;
}

// ---- Posing ----

int CGCBMixCreature::SetFrame(int frame) {
  if (frame < 0 || frame >= frameCount()) return 0;
  // A frozen creature keeps its parts' pose, while the root height and frame counters still follow
  // the frame.
  if (!frozen_) {
    ApplyFramePositions(frame);
    ApplyFrameBones(frame);
  }
  // Each frame has three root-movement floats; StepRootMotion uses the first two as travel and
  // this third one is kept as the height.
  rootHeight_ = tables().rootMovement[static_cast<std::size_t>(frame) * 3 + 2];
  // Stored before the cross-fade, which blends the rigid parts from the frame just posed.
  currentFrame_ = frame;
  framePosition_ = static_cast<float>(frame);
  const int target = queuedFirstFrame();
  if (blendWeight_ != 0.0f && target >= 0) {
    BlendToColumn(target, 1.0f - blendWeight_);
    // The weight is clamped at 0, which ends the cross-fade on later frames.
    blendWeight_ = std::max(0.0f, blendWeight_ - blendStep_);
  }
  return 1;
}

int CGCBMixCreature::SetFramePosition(float position) {
  // The negated test also rejects NaN.
  if (!(position >= 0.0f) || position >= static_cast<float>(frameCount())) return 0;
  const int whole = static_cast<int>(position);
  if (!SetFrame(whole)) return 0;
  const float fraction = position - static_cast<float>(whole);
  // Position 12.25 poses frame 12 and then blends a quarter of the way to 13; on the last frame
  // the blend target is past the model and BlendToColumn refuses it.
  if (fraction >= kMixFractionThreshold) BlendToColumn(whole + 1, fraction);
  framePosition_ = position;
  return 1;
}

void CGCBMixCreature::ApplyFramePositions(int frame) {
  const McbModelTables& model = tables();
  for (std::size_t i = 0; i < model.rigid.size(); ++i)
    QxNodeSetMatrix(rigidNodes_[i], &model.rigid[i].frames[static_cast<std::size_t>(frame) * kMcbMatrixFloats], 0);
}

// The stride LerpVertices uses: 6 floats per key vertex when keyNormalDivisor is nonzero, else 3.
int CGCBMixCreature::floatsPerKeyVertex(const VAPart& part) const { return part.keyNormalDivisor != 0 ? 6 : 3; }

void CGCBMixCreature::ApplyFrameBones(int frame) {
  const McbModelTables& model = tables();
  for (std::size_t i = 0; i < model.morph.size(); ++i) {
    const VAPart& part = model.morph[i];
    int count = 0;
    float* working = QxMeshGetVertices(morphNodes_[i], &count, nullptr, nullptr);
    // A part whose mesh is missing or has a different vertex count keeps its previous pose.
    if (!working || count != part.vertexCount) continue;
    // The frame weight is a fractional key index: 2.4 blends keys 2 and 3 at 0.4, while a weight
    // on the last key uses that key alone.
    const float weight = part.frameWeights[static_cast<std::size_t>(frame)];
    const int key = static_cast<int>(weight);
    const float* first = GetKeyFrameVertices(key, static_cast<int>(i), working);
    if (!first) continue;
    if (weight > static_cast<float>(key) + kMixKeyThreshold && key + 1 < part.keyCount) {
      // The second key goes into the part's shared scratch buffer so the first, in the mesh's own
      // vertices, is not overwritten.
      const float* second = GetKeyFrameVertices(key + 1, static_cast<int>(i), shared_->scratch[i].data());
      LerpVertices(count, first, second, working, weight - static_cast<float>(key), floatsPerKeyVertex(part));
    } else if (first != working) {
      // The key copy may return a pointer other than the buffer it was given; its vertices are
      // then copied into the mesh.
      std::memcpy(working, first, static_cast<std::size_t>(count) * kQxVertexFloats * sizeof(float));
    }
  }
  // Texture scrolling follows the posing and is driven by the total ticks Update has counted.
  shared_->model->ScrollUV(tickTotal_, rigidNodes_, morphNodes_);
}

const float* CGCBMixCreature::GetKeyFrameVertices(int key, int part, float* buffer) {
  if (!shared_ || !buffer || part < 0 || static_cast<std::size_t>(part) >= tables().morph.size()) return nullptr;
  const VAPart& record = tables().morph[static_cast<std::size_t>(part)];
  if (key < 0 || key >= record.keyCount) return nullptr;
  return CopyKeyVertices(buffer, tables(), record, key);
}

// The same pose as ApplyFrameBones builds, but for one part into the caller's buffer, with the
// mesh left untouched.
const float* CGCBMixCreature::GetFrameVertices(int frame, int part, float* buffer) {
  if (!shared_ || !buffer || frame < 0 || frame >= frameCount() || part < 0 ||
      static_cast<std::size_t>(part) >= tables().morph.size())
    return nullptr;
  const VAPart& record = tables().morph[static_cast<std::size_t>(part)];
  const float weight = record.frameWeights[static_cast<std::size_t>(frame)];
  const int key = static_cast<int>(weight);
  const float* first = GetKeyFrameVertices(key, part, buffer);
  if (!first) return nullptr;
  if (weight > static_cast<float>(key) + kMixKeyThreshold && key + 1 < record.keyCount) {
    const float* second = GetKeyFrameVertices(key + 1, part, shared_->scratch[static_cast<std::size_t>(part)].data());
    LerpVertices(record.vertexCount, first, second, buffer, weight - static_cast<float>(key), floatsPerKeyVertex(record));
  } else if (first != buffer) {
    std::memcpy(buffer, first, static_cast<std::size_t>(record.vertexCount) * kQxVertexFloats * sizeof(float));
  }
  return buffer;
}

int CGCBMixCreature::BlendToColumn(int frame, float x) {
  if (frame < 0 || frame >= frameCount()) return 0;
  const McbModelTables& model = tables();
  for (std::size_t i = 0; i < model.morph.size(); ++i) {
    const VAPart& part = model.morph[i];
    int count = 0;
    float* pose = QxMeshGetVertices(morphNodes_[i], &count, nullptr, nullptr);
    if (!pose || count != part.vertexCount) continue;
    const float weight = part.frameWeights[static_cast<std::size_t>(frame)];
    const int key = static_cast<int>(weight);
    const float fraction = weight - static_cast<float>(key);
    float* scratch = shared_->scratch[i].data();
    const float* target = GetKeyFrameVertices(key, static_cast<int>(i), scratch);
    if (!target) continue;
    const int floats = floatsPerKeyVertex(part);
    float toward = x;
    // At or below the threshold the target frame sits on key k, and one lerp by x goes there.
    if (fraction > kMixBlendKeyThreshold) {
      // d / (d + 1) with d = (1 - f) x / (1 - x), in a form that stays finite at x = 1.
      const float first = (1.0f - fraction) * x / ((1.0f - x) + (1.0f - fraction) * x);
      LerpVertices(count, pose, target, pose, first, floats);
      // The next key overwrites the scratch buffer, which is only possible because the lerp toward
      // key k is done; past the last key the scratch still holds key k and the second lerp goes
      // toward it by x.
      if (const float* next = GetKeyFrameVertices(key + 1, static_cast<int>(i), scratch)) {
        target = next;
        toward = x * fraction / (x * fraction + 1.0f);
      }
    }
    LerpVertices(count, pose, target, pose, toward, floats);
  }
  for (std::size_t i = 0; i < model.rigid.size(); ++i) {
    const float* from = &model.rigid[i].frames[static_cast<std::size_t>(currentFrame_) * kMcbMatrixFloats];
    const float* to = &model.rigid[i].frames[static_cast<std::size_t>(frame) * kMcbMatrixFloats];
    float matrix[kMcbMatrixFloats];
    // Every matrix float is interpolated on its own from the current frame's matrix: with x 0.25,
    // an entry going from 4 to 8 becomes 5.
    for (int m = 0; m < kMcbMatrixFloats; ++m) matrix[m] = from[m] + x * (to[m] - from[m]);
    QxNodeSetMatrix(rigidNodes_[i], matrix, 0);
  }
  // The result is 0 even after a full blend; the callers here ignore it.
  return 0;
}

}  // namespace game
