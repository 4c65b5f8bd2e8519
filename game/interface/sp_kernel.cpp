/*
 * One CSpKernel, built on the first SpKernel call, keeps the registered windows with their layers,
 * the hovered window, a release notification, a font cache and the loaded sounds. The free
 * functions at the end only forward to it. Dispatch hit-tests the visible windows and sends the
 * leave, release and mouse messages. Ordinary windows hold consecutive layers up to topLayer_,
 * which AddWindow extends and MoveToLayer keeps free of gaps.
 */
#include "game/interface/sp_kernel.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/qx_sound.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/sp_key_cheat.h"
#include "game/interface/sprite_wnd.h"

namespace game::vkt {

// Bytes are taken low byte first: 0x00FF8040 gives 0x40, 0x80 and 0xFF. A count of 4 also takes
// the top byte; any other count takes only three.
void SplitColor(std::uint32_t color, int* components, int count) {
  if (!components) return;
  components[0] = static_cast<int>(color & 0xFF);
  components[1] = static_cast<int>(color >> 8 & 0xFF);
  components[2] = static_cast<int>(color >> 16 & 0xFF);
  if (count == 4) components[3] = static_cast<int>(color >> 24 & 0xFF);
}

CSpKernel::CSpKernel() : keyEntry_(std::make_unique<CKeyCheat>()) {}

CSpKernel::~CSpKernel() {
  destroying_ = true;
  keyEntry_.reset();
  for (const auto& [id, wave] : sounds_) QxWaveFree(wave);
}

CSpKernel::SPAPPDESC* CSpKernel::Find(const CSpriteWnd* window) {
  const auto found = std::find_if(applications_.begin(), applications_.end(),
                                  [window](const SPAPPDESC& entry) { return entry.window == window; });
  return found == applications_.end() ? nullptr : &*found;
}

int CSpKernel::GetLayer(const CSpriteWnd* window, int* layer) const {
  for (const SPAPPDESC& entry : applications_)
    if (entry.window == window) {
      if (layer) *layer = entry.layer;
      return 1;
    }
  return 0;
}

// Windows between the two layers shift one step to close the gap: moving from 2 to 5 turns 3, 4, 5
// into 2, 3, 4, and moving from 5 to 2 turns 2, 3, 4 into 3, 4, 5. Each window that changes is
// told its new layer, and the moved window gets newLayer last.
void CSpKernel::MoveToLayer(CSpriteWnd* window, int oldLayer, int newLayer) {
  const auto oldValue = static_cast<unsigned>(oldLayer), newValue = static_cast<unsigned>(newLayer);
  for (SPAPPDESC& entry : applications_) {
    if (entry.window == window) continue;
    const auto layer = static_cast<unsigned>(entry.layer);
    if (oldValue < newValue && layer > oldValue && layer <= newValue) {
      entry.layer -= 1;
    } else if (oldValue >= newValue && layer >= newValue && layer < oldValue) {
      entry.layer += 1;
    } else {
      continue;
    }
    entry.window->SetLayer(entry.layer);
  }
  window->SetLayer(newLayer);
}

int CSpKernel::AddWindow(CSpriteWnd* window) {
  if (!window || Find(window)) return 0;
  SPAPPDESC entry{window, 0};
  if (window->Style() & CSpriteWnd::kStyleTopMost) {
    // At most one window holds the always-on-top layer: an earlier one becomes the top ordinary window.
    for (SPAPPDESC& other : applications_)
      if (other.layer == kTopMostLayer) {
        const int oldLayer = other.layer;
        other.layer = ++topLayer_;
        MoveToLayer(other.window, oldLayer, other.layer);
        break;
      }
    entry.layer = kTopMostLayer;
  } else {
    entry.layer = ++topLayer_;
  }
  applications_.push_back(entry);
  return 1;
}

int CSpKernel::RemoveWindow(CSpriteWnd* window) {
  SPAPPDESC* entry = Find(window);
  if (!entry) return 0;
  // The always-on-top window stands outside the ordinary layers: nothing closes up behind it.
  const bool ordinary = entry->layer <= topLayer_;
  // Moving the window to the top layer first closes the gap it would leave: removing layer 2 out
  // of 1 to 4 turns 3, 4 into 2, 3, and topLayer_ drops to 3.
  if (ordinary) MoveToLayer(window, entry->layer, topLayer_);
  // The index is worked out from the entry pointer before erase invalidates it.
  applications_.erase(applications_.begin() + (entry - applications_.data()));
  if (ordinary) --topLayer_;
  // hovered_ and releaseWindow_ are cleared, so later dispatches never send to the removed window.
  ForgetWindow(window);
  return 1;
}

void CSpKernel::ForgetWindow(const CSpriteWnd* window) {
  if (hovered_ == window) hovered_ = nullptr;
  if (releaseWindow_ == window) releaseWindow_ = nullptr;
}

CSpriteWnd* CSpKernel::HitTest(int x, int y) const {
  CSpriteWnd* hit = nullptr;
  for (const SPAPPDESC& entry : applications_) {
    CSpriteWnd* window = entry.window;
    if (!window->Has(CSpriteWnd::kVisible) || !window->ContainsPoint(x, y)) continue;
    // The highest draw key wins among visible windows that contain the point; on a tie, the
    // earlier registered window stays.
    if (!hit || window->GetDrawKey() > hit->GetDrawKey()) hit = window;
  }
  return hit;
}

void CSpKernel::Dispatch(int code, int x, int y) {
  last_ = {code, x, y};
  if (code == kMsgMouseMove && cursor_.image)
    QxSpriteSetPosition(cursor_.image, x - cursor_.width / 2, y - cursor_.height / 2);
  CSpriteWnd* hit = HitTest(x, y);
  // The leave message goes only to an enabled window that the pointer has moved off, and before
  // the new window receives the event.
  if (hovered_ && hovered_ != hit && hovered_->Has(CSpriteWnd::kEnabled))
    hovered_->SendMessageTo(kMsgMouseLeave, 0, 0, 0, hovered_);
  // The notification fires on every message with the stored code and stays set until
  // SetReleaseNotify changes it.
  if (releaseWindow_ && code == releaseCode_)
    releaseWindow_->WindowProc(kMsgReleaseNotify, releaseValues_[0], releaseValues_[1], 0);
  hovered_ = hit;
  if (hit) hit->OnMouseMessage(code, x, y, 0, nullptr);
}

void CSpKernel::Update(int frames) {
  // A window's update may remove windows: walk a copy and skip those gone.
  const std::vector<SPAPPDESC> windows = applications_;
  for (const SPAPPDESC& entry : windows)
    if (Find(entry.window)) entry.window->UpdateTree(frames);
}

void CSpKernel::SetReleaseNotify(CSpriteWnd* window, int code, std::intptr_t value1, std::intptr_t value2) {
  releaseWindow_ = window;
  // A null window also clears the code and values.
  releaseCode_ = window ? code : 0;
  releaseValues_[0] = window ? value1 : 0;
  releaseValues_[1] = window ? value2 : 0;
}

// A null face is cached under the empty name. Each font is allocated on its own, so returned
// pointers stay valid as the cache grows.
FONTDESC* CSpKernel::GetFont(const char* face, int width, int height) {
  const std::string name = face ? face : "";
  for (const auto& font : fonts_)
    if (font->face == name && font->width == width && font->height == height) return font.get();
  fonts_.push_back(std::make_unique<FONTDESC>(FONTDESC{name, width, height}));
  return fonts_.back().get();
}

int CSpKernel::LoadSound(const char* fileName, int soundId) {
  if (!fileName || !*fileName) return 0;
  const QxHandle wave = QxWaveLoad(fileName);
  if (!wave) return 0;
  // Duplicate ids are kept; PlaySound plays the first one loaded.
  sounds_.emplace_back(soundId, wave);
  return 1;
}

int CSpKernel::PlaySound(int soundId, int flags) {
  // A previous sound that is still playing is stopped before the search, even when soundId is not
  // found and 0 is returned.
  if (lastPlayed_ >= 0 && QxWaveIsPlaying(sounds_[static_cast<std::size_t>(lastPlayed_)].second)) {
    QxWaveStop(sounds_[static_cast<std::size_t>(lastPlayed_)].second);
    lastPlayed_ = -1;
  }
  for (std::size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].first == soundId) {
      QxWavePlay(sounds_[i].second, flags);
      lastPlayed_ = static_cast<int>(i);
      return 1;
    }
  return 0;
}

