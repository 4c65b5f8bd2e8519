/*
 * Keeps the automap for the current ground and draws it. Build turns the ground mesh into outline
 * rings, fits their bounding box into the 120-pixel square through left_, top_ and scale_, and
 * draws the filled outline into picture_. When exploring, it also picks or starts the scene's
 * RevealGrid and a fog sprite that a square brush clears cell by cell as SetPlayerPosition marks
 * the leader's cells. Draw copies either the picture, fog and markers (view 0) or refills a window
 * around the leader (view 1). Build releases every marker, so SetMarkers must follow it.
 */
#include "game/world/automap_core.h"

#include <algorithm>
#include <cmath>

#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"

namespace game {
namespace {

constexpr int kAutomapPortalDepth = 900;
constexpr int kAutomapArrowDepth = 999;
// 120 / (2 × 250) gives 0.24 pixels per world unit, so the 500-unit window around the leader spans
// the whole picture.
constexpr float kAutomapView1Scale = kAutomapPictureSize / (2.0f * AutomapCore::kViewRadius);  // 0.24

// A shown sprite of the given size, which every caller then fills itself.
QxSpriteHandle CreateBlankAutomapSprite(int width, int height) {
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetBlank(1, 1, 1, width, height);
  const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
  QxSpriteShow(sprite, 0);
  return sprite;
}

// Loads one square cell of an image as a shown sprite anchored at the given depth; portal markers
// are later cloned from the portal sprite, and the arrow's frame row is set by SetArrowDirection.
QxSpriteHandle CreateAutomapImageSprite(const char* image, int cellSize, int depth) {
  // The automap goes on without its marks' pictures: one missing is not told.
  const QxOptionalFiles marksOptional;
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage(image, 0, cellSize, cellSize);
  const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
  QxSpriteSetColorKey(sprite, 0, 0, 255, 1);
  QxSpriteSetAnchor(sprite, 0, 0, depth);
  QxSpriteShow(sprite, 0);
  return sprite;
}

// Zeroing the handle lets ReleaseBuild and the destructor run over a sprite already destroyed, or
// never made, without destroying it twice.
void DestroyAutomapSprite(QxSpriteHandle& sprite) {
  if (sprite) QxSpriteDestroy(sprite);
  sprite = 0;
}

// Truncation toward zero of a pixel coordinate, kept to a range an int holds.
int TruncateAutomapPixel(float value) {
  constexpr float kLimit = 1.0e6f;
  // The negated comparisons also send NaN here, to -1000000; otherwise 2.7 gives 2, -2.7 gives -2
  // and 3e9 gives 1000000.
  if (!(value > -kLimit)) return -static_cast<int>(kLimit);
  if (!(value < kLimit)) return static_cast<int>(kLimit);
  return static_cast<int>(value);
}

// Only a coordinate of exactly 120, the far edge of the fitted box, moves to 119 so it lands on
// the last pixel; values further out pass unchanged and are left to clipping.
int AutomapPictureEdgeInside(int pixel) { return pixel == kAutomapPictureSize ? kAutomapPictureSize - 1 : pixel; }

bool AutomapMarkerForcedHidden(const AutomapMarker& marker) { return (marker.record.flags & kAutomapMarkerHidden) != 0; }

}  // namespace

// Maps the display's pixel-format code to one of four 16-bit layouts; any other code gives none,
// and FillRings then draws nothing and returns false.
std::optional<platform::PixelFormat> AutomapImageFormat() {
  switch (QxDisplayGetPixelFormat()) {
    case 1: return platform::formats::Rgb565;
    case 2: return platform::formats::Bgr565;
    case 3: return platform::formats::Rgb555;
    case 4: return platform::formats::Bgr555;
    default: return std::nullopt;
  }
}

AutomapCore::AutomapCore()
    : portal_(CreateAutomapImageSprite("portal", 12, kAutomapPortalDepth)),
      arrow_(CreateAutomapImageSprite("mypos", 16, kAutomapArrowDepth)) {}

AutomapCore::~AutomapCore() {
  ReleaseBuild();
  DestroyAutomapSprite(portal_);
  DestroyAutomapSprite(arrow_);
}

void AutomapCore::ReleaseMarkers() {
  for (auto* list : {&revealed_, &hidden_}) {
    for (AutomapMarker& marker : *list) DestroyAutomapSprite(marker.sprite);
    list->clear();
  }
}

// Clears everything a Build made, markers included; the portal and arrow sprites stay until the
// destructor.
void AutomapCore::ReleaseBuild() {
  rings_.clear();
  DestroyAutomapSprite(picture_);
  DestroyAutomapSprite(fog_);
  DestroyAutomapSprite(brush_);
  ReleaseMarkers();
}

int AutomapCore::Build(const std::string& sceneName, QxNodeHandle ground, bool explore) {
  // Releasing first means a failed build leaves no rings, sprites or markers from the previous
  // ground.
  ReleaseBuild();
  std::optional<AutomapOutline> outline = ExtractTerrainOutline(ground);
  if (!outline || outline->rings.empty()) return -1;
  const float wy = outline->greatestY - outline->smallestY;
  const float wx = outline->greatestX - outline->smallestX;
  // A ground without extent cannot be fitted (its scale would be infinite).
  if (!(std::max(wx, wy) > 0.0f)) return -1;
  rings_ = std::move(outline->rings);
  // The longer side fills 120 pixels and the shorter is centred: with wx 1000 and wy 500, scale_
  // is 0.12 and top_ is raised by 250 units, so the ground covers picture rows 30 to 90.
  if (wy > wx) {
    top_ = outline->greatestY;
    scale_ = kAutomapPictureSize / wy;
    left_ = outline->smallestX - (wy - wx) / 2;
  } else {
    left_ = outline->smallestX;
    scale_ = kAutomapPictureSize / wx;
    top_ = outline->greatestY + (wx - wy) / 2;
  }

  explore_ = explore;
  if (explore_) {
    fog_ = CreateBlankAutomapSprite(kAutomapPictureSize, kAutomapPictureSize);
    QxSpriteFrameFill(fog_, 0, 0, 0, 255);
    QxSpriteSetColorKey(fog_, 0, 0, 0, 1);
    // Grids persist across builds by scene name; a new grid stores this build's left_, top_ and
    // scale_, and SetPlayerPosition uses those stored values, not the current fitting.
    auto found = grids_.find(sceneName);
    if (found == grids_.end()) {
      current_ = grids_
                     .emplace(sceneName, RevealGrid(kAutomapPictureSize, kAutomapPictureSize, left_, top_, scale_,
                                                    kCellSize))
                     .first;
      CreateRevealBrush();
    } else {
      current_ = found;
      // The brush must exist before RedrawFog, which stamps it once for each explored cell of the
      // reused grid.
      CreateRevealBrush();
      RedrawFog();
    }
  }
  // Build returns 1 whatever the fill result, since that result is not checked.
  DrawOutlinePicture();
  return 1;
}

void AutomapCore::CreateRevealBrush() {
  // The brush spans the 500-unit view in picture pixels: at scale_ 0.12 it is 60 pixels square
  // with a half side of 30.
  brushHalfSide_ = TruncateAutomapPixel(scale_ * kViewRadius);
  const int side = TruncateAutomapPixel(scale_ * kViewRadius * 2);
  brush_ = CreateBlankAutomapSprite(side, side);
  QxSpriteFrameFill(brush_, 0, 0, 0, 0);
  QxSpriteSetColorKey(brush_, 0, 0, 0, 0);
}

// Centres the brush on the cell's middle pixel: for column 3 and a half side of 30 its left edge
// is 3 × 8 + 4 − 30 = −2, so the square may overhang the fog's border.
void AutomapCore::DrawBrushAtCell(int column, int row) {
  const int centre = kCellSize / 2;
  QxSpriteSetPosition(brush_, column * kCellSize + centre - brushHalfSide_, row * kCellSize + centre - brushHalfSide_);
  QxSpriteRenderToSprite(brush_, fog_);
}

// Refills the whole fog, then reapplies the brush for each explored cell of the current grid; with
// no current grid the fog stays filled.
void AutomapCore::RedrawFog() {
  QxSpriteFrameFill(fog_, 0, 0, 0, 255);
  if (current_ == grids_.end()) return;
  const RevealGrid& grid = current_->second;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      if (grid.IsExplored(column, row)) DrawBrushAtCell(column, row);
}

// World y grows upwards but pixel y downwards, hence top_ − y; a point 50 units right of left_ at
// scale_ 0.12 lands in column 6.
AutomapPixel AutomapCore::PicturePixel(float x, float y) const {
  return {AutomapPictureEdgeInside(TruncateAutomapPixel((x - left_) * scale_)),
          AutomapPictureEdgeInside(TruncateAutomapPixel((top_ - y) * scale_))};
}

// The window's left edge is leaderX_ − 250 and its top leaderY_ + 250, so the leader maps to pixel
// (60, 60); nothing is moved from 120 to 119 here.
AutomapPixel AutomapCore::WindowPixel(float x, float y) const {
  return {TruncateAutomapPixel((x - (leaderX_ - kViewRadius)) * kAutomapView1Scale),
          TruncateAutomapPixel(((leaderY_ + kViewRadius) - y) * kAutomapView1Scale)};
}

// Converts every edge of each ring, including the closing edge from its last point to its first,
// to pixels of the chosen view and clips it with AppendClippedSegment; rings that leave nothing
// are dropped. The sprite is then locked and the paths filled straight into its pixels. False when
// the format is unknown, the lock fails or the fill fails.
bool AutomapCore::FillRings(QxSpriteHandle sprite, bool view0, const platform::PathFillStyle& style) const {
  const std::optional<platform::PixelFormat> format = AutomapImageFormat();
  if (!format) return false;
  std::vector<platform::PathRing> path;
  for (const AutomapOutlineRing& ring : rings_) {
    std::vector<AutomapPixel> pixels;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const AutomapOutlinePoint& from = ring[i];
      const AutomapOutlinePoint& to = ring[(i + 1) % ring.size()];
      AppendClippedSegment(pixels, view0 ? PicturePixel(from.x, from.y) : WindowPixel(from.x, from.y),
                           view0 ? PicturePixel(to.x, to.y) : WindowPixel(to.x, to.y));
    }
    if (pixels.empty()) continue;
    platform::PathRing& points = path.emplace_back();
    for (const AutomapPixel& p : pixels) points.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }

