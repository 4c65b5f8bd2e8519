/*
 * Implements the shared widget behaviour: registering with and leaving a receiver, a per-event
 * sound map, a timed move and notification of the parent and receiver. Input handlers default to
 * doing nothing. Each frame UpdateAnimation places the image from the move's progress and then
 * advances that progress, and StartMove sets up the move. Sounds without their own wave fall back
 * to the receiver, or to the global agency when there is none.
 */
#include "game/interface/gm_widget.h"

#include "engine/audio/qx_sound.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/menu_agency.h"

namespace game {

// The widget's own timer starts at kTimerRate, ten ticks per second.
CGMBase::CGMBase(int kind) : kind_(kind) { timer_.SetRate(kTimerRate); }

CGMBase::~CGMBase() {
  // If the registry refuses removal, receiver_ stays set and ForgetWidget runs.
  CGMBase::DetachReceiver();
  if (receiver_) receiver_->ForgetWidget(this);  // a capture widget is not in the registry
  FreeMapSounds(sounds_);
}

int CGMBase::UpdateAnimation(int elapsed) {
  if (!move_.moving) return 1;
  // The position follows the progress reached so far; the progress moves on afterwards.
  const double t = static_cast<double>(move_.progress) / move_.frames;
  int x = 0, y = 0;
  if (move_.mode == 0) {
    x = static_cast<int>(t * (move_.startX - move_.targetX));
    y = static_cast<int>(t * (move_.startY - move_.targetY));
  } else if (move_.mode == 1) {
    const double u = 1.0 - t;
    x = static_cast<int>(move_.startX - u * u * (move_.startX - move_.targetX));
    y = static_cast<int>(move_.startY - u * u * (move_.startY - move_.targetY));
  }
  // For a mode other than 0 or 1, x and y stay 0 and the image goes to (0,0).
  QxSpriteSetPosition(image_, x, y);
  // The move ends one call after progress reaches frames, so the final position is set before
  // moving is cleared.
  if (move_.progress >= move_.frames) {
    move_.moving = false;
    return 1;
  }
  move_.progress += elapsed;
  if (move_.progress < 0) move_.progress = 0;
  // Progress is clamped to 0 through frames, so a negative or large elapsed value cannot
  // overshoot.
  if (move_.progress > move_.frames) move_.progress = move_.frames;
  return 1;
}

int CGMBase::AttachReceiver(CMenuAgency* receiver) {
  if (!receiver) return 0;
  if (!receiver->AddWidget(this)) return 0;
  receiver_ = receiver;
  return 1;
}

int CGMBase::DetachReceiver() {
  if (!receiver_) return 0;
  // A refused removal keeps receiver_, so IsAttached still reports 1.
  if (!receiver_->RemoveWidget(this)) return 0;
  receiver_ = nullptr;
  return 1;
}

void CGMBase::Show(int) {}

int CGMBase::MoveTo(int x, int y) {
  if (!image_) return 0;
  QxSpriteSetPosition(image_, x, y);
  return 1;
}

int CGMBase::AddSound(const char* waveName, int event) { return LoadMapSound(sounds_, waveName, event); }

int CGMBase::PlayWidgetSound(int event, int flags) {
  const auto found = sounds_.find(event);
  if (found != sounds_.end()) return QxWavePlay(found->second, flags);
  // The fallback is this widget's receiver, or the global agency when none is attached.
  return (receiver_ ? *receiver_ : MenuAgency()).PlayEventSound(event, flags);
}

int CGMBase::StopWidgetSound(int event) {
  const auto found = sounds_.find(event);
  return found == sounds_.end() ? 0 : QxWaveStop(found->second);
}

QxHandle CGMBase::SoundWave(int event) const {
  const auto found = sounds_.find(event);
  return found == sounds_.end() ? 0 : found->second;
}

int CGMBase::SetId(int id) {
  id_ = id;
  return 1;
}

int CGMBase::HitTest(int, int) { return 0; }

int CGMBase::StartMove(int mode, int x, int y, int frames) {
  if (frames < 1) return 0;
  move_.mode = mode;
  move_.targetX = x;
  move_.targetY = y;
  move_.frames = frames;
  move_.progress = 0;
  // The start is zeroed first in case the position query leaves it unwritten.
  move_.startX = move_.startY = 0;
  QxSpriteGetAbsolutePosition(image_, &move_.startX, &move_.startY);
  // The image jumps to the target at once. UpdateAnimation overwrites the position from the next
  // frame on.
  QxSpriteSetPosition(image_, x, y);
  move_.moving = true;
  return 1;
}

int CGMBase::OnLButtonDown(int, int) { return 0; }
int CGMBase::OnLButtonUp(int, int) { return 0; }
int CGMBase::OnRButtonDown(int, int) { return 0; }
int CGMBase::OnSpare(int, int) { return 0; }
int CGMBase::OnMouseMove(int, int) { return 0; }
int CGMBase::OnDrag(int, int) { return 0; }
int CGMBase::OnKey(int, int) { return 0; }

void CGMBase::SetLayer(int x, int y, int depth) {
  offsetX_ = x;
  offsetY_ = y;
  depth_ = depth;
  QxSpriteSetAnchor(image_, x, y, depth);
}

int CGMBase::SetParent(CGMBase* parent) {
  // A null parent is accepted and clears the link. Only a parent with the same kind value is
  // refused.
  if (parent && parent->kind_ == kind_) return 0;
  parent_ = parent;
  return 1;
}

int CGMBase::SetParentAndAttach(CGMBase* parent) {
  if (!SetParent(parent)) return 0;
  // Without a parent, the image is re-parented to handle 0.
  QxSpriteSetParent(image_, parent ? parent->image_ : 0);
  return 1;
}

int CGMBase::Notify(std::intptr_t a, std::intptr_t b, std::intptr_t c) {
  int result = 0;
  if (parent_) result = parent_->OnChildNotify(a, b, c, this);
  // When both exist, the receiver's result replaces the parent's.
  if (receiver_) result = receiver_->CallHook(a, b, c, reinterpret_cast<std::intptr_t>(this));
  return result;
}

int CGMBase::ForwardToReceiver(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
  return receiver_ ? receiver_->QueueHookCall(a, b, c, d) : 0;
}

int CGMBase::OnChildNotify(std::intptr_t, std::intptr_t, std::intptr_t, CGMBase*) { return 0; }

int CGMMsgSender::OnLButtonDown(int x, int y) {
  // The sender reports every event as unhandled (0) whether or not a target exists.
  if (target_) target_->OnSenderPress(x, y);
  return 0;
}

int CGMMsgSender::OnLButtonUp(int x, int y) {
  if (target_) target_->OnSenderRelease(x, y);
  return 0;
}

int CGMMsgSender::OnMouseMove(int x, int y) {
  if (target_) target_->OnSenderMove(x, y);
  return 0;
}

}  // namespace game
