/*
 * Keeps a dense array of up to kMaxWidgets registered widgets, each storing its own slot in
 * index_. It routes pointer and key events to them, to the capture widget and to the owned modal
 * widget, and then lets the hook see each event. Update polls a 30-per-second tick timer, runs
 * widget updates and then drains the hook calls queued meanwhile. Event sounds are loaded on
 * demand into a map keyed by event; plays that may overlap use clones, which are freed once they
 * stop.
 */
#include "game/interface/menu_agency.h"

#include <utility>

#include "engine/audio/qx_sound.h"
#include "game/interface/gm_widget.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

// Indexed by event number; PlayEventSound falls back to these names for events 0 to 3 that have no
// loaded wave yet.
constexpr const char* kMenuEventWaves[] = {"MM_onbut", "MM_hover", "scrollhover", "MM_Useobj"};

// Puts x in the low 16 bits and y above them: (100, 50) packs to 100 + 50 * 65536 = 3276900.
std::intptr_t PackHookPoint(int x, int y) {
  return static_cast<std::intptr_t>(static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16);
}

}  // namespace

int LoadMapSound(std::map<int, QxHandle>& sounds, const char* waveName, int event) {
  // The wave is loaded before the map is touched, so a failed load leaves any earlier wave for the
  // event in place.
  if (!waveName || !*waveName) return 0;
  const QxHandle wave = QxWaveLoad(waveName);
  if (!wave) return 0;
  const auto found = sounds.find(event);
  if (found != sounds.end()) {
    QxWaveFree(found->second);
    found->second = wave;
  } else {
    sounds.emplace(event, wave);
  }
  return 1;
}

void FreeMapSounds(std::map<int, QxHandle>& sounds) {
  for (const auto& [event, wave] : sounds) QxWaveFree(wave);
  sounds.clear();
}

CMenuAgency::CMenuAgency() { timer_.SetRate(30.0); }

CMenuAgency::~CMenuAgency() {
  // The modal widget is owned and deleted; registered and capture widgets are only told to forget
  // the agency.
  if (CGMBase* modal = std::exchange(modal_, nullptr)) delete modal;
  for (int i = 0; i < count_; ++i) widgets_[i]->ForgetReceiver();
  if (capture_) capture_->ForgetReceiver();
  count_ = 0;
  capture_ = nullptr;
  FreeMapSounds(sounds_);
  for (const QxHandle clone : clones_) QxWaveFree(clone);
}

void CMenuAgency::ReleaseSoundClones() {
  // Clones still playing stay in the list; this runs at the start of every PlayEventSound.
  std::erase_if(clones_, [](QxHandle clone) {
    if (QxWaveIsPlaying(clone)) return false;
    QxWaveFree(clone);
    return true;
  });
}

int CMenuAgency::AddWidget(CGMBase* widget) {
  if (count_ >= kMaxWidgets || !widget) return 0;
  for (int i = 0; i < count_; ++i)
    if (widgets_[i] == widget) return 0;
  widgets_[count_] = widget;
  widget->index_ = count_;
  ++count_;
  return 1;
}

int CMenuAgency::RemoveWidget(CGMBase* widget) {
  if (!widget || count_ <= 0) return 0;
  const int index = widget->index_;
  if (index < 0 || index >= count_ || widgets_[index] != widget) return 0;
  // Swapping in the last entry keeps the array dense but not ordered: removing slot 1 of five
  // moves the widget from slot 4 into slot 1. The removed widget's index_ is set to -1 after the
  // moved one's is written, so removing the last widget itself still leaves -1.
  CGMBase* last = widgets_[count_ - 1];
  widgets_[index] = last;
  last->index_ = index;
  widgets_[count_ - 1] = nullptr;
  --count_;
  widget->index_ = -1;
  return 1;
}

void CMenuAgency::RemoveAllWidgets() {
  // Each removal moves the last widget into slot 0, so removing slot 0 count_ times empties the
  // array.
  for (int n = count_; n > 0; --n) RemoveWidget(widgets_[0]);
  count_ = 0;
}

int CMenuAgency::SetCapture(CGMBase* widget) {
  if (!widget) return ReleaseCapture();
  // The capture widget need not be registered; it gets events and updates in addition to the
  // registered ones.
  capture_ = widget;
  return 1;
}

int CMenuAgency::ReleaseCapture() {
  if (!capture_) return 0;
  capture_ = nullptr;
  return 1;
}

int CMenuAgency::LoadSound(const char* waveName, int event) { return LoadMapSound(sounds_, waveName, event); }

int CMenuAgency::PlayEventSound(int event, int flags) {
  ReleaseSoundClones();
  auto found = sounds_.find(event);
  if (found == sounds_.end()) {
    if (event < 0 || event >= static_cast<int>(std::size(kMenuEventWaves))) return 0;
    if (!LoadSound(kMenuEventWaves[event], event)) return 0;
    found = sounds_.find(event);
  }
  // Nonzero flags play the shared wave itself. Zero plays a fresh clone, so repeated plays can
  // overlap.
  if (flags) return QxWavePlay(found->second, flags);
  const QxHandle clone = QxWaveClone(found->second);
  if (!clone) return 0;
  clones_.push_back(clone);
  return QxWavePlay(clone, 0);
}

int CMenuAgency::StopEventSound(int event) {
  const auto found = sounds_.find(event);
  return found == sounds_.end() ? 0 : QxWaveStop(found->second);
}

QxHandle CMenuAgency::SoundWave(int event) const {
  const auto found = sounds_.find(event);
  return found == sounds_.end() ? 0 : found->second;
}

int CMenuAgency::Update() {
  const int due = timer_.Poll();
  if (!paused_ && due > 0) UpdateWidgets(due);
  return due;
}

