// A stand-alone engine image that records changes and applies them once per frame: frame,
// position and visibility, optionally centred on its position.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/qx_core.h"

namespace game {

class CSpImage {
 public:
  static constexpr int kMaxNameBytes = 31;
  static constexpr int kNoFrame = -1;
  static constexpr int kDepth = 0x7FFFFFFF;

  CSpImage() = default;
  ~CSpImage();
  CSpImage(const CSpImage&) = delete;
  CSpImage& operator=(const CSpImage&) = delete;

  // 0 for a null, empty or 32-byte-or-longer name, or a picture that does not load; the
  // image starts hidden with no frame.
  int Create(const char* picture, int cellWidth, int cellHeight, int column, int row);
  // Column in the low 16 bits, row in the high 16 bits; -1 for none.
  void SetFrame(std::int32_t packed);
  // Ignored while locked.
  void SetPosition(int x, int y);
  void SetVisible(int visible);
  void SetLocked(int locked) { locked_ = locked; }
  void SetCentred(int centred) { centred_ = centred; }
  void SetColorKey(int r, int g, int b);
  // Applies what changed: with a frame moves the image, selects the cell and shows it per
  // the visible flag; without a frame hides it.
  void Update();

  QxHandle Image() const { return image_; }
  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  std::string name_;
  QxHandle image_ = 0;
  int visible_ = 0;
  int locked_ = 0;
  int centred_ = 0;
  int x_ = 0, y_ = 0;
  int cellWidth_ = 0, cellHeight_ = 0;
  int column_ = kNoFrame, row_ = kNoFrame;
  int key_[3] = {};
  bool changed_ = false;
};

}  // namespace game
