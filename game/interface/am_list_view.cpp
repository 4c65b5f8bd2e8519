/*
 * CAmListView lays out containers in a grid on a scroll layer and moves that layer when its scroll
 * bar reports. SetViewRect must come before CreateCells, because the view size fixes the number of
 * columns and the visible rows. CreateCells must come before AddScrollBar, which reads those
 * counts. The Put methods and EnsureFree grow a vertical list by whole rows through AddRows. Each
 * change ends in ClipCells, which hides the cells outside the view.
 */
#include "game/interface/am_list_view.h"

#include "engine/twod/qx_sprites.h"
#include "game/interface/am_scroll_bar.h"

namespace game {

CAmListView::CAmListView(const char* imageName, int width, int height, int value, CAmObject* parent, int direction)
    : CAmObject(imageName, width, height, value, parent, 0), direction_(direction) {
  QxSpriteCreateBegin(0);
  // The scroll layer's sprite is created with the list's sprite as its parent.
  scrollLayer_ = QxSpriteCreateEnd(Sprite());
}

CAmListView::~CAmListView() {
  if (AmEngineCallsAllowed()) QxSpriteDestroy(scrollLayer_);
  AmDelete(scrollBar_);
  for (CAmContainer* cell : cells_) AmDelete(cell);
}

void CAmListView::SetViewRect(int x, int y, int width, int height) {
  viewX_ = x;
  viewY_ = y;
  viewWidth_ = width;
  viewHeight_ = height;
  QxSpriteSetPosition(scrollLayer_, x, y);
  stepsPerPosition_ = 5;
}

void CAmListView::PlaceCell(CAmContainer& cell, int index) {
  QxSpriteSetParent(cell.Sprite(), scrollLayer_);
  // The index maps to a row and column. With 4 columns of 40 by 50, index 6 lands at (80, 50).
  cell.MoveTo(index % columns_ * cellWidth_, index / columns_ * cellHeight_);
  QxSpriteSetSourceRect(cell.Sprite(), 0, 0, viewWidth_, viewHeight_);
}

CAmContainer* CAmListView::MakeCell(int index) {
  // Each copy is made from the first cell, so cells_ must not be empty. AddRows checks this.
  auto* cell = new CAmContainer(*cells_.front(), slotValue_, index);
  PlaceCell(*cell, index);
  cells_.push_back(cell);
  return cell;
}

void CAmListView::CreateCells(const char* imageName, int cellWidth, int cellHeight, int slotValue) {
  for (CAmContainer* cell : cells_) AmDelete(cell);
  cells_.clear();
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  slotValue_ = slotValue;
  // The visible counts are fixed here; rows_ grows later. For example, a view 170 wide with cells
  // 40 wide gives 4 columns.
  visibleColumns_ = columns_ = cellWidth > 0 ? viewWidth_ / cellWidth : 0;
  visibleRows_ = rows_ = cellHeight > 0 ? viewHeight_ / cellHeight : 0;
  // A view smaller than one cell gives no cells at all, so the Put methods return null.
  if (columns_ < 1 || rows_ < 1) {
    columns_ = rows_ = 0;
    return;
  }
  auto* first = new CAmContainer(imageName, cellWidth, cellHeight, slotValue, 0);
  PlaceCell(*first, 0);
  cells_.push_back(first);
  for (int index = 1; index < rows_ * columns_; ++index) MakeCell(index);
  ClipCells();
}

void CAmListView::AddScrollBar(int styleIndex, int x, int y, int length) {
  // A list with another direction gets no scroll bar.
  if (direction_ != kHorizontal && direction_ != kVertical) return;
  AmDelete(scrollBar_);
  const bool horizontal = direction_ == kHorizontal;
  scrollBar_ = new CAmScrollBar(horizontal ? 2 : 1, styleIndex, length, this);
  scrollBar_->SetPageSteps(horizontal ? visibleColumns_ : visibleRows_, -1);
  stepsPerPosition_ = 5;
  scrollBar_->SetStepsPerPosition(stepsPerPosition_);
  scrollBar_->MoveTo(x, y);
  UpdateRange();
}

void CAmListView::UpdateRange() {
  if (!scrollBar_) return;
  // The range is the hidden count plus one. For example, 10 rows with 4 visible give 7.
  scrollBar_->SetRange(direction_ == kVertical ? rows_ - visibleRows_ + 1 : columns_ - visibleColumns_ + 1);
}

void CAmListView::AddRows(int n) {
  if (direction_ != kVertical || n < 1 || cells_.empty()) return;
  // Each new cell takes the current cell count as its index, so the row-by-row numbering
  // continues.
  for (int added = 0; added < n * columns_; ++added) MakeCell(static_cast<int>(cells_.size()));
  rows_ += n;
  UpdateRange();
  ClipCells();
}

CAmContainer* CAmListView::PutAt(CAmDragObj* object, int index) {
  if (columns_ < 1 || index < 0) return nullptr;
  const int count = static_cast<int>(cells_.size());
  // For example, with 8 cells, 4 columns and index 13: (13 - 8 + 1) / 4 + 1 = 2 rows, giving 16
  // cells. A horizontal list adds no rows, so the check after this returns null.
  if (index >= count) AddRows((index - count + 1) / columns_ + 1);
  if (index >= static_cast<int>(cells_.size())) return nullptr;
  CAmContainer* cell = cells_[static_cast<std::size_t>(index)];
  cell->Put(object);
  ClipCells();
  return cell;
}

CAmContainer* CAmListView::PutFirstFree(CAmDragObj* object) {
  for (CAmContainer* cell : cells_)
    if (!cell->Content()) {
      cell->Put(object);
      ClipCells();
      return cell;
    }
  // Every cell is full here.
  return PutAfterLast(object);
}

CAmContainer* CAmListView::PutAfterLast(CAmDragObj* object) {
  int last = -1;
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
    if (cells_[static_cast<std::size_t>(i)]->Content()) last = i;
  // The object goes right after the last occupied cell, even when earlier cells are empty. When
  // that index is past the end, a vertical list gains a row and a horizontal list returns null.
  const int index = last + 1;
  if (index >= static_cast<int>(cells_.size())) AddRows(1);
  if (index >= static_cast<int>(cells_.size())) return nullptr;
  CAmContainer* cell = cells_[static_cast<std::size_t>(index)];
  cell->Put(object);
  ClipCells();
  return cell;
}

int CAmListView::CountFree() const {
  int free = 0;
  for (const CAmContainer* cell : cells_) free += cell->Content() ? 0 : 1;
  return free;
}

void CAmListView::EnsureFree() {
  const int free = CountFree();
  // For example, 5 free cells give (16 - 5) / 4 + 1 = 3 rows.
  if (free < kMinFree) AddRows((kMinFree - free) / 4 + 1);
  ClipCells();
}

CAmContainer* CAmListView::FindSame(CAmDragObj* object) const {
  if (!object) return nullptr;
  for (CAmContainer* cell : cells_)
    if (cell->Content() && object->IsSameAs(cell->Content())) return cell;
  return nullptr;
}

int CAmListView::OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  const bool scrolled = id == AMM_SCROLL_PREVSTEP || id == AMM_SCROLL_NEXTSTEP || id == AMM_SCROLLING;
  // Only senders whose value is 1 scroll the list. p1 counts whole cells and p2 counts steps
  // within one. With cells 40 high and 5 steps, p1 = 2 and p2 = 3 give 80 + 24 = 104, so the layer
  // moves up by 104.
  if (scrolled && sender && sender->Value() == 1) {
    scrollOffset_ = static_cast<int>(p1 * cellHeight_ + p2 * cellHeight_ / stepsPerPosition_);
    QxSpriteSetPosition(scrollLayer_, viewX_, viewY_ - scrollOffset_);
  }
  // Every message reclips the cells and is reported as handled.
  ClipCells();
  return 1;
}

void CAmListView::ClipCells() {
  int x = 0, y = 0;
  GetScreenPosition(&x, &y);
  // The view rectangle is in screen coordinates, given as left, right, top, bottom.
  const AmRect view{x + viewX_, x + viewX_ + viewWidth_, y + viewY_, y + viewY_ + viewHeight_};
  // A cell clipped to 4 pixels of height or less is hidden and disabled, so it cannot take a drop.
  for (CAmContainer* cell : cells_) cell->ClipTo(view);
}

}  // namespace game
