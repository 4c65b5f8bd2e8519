// Text lists: CAmMultiColText is one row of labels, one per column, that changes colour when
// hovered and when selected; CAmTextListView is a vertically scrolling list of such rows of
// variable height, each in a container of its own under a scroll layer; CAmTextView shows one
// long text wrapped into one-column rows. Both scroll with a CAmScrollBar. The rows' containers
// join the current container agency, through which their messages reach the screen.
#pragma once

#include <string>
#include <vector>

#include "game/interface/am_container.h"

namespace game {

class CAmEdit;
class CAmScrollBar;

class CAmMultiColText : public CAmDragObj {
 public:
  static constexpr AmColour kBackground{240, 209, 154};  // also the row image's transparent colour
  static constexpr int kGlyphWidth = 15, kGlyphHeight = 16;

  CAmMultiColText(int columnCount, int selectable, int rowIndex);
  ~CAmMultiColText() override;

  // 0 for an index past the columns; stores the column and measures its height.
  int SetColumn(int index, int width, const char* text, int length, int editable);
  // The row's image (the columns side by side) and a label for each column.
  void Build();
  void SetColumnText(int index, const char* text, int length);
  CAmEdit* GetColumnLabel(int index) const;
  // Mode 0 sets the colour; mode 1 scales each stored channel by the value / 255.
  void SetNormalColour(int r, int g, int b, int mode);
  void SetHoverColour(int r, int g, int b, int mode);
  void SetSelectedColour(int r, int g, int b, int mode);
  void ShowNormal();
  void ShowSelected();
  void SetUserValue(int value) { userValue_ = value; }
  int UserValue() const { return userValue_; }
  void SetRowIndex(int index) { rowIndex_ = index; }
  int RowIndex() const { return rowIndex_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int IsSelected() const { return selected_; }
  AmColour NormalColour() const { return normal_; }
  AmColour HoverColour() const { return hover_; }
  AmColour SelectedColour() const { return selectedColour_; }

  // The first show after a change renders every label.
  void Show(int flag) override;
  void SetClipRect(int left, int top, int right, int bottom) override;
  void OnLButtonDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;

 private:
  struct Column {
    CAmEdit* label = nullptr;  // owned
    int width = 0, height = 0;
    std::string text;
    int editable = 0;
  };
  void PaintLabels(AmColour colour);

  int userValue_ = 0;
  int rowIndex_ = 0;
  std::vector<Column> columns_;
  int selectable_ = 0;
  int selected_ = 0;
  int needsRender_ = 1;
  AmColour normal_{0, 0, 10}, hover_{10, 0, 250}, selectedColour_{250, 50, 10};
};

class CAmTextListView : public CAmObject {
 public:
  static constexpr int kRowGap = 10;

  CAmTextListView(const char* imageName, int width, int height, int value, CAmObject* parent);
  ~CAmTextListView() override;

  void SetColumnWidths(int count, const int* widths);
  void SetViewRect(int x, int y, int width, int height);
  // A bar of value 0, one sub-step a position, at (x, y) relative to the list.
  void AddScrollBar(int styleIndex, int x, int y, int length);
  // Cells go column by column; the last column of a row finishes it.
  void AddCell(int column, const char* text, int length, int selectable, int editable);
  void SetCellText(int row, int column, const char* text, int length);
  void SetRowValue(int row, int value);
  void SetLastRowValue(int value);
  CAmMultiColText* GetRow(int index) const;
  std::string GetCellText(int row, int column) const;
  // Normal colour (r, g, b); hover and selected colours scaled by (255 - r, 255 - g, 255 - b).
  void SetRowColour(int row, int r, int g, int b);
  // Deletes a row; the rows after it move up and are numbered again.
  void RemoveRow(int index);
  void ScrollToEnd();

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  CAmScrollBar* ScrollBar() const { return scrollBar_; }
  QxHandle ScrollLayer() const { return scrollLayer_; }

 protected:
  void SetRowGap(int gap) { rowGap_ = gap; }
  int ViewWidth() const { return viewWidth_; }
  int ColumnWidthCount() const { return static_cast<int>(columnWidths_.size()); }
  void MoveLayerTo(int offset);
  void UpdateRange();
  void ClipRows();

 private:
  int RowHeight(std::size_t index) const;
  void PlaceRows(std::size_t from);
  int FittingRowsBefore(int position) const;
  int FittingRowsFrom(int position) const;

  int viewX_ = 0, viewY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
  std::vector<CAmContainer*> rows_;  // owned, each holding its row
  std::vector<int> columnWidths_;
  QxHandle scrollLayer_ = 0;
  int scrollOffset_ = 0;
  CAmScrollBar* scrollBar_ = nullptr;  // owned
  int nextRowY_ = 0;
  int rowGap_ = kRowGap;
  CAmMultiColText* building_ = nullptr;  // the row under construction
};

class CAmTextView : public CAmTextListView {
 public:
  CAmTextView(const char* imageName, int width, int height, int value, CAmObject* parent);

  // length < 0: the whole string. Wraps into rows; rows the new text leaves over show " ".
  void SetText(const char* text, int length);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  int columnWidthsSet_ = 0;
};

}  // namespace game