  platform::Image16 image;
  QxSpriteGetSize(sprite, &image.width, &image.height);
  image.format = *format;
  image.pixels = static_cast<std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
  if (!image.pixels) return false;
  image.pitch = QxSpriteGetLockPitch();
  const bool filled = platform::fillPath(image, path, style);
  QxSpriteFrameUnlock(sprite, 0);
  return filled;
}

bool AutomapCore::DrawOutlinePicture() {
  // Each Build has just destroyed the previous picture, so a new sprite is made, cleared and given
  // an even-odd fill with a white outline.
  if (!picture_) picture_ = CreateBlankAutomapSprite(kAutomapPictureSize, kAutomapPictureSize);
  QxSpriteFrameFill(picture_, 0, 0, 0, 255);
  platform::PathFillStyle style;
  style.rule = platform::FillRule::EvenOdd;
  style.fillColour = kFillColour;
  style.outline = true;
  style.outlineColour = kOutlineColour;
  return FillRings(picture_, true, style);
}

// Centres the marker's sprite on the picture pixel, offset by the picture's screen origin: a
// 12-pixel portal at pixel (30, 40) goes to (40, 49). The forced-hidden flag overrides show.
void AutomapCore::PlaceMarker(AutomapMarker& marker, AutomapPixel pixel, bool show) const {
  if (!marker.sprite) return;
  int width = 0, height = 0;
  QxSpriteGetSize(marker.sprite, &width, &height);
  QxSpriteSetPosition(marker.sprite, kPictureOriginX + pixel.x - width / 2, kPictureOriginY + pixel.y - height / 2);
  QxSpriteShow(marker.sprite, show && !AutomapMarkerForcedHidden(marker) ? 1 : 0);
}

