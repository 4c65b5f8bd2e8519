// Grass swaying in a scene's "GRASS_SWING" area: copies of a morphing mesh scattered over the
// area, each playing the morph's frames at its own phase, one frame per update.
#pragma once

#include <vector>

#include "engine/core/qx_core.h"
#include "game/world/scene_records.h"

namespace game {

class CQChao {
 public:
  // The most copies one area may ask for.
  static constexpr int kMaxCopies = 512;

  // Keeps the morph frames' positions of the vertices the template mesh shares with the morph
  // and makes n copies of the template (at most kMaxCopies), each moved to a random point
  // of the region and given a random starting frame; the template moves with the last copy.
  // Starts switched off.
  CQChao(int n, const QuadRegion& region, const SceneMorph& morph, QxHandle templateNode);
  // Destroys the copies and frees the table.
  virtual ~CQChao();
  CQChao(const CQChao&) = delete;
  CQChao& operator=(const CQChao&) = delete;

  // On resumes from each copy's frame; off shows frame 0 on every copy and stops.
  void SetActive(bool on);
  // While on: each copy shows its frame and moves one frame on, wrapping.
  void Update();

  const std::vector<QxHandle>& Copies() const { return copies_; }
  const std::vector<int>& Frames() const { return frames_; }
  bool IsPaused() const { return paused_; }

 private:
  void ShowImage(QxHandle copy, int frame) const;

  std::vector<QxHandle> copies_;
  std::vector<int> frames_;
  std::vector<float> positions_;  // x, y, z of each shared vertex, frame after frame
  int shared_ = 0;                // vertices the template mesh shares with the morph
  int frameCount_ = 0;
  bool paused_ = true;
};

}  // namespace game
