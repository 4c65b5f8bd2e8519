// CAmListView: a scrollable grid of containers (inventories, shop lists). The containers'
// sprites sit on an image-less scroll layer under the list's sprite; scrolling moves the layer
// and clips every container to the view rectangle.
#pragma once

#include <vector>

#include "game/interface/am_container.h"

namespace game {

class CAmScrollBar;

class CAmListView : public CAmObject {
 public:
  static constexpr int kHorizontal = 1, kVertical = 2;
  static constexpr int kMinFree = 16;

  CAmListView(const char* imageName, int width, int height, int value, CAmObject* parent, int direction);
  // Destroys the scroll layer, the bar and every container.
  ~CAmListView() override;

  void SetViewRect(int x, int y, int width, int height);
  // Fills the view with cells: the first from the picture, the others copies of it, each with
  // its index as value.
  void CreateCells(const char* imageName, int cellWidth, int cellHeight, int slotValue);
  void AddScrollBar(int styleIndex, int x, int y, int length);
  // Vertical lists only: n rows of cells below the last.
  void AddRows(int n);
  // Puts the object into cell `index`, adding rows when the index lies past the end; null
  // (nothing put) for a negative index or a list without columns.
  CAmContainer* PutAt(CAmDragObj* object, int index);
  CAmContainer* PutFirstFree(CAmDragObj* object);
  CAmContainer* PutAfterLast(CAmDragObj* object);
  int CountFree() const;
  // With fewer than 16 free cells, adds rows.
  void EnsureFree();
  CAmContainer* FindSame(CAmDragObj* object) const;

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  const std::vector<CAmContainer*>& Cells() const { return cells_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  CAmScrollBar* ScrollBar() const { return scrollBar_; }
  int ScrollOffset() const { return scrollOffset_; }

 private:
  CAmContainer* MakeCell(int index);
  void PlaceCell(CAmContainer& cell, int index);
  void UpdateRange();
  void ClipCells();

  int direction_ = kVertical;
  int viewX_ = 0, viewY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
  std::vector<CAmContainer*> cells_;  // row by row; owned
  int rows_ = 0, columns_ = 0;
  int visibleRows_ = 0, visibleColumns_ = 0;
  QxHandle scrollLayer_ = 0;
  int scrollOffset_ = 0;
  CAmScrollBar* scrollBar_ = nullptr;  // owned
  int cellWidth_ = 0, cellHeight_ = 0;
  int slotValue_ = 0;
  int stepsPerPosition_ = 5;
};

}  // namespace game
