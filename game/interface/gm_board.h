// The menu widgets with a picture: the board, a picture with a text overlay drawn in smoothed
// text (the game's message and loading boards), and the game's own mouse cursor.
#pragma once

#include <array>
#include <string>

#include "game/interface/gm_widget.h"

namespace game {

class CGMBoard : public CGMBase {
 public:
  static constexpr int kDefaultFontSize = 18;
  static constexpr std::size_t kFaceBytes = 128;  // at most 127 bytes of a face are kept

  // The picture at the size, keyed pure blue; for a null or missing picture an empty image of
  // the size, which draws nothing but moves and hit-tests as a picture does. The face starts
  // as text 0 of the game's text table.
  CGMBoard(const char* picture, int width, int height, int kind);
  ~CGMBoard() override;

  int Update(int) override { return 0; }
  void Show(int visible) override;
  // Inside the board's absolute rectangle, edges excluded.
  int HitTest(int x, int y) override;
  // The board at the depth, the overlay one above.
  void SetLayer(int x, int y, int depth) override;
  // Replaces the picture, keeping position, drawing offset and depth; 0 when it does not load.
  virtual int SetImage(const char* picture);
  // Draws the text into the overlay (made on first use) with smoothed edges over the board's
  // picture; plain engine text when that fails, as it does over an empty image. 0 for a null
  // text.
  virtual int DrawText(int x, int y, const char* text, int red, int green, int blue);
  // 1 destroys the overlay, 0 clears it to the key colour.
  virtual void ClearText(int destroy);
  // Ignored unless positive.
  virtual void SetFontSize(int size);
  virtual void SetFaceName(const char* face);

  QxHandle Overlay() const { return overlay_; }
  const std::string& FaceName() const { return face_; }
  int FontSize() const { return fontSize_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void MakeOverlay();

  int width_ = 0, height_ = 0;
  QxHandle overlay_ = 0;
  int fontSize_ = kDefaultFontSize;
  std::string face_;
};

class CGMMouse : public CGMBase {
 public:
  static constexpr int kKind = 0x9999;
  static constexpr int kShapeCount = 6;
  static constexpr int kCellSize = 24;
  static constexpr int kDepth = 9999;

  // The picture "GhCursor01" in 24 by 24 cells (a column per animation step, a row per shape).
  CGMMouse();
  ~CGMMouse() override;

  // Steps the animation one column whenever the 10-per-second timer has a tick due.
  int Update(int frames) override;
  // Becomes the receiver's capture widget; null releases the capture and detaches.
  int AttachReceiver(CMenuAgency* receiver) override;
  int DetachReceiver() override;
  void Show(int visible) override;
  // Places the image so that the current shape's hot spot lies on the point.
  int MoveTo(int x, int y) override;
  int OnMouseMove(int x, int y) override { return MoveTo(x, y); }
  int OnDrag(int x, int y) override { return MoveTo(x, y); }
  // Shapes 0 to 5, the image moved so that the new shape's hot spot lies on the point the old
  // one's did; others give 0.
  virtual int SetShape(int shape);

  int Shape() const { return shape_; }
  static std::pair<int, int> HotSpot(int shape);

 private:
  int shape_ = 0;
};

}  // namespace game
