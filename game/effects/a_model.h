// The common base of the effect objects: one engine node, driven through the effect-object
// interface. Vectors cross the interface in effect coordinates and angles in radians; every
// operation converts to the engine's order and degrees. While the object has no node, the
// operations do nothing (the engine would take handle 0 as the node under construction).
#pragma once

#include "game/effects/model_virtual.h"

namespace game {

// Root of the effect objects.
class A_3DUtility {
 public:
  virtual ~A_3DUtility() = default;
};

class A_Model : public A_3DUtility, public virtual ModelVirtualClass {
 public:
  static constexpr int kNameBytes = 32;

  A_Model() = default;
  ~A_Model() override;
  A_Model(const A_Model&) = delete;
  A_Model& operator=(const A_Model&) = delete;

  void SetTransparency(int mode, float alpha) override;
  void SetMaterialColor(int kind, float r, float g, float b) override;
  void GetMaterialColors(float* ambient, float* diffuse, float* specular, float* emissive) override;
  // Loads the model file into a new root node; 0 when the engine made no node.
  int LoadModel(const char* fileName) override;
  void SetName(const char* text) override;
  void GetName(char* buffer) const override;
  void SetAnchor(float x, float y, float z) override;
  void MoveTo(float x, float y, float z) override;
  void SetMatrix(const float* matrix, int mode) override;
  void Rotate(int axis, float angle, int mode) override;
  void Scale(float sx, float sy, float sz, int mode) override;
  void Translate(float x, float y, float z, int mode) override;
  void GetPosition(float* out) override;
  void GetDirection(float* out) override;
  int AdvanceFrame(int n) override;
  void SetVisible(int flag) override;
  int IsVisible() const override { return visible_; }
  void GetMatrix(float* out, int mode) override;
  QxNodeHandle GetNode(const char* /*partName*/) override { return node_; }
  void GetFrame(QxNodeHandle partNode, float* position, float* direction, float* up) override;
  void SetParent(QxNodeHandle node) override;
  QxNodeHandle GetParent() const override { return parent_; }
  QxNodeHandle GetEngineNode() const override { return node_; }
  void SetBlendStates(int srcOption, int srcValue, int dstOption, int dstValue, float alpha) override;

  const char* Name() const { return name_; }
  const float* Anchor() const { return anchor_; }

 protected:
  // Gives up the node without destroying it (a borrowed node).
  void ForgetNode() { node_ = 0; }
  // Sets one of the four material colours (kind 1-4) on a material.
  static void SetMaterialColorOf(QxHandle material, int kind, float r, float g, float b);
  // World frame of a node in effect coordinates.
  static void NodeFrame(QxNodeHandle node, float* position, float* direction, float* up);

  int visible_ = 1;
  char name_[kNameBytes] = {};
  QxNodeHandle node_ = 0;
  QxNodeHandle parent_ = 0;
  QxHandle material_ = 0;
  float anchor_[3] = {};
};

}  // namespace game
