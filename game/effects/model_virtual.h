// The interface every effect object answers. Vectors are 3 floats in effect coordinates
// (effect_math.h), angles radians, matrices 4x4. The defaults here are the interface's own
// behaviour for objects that do not override an operation: they do nothing, return 0 and
// write zeros.
#pragma once

#include <cstdint>

#include "engine/scene/qx_scene.h"

namespace game {

class ModelVirtualClass {
 public:
  virtual ~ModelVirtualClass() = default;

  virtual void SetTransparency(int /*mode*/, float /*alpha*/) {}
  // kind 1 diffuse, 2 specular, 3 ambient, 4 emissive.
  virtual void SetMaterialColor(int /*kind*/, float /*r*/, float /*g*/, float /*b*/) {}
  virtual void GetMaterialColors(float* /*ambient*/, float* /*diffuse*/, float* /*specular*/,
                                 float* /*emissive*/) {}
  virtual int LoadModel(const char* /*fileName*/) { return 0; }
  virtual void SetName(const char* /*text*/) {}
  virtual void GetName(char* /*buffer*/) const {}
  virtual void SetAnchor(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void MoveTo(float /*x*/, float /*y*/, float /*z*/) {}
  // mode 0 replace, 1 pre-multiply, 2 post-multiply.
  virtual void SetMatrix(const float* /*matrix*/, int /*mode*/) {}
  virtual void Rotate(int /*axis*/, float /*angle*/, int /*mode*/) {}
  virtual void Scale(float /*sx*/, float /*sy*/, float /*sz*/, int /*mode*/) {}
  // mode 0 places, 1 moves along the object's own axes, 2 adds in parent space.
  virtual void Translate(float /*x*/, float /*y*/, float /*z*/, int /*mode*/) {}
  virtual void GetPosition(float* out) { out[0] = out[1] = out[2] = 0.0f; }
  virtual void GetDirection(float* out) { out[0] = out[1] = out[2] = 0.0f; }
  virtual void PlayAction(int /*action*/, int /*endFrame*/, int /*restartFrame*/, int /*loop*/) {}
  virtual void MakeVector(float* out, float x, float y, float z) { out[0] = x, out[1] = y, out[2] = z; }
  virtual int AdvanceFrame(int /*n*/) { return 0; }
  virtual void SetVisible(int /*flag*/) {}
  virtual int IsVisible() const { return 0; }
  // mode 1 the local matrix, else the world matrix.
  virtual void GetMatrix(float* out, int /*mode*/) {
    for (int i = 0; i < 16; ++i) out[i] = 0.0f;
  }
  // The node that stands for a part of the object (null or empty: the object itself).
  virtual QxNodeHandle GetNode(const char* /*partName*/) { return 0; }
  // World position, forward and up of the object (or of one of its part nodes); each output
  // optional.
  virtual void GetFrame(QxNodeHandle /*partNode*/, float* /*position*/, float* /*direction*/, float* /*up*/) {}
  virtual void SetPaused(int /*flag*/) {}
  virtual void StepCreature() {}
  virtual void RestartAction() {}
  virtual void ScrollTexture(float /*du*/, float /*dv*/) {}
  virtual void SetParent(QxNodeHandle /*node*/) {}
  virtual QxNodeHandle GetParent() const { return 0; }
  virtual void SetCameraNode(QxNodeHandle /*node*/) {}
  virtual QxNodeHandle GetEngineNode() const { return 0; }
  virtual void SetBlendStates(int /*srcOption*/, int /*srcValue*/, int /*dstOption*/, int /*dstValue*/,
                              float /*alpha*/) {}
};

}  // namespace game
