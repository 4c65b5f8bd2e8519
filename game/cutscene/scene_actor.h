// Cut-scene actors: every thing a cut-scene moves, shows or sounds. The player updates each
// actor once per tick and rewinds it with the scene; the key tracks change it between frames.
// SVisual is the base of the actors drawn through an engine node.
#pragma once

#include <cstddef>

#include "engine/scene/qx_scene.h"

namespace game {

class SActor {
 public:
  static constexpr std::size_t kNameSize = 128;
  static constexpr std::size_t kNameKept = 63;  // the most a cut-scene file gives

  SActor() = default;
  virtual ~SActor() = default;
  SActor(const SActor&) = delete;
  SActor& operator=(const SActor&) = delete;

  virtual int GetType() const = 0;
  virtual void Rewind() {}
  virtual int Update(int ticks);

  // Copies at most kNameKept characters of a name that may lack a terminator within them.
  void SetName(const char* text);
  const char* Name() const { return name_; }

 private:
  char name_[kNameSize] = {};
};

class SVisual : public SActor {
 public:
  virtual void SetVisible(int visible);
  // x, y, z and the engine's translation mode.
  virtual void Translate(float x, float y, float z, int mode);
  virtual void Rotate(int axis, float degrees, int mode);
  // The node's world position, forward and up directions (each optional).
  virtual void GetPlacement(float* position, float* direction, float* up);
  virtual void SetPlacement(const float* position, const float* direction, const float* up);
  // Replaces the translation of the node's local matrix.
  virtual void SetPosition(float x, float y, float z);
  virtual void GetMatrix(float* matrix, int which);
  virtual void SetMatrix(const float* matrix, int mode);
  virtual void SetQuaternion(const float* quaternion, int mode);
  virtual int IsVisible() const { return visible_; }
  // Keeps direction and up, moves to the position; 0.
  virtual int MoveTo(float x, float y, float z);
  virtual void SetAlpha(float alpha);
  virtual float GetAlpha() const { return alpha_; }
  virtual void SetFillMode(int mode);
  virtual void SetRenderOption(int option, int value);
  // 1 when the node lies under the screen point of the viewport.
  virtual int Pick(QxHandle viewport, int x, int y);
  virtual SVisual* GetParent() const { return parent_; }
  // Hangs the node under the parent's node (or, when given, one of its nodes; none detaches
  // it) keeping the node where it stands in the world.
  virtual void SetParent(SVisual* parent, QxNodeHandle parentNode = 0);
  virtual QxNodeHandle GetNode() const = 0;

 protected:
  float alpha_ = 1.0f;
  int visible_ = 1;
  SVisual* parent_ = nullptr;
};

}  // namespace game
