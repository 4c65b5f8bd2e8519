// The automap's drawing and state: the outline of the walkable ground fitted into a 120-pixel
// picture (view 0) or a 500-unit window around the leader (view 1), the fog of exploration kept
// per scene name, the leader's arrow and the portal markers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/twod/qx_sprites.h"
#include "game/world/automap_clip.h"
#include "game/world/automap_outline.h"
#include "game/world/automap_reveal_grid.h"
#include "platform/path_fill.h"

namespace game {

// What the scene manager gives the automap for each portal.
struct MarkerRecord {
  float x = 0, y = 0;  // world units
  int word1 = 0, word2 = 0;  // carry nothing here; always 0
  int kind = 0;   // 1: a portal, drawn with the portal sprite; others have no sprite
  int flags = 0;  // kAutomapMarkerHidden hides the marker whatever else asks
  int index = 0;
};

constexpr int kAutomapMarkerHidden = 4;

struct AutomapMarker {
  MarkerRecord record;
  int revealed = 0;
  QxSpriteHandle sprite = 0;
};

class AutomapCore {
 public:
  static constexpr int kCellSize = 8;
  static constexpr float kViewRadius = 250.0f;
  static constexpr int kPictureOriginX = 16;  // screen position of the picture's top-left pixel
  static constexpr int kPictureOriginY = 15;
  static constexpr std::uint32_t kFillColour = 0x400000;     // 0x00BBGGRR: blue 64
  static constexpr std::uint32_t kOutlineColour = 0xFFFFFF;

  AutomapCore();
  ~AutomapCore();
  AutomapCore(const AutomapCore&) = delete;
  AutomapCore& operator=(const AutomapCore&) = delete;

  // Extracts the ground's outline, fits it into the picture and, with explore, takes or starts
  // the scene's grid and its fog. 1 on success, -1 when no outline can be made.
  int Build(const std::string& sceneName, QxNodeHandle ground, bool explore);
  // Draws the current view into a 120 x 120 sprite. -1 for another size or a failed drawing,
  // 1 when the markers are hidden (the sprite is only cleared), else 0.
  int Draw(QxSpriteHandle mapSprite);
  // Places the arrow and explores the leader's cell: 0 (newly explored, or exploration off),
  // 1 already explored, -1 no current grid, -2 outside the grid.
  int SetPlayerPosition(float x, float y, float dx, float dy);
  void SetArrowDirection(float dx, float dy);
  void ShowMarkers(bool show);
  void SetMarkers(const std::vector<MarkerRecord>& records);
  // 0, or -1 when no marker has the record's kind and index.
  int UpdateMarker(const MarkerRecord& record);
  void SetView(int view) { view_ = view; }
  int View() const { return view_; }

  void ClearGrids();
  const RevealGridMap& Grids() const { return grids_; }
  // Replaces every grid; none is current until the next build.
  void ReplaceGrids(RevealGridMap grids);
  bool HasGrid(const std::string& sceneName) const { return grids_.count(sceneName) != 0; }
  const RevealGrid* CurrentGrid() const { return current_ == grids_.end() ? nullptr : &current_->second; }

  // Read-outs for the scene manager and tests.
  const std::vector<AutomapOutlineRing>& Rings() const { return rings_; }
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Scale() const { return scale_; }
  const std::vector<AutomapMarker>& RevealedMarkers() const { return revealed_; }
  const std::vector<AutomapMarker>& HiddenMarkers() const { return hidden_; }
  QxSpriteHandle ArrowSprite() const { return arrow_; }
  QxSpriteHandle FogSprite() const { return fog_; }

 private:
  void ReleaseBuild();
  void ReleaseMarkers();
  void CreateRevealBrush();
  void RedrawFog();
  void DrawBrushAtCell(int column, int row);
  bool DrawOutlinePicture();
  // The picture pixel of a world point in view 0 (120 becoming 119).
  AutomapPixel PicturePixel(float x, float y) const;
  AutomapPixel WindowPixel(float x, float y) const;
  bool FillRings(QxSpriteHandle sprite, bool view0, const platform::PathFillStyle& style) const;
  void PlaceMarker(AutomapMarker& marker, AutomapPixel pixel, bool show) const;
  void RevealMarkersUnderClearFog();
  void DrawView0(QxSpriteHandle mapSprite);
  bool DrawView1(QxSpriteHandle mapSprite);

  int view_ = 0;
  RevealGridMap grids_;
  RevealGridMap::iterator current_ = grids_.end();
  float leaderX_ = 0, leaderY_ = 0;
  float left_ = 0, top_ = 0, scale_ = 0;
  bool explore_ = false;
  QxSpriteHandle portal_ = 0;
  QxSpriteHandle arrow_ = 0;
  QxSpriteHandle picture_ = 0;
  QxSpriteHandle fog_ = 0;
  QxSpriteHandle brush_ = 0;
  int brushHalfSide_ = 0;
  bool markersShown_ = false;
  std::vector<AutomapOutlineRing> rings_;
  std::vector<AutomapMarker> revealed_;
  std::vector<AutomapMarker> hidden_;
};

// The layout of the display's 16-bit images (sprite images share it), if it has one.
std::optional<platform::PixelFormat> AutomapImageFormat();

}  // namespace game
