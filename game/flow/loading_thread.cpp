/*
 * Builds the loading sprite and drives a LoadingAnimation whose worker thread draws and presents
 * frames while the main thread is busy. CGameMain::RunLoadingAnimation creates the animation on
 * the sprite and calls Run(1). Turning it off calls Run(0) and then Stop, both of which end the
 * thread through Terminate, and then destroys the sprite. The worker and the caller share
 * stopRequested_ under stopMutex_. Terminate sets the flag, notifies and joins, so no frame is
 * drawn once it returns.
 */
#include "game/flow/loading_thread.h"

#include "engine/core/qx_display.h"
#include "game/flow/game_object.h"

namespace game {

QxSpriteHandle BuildLoadingSprite() {
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage("loading", 0, 420, 128);
  const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
  if (!sprite) return 0;
  QxSpriteSetPosition(sprite, 201, 347);
  QxSpriteSetAnchor(sprite, 0, 0, 2);
  QxSpriteShow(sprite, 0);
  return sprite;
}

LoadingAnimation::LoadingAnimation(QxSpriteHandle sprite, std::chrono::milliseconds pause)
    : sprite_(sprite), pause_(pause), tickTimer_(std::make_unique<CTickTimer>()) {
  QxSpriteShow(sprite_, 1);
  tickTimer_->SetRate(kTicksPerSecond);
}

LoadingAnimation::~LoadingAnimation() { Terminate(); }

void LoadingAnimation::Run(int on) {
  Terminate();
  QxSpriteShow(sprite_, on);
  frame_ = 0;
  if (!on) return;
  if (!tickTimer_) tickTimer_ = std::make_unique<CTickTimer>();
  tickTimer_->Reset();
  tickTimer_->SetRate(kTicksPerSecond);
  {
    std::lock_guard lock(stopMutex_);
    stopRequested_ = false;
  }
  // The flag is cleared under the mutex before the thread starts, so a stop left over from an
  // earlier Terminate cannot end the new loop at once.
  thread_ = std::thread([this] { ThreadLoop(); });
}

void LoadingAnimation::Stop() {
  QxSpriteShow(sprite_, 0);
  Terminate();
  tickTimer_.reset();
}

int LoadingAnimation::Terminate() {
  if (!thread_.joinable()) return 0;
  {
    std::lock_guard lock(stopMutex_);
    stopRequested_ = true;
  }
  stopSignal_.notify_all();
  thread_.join();
  return 1;
}

void LoadingAnimation::ThreadLoop() {
  std::unique_lock lock(stopMutex_);
  while (!stopRequested_) {
    // The lock is released while drawing, so Terminate can set the flag without waiting for a
    // whole frame.
    lock.unlock();
    Tick();
    lock.lock();
    // This waits at most pause_ between ticks. The predicate returns as soon as Terminate has set
    // the flag, so a stop never waits out the pause.
    stopSignal_.wait_for(lock, pause_, [this] { return stopRequested_; });
  }
}

void LoadingAnimation::Tick() {
  if (!tickTimer_ || tickTimer_->Poll() == 0) return;
  frame_ = 0;
  QxSpriteSetFrame(sprite_, &frame_, nullptr, nullptr);
  QxSpriteDrawAll(0, 1);
  QxWorldPresent();
  framesShown_.fetch_add(1);
}

void CGameMain::RunLoadingAnimation(bool run) {
  if (!run) {
    if (!loadingAnimation) return;
    // Run(0) hides the sprite and joins the thread before Stop, so nothing draws while the sprite
    // is being destroyed.
    loadingAnimation->Run(0);
    loadingAnimation->Stop();
    loadingAnimation.reset();
    // The sprite and its picture are only wanted while a stage loads; the next load builds
    // them again.
    QxSpriteDestroy(loadingSprite);
    loadingSprite = 0;
    return;
  }
  // A second request while an animation exists is ignored; a sprite that was kept is reused.
  if (loadingAnimation) return;
  if (!loadingSprite) loadingSprite = BuildLoadingSprite();
  loadingAnimation = std::make_unique<LoadingAnimation>(loadingSprite);
  loadingAnimation->Run(1);
}

}  // namespace game
