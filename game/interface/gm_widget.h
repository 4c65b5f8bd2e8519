// The menu widgets: small 2D pieces on one engine image each, outside both window libraries,
// registered with a receiver (normally the one menu agency, menu_agency.h) that hands them the
// mouse, the keys and their per-frame updates. CGMMsgSender is a hot area that forwards the
// mouse to a target of its own.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/qx_core.h"
#include "game/components/tick_timer.h"

namespace game {

class CMenuAgency;

class CGMBase {
 public:
  static constexpr double kTimerRate = 10.0;

  explicit CGMBase(int kind);
  // Unregisters from the receiver and frees the waves of its sound map.
  virtual ~CGMBase();
  CGMBase(const CGMBase&) = delete;
  CGMBase& operator=(const CGMBase&) = delete;

  virtual int Update(int frames) = 0;
  // Advances the timed move; 1.
  virtual int UpdateAnimation(int elapsed);
  // Asks the receiver to register this widget and keeps it when accepted; 0 for null.
  virtual int AttachReceiver(CMenuAgency* receiver);
  virtual int DetachReceiver();
  virtual int IsAttached() const { return receiver_ ? 1 : 0; }
  virtual void Show(int visible);
  // Moves the image (relative to its parent sprite); 0 without image.
  virtual int MoveTo(int x, int y);
  virtual void SetUserValue(std::intptr_t value) { userValue_ = value; }
  // Loads the wave for the event, replacing (and freeing) an earlier one; 0 when it cannot
  // be loaded, the map then unchanged.
  virtual int AddSound(const char* waveName, int event);
  // Plays the event's wave; an event without one goes to the receiver (else the agency).
  virtual int PlayWidgetSound(int event, int flags);
  virtual int StopWidgetSound(int event);
  virtual int SetId(int id);
  virtual int HitTest(int x, int y);
  // Starts a timed move towards (x, y) over `frames`; 0 for frames below 1.
  virtual int StartMove(int mode, int x, int y, int frames);
  virtual int OnLButtonDown(int x, int y);
  virtual int OnLButtonUp(int x, int y);
  virtual int OnRButtonDown(int x, int y);
  virtual int OnSpare(int x, int y);
  virtual int OnMouseMove(int x, int y);
  virtual int OnDrag(int x, int y);
  virtual int OnKey(int key, int flag);
  // The image's drawing offset and depth.
  virtual void SetLayer(int x, int y, int depth);
  // Refused (0) for a widget of the same kind value.
  virtual int SetParent(CGMBase* parent);
  // SetParent, then the image is attached under the parent's image.
  virtual int SetParentAndAttach(CGMBase* parent);
  virtual int SetId2(int id) { return SetId(id); }
  // The parent's OnChildNotify and the receiver's hook, both with this widget as sender.
  virtual int Notify(std::intptr_t a, std::intptr_t b, std::intptr_t c);
  // Queues a hook call at the receiver; 0 without receiver.
  virtual int ForwardToReceiver(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
  virtual int OnChildNotify(std::intptr_t a, std::intptr_t b, std::intptr_t c, CGMBase* child);

  CMenuAgency* Receiver() const { return receiver_; }
  CGMBase* Parent() const { return parent_; }
  int Id() const { return id_; }
  int Kind() const { return kind_; }
  QxHandle Image() const { return image_; }
  int Index() const { return index_; }
  int IsDisabled() const { return disabled_; }
  int IsVisible() const { return visible_; }
  void SetDisabled(int disabled) { disabled_ = disabled; }
  void SetVisible(int visible) { visible_ = visible; }
  std::intptr_t UserValue() const { return userValue_; }
  QxHandle SoundWave(int event) const;
  bool IsMoving() const { return move_.moving; }
  // The rate (ticks per second) of the timer that paces the widget's own animation.
  void SetTimerRate(double ticksPerSecond) { timer_.SetRate(ticksPerSecond); }
  double TimerRate() const { return timer_.Rate(); }

 protected:
  friend class CMenuAgency;

  // Forgets the receiver without asking it (the receiver let the widget go itself).
  void ForgetReceiver() { receiver_ = nullptr; }

  CMenuAgency* receiver_ = nullptr;
  CGMBase* parent_ = nullptr;
  int id_ = 0;
  QxHandle image_ = 0;
  int index_ = -1;
  int disabled_ = 0;
  int visible_ = 1;
  CTickTimer timer_;
  int kind_ = 0;
  std::intptr_t userValue_ = 0;
  int offsetX_ = 0, offsetY_ = 0, depth_ = 0;  // the image's drawing offset and depth
  std::map<int, QxHandle> sounds_;

 private:
  struct TimedMove {
    int mode = 0;
    int targetX = 0, targetY = 0;
    int startX = 0, startY = 0;
    int frames = 0;
    int progress = 0;
    bool moving = false;
  };
  TimedMove move_;
};

// What a message sender forwards the mouse to.
class CGMMsgTarget {
 public:
  virtual ~CGMMsgTarget() = default;
  virtual void OnSenderPress(int x, int y) = 0;
  virtual void OnSenderRelease(int x, int y) = 0;
  virtual void OnSenderMove(int x, int y) = 0;
};

// A hot area over the whole screen: every left press, left release and mouse move that
// reaches it goes on to its target.
class CGMMsgSender : public CGMBase {
 public:
  explicit CGMMsgSender(int kind) : CGMBase(kind) {}

  int Update(int) override { return 0; }
  int HitTest(int, int) override { return 1; }
  int OnLButtonDown(int x, int y) override;
  int OnLButtonUp(int x, int y) override;
  int OnMouseMove(int x, int y) override;
  virtual void SetTarget(CGMMsgTarget* target) { target_ = target; }

  CGMMsgTarget* Target() const { return target_; }

 private:
  CGMMsgTarget* target_ = nullptr;
};

}  // namespace game