void AutomapCore::RevealMarkersUnderClearFog() {
  // Each fog pixel is two bytes, so pixel p.x of a row starts at byte 2 × p.x.
  const auto* fog = static_cast<const std::uint8_t*>(QxSpriteFrameLock(fog_, 0));
  if (!fog) return;
  const int pitch = QxSpriteGetLockPitch();
  for (auto it = hidden_.begin(); it != hidden_.end();) {
    const AutomapPixel p = PicturePixel(it->record.x, it->record.y);
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < kAutomapPictureSize && p.y < kAutomapPictureSize;
    const std::uint8_t* pixel = fog + static_cast<std::ptrdiff_t>(p.y) * pitch + 2 * p.x;
    // A marker moves to revealed_ once the fog pixel under it is zero in both bytes; erase returns
    // the next element, so the iterator is only advanced in the other branch.
    if (inside && pixel[0] == 0 && pixel[1] == 0) {
      it->revealed = 1;
      revealed_.push_back(*it);
      it = hidden_.erase(it);
    } else {
      ++it;
    }
  }
  QxSpriteFrameUnlock(fog_, 0);
}

// The picture goes down first so the fog lies over it. Without exploration every marker is placed
// and shown, forced-hidden ones aside; with it, only revealed markers show, after the fog check
// may move some out of hidden_.
void AutomapCore::DrawView0(QxSpriteHandle mapSprite) {
  QxSpriteSetPosition(picture_, 0, 0);
  QxSpriteRenderToSprite(picture_, mapSprite);
  if (!explore_) {
    for (auto* list : {&revealed_, &hidden_})
      for (AutomapMarker& marker : *list) PlaceMarker(marker, PicturePixel(marker.record.x, marker.record.y), true);
    return;
  }
  QxSpriteSetPosition(fog_, 0, 0);
  QxSpriteRenderToSprite(fog_, mapSprite);
  if (!hidden_.empty()) RevealMarkersUnderClearFog();
  for (AutomapMarker& marker : revealed_) PlaceMarker(marker, PicturePixel(marker.record.x, marker.record.y), true);
  for (AutomapMarker& marker : hidden_)
    if (marker.sprite) QxSpriteShow(marker.sprite, 0);
}

