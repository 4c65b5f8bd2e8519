// Least form of the after-image trail: it spawns no image yet.
#include "game/battle/after_image.h"

#include <memory>

namespace game {
namespace {
std::unique_ptr<CAfterImage> g_afterImageInstance;
}  // namespace

CAfterImage* CAfterImage::Instance() {
  if (!g_afterImageInstance) g_afterImageInstance = std::make_unique<CAfterImage>();
  return g_afterImageInstance.get();
}

int CAfterImage::Release() {
  if (!g_afterImageInstance) return 0;
  g_afterImageInstance.reset();
  return 1;
}

int CAfterImage::Update(int) { return 0; }

}  // namespace game
