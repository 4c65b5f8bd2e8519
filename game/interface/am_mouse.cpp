#include "game/interface/am_mouse.h"

#include "engine/core/qx_core.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/am_window_manager.h"

namespace game {

CAmMouse::CAmMouse(const char* imageName, int width, int height, int shapeCount, int shapesPerRow)
    : CAmObject(imageName, width, height, 0, nullptr, 0), shapeCount_(shapeCount), shapesPerRow_(shapesPerRow) {
  QxSpriteGetFrameCounts(Sprite(), nullptr, &columns_, &rows_);
  QxSpriteSetAnchor(Sprite(), 1, 1, kCursorDepth);
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->SetCursor(this);
  SetShape(0);
}

CAmMouse::~CAmMouse() {
  CAmWndManager* manager = AmCurrentWindowManager();
  if (manager && manager->Cursor() == this) manager->SetCursor(nullptr);
}

void CAmMouse::SetShape(int n) {
  if (shapesPerRow_ < 1) return;
  const int row = n / shapesPerRow_, column = n % shapesPerRow_;
  QxSpriteSetFrame(Sprite(), nullptr, &column, &row);
}

void CAmMouse::MoveTo(int x, int y) { CAmObject::MoveTo(x, y); }

// The toolkit sees the mouse only while its input is bound: a cursor shown again comes where the
// mouse is now, not where the toolkit saw it last.
void CAmMouse::Show(int flag) {
  if (flag) {
    int x = 0, y = 0;
    QxMouseGetPosition(&x, &y);
    MoveTo(x, y);
  }
  QxSpriteShow(Sprite(), flag);
}

void CAmMouse::Update(int) {
  if (AnimationTimer().Poll() > 0 && shapesPerRow_ != columns_) QxSpriteStepColumn(Sprite(), 1, 1);
}

void CAmMouse::OnMouseMove(int x, int y) { MoveTo(x, y); }
void CAmMouse::OnDragMove(int x, int y) { MoveTo(x, y); }

}  // namespace game
