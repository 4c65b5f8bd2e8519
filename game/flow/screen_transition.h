// The screen transition between two stages: the last picture of the old stage is grabbed,
// shrunk to a 256 x 256 texture and put on the pieces of a small effect scene, which fly,
// turn or fall apart for about a second while the "loadt" panel fades in, with a sound per
// effect. The game object owns one driver for the whole run; the mode machine grabs, starts
// a random effect and steps and draws it at 30 steps per second until Step answers -2.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

// One effect. Step answers 0 while running and -2 at its end; the draw hook is called with
// pass 0 before the panel viewport renders and pass 1 before viewport 0 renders.
class STransBase {
 public:
  virtual ~STransBase() = default;
  virtual void Begin() = 0;
  virtual int Step() = 0;
  virtual int Draw(int /*pass*/) { return 0; }
  // The effect's camera node (0 when it has none).
  virtual QxHandle GetCamera() const = 0;
};

class ScreenTransition {
 public:
  static constexpr int kScreenWidth = 640;
  static constexpr int kScreenHeight = 480;
  static constexpr int kTextureSize = 256;
  static constexpr int kTypeCount = 7;   // 0..6; a random start picks 0..5
  static constexpr int kRandomTypes = 6;
  static constexpr int kPanelX = 201, kPanelY = 347, kPanelWidth = 420, kPanelHeight = 128;
  static constexpr float kPanelAlphaSteps = 30.0f;

  // Finished, nothing grabbed.
  ScreenTransition();
  // Deletes a running effect, frees the grab and the sound, destroys the panel and its viewport.
  ~ScreenTransition();
  ScreenTransition(const ScreenTransition&) = delete;
  ScreenTransition& operator=(const ScreenTransition&) = delete;

  // Reads the 640 x 480 screen into the grab (allocated on the first grab and kept).
  void Grab();
  // Starts type rand() mod 6; clears the finished flag and the step counter. Start's answer.
  int StartRandom();
  // 0 when the effect runs; -1 without a grab, -2 for an unknown type. An effect whose scene or
  // sound cannot be loaded runs all the same, without them.
  int Start(int type);
  // -3 when finished; else the effect's answer, -2 when it has just ended (the driver is
  // then finished and viewport 0 has its camera back). A caller's step loop ends on any
  // negative answer, so that a start that failed ends it at once.
  int Step();
  // Renders one frame of the effect: the panel viewport, then viewport 0. Nothing when finished.
  void Draw();

  bool Finished() const { return finished_; }
  bool HasGrab() const { return !grab_.empty(); }
  // The grab's 16-bit pixels (rows of 640), empty before the first grab.
  const std::vector<std::uint16_t>& GrabPixels() const { return grab_; }
  // The last converted 256 x 256 texture as r, g, b bytes (the material holds its own copy).
  const std::vector<std::uint8_t>& LastTexture() const { return texture_; }
  int StepCount() const { return steps_; }
  QxHandle PanelNode() const { return panelNode_; }
  QxHandle PanelViewport() const { return panelViewport_; }
  float PanelAlpha() const { return panelAlpha_; }
  const STransBase* Running() const { return running_.get(); }

 private:
  void EndRunning();
  void CreatePanel();
  void DestroyPanel();

  std::unique_ptr<STransBase> running_;
  std::vector<std::uint16_t> grab_;
  std::vector<std::uint8_t> texture_;
  QxHandle material_ = 0;  // the grab's texture on the running effect's pieces
  QxHandle sound_ = 0;
  bool finished_ = true;
  QxHandle panelNode_ = 0;
  QxHandle panelMaterial_ = 0;
  QxHandle panelViewport_ = 0;
  QxHandle savedCamera_ = 0;
  int steps_ = 0;
  float panelAlpha_ = 0.0f;
};

}  // namespace game
