/*
 * Wraps an AutomapCore in three sprites: a blank display, the automap frame picture, and a hidden
 * map sprite that the core draws into and that Redraw copies into the display. Each call forwards
 * to the core and turns its result into 0 or -1. Explored grids are written to and read from the
 * automap file, and a load changes the core only after the whole file has parsed.
 */
#include "game/world/automap.h"

#include "engine/core/qx_unloadable.h"
#include "game/components/data_file_bytes.h"
#include "game/world/automap_file.h"
#include "game/world/data_file_replace.h"

namespace game {
namespace {

constexpr int kAutomapDisplaySize = 140;
constexpr int kAutomapDisplayX = 4;
constexpr int kAutomapDisplayY = 4;
constexpr int kAutomapMapX = 12;  // of the map sprite within the display
constexpr int kAutomapMapY = 11;

// With no image, a blank sprite of the given size is made; with one, the named image is loaded at
// that size.
QxSpriteHandle CreateAutomapFacadeSprite(const char* image, int width, int height) {
  // The automap shows its map without the frame's picture: one missing is not told.
  const QxOptionalFiles frameOptional;
  QxSpriteCreateBegin(0);
  if (image) {
    QxSpriteCreateSetImage(image, 0, width, height);
  } else {
    QxSpriteCreateSetBlank(1, 1, 1, width, height);
  }
  const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
  QxSpriteSetColorKey(sprite, 0, 0, 255, 1);
  return sprite;
}

}  // namespace

CAutomap::CAutomap()
    : core_(std::make_unique<AutomapCore>()),
      display_(CreateAutomapFacadeSprite(nullptr, kAutomapDisplaySize, kAutomapDisplaySize)),
      frame_(CreateAutomapFacadeSprite("automap", kAutomapDisplaySize, kAutomapDisplaySize)),
      map_(CreateAutomapFacadeSprite(nullptr, kAutomapPictureSize, kAutomapPictureSize)) {
  // Display and frame share one corner. The map sprite sits inside at its own offset and stays
  // hidden, because it reaches the screen only by being rendered into the display.
  QxSpriteSetAnchor(display_, 0, 0, 800);
  QxSpriteSetPosition(display_, kAutomapDisplayX, kAutomapDisplayY);
  QxSpriteSetAnchor(frame_, 0, 0, 1000);
  QxSpriteSetPosition(frame_, kAutomapDisplayX, kAutomapDisplayY);
  QxSpriteShow(frame_, 1);
  QxSpriteSetPosition(map_, kAutomapMapX, kAutomapMapY);
  QxSpriteShow(map_, 0);
  redrawTimer_.SetRate(kRedrawRate);
}

CAutomap::~CAutomap() {
  // The core is released before any sprite is destroyed; a zero handle is skipped.
  core_.reset();
  for (QxSpriteHandle sprite : {display_, frame_, map_})
    if (sprite) QxSpriteDestroy(sprite);
}

int CAutomap::Build(const std::string& sceneName, QxNodeHandle ground, int explore) {
  // Only the core's result 1 counts as success.
  return core_->Build(sceneName, ground, explore != 0) == 1 ? 0 : -1;
}

int CAutomap::SetPlayerPosition(float x, float y, float dx, float dy) {
  return core_->SetPlayerPosition(x, y, dx, dy) < 0 ? -1 : 0;
}

int CAutomap::Redraw(int /*ticks*/) {
  // The tick count is not used: the timer alone decides, so a hidden automap or a redraw not yet
  // due does no drawing.
  if (!shown_ || redrawTimer_.Poll() == 0) return 0;
  if (core_->Draw(map_) == -1) return -1;
  QxSpriteFrameFill(display_, 0, 0, 0, 255);
  QxSpriteRenderToSprite(map_, display_);
  return 0;
}

void CAutomap::Show(int flag) {
  shown_ = flag != 0;
  core_->ShowMarkers(shown_);
  QxSpriteShow(frame_, flag ? 1 : 0);
  QxSpriteShow(display_, flag ? 1 : 0);
}

int CAutomap::SaveFile(std::string_view path) {
  const std::vector<std::uint8_t> bytes = BuildAutomapFile(core_->Grids());
  return ReplaceDataFile(path, bytes) ? 0 : -1;
}

int CAutomap::LoadFile(std::string_view path, const std::string& currentSceneName, QxNodeHandle ground) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadDataFileBytes(path);
  if (!bytes) return -1;
  std::optional<RevealGridMap> grids = ParseAutomapFile(*bytes, AutomapCore::kCellSize);
  if (!grids) return -1;
  core_->ReplaceGrids(std::move(*grids));
  // Exploring is switched on only when the loaded file held a grid for the current scene; the
  // grids stay replaced whatever Build returns.
  core_->Build(currentSceneName, ground, core_->HasGrid(currentSceneName));
  return 0;
}

}  // namespace game
