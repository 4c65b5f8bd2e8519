/*
 * Keeps one current manager in a file-level pointer and runs the frame: it moves the pending
 * window onto the stack, updates the top window and the cursor, delivers queued messages and
 * closes requested windows. Windows reach the stack only through the pending slot: a window's
 * constructor registers it, the next Update pushes it, and a window registered while another is
 * pending is displaced into a list that the next update deletes. The deleting loops here take each
 * window out before deleting it, and window destructors call ForgetWindow for any other path.
 * Input goes only to the top window's subtree, then to the cursor.
 */
#include "game/interface/am_window_manager.h"

#include <algorithm>

#include "engine/audio/qx_sound.h"
#include "game/interface/am_ime_bar.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_object.h"
#include "game/interface/am_text.h"
#include "game/interface/am_window.h"

namespace game {
namespace {

// Set only by AmCreateWindowManager and cleared by AmDestroyWindowManager after the delete.
CAmWndManager* amCurrentManager = nullptr;

template <typename T>
void amErase(std::vector<T*>& list, const T* item) {
  // Every copy of the item is removed; the remaining entries keep their order.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

CAmWndManager::CAmWndManager() {
  // PostMessage refuses messages beyond kQueueRoom, so with this reserve the queue never
  // reallocates.
  queue_.reserve(kQueueRoom);
  QxAppAllowInputLanguageChange(1);
  imeBar_ = new CAmIMEBar();
}

CAmWndManager::~CAmWndManager() {
  // Deleting a window makes it forget itself here, so each is taken off before it goes. The top
  // goes first: a window opened over another may still point into its owner as it is destroyed
  // (the title's settings window writes its result record in the title screen).
  while (!stack_.empty()) {
    CAmWnd* window = stack_.back();
    stack_.pop_back();
    AmDelete(window);
  }
  // Displaced windows never entered the stack, so they are not covered by the loop above.
  while (!displaced_.empty()) {
    CAmWnd* window = displaced_.back();
    displaced_.pop_back();
    AmDelete(window);
  }
  if (CAmWnd* pending = pendingWindow_) {
    pendingWindow_ = nullptr;
    AmDelete(pending);
  }
  AmDelete(cursor_);
  cursor_ = nullptr;
  AmDelete(imeBar_);
  imeBar_ = nullptr;
  // During a sweep after the engine stopped, the handles are only dropped, never passed to the
  // engine.
  if (AmEngineCallsAllowed())
    for (const auto& [id, wave] : sounds_) QxWaveFree(wave);
  sounds_.clear();
}

void CAmWndManager::Update(int frames) {
  // A stall reported as 10 frames is updated as 3.
  frames = std::min(frames, kMaxFrames);
  // The push comes before the empty check, so the first window opened appears on this update; with
  // an empty stack nothing else runs, queued messages wait and TextBudget is not reset.
  PushPendingWindow();
  if (stack_.empty()) return;
  stack_.back()->BroadcastUpdate(frames);
  if (cursor_) cursor_->Update(frames);
  // Messages are delivered before closing, so a window closed this frame still exists while this
  // frame's messages reach it.
  DeliverQueue();
  CloseRequested();
  TextBudget = kTextBudgetPerFrame;
}

void CAmWndManager::PushPendingWindow() {
  while (!displaced_.empty()) {
    CAmWnd* window = displaced_.back();
    displaced_.pop_back();
    AmDelete(window);
  }
  if (!pendingWindow_) return;
  stack_.push_back(pendingWindow_);
  pendingWindow_ = nullptr;
  // The whole stack is renumbered because ForgetWindow may have removed a window from the middle;
  // with A, B, C stacked and B forgotten, C gets index 1 again here.
  for (std::size_t i = 0; i < stack_.size(); ++i) stack_[i]->StackIndex = static_cast<int>(i);
}

void CAmWndManager::DeliverQueue() {
  // The end is read again after each message, so that messages posted by handlers arrive in
  // this same pass; the storage never moves, since posting never goes past its reserved room.
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const AmMessage message = queue_[i];
    // A null sender marks an object destroyed after posting, and its message is dropped.
    if (message.sender) message.sender->SendToParents(message.id, message.p1, message.p2, message.sender);
  }
  queue_.clear();
}

void CAmWndManager::CloseRequested() {
  CAmWnd* target = closeTarget_;
  // Cleared before any delete, since each deleted window's ForgetWindow would compare against it.
  closeTarget_ = nullptr;
  if (!target) return;
  const auto found = std::find(stack_.begin(), stack_.end(), target);
  // A target not on the stack, still pending or already gone, is dropped; the request is not kept
  // for a later update.
  if (found == stack_.end()) return;
  const std::size_t from = static_cast<std::size_t>(found - stack_.begin());
  // With A, B, C, D stacked and B as target, B, C and D are erased and deleted in that order, each
  // taken off before its delete.
  while (stack_.size() > from) {
    CAmWnd* window = stack_[from];
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(from));
    AmDelete(window);
  }
}

void CAmWndManager::RegisterPendingWindow(CAmWnd* window) {
  // Registering the pending window again does not displace it.
  if (pendingWindow_ && pendingWindow_ != window) displaced_.push_back(pendingWindow_);
  pendingWindow_ = window;
  window->StackIndex = static_cast<int>(stack_.size());
}

void CAmWndManager::RequestClose(CAmWnd* window) {
  // Requests for index 3 and then index 1 leave index 1, which also closes index 3; on equal
  // indices the first request stays.
  if (!closeTarget_ || window->StackIndex < closeTarget_->StackIndex) closeTarget_ = window;
}

void CAmWndManager::ForgetWindow(CAmWnd* window) {
  amErase(stack_, window);
  amErase(displaced_, window);
  if (pendingWindow_ == window) pendingWindow_ = nullptr;
  if (closeTarget_ == window) closeTarget_ = nullptr;
}

void CAmWndManager::RecordDestroyed(CAmObject* object) {
  // Entries are nulled, not erased, so DeliverQueue's running index stays valid when an object is
  // destroyed mid-delivery.
  for (AmMessage& message : queue_)
    if (message.sender == object) message.sender = nullptr;
}

void CAmWndManager::PostMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  // Messages past the hundredth are dropped without notice.
  if (queue_.size() >= kQueueRoom) return;
  queue_.push_back({id, p1, p2, sender});
}

