// The automap in the top-left corner of the field screen: a frame, and inside it the view the
// core draws, redrawn at most ten times a second; its explored grids travel with the save
// slots in the automap file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/components/tick_timer.h"
#include "game/world/automap_core.h"

namespace game {

class CAutomap {
 public:
  static constexpr double kRedrawRate = 10.0;

  CAutomap();
  ~CAutomap();
  CAutomap(const CAutomap&) = delete;
  CAutomap& operator=(const CAutomap&) = delete;

  // 0 on success, -1 when no outline can be made of the ground.
  int Build(const std::string& sceneName, QxNodeHandle ground, int explore);
  void SetMarkers(const std::vector<MarkerRecord>& records) { core_->SetMarkers(records); }
  int UpdateMarker(const MarkerRecord& record) { return core_->UpdateMarker(record); }
  // 0, or -1 when exploring without a current grid or with the leader outside it.
  int SetPlayerPosition(float x, float y, float dx, float dy);
  // Redraws the view into the display when shown and a redraw is due; -1 when drawing failed.
  int Redraw(int ticks);
  void Show(int flag);
  void SetViewMode(int view) { core_->SetView(view); }
  void SetAlpha(float alpha) { QxSpriteSetAlpha(display_, alpha); }
  // Writes every explored grid; -1 when the file cannot be written (the old one then stays).
  int SaveFile(std::string_view path);
  // Replaces every grid by the file's and rebuilds the current scene's map (exploring when the
  // file has its grid). -1, with the grids unchanged, when the file cannot be opened or is
  // damaged.
  int LoadFile(std::string_view path, const std::string& currentSceneName, QxNodeHandle ground);
  // Forgets every explored grid; the current build stays.
  void Clear() { core_->ClearGrids(); }

  AutomapCore& Core() { return *core_; }
  bool IsShown() const { return shown_; }
  QxSpriteHandle DisplaySprite() const { return display_; }
  QxSpriteHandle MapSprite() const { return map_; }

 private:
  std::unique_ptr<AutomapCore> core_;
  QxSpriteHandle display_ = 0;
  QxSpriteHandle frame_ = 0;
  QxSpriteHandle map_ = 0;
  CTickTimer redrawTimer_;
  bool shown_ = true;
};

}  // namespace game
