/*
 * Builds two picture widgets on engine sprites. The board shows a picture keyed pure blue, or a
 * blank image of the same size when the picture fails, and it carries a text overlay that is made
 * on first use. The overlay is a child sprite of the image one depth above it, so it moves and
 * hides with the board and is re-parented whenever the picture is swapped. The mouse cursor steps
 * its sheet's columns to animate and its rows to change shape. A per-shape hot-spot table offsets
 * the image so that the pointed place stays under the hot spot.
 */
#include "game/interface/gm_board.h"

#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"
#include "game/data/code_page_converter.h"
#include "game/data/msoul_resource.h"
#include "game/interface/menu_agency.h"
#include "game/interface/smooth_text.h"
#include "game/interface/sprite_images.h"

namespace game {
namespace {

constexpr int kBoardKeyRed = 0, kBoardKeyGreen = 0, kBoardKeyBlue = 255;

// A zero handle means the picture did not load; both the constructor and SetImage test for it.
QxHandle MakeBoardImage(const char* picture, int width, int height) {
  const QxHandle image = CreatePictureSprite(picture, 0, width, height);
  QxSpriteSetColorKey(image, kBoardKeyRed, kBoardKeyGreen, kBoardKeyBlue, 1);
  return image;
}

// An image of the size without pixels: it draws nothing, but gives the board a place on the
// screen to move, hit-test and carry its text overlay by. It starts shown, as a picture does,
// so that a picture set later shows too.
QxHandle MakeEmptyBoardImage(int width, int height) {
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetBlank(0, 1, 1, width, height);  // no images: the size alone
  const QxHandle image = QxSpriteCreateEnd(0);
  QxSpriteShow(image, 1);
  return image;
}

// Pixel offsets of each shape's hot spot inside its 24 by 24 cell, indexed by shape number.
constexpr std::array<std::pair<int, int>, CGMMouse::kShapeCount> kCursorHotSpots = {
    {{1, 4}, {4, 11}, {8, 18}, {12, 18}, {4, 30}, {17, 18}}};

}  // namespace

CGMBoard::CGMBoard(const char* picture, int width, int height, int kind)
    : CGMBase(kind), width_(width), height_(height) {
  image_ = MakeBoardImage(picture, width, height);
  // A failed picture falls back to a blank image, so image_ is still a sprite with the board's
  // size.
  if (!image_) image_ = MakeEmptyBoardImage(width, height);
  SetFaceName(GetMsoulText(0));
}

CGMBoard::~CGMBoard() {
  DestroySprite(overlay_);
  DestroySprite(image_);
}

void CGMBoard::Show(int visible) {
  QxSpriteShow(image_, visible);
  QxSpriteShow(overlay_, visible);
}

int CGMBoard::HitTest(int x, int y) {
  int left = 0, top = 0;
  QxSpriteGetAbsolutePosition(image_, &left, &top);
  // The inequalities are strict. With left 100 and width 50, x = 100 and x = 150 miss and 101 to
  // 149 hit.
  return left < x && x < left + width_ && top < y && y < top + height_ ? 1 : 0;
}

void CGMBoard::SetLayer(int x, int y, int depth) {
  CGMBase::SetLayer(x, y, depth);
  // Placing the overlay one depth above the board keeps its text drawn over the picture.
  QxSpriteSetAnchor(overlay_, x, y, depth + 1);
}

int CGMBoard::SetImage(const char* picture) {
  const QxHandle image = MakeBoardImage(picture, width_, height_);
  // On failure the old picture stays in place untouched.
  if (!image) return 0;
  int x = 0, y = 0;
  QxSpriteGetPosition(image_, &x, &y);
  // The shown state is read before the old sprite goes, and it defaults to shown when there is no
  // old image.
  const int shown = image_ ? QxSpriteIsShown(image_) : 1;
  DestroySprite(image_);  // the overlay falls back to the screen; it is attached anew below
  image_ = image;
  QxSpriteSetPosition(image_, x, y);
  // The layer recorded by SetLayer is reapplied, because the new sprite has none of its own.
  QxSpriteSetAnchor(image_, offsetX_, offsetY_, depth_);
  QxSpriteShow(image_, shown);
  if (overlay_) {
    // The overlay sits at 0,0 under the new image, so it covers the picture exactly.
    QxSpriteSetParent(overlay_, image_);
    QxSpriteSetPosition(overlay_, 0, 0);
  }
  return 1;
}

void CGMBoard::MakeOverlay() {
  overlay_ = CreateBlankSprite(width_, height_, image_);
  // The overlay is filled with the key colour, so it stays fully transparent until text is drawn.
  QxSpriteFrameFill(overlay_, 0, kBoardKeyRed, kBoardKeyGreen, kBoardKeyBlue);
  QxSpriteSetColorKey(overlay_, kBoardKeyRed, kBoardKeyGreen, kBoardKeyBlue, 1);
  QxSpriteSetAnchor(overlay_, offsetX_, offsetY_, depth_ + 1);
}

int CGMBoard::DrawText(int x, int y, const char* text, int red, int green, int blue) {
  if (!text) return 0;
  if (!overlay_) MakeOverlay();
  // If the overlay could not be created, nothing is drawn.
  if (!overlay_) return 0;
  TEXTFONTDESC font;
  // The glyph width and height both follow the single font size.
  font.fontWidth = font.fontSize = fontSize_;
  SetTextFontFace(font, SelectLocaleFont(face_.c_str(), fontSize_, fontSize_).c_str());
  font.red = red;
  font.green = green;
  font.blue = blue;
  const std::string converted = ConvertTextCodePage(text);
  // A negative result from the smoothed drawing falls back to engine text, which is given the
  // unconverted string. Both paths return 1.
  if (DrawGdiTextOverImage(overlay_, x, y, converted.c_str(), font, image_) < 0)
    DrawConvertedText(overlay_, 0, x, y, text, red, green, blue);
  return 1;
}

void CGMBoard::ClearText(int destroy) {
  if (destroy) {
    DestroySprite(overlay_);
    return;
  }
  // Refilling with the key colour makes the overlay transparent again while keeping the sprite.
  QxSpriteFrameFill(overlay_, 0, kBoardKeyRed, kBoardKeyGreen, kBoardKeyBlue);
}

void CGMBoard::SetFontSize(int size) {
  // Zero and negative sizes leave the current size unchanged.
  if (size > 0) fontSize_ = size;
}

void CGMBoard::SetFaceName(const char* face) {
  // A null face gives an empty face name.
  face_ = face ? std::string(face).substr(0, kFaceBytes - 1) : std::string();
}

CGMMouse::CGMMouse() : CGMBase(kKind) {
  image_ = CreatePictureSprite("GhCursor01", 0, kCellSize, kCellSize);
  QxSpriteSetColorKey(image_, kBoardKeyRed, kBoardKeyGreen, kBoardKeyBlue, 1);
  // The cursor starts at offset 1,1 and at depth kDepth (9999), above the other widgets.
  CGMBase::SetLayer(1, 1, kDepth);
}

CGMMouse::~CGMMouse() {
  // The mouse releases its capture here. The base destructor then finds no receiver and skips
  // removal from the registry.
  CGMMouse::DetachReceiver();
  DestroySprite(image_);
}

std::pair<int, int> CGMMouse::HotSpot(int shape) {
  // Shapes outside 0 to 5 get a hot spot of (0,0).
  return shape >= 0 && shape < kShapeCount ? kCursorHotSpots[static_cast<std::size_t>(shape)] : std::pair{0, 0};
}

int CGMMouse::Update(int) {
  // Each poll that reports a due tick advances one column, however many ticks are due.
  if (timer_.Poll() > 0) QxSpriteStepColumn(image_, 1, 1);
  return 0;
}

int CGMMouse::AttachReceiver(CMenuAgency* receiver) {
  if (!receiver) {
    DetachReceiver();
    return 0;
  }
  // If the capture is refused, the method returns 0 and receiver_ is left as it was.
  if (!receiver->SetCapture(this)) return 0;
  receiver_ = receiver;
  return 1;
}

int CGMMouse::DetachReceiver() {
  if (!receiver_) return 0;
  // Capture is released only while this cursor still holds it. The receiver is forgotten either
  // way.
  const int released = receiver_->Capture() == this ? receiver_->ReleaseCapture() : 0;
  receiver_ = nullptr;
  return released;
}

void CGMMouse::Show(int visible) { QxSpriteShow(image_, visible); }

int CGMMouse::MoveTo(int x, int y) {
  const auto [hotX, hotY] = HotSpot(shape_);
  // Example: shape 1 has hot spot (4,11), so MoveTo(100,100) puts the image at (96,89).
  return CGMBase::MoveTo(x - hotX, y - hotY);
}

int CGMMouse::SetShape(int shape) {
  if (shape < 0 || shape >= kShapeCount) return 0;
  // The row step counts forward and wraps past the last shape. Going from shape 4 to shape 1 steps
  // 1 - 4 + 6 = 3 rows.
  const int step = shape - shape_ + (shape < shape_ ? kShapeCount : 0);
  QxSpriteStepRow(image_, step, 1);
  // The pointed place stays: the new shape's hot spot comes where the old one's was.
  const auto [oldX, oldY] = HotSpot(shape_);
  const auto [newX, newY] = HotSpot(shape);
  int x = 0, y = 0;
  QxSpriteGetPosition(image_, &x, &y);
  // Example: going from shape 0 (1,4) to shape 2 (8,18) moves the image by (-7,-14).
  CGMBase::MoveTo(x + oldX - newX, y + oldY - newY);
  // shape_ changes only after the old hot spot has been read.
  shape_ = shape;
  return 1;
}

}  // namespace game