// View 1 keeps no picture: the rings are refilled around the leader on every draw, winding rule
// and no outline, and a marker shows only when its window pixel has x in 0..119 and y in 1..119.
bool AutomapCore::DrawView1(QxSpriteHandle mapSprite) {
  platform::PathFillStyle style;
  style.rule = platform::FillRule::Winding;
  style.fillColour = kFillColour;
  if (!FillRings(mapSprite, false, style)) return false;
  for (auto* list : {&revealed_, &hidden_}) {
    for (AutomapMarker& marker : *list) {
      const AutomapPixel p = WindowPixel(marker.record.x, marker.record.y);
      const bool inWindow = p.x >= 0 && p.x < kAutomapPictureSize && p.y >= 1 && p.y < kAutomapPictureSize;
      PlaceMarker(marker, p, inWindow);
    }
  }
  return true;
}

// The clear comes before the markersShown_ test, so hiding the markers also blanks the map.
int AutomapCore::Draw(QxSpriteHandle mapSprite) {
  int width = 0, height = 0;
  QxSpriteGetSize(mapSprite, &width, &height);
  if (width != kAutomapPictureSize || height != kAutomapPictureSize) return -1;
  QxSpriteFrameFill(mapSprite, 0, 0, 0, 255);
  if (!markersShown_) return 1;
  if (view_ != 0) return DrawView1(mapSprite) ? 0 : -1;
  DrawView0(mapSprite);
  return 0;
}

// Picks the arrow's frame row: q is the sine of the direction's angle from the x axis, giving band
// 0 below 30°, band 1 up to 60° (0.866025 ≈ sin 60°) and band 2 above; the signs of dx and dy pick
// the quadrant. So (1, 0) gives row 0, (0, 1) row 2, and (−1, −1) quadrant 2, band 1, row 5.
void AutomapCore::SetArrowDirection(float dx, float dy) {
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0f) || !std::isfinite(length)) return;  // no direction: the arrow keeps its row
  const float q = std::fabs(dy) / length;
  const int band = q < 0.5f ? 0 : q <= 0.866025f ? 1 : 2;
  static constexpr int kRows[4][3] = {{0, 1, 2}, {4, 3, 2}, {4, 5, 6}, {0, 7, 6}};
  const int quadrant = dy >= 0 ? (dx >= 0 ? 0 : 1) : (dx < 0 ? 2 : 3);
  const int row = kRows[quadrant][band];
  QxSpriteSetFrame(arrow_, nullptr, nullptr, &row);
}

