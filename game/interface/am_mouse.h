// CAmMouse: the toolkit's mouse cursor, a root object drawn above everything that follows the
// mouse. Each row of its picture is one shape; a row with several columns animates.
#pragma once

#include "game/interface/am_object.h"

namespace game {

class CAmMouse : public CAmObject {
 public:
  static constexpr int kCursorDepth = 9999;

  // Registers itself as the current manager's cursor and shows shape 0.
  CAmMouse(const char* imageName, int width, int height, int shapeCount, int shapesPerRow);
  ~CAmMouse() override;

  // Row n / shapes per row, column n % shapes per row (nothing with no shapes a row).
  void SetShape(int n);
  // Places the sprite at the mouse position.
  virtual void MoveTo(int x, int y);
  // Shows or hides the sprite, disabled or not, without storing the flag; shown, it comes to
  // the mouse's position.
  void Show(int flag) override;
  // Steps the column of an animated shape once its animation timer has a tick due.
  void Update(int frames) override;
  void OnMouseMove(int x, int y) override;
  void OnDragMove(int x, int y) override;

  int ShapeCount() const { return shapeCount_; }

 private:
  int shapeCount_ = 0;
  int shapesPerRow_ = 0;
  int rows_ = 0, columns_ = 0;
};

}  // namespace game
