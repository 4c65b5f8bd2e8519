// The loading animation: while a stage loads, the main thread stays inside one timer callback
// for a long time, so a second thread shows the "loading" sprite and presents the screen on its
// own. The thread is never killed: it is asked to stop, woken and joined, so the main thread
// draws again only after it has ended.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/twod/qx_sprites.h"
#include "game/components/tick_timer.h"

namespace game {

// The process-wide loading sprite: image "loading", one 420 x 128 frame at (201, 347), depth 2,
// hidden. 0 when the engine cannot build it.
QxSpriteHandle BuildLoadingSprite();

class LoadingAnimation {
 public:
  static constexpr double kTicksPerSecond = 15.0;
  static constexpr std::chrono::milliseconds kPause{200};

  // Shows the sprite. `pause` is the thread's rest between two frames.
  explicit LoadingAnimation(QxSpriteHandle sprite, std::chrono::milliseconds pause = kPause);
  // Stops the thread.
  ~LoadingAnimation();
  LoadingAnimation(const LoadingAnimation&) = delete;
  LoadingAnimation& operator=(const LoadingAnimation&) = delete;

  // 1: shows the sprite and starts the thread (a thread still running is ended first); the
  // caller draws its own frame before, so the thread's first draw follows it. 0: hides the
  // sprite and ends the thread.
  void Run(int on);
  // Hides the sprite, drops the tick timer and ends the thread.
  void Stop();
  // Ends the thread when one runs: 1, else 0.
  int Terminate();

  bool ThreadRunning() const { return thread_.joinable(); }
  // The frames the thread has drawn and presented.
  int FramesShown() const { return framesShown_.load(); }

 private:
  void ThreadLoop();
  // Draws and presents a frame when the tick timer has ticks due.
  void Tick();

  QxSpriteHandle sprite_;
  std::chrono::milliseconds pause_;
  int frame_ = 0;
  std::unique_ptr<CTickTimer> tickTimer_;
  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopRequested_ = false;
  std::atomic<int> framesShown_{0};
};

}  // namespace game