// The leader is recorded for view 1 even while markers are hidden. In view 0 the arrow sits at the
// leader's picture pixel, without the 120-to-119 step; in view 1 at the centre, 60.
int AutomapCore::SetPlayerPosition(float x, float y, float dx, float dy) {
  leaderX_ = x;
  leaderY_ = y;
  if (markersShown_) {
    int width = 0, height = 0;
    QxSpriteGetSize(arrow_, &width, &height);
    const int centre = kAutomapPictureSize / 2;
    const int px = view_ == 0 ? TruncateAutomapPixel((x - left_) * scale_) : centre;
    const int py = view_ == 0 ? TruncateAutomapPixel((top_ - y) * scale_) : centre;
    QxSpriteSetPosition(arrow_, kPictureOriginX + px - width / 2, kPictureOriginY + py - height / 2);
    SetArrowDirection(dx, dy);
  }
  if (!explore_) return 0;
  if (current_ == grids_.end()) return -1;
  RevealGrid& grid = current_->second;
  // Pixel 37 gives column 37 / 8 = 4. Integer division truncates toward zero, so pixels −7 to −1
  // also give column 0.
  const int column = TruncateAutomapPixel((x - grid.originX) * grid.scale) / kCellSize;
  const int row = TruncateAutomapPixel((grid.originY - y) * grid.scale) / kCellSize;
  if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows) return -2;
  // An explored cell returns 1 without stamping again; a newly marked one is stamped only when
  // both a fog and a brush exist.
  if (grid.IsExplored(column, row)) return 1;
  grid.MarkExplored(column, row);
  if (fog_ && brush_) DrawBrushAtCell(column, row);
  return 0;
}

void AutomapCore::ShowMarkers(bool show) {
  // The flag also gates Draw and the arrow's placement in SetPlayerPosition.
  markersShown_ = show;
  QxSpriteShow(arrow_, show ? 1 : 0);
  for (auto* list : {&revealed_, &hidden_})
    for (AutomapMarker& marker : *list)
      if (marker.sprite) QxSpriteShow(marker.sprite, show && !AutomapMarkerForcedHidden(marker) ? 1 : 0);
}

void AutomapCore::SetMarkers(const std::vector<MarkerRecord>& records) {
  // Every marker is replaced and starts in hidden_; only kind 1 gets a sprite, a clone of the
  // portal sprite with the same colour key and depth, kept unshown until a draw places it.
  ReleaseMarkers();
  for (const MarkerRecord& record : records) {
    AutomapMarker marker;
    marker.record = record;
    if (record.kind == 1) {
      marker.sprite = QxSpriteClone(portal_);
      QxSpriteSetColorKey(marker.sprite, 0, 0, 255, 1);
      QxSpriteSetAnchor(marker.sprite, 0, 0, kAutomapPortalDepth);
      QxSpriteShow(marker.sprite, 0);
    }
    hidden_.push_back(marker);
  }
}

int AutomapCore::UpdateMarker(const MarkerRecord& record) {
  for (auto* list : {&revealed_, &hidden_}) {
    for (AutomapMarker& marker : *list) {
      // Only the flags of the first match change; a newly forced-hidden marker hides at once,
      // while clearing the flag takes effect at the next draw or ShowMarkers.
      if (marker.record.kind != record.kind || marker.record.index != record.index) continue;
      marker.record.flags = record.flags;
      if (AutomapMarkerForcedHidden(marker) && marker.sprite) QxSpriteShow(marker.sprite, 0);
      return 0;
    }
  }
  return -1;
}

void AutomapCore::ClearGrids() {
  grids_.clear();
  // Iterators into the cleared map are no longer valid, so no grid is current until the next
  // Build; until then an exploring SetPlayerPosition returns −1.
  current_ = grids_.end();
}

void AutomapCore::ReplaceGrids(RevealGridMap grids) {
  grids_ = std::move(grids);
  // Same reset as ClearGrids, for iterators into the replaced map.
  current_ = grids_.end();
}

}  // namespace game