int CMenuAgency::UpdateWidgets(int frames) {
  // Catches up at most three frames, so seven due ticks update as three.
  if (frames > kMaxUpdateFrames) frames = kMaxUpdateFrames;
  // A widget's update may register or remove widgets: the count is read again each time.
  for (int i = 0; i < count_; ++i) {
    CGMBase* widget = widgets_[i];
    if (widget->disabled_) continue;
    widget->Update(frames);
    widget->UpdateAnimation(frames);
  }
  if (capture_ && !capture_->disabled_) {
    capture_->Update(frames);
    capture_->UpdateAnimation(frames);
  }
  // The queue is taken out before the hook runs, so calls the hook queues wait for the next
  // update.
  std::vector<HookCall> calls = std::exchange(queue_, {});
  if (!calls.empty() && !hook_) platform::debugTrace("Menu agency: queued hook calls dropped, no hook is set\n");
  if (hook_)
    for (const HookCall& call : calls) hook_(call[0], call[1], call[2], call[3]);
  return 1;
}

int CMenuAgency::SetPaused(int paused) {
  if (paused == paused_) return 0;
  paused_ = paused;
  return 1;
}

void CMenuAgency::SetModal(CGMBase* widget) {
  // The same pointer is ignored so the widget being kept is not deleted.
  if (widget == modal_) return;
  delete std::exchange(modal_, widget);
}

int CMenuAgency::CallHook(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
  if (hook_) return hook_(a, b, c, d);
  platform::debugTrace("Menu agency: hook call without a hook\n");
  return 0;
}

void CMenuAgency::SetHook(Hook hook) { hook_ = std::move(hook); }

int CMenuAgency::QueueHookCall(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
  if (static_cast<int>(queue_.size()) >= kMaxQueuedCalls) return 0;
  queue_.push_back({a, b, c, d});
  return 1;
}

void CMenuAgency::ForgetWidget(CGMBase* widget) {
  if (capture_ == widget) capture_ = nullptr;
  if (modal_ == widget) modal_ = nullptr;
}

int CMenuAgency::Deliver(CGMBase& widget, Pointer kind, int x, int y) {
  switch (kind) {
    case Pointer::LButtonDown:
      return widget.OnLButtonDown(x, y);
    case Pointer::RButtonDown:
      return widget.OnRButtonDown(x, y);
    case Pointer::MouseMove:
      return widget.OnMouseMove(x, y);
    case Pointer::Drag:
      return widget.OnDrag(x, y);
    case Pointer::LButtonUp:
      return widget.OnLButtonUp(x, y);
  }
  return 0;
}

int CMenuAgency::DistributePointer(Pointer kind, int x, int y) {
  // Button events reach only visible widgets; moves and drags also reach hidden ones that are
  // enabled.
  const bool needsVisible = kind == Pointer::LButtonDown || kind == Pointer::RButtonDown || kind == Pointer::LButtonUp;
  const auto takesPart = [needsVisible](const CGMBase& widget) {
    return !widget.disabled_ && (!needsVisible || widget.visible_);
  };
  bool delivered = false;
  int result = 0;
  const auto deliver = [&](CGMBase& widget) {
    result = Deliver(widget, kind, x, y);
    delivered = true;
  };
  // While a modal widget exists it takes the pointer alone, and no registered widget sees the
  // event.
  if (modal_) {
    if (takesPart(*modal_)) {
      if (kind != Pointer::LButtonDown) {
        deliver(*modal_);
      } else if (modal_->HitTest(x, y)) {
        deliver(*modal_);
        delete std::exchange(modal_, nullptr);  // a click inside a modal widget closes it
      }
    }
  } else {
    for (int i = 0; i < count_; ++i) {
      CGMBase* widget = widgets_[i];
      if (!takesPart(*widget)) continue;
      // Left-button-down goes only to widgets under the point. Other kinds go to every widget
      // taking part, and result keeps the last one's answer.
      if (kind == Pointer::LButtonDown && !widget->HitTest(x, y)) continue;
      deliver(*widget);
    }
  }
  if (capture_ && !capture_->disabled_ && capture_->visible_ &&
      (kind != Pointer::LButtonDown || capture_->HitTest(x, y)))
    deliver(*capture_);
  // Indexed by Pointer's value, so this order must follow the enum's.
  static constexpr int kHookCodes[] = {kHookLButtonDown, kHookRButtonDown, kHookMouseMove, kHookDrag,
                                       kHookLButtonUp};
  // A set hook's answer replaces the widgets'. With no delivery and no hook, the result is count_.
  if (hook_) return hook_(kHookCodes[static_cast<int>(kind)], PackHookPoint(x, y), 0, 0);
  return delivered ? result : count_;
}

int CMenuAgency::OnLButtonDown(int x, int y) { return DistributePointer(Pointer::LButtonDown, x, y); }
int CMenuAgency::OnRButtonDown(int x, int y) { return DistributePointer(Pointer::RButtonDown, x, y); }
int CMenuAgency::OnMouseMove(int x, int y) { return DistributePointer(Pointer::MouseMove, x, y); }
int CMenuAgency::OnDrag(int x, int y) { return DistributePointer(Pointer::Drag, x, y); }
int CMenuAgency::OnLButtonUp(int x, int y) { return DistributePointer(Pointer::LButtonUp, x, y); }

int CMenuAgency::OnKey(int key, int flag) {
  int result = count_;
  for (int i = 0; i < count_; ++i)
    if (!widgets_[i]->disabled_) result = widgets_[i]->OnKey(key, flag);
  if (hook_) return hook_(kHookKey, key, flag, 0);
  return result;
}

CMenuAgency& MenuAgency() {
  static CMenuAgency agency;
  return agency;
}

}  // namespace game