CSpKernel& SpKernel() {
  static CSpKernel kernel;
  return kernel;
}

void SpKernelMouseMove(int x, int y) { SpKernel().Dispatch(kMsgMouseMove, x, y); }
void SpKernelMouseDown(int x, int y) { SpKernel().Dispatch(kMsgLButtonDown, x, y); }
void SpKernelMouseUp(int x, int y) { SpKernel().Dispatch(kMsgLButtonUp, x, y); }
int SpKernelAddWindow(CSpriteWnd* window) { return SpKernel().AddWindow(window); }
int SpKernelRemoveWindow(CSpriteWnd* window) { return SpKernel().RemoveWindow(window); }
void SpKernelUpdate(int frames) { SpKernel().Update(frames); }
int SpKernelGetLayer(const CSpriteWnd* window, int* layer) { return SpKernel().GetLayer(window, layer); }
void SpKernelSetReleaseNotify(CSpriteWnd* window, int code, std::intptr_t value1, std::intptr_t value2) {
  SpKernel().SetReleaseNotify(window, code, value1, value2);
}
CSpriteWnd* SpKernelGetReleaseWindow() { return SpKernel().ReleaseWindow(); }
int SpKernelGetDragId() { return SpKernel().DragId(); }
FONTDESC* SpKernelGetFont(const char* face, int width, int height) { return SpKernel().GetFont(face, width, height); }
int SpKernelLoadSound(const char* fileName, int soundId) { return SpKernel().LoadSound(fileName, soundId); }
int SpKernelPlaySound(int soundId, int flags) { return SpKernel().PlaySound(soundId, flags); }

}  // namespace game::vkt
