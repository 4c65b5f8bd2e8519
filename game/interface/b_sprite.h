// A thin owner of one engine 2D image loaded from a picture in a directory.
#pragma once

#include <string>

#include "engine/core/qx_core.h"

namespace game {

class CBSprite {
 public:
  CBSprite() = default;
  virtual ~CBSprite();
  CBSprite(const CBSprite&) = delete;
  CBSprite& operator=(const CBSprite&) = delete;

  // Keeps the directory (null: none); its length.
  int SetDirectory(const char* directory);
  // Releases the image held, then loads "<directory>\<picture>" (frames as the engine names
  // them, cells of the picture's size) hidden at depth 1. 0 unless width and height are
  // positive and an image was made.
  int Create(const char* picture, int width, int height, int frames);
  void Release();
  // Nothing without image.
  void SetAlpha(float alpha);
  void SetPosition(int x, int y);

  QxHandle Image() const { return image_; }
  const std::string& Directory() const { return directory_; }

 protected:
  QxHandle image_ = 0;
  std::string directory_;
  int frames_ = 0;
  int width_ = 0, height_ = 0;
  float alpha_ = 1.0f;
  int x_ = 0, y_ = 0;
};

}  // namespace game
