// Actors on the screen: the billboard, the viewport, the fade and the 2D sprite.
#pragma once

#include "engine/core/qx_core.h"
#include "game/cutscene/actor_types.h"
#include "game/cutscene/colour_quad.h"
#include "game/cutscene/scene_actor.h"

namespace game {

class SBoard : public SVisual {
 public:
  // A billboard made with the engine's texture directory set to the given one (none keeps it).
  SBoard(const char* image, const char* directory, int frames, float width, float height);
  ~SBoard() override;
  int GetType() const override { return kActorBoard; }
  // Steps the billboard's frames by the ticks.
  int Update(int ticks) override;
  // Blend options, alpha 0.9, the first frame.
  void Rewind() override;
  int Pick(QxHandle viewport, int x, int y) override;
  QxNodeHandle GetNode() const override { return node_; }

  void SetFrame(int frame);
  // Kinds 0-3 read the ambient, diffuse, specular and emissive colour of the board's material.
  void GetMaterialColour(int kind, float* rgb) const;
  // Kinds 0-3 write the diffuse, specular, ambient and emissive colour.
  void SetMaterialColour(int kind, const float* rgb);

 private:
  QxNodeHandle node_ = 0;
  int frameStep_ = 1;
};

class SViewPort : public SActor {
 public:
  SViewPort(int x, int y, int width, int height);
  int GetType() const override { return kActorViewport; }
  // The rectangle applied to the engine's current viewport.
  void Rewind() override;
  void SetCamera(SVisual* camera);
  SVisual* Camera() const { return camera_; }
  // The engine viewport the actor renders (the current one).
  QxHandle EngineViewport() const { return 0; }
  const int* Rect() const { return rect_; }

 private:
  int rect_[4];
  int applied_[4];
  SVisual* camera_ = nullptr;
};

class SFade : public SVisual {
 public:
  SFade(float x, float y, float width, float height);
  int GetType() const override { return kActorFade; }
  // Transparent black.
  void Rewind() override;
  QxNodeHandle GetNode() const override { return quad_.Node(); }
  ColourQuad& Quad() { return quad_; }

 private:
  ColourQuad quad_;
};

class SSprite : public SActor {
 public:
  // The images are numbered with two digits.
  static constexpr int kMaxFrames = 100;

  // An engine sprite of the images "<name>00".. made with the image directory set to the
  // given one (none keeps it); with grid, columns and rows cut the images, else they are
  // the cell size.
  SSprite(const char* image, const char* directory, int frames, int columns, int rows, int grid);
  ~SSprite() override;
  int GetType() const override { return kActorSprite; }
  void Rewind() override { Show(0); }
  // Each of image, column and row optional.
  void SetFrame(const int* image, const int* column, const int* row);
  void Show(int visible);
  QxHandle Handle() const { return sprite_; }

 private:
  QxHandle sprite_ = 0;
};

}  // namespace game
