// The developer's overlay: texts drawn over the frame when the developer console switches them
// on (frame rate, scene name, near objects, enemies, event text, positions), the console's input
// line and a short message.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

class CGameMain;

class DebugOverlay {
 public:
  static constexpr int kLineBytes = 32;
  static constexpr int kMessageFrames = 60;
  static constexpr int kEventTextBit = 1;
  static constexpr int kPositionBit = 2;

  // One text of the overlay: where, what and in which colour.
  struct Text {
    int x = 0;
    int y = 0;
    std::string text;
    int red = 255, green = 255, blue = 255;
  };

  explicit DebugOverlay(CGameMain* game) : game_(game) {}

  // Draws what the switches ask; nothing unless the master switch is on. A console line typed
  // in another mode is dropped first.
  void Draw();
  // The texts the switches ask for this frame, in drawing order (the frame-rate line counts
  // the frame); none unless the master switch is on.
  std::vector<Text> Texts();
  // Formats a text (bounded) and shows it for 60 frames.
  void ShowMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::array<char, kLineBytes> consoleLine{};
  int messageCountdown = 0;
  std::string message;
  unsigned char enabled = 0;       // the master switch
  unsigned char consoleShown = 0;
  unsigned char frameRate = 0;
  unsigned char sceneName = 0;
  unsigned char nearObjects = 0;
  unsigned char enemyList = 0;
  unsigned char bits = 0;          // kEventTextBit, kPositionBit

  // ---- Set by the developer console ----
  static constexpr int kTerrainBit = 4;  // the terrain mesh shows
  unsigned char cameraLine = 0;          // flipped by "Camera"
  unsigned char sceneHidden = 0;         // "HideScene" sets it, "Redraw" clears it

 private:
  void AddFrameRate(std::vector<Text>& texts);
  void AddFieldPositions(std::vector<Text>& texts) const;
  void AddNearObject(std::vector<Text>& texts) const;
  void AddEnemies(std::vector<Text>& texts) const;
  void AddEventText(std::vector<Text>& texts) const;

  CGameMain* game_;
  int countedFrames_ = 0;
  double countStart_ = 0.0;
  bool counting_ = false;
  float framesPerSecond_ = 0.0f;
  int messagePulse_ = 0;
};

}  // namespace game
