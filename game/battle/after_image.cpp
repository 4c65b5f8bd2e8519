#include "game/battle/after_image.h"

#include "game/effects/player_hero.h"

namespace game {
namespace {

std::unique_ptr<CAfterImage> g_afterImageTrail;
// Ticks since the last image, shared by every source.
int g_afterImageTicks = 0;
// A copy this faint is gone at the next update.
constexpr float kAfterImageFaintest = 0.03f;

}  // namespace

CAfterImage* CAfterImage::Instance() {
  if (!g_afterImageTrail) g_afterImageTrail = std::make_unique<CAfterImage>();
  return g_afterImageTrail.get();
}

int CAfterImage::Release() {
  g_afterImageTicks = 0;
  if (!g_afterImageTrail) return 0;
  g_afterImageTrail.reset();
  return 1;
}

CAfterImage::CAfterImage() = default;

CAfterImage::~CAfterImage() { Clear(); }

int CAfterImage::Update(int ticks) {
  if (source_) {
    g_afterImageTicks += ticks;
    if (g_afterImageTicks >= interval_) {
      SpawnImage();
      g_afterImageTicks = 0;
    }
  } else {
    g_afterImageTicks = 0;
  }
  for (auto image = images_.begin(); image != images_.end();) {
    image->remaining -= ticks;
    if (image->remaining <= 0) {
      image = images_.erase(image);
      continue;
    }
    const float opacity = static_cast<float>(image->remaining) / static_cast<float>(image->lifetime);
    image->copy->SetTransparency(opacity);
    if (opacity < kAfterImageFaintest) image->remaining = 0;
    ++image;
  }
  return static_cast<int>(images_.size());
}

void CAfterImage::Clear() { images_.clear(); }

void CAfterImage::SpawnImage() {
  if (!source_ || lifetime_ < 0) return;
  auto copy = std::make_unique<CGrenholt>();
  source_->CopyModelTo(*copy);
  copy->EnableShadow(0);
  images_.push_back(Image{std::move(copy), lifetime_, lifetime_});
}

}  // namespace game