CAmWnd* CAmWndManager::GetTopWindow() const {
  if (!stack_.empty()) return stack_.back();
  return pendingWindow_;
}

void CAmWndManager::PlaySound(int id) {
  const auto found = sounds_.find(id);
  if (found != sounds_.end()) QxWavePlay(found->second, 0);
}

int CAmWndManager::LoadSound(int id, const char* waveName) {
  // A null name or a failed load returns before the map is touched, so the previous wave stays.
  const QxHandle wave = waveName ? QxWaveLoad(waveName) : 0;
  if (!wave) return 0;
  const auto found = sounds_.find(id);
  if (found != sounds_.end()) {
    // The replaced wave is freed before the new handle takes its entry.
    QxWaveFree(found->second);
    found->second = wave;
  } else {
    sounds_.emplace(id, wave);
  }
  return 1;
}

void CAmWndManager::RefreshImeBar() {
  if (imeBar_) imeBar_->Refresh();
}

template <typename Deliver>
void CAmWndManager::DeliverInput(const Deliver& deliver) {
  if (stack_.empty()) return;
  // Windows below the top receive no input at all.
  deliver(*stack_.back());
  if (cursor_) deliver(*cursor_);
}

void CAmWndManager::DeliverLButtonDown(int x, int y) {
  DeliverInput([x, y](CAmObject& root) { root.BroadcastLButtonDown(x, y); });
}
void CAmWndManager::DeliverLButtonUp(int x, int y) {
  DeliverInput([x, y](CAmObject& root) { root.BroadcastLButtonUp(x, y); });
}
void CAmWndManager::DeliverRButtonDown(int x, int y) {
  DeliverInput([x, y](CAmObject& root) { root.BroadcastRButtonDown(x, y); });
}
void CAmWndManager::DeliverMouseMove(int x, int y) {
  DeliverInput([x, y](CAmObject& root) { root.BroadcastMouseMove(x, y); });
}
void CAmWndManager::DeliverDragMove(int x, int y) {
  DeliverInput([x, y](CAmObject& root) { root.BroadcastDragMove(x, y); });
}
void CAmWndManager::DeliverKey(int keyCode, int down) {
  DeliverInput([keyCode, down](CAmObject& root) { root.BroadcastKey(keyCode, down); });
  // Cleared only after both the window and the cursor have seen the key, so the value does not
  // carry over to the next key or character.
  AmInputConsumed = 0;
}
void CAmWndManager::DeliverChar(int character) {
  DeliverInput([character](CAmObject& root) { root.BroadcastChar(character); });
  AmInputConsumed = 0;
}

CAmWndManager* AmCurrentWindowManager() { return amCurrentManager; }

void AmCreateWindowManager() {
  // Replacing a manager deletes all windows of the old one.
  AmDestroyWindowManager();
  amCurrentManager = new CAmWndManager();
}

void AmDestroyWindowManager() {
  if (!amCurrentManager) return;
  // Input is unbound only while the engine may still be called.
  if (AmEngineCallsAllowed()) AmBindInput(0);
  // The reference stays while the windows go, so that their objects' queued messages and
  // stack entries are forgotten; it is cleared once the manager is gone.
  delete amCurrentManager;
  amCurrentManager = nullptr;
}

void AmUpdateWindows(int frames) {
  if (amCurrentManager) amCurrentManager->Update(frames);
}

void AmEnableInput(int flag) { AmBindInput(flag ? 1 : 0); }

CAmMouse* AmGetCursor() { return amCurrentManager ? amCurrentManager->Cursor() : nullptr; }

int AmLoadSound(int id, const char* waveName) {
  return amCurrentManager ? amCurrentManager->LoadSound(id, waveName) : 0;
}

CAmWnd* AmGetTopWindow() { return amCurrentManager ? amCurrentManager->GetTopWindow() : nullptr; }

}  // namespace game
