// The toolkit's window manager: the stack of open toolkit windows (only the top one gets input
// and updates), the once-per-frame update that delivers the queued messages and closes windows,
// the interface's sounds by id, the input-method bar and the mouse cursor object. One manager
// exists at a time; the interface controller creates it and calls its update while a screen is
// open. The free functions below are the controller's view of the toolkit.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/am_message.h"

namespace game {

class CAmObject;
class CAmWnd;
class CAmMouse;
class CAmIMEBar;

class CAmWndManager {
 public:
  static constexpr std::size_t kQueueRoom = 100;
  static constexpr int kMaxFrames = 3;

  // Allows input-language changes and builds the (hidden) input-method bar.
  CAmWndManager();
  // Deletes the windows still on the stack (bottom first), the pending window, the cursor
  // and the bar, and frees the sounds.
  ~CAmWndManager();
  CAmWndManager(const CAmWndManager&) = delete;
  CAmWndManager& operator=(const CAmWndManager&) = delete;

  // The frame update: pushes the pending window, updates the top window and the cursor,
  // delivers the queue, closes what was asked to close and gives the text budget back.
  void Update(int frames);
  // The window enters the stack at the next update. A window already pending is displaced
  // and deleted at that update (it never enters the stack).
  void RegisterPendingWindow(CAmWnd* window);
  // Closes the window, and every window above it, at the end of this frame's update; of
  // several requests in one frame the lowest window wins.
  void RequestClose(CAmWnd* window);
  // A deleted window leaves the stack, the pending slot and the close request.
  void ForgetWindow(CAmWnd* window);
  // The object's messages still queued are dropped (by identity: an object made later at
  // the same address keeps its own).
  void RecordDestroyed(CAmObject* object);
  // Queues a message unless 100 are pending.
  void PostMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender);
  CAmWnd* GetTopWindow() const;
  // Plays the sound of an id once; nothing for an unknown id.
  void PlaySound(int id);
  // Loads a wave for an id (a wave already there is freed); 0 and no change when it fails.
  int LoadSound(int id, const char* waveName);
  // Shows the input-method bar with the current description, or hides it when there is none.
  void RefreshImeBar();

  // The wave of a sound id, 0 for none.
  QxHandle SoundWave(int id) const {
    const auto found = sounds_.find(id);
    return found == sounds_.end() ? 0 : found->second;
  }
  void SetCursor(CAmMouse* cursor) { cursor_ = cursor; }
  CAmMouse* Cursor() const { return cursor_; }
  CAmIMEBar* ImeBar() const { return imeBar_; }
  const std::vector<CAmWnd*>& Stack() const { return stack_; }
  CAmWnd* PendingWindow() const { return pendingWindow_; }
  std::size_t PendingMessages() const { return queue_.size(); }

  // Input from the engine's callbacks: to the top window's subtree, then the cursor's.
  void DeliverLButtonDown(int x, int y);
  void DeliverLButtonUp(int x, int y);
  void DeliverRButtonDown(int x, int y);
  void DeliverMouseMove(int x, int y);
  void DeliverDragMove(int x, int y);
  void DeliverKey(int keyCode, int down);
  void DeliverChar(int character);

 private:
  template <typename Deliver>
  void DeliverInput(const Deliver& deliver);
  void PushPendingWindow();
  void DeliverQueue();
  void CloseRequested();

  std::vector<CAmWnd*> stack_;  // bottom first; owned
  CAmMouse* cursor_ = nullptr;  // owned once registered
  std::vector<AmMessage> queue_;
  std::map<int, QxHandle> sounds_;
  CAmIMEBar* imeBar_ = nullptr;  // owned
  CAmWnd* pendingWindow_ = nullptr;
  std::vector<CAmWnd*> displaced_;  // displaced from the pending slot, deleted at the next update
  CAmWnd* closeTarget_ = nullptr;
};

// The current manager, or null.
CAmWndManager* AmCurrentWindowManager();

// Builds the manager and makes it current (a previous one is destroyed first).
void AmCreateWindowManager();
// Unbinds the toolkit's input, destroys the manager and clears the current reference.
void AmDestroyWindowManager();
void AmUpdateWindows(int frames);
// Binds (1) or unbinds (0) the toolkit's input callbacks in the engine.
void AmEnableInput(int flag);
void AmBindInput(int on);
CAmMouse* AmGetCursor();
int AmLoadSound(int id, const char* waveName);
// The top window; with an empty stack the pending window; else null.
CAmWnd* AmGetTopWindow();

}  // namespace game
