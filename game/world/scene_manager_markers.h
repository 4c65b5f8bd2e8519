// The scene manager's 3D markers: a textured square node, the "locate" marker that sinks and
// fades once started, and the markers over the scene's portals that show while the party is
// near an enabled portal.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/world/scene_records.h"

namespace game {

// A hidden square mesh node spanning -halfSize..halfSize in x and y at height 0 with a white
// material (power 0.25) showing the texture (none for a null name); its normals are computed
// per vertex unless the 3D-hardware value is set.
QxNodeHandle CreateTexturedSquareNode(const char* texture, float halfSize);

class LocateMarker {
 public:
  // The "locate" square, render options 23 = 2 and 22 = 5, at the origin, hidden, inactive.
  LocateMarker();
  ~LocateMarker();
  LocateMarker(const LocateMarker&) = delete;
  LocateMarker& operator=(const LocateMarker&) = delete;

  void SetVisible(int show);
  // Starts the marker with a first value and an opacity (the game flow's choice).
  void Start(float firstValue, float opacity);
  // While active: writes the first value into the fourth of the node's twelve local matrix
  // values and lowers it by 1.2; once it is below 0.01 lowers the opacity by 0.07 each call;
  // below 0.01 opacity the marker becomes inactive and hidden.
  void Update();

  QxNodeHandle Node() const { return node_; }
  bool Active() const { return active_; }
  float FirstValue() const { return firstValue_; }
  float Opacity() const { return opacity_; }

 private:
  QxNodeHandle node_ = 0;
  float firstValue_ = 0.0f;
  float opacity_ = 1.0f;
  bool active_ = false;
};

class PortalMarkerSet {
 public:
  static constexpr float kNearDistance = 200.0f;
  static constexpr int kCycleLength = 30;

  // One marker (a copy of one small double pyramid of the size) over each portal, 3.0 above the
  // terrain at the mean of its corners, hidden, and a region node of its quad. Every portal
  // starts enabled (the scene files store its disabled word as 0).
  PortalMarkerSet(float size, const std::vector<ScenePortal>& portals, QxHandle terrain);
  // Destroys the markers and region nodes and empties the game's near-object list, which may
  // name them.
  ~PortalMarkerSet();
  PortalMarkerSet(const PortalMarkerSet&) = delete;
  PortalMarkerSet& operator=(const PortalMarkerSet&) = delete;

  // Empties the game's near-object list, then marks, shows and lists (index, region node)
  // every enabled portal whose marker lies less than 200 units away horizontally; hides the
  // others. The portal count.
  int UpdateNearby(const float* point);
  // Shows or hides the markers of the near portals only.
  void SetVisible(int show);
  // Moves the near markers up and down on the shared 31-step cycle.
  void Animate();
  bool IsPortalEnabled(int index) const;
  void SetPortalEnabled(int index, int enabled);
  // The near flag of a portal, set by UpdateNearby and by SetPortalEnabled.
  void SetNear(int index, bool near);
  bool IsNear(int index) const;

  int Count() const { return static_cast<int>(portals_.size()); }
  QxNodeHandle Marker(int index) const { return markers_[static_cast<std::size_t>(index)]; }
  QxNodeHandle Region(int index) const { return regions_[static_cast<std::size_t>(index)]; }
  int Cycle() const { return cycle_; }

 private:
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  const std::vector<ScenePortal>& portals_;
  std::vector<QxNodeHandle> markers_;
  std::vector<QxNodeHandle> regions_;
  std::vector<std::uint8_t> near_;
  std::vector<std::uint8_t> disabled_;  // the portals' disabled words, while the scene lives
  QxNodeHandle mesh_ = 0;
  int cycle_ = 0;
};

}  // namespace game
