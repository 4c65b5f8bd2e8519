// The menu agency: the one registry of menu widgets (gm_widget.h). It hands them the mouse and
// the keys, plays the four menu event sounds and runs their per-frame updates from its own tick
// timer; a hook of the game may watch every event and take calls the widgets queue for it.
// Two plain functions make the agency, or any other receiver of the same input operations,
// the target of the engine's mouse and key callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/components/tick_timer.h"

namespace game {

class CGMBase;

// The input operations the engine's callbacks are bound to.
class CMenuInputReceiver {
 public:
  virtual ~CMenuInputReceiver() = default;
  virtual int OnLButtonDown(int x, int y) = 0;
  virtual int OnRButtonDown(int x, int y) = 0;
  virtual int OnMouseMove(int x, int y) = 0;
  virtual int OnDrag(int x, int y) = 0;
  virtual int OnLButtonUp(int x, int y) = 0;
  virtual int OnKey(int key, int flag) = 0;
};

class CMenuAgency : public CMenuInputReceiver {
 public:
  static constexpr int kMaxWidgets = 200;
  static constexpr int kMaxQueuedCalls = 200;
  static constexpr int kMaxUpdateFrames = 3;
  // The hook's codes for the events it sees.
  static constexpr int kHookLButtonDown = 16;
  static constexpr int kHookLButtonUp = 17;
  static constexpr int kHookRButtonDown = 18;
  static constexpr int kHookMouseMove = 20;
  static constexpr int kHookDrag = 21;
  static constexpr int kHookKey = 22;
  // The event sounds loaded on first use.
  static constexpr int kEventButton = 0;  // "MM_onbut"
  static constexpr int kEventHover = 1;   // "MM_hover"
  static constexpr int kEventScroll = 2;  // "scrollhover"
  static constexpr int kEventUseItem = 3;  // "MM_Useobj"

  using Hook = std::function<int(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)>;
  using HookCall = std::array<std::intptr_t, 4>;

  CMenuAgency();
  // Frees the waves and the clones, deletes the modal widget and lets the widgets go.
  ~CMenuAgency() override;
  CMenuAgency(const CMenuAgency&) = delete;
  CMenuAgency& operator=(const CMenuAgency&) = delete;

  // Frees every clone that has stopped playing.
  virtual void ReleaseSoundClones();
  // 0 when 200 are registered, the widget is null or already registered.
  virtual int AddWidget(CGMBase* widget);
  // The last widget moves into the place of the removed one; 0 for a widget not registered.
  virtual int RemoveWidget(CGMBase* widget);
  virtual void RemoveAllWidgets();
  // Null releases the capture (0 when there was none).
  virtual int SetCapture(CGMBase* widget);
  virtual int ReleaseCapture();
  // Loads the wave for the event into the agency's map; 0 when it cannot be loaded.
  virtual int LoadSound(const char* waveName, int event);
  // Flags 0 play a clone, so that the sound may overlap itself; 0 for an unknown event.
  virtual int PlayEventSound(int event, int flags);
  virtual int StopEventSound(int event);
  // Polls the timer and, unless paused, updates the widgets; the due ticks.
  virtual int Update();
  virtual int UpdateWidgets(int frames);
  virtual int SetPaused(int paused);
  // The agency owns the modal widget from here on (and deletes an earlier one).
  virtual void SetModal(CGMBase* widget);
  // The hook's answer; 0, with a developer trace, when no hook is set. The battle system sets
  // it when it is built; without it pointer and key input reach only the widgets.
  virtual int CallHook(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
  virtual void SetHook(Hook hook);
  bool HasHook() const { return static_cast<bool>(hook_); }
  // 0 when 200 calls are queued.
  virtual int QueueHookCall(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
  int OnLButtonDown(int x, int y) override;
  int OnRButtonDown(int x, int y) override;
  int OnMouseMove(int x, int y) override;
  int OnDrag(int x, int y) override;
  int OnLButtonUp(int x, int y) override;
  int OnKey(int key, int flag) override;

  // A widget that is being destroyed stops being the capture or modal widget.
  void ForgetWidget(CGMBase* widget);

  int WidgetCount() const { return count_; }
  CGMBase* Widget(int index) const { return index >= 0 && index < count_ ? widgets_[index] : nullptr; }
  CGMBase* Capture() const { return capture_; }
  CGMBase* Modal() const { return modal_; }
  int QueuedCalls() const { return static_cast<int>(queue_.size()); }
  int IsPaused() const { return paused_; }
  QxHandle SoundWave(int event) const;
  int CloneCount() const { return static_cast<int>(clones_.size()); }

 private:
  enum class Pointer { LButtonDown, RButtonDown, MouseMove, Drag, LButtonUp };
  int DistributePointer(Pointer kind, int x, int y);
  static int Deliver(CGMBase& widget, Pointer kind, int x, int y);

  int count_ = 0;
  std::array<CGMBase*, kMaxWidgets> widgets_{};
  std::vector<HookCall> queue_;
  int paused_ = 0;
  CGMBase* capture_ = nullptr;
  CGMBase* modal_ = nullptr;
  std::vector<QxHandle> clones_;
  CTickTimer timer_;
  Hook hook_;
  std::map<int, QxHandle> sounds_;
};

// The agency of the game, alive for the whole run.
CMenuAgency& MenuAgency();

// Loads a wave into a sound map for an event, freeing the wave it replaces; 0 when the wave
// cannot be loaded (the map is then unchanged).
int LoadMapSound(std::map<int, QxHandle>& sounds, const char* waveName, int event);
// Frees every wave of a sound map and empties it.
void FreeMapSounds(std::map<int, QxHandle>& sounds);

// Binds the engine's left and right buttons, mouse moves and the keys left, right, up, down,
// Delete and Insert to the receiver; null forgets it, clears those handlers and unbinds the keys.
void SetMenuInputTarget(CMenuInputReceiver* receiver);
// Makes the receiver the target and binds Escape to its OnKey; null unbinds Escape and keeps
// the receiver.
void SetMenuEscapeTarget(CMenuInputReceiver* receiver);

}  // namespace game
