/*
 * Rows are built cell by cell through AddCell into building_. When the last column arrives, the
 * row builds its labels, goes into a new container parented to the scroll layer, and is stacked at
 * nextRowY_. A scroll-bar position is a row index: the layer is raised by the heights and gaps of
 * the rows before it, and ClipRows clips each container to the view rectangle in screen
 * coordinates. CAmTextView wraps one text into single-column rows, reusing rows across texts.
 */
#include "game/interface/am_text_list.h"

#include <algorithm>
#include <cstring>

#include "engine/twod/qx_sprites.h"
#include "game/interface/am_edit.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text_layout.h"

namespace game {
namespace {

// A null text gives an empty string and a length below 1 gives the whole string; otherwise the
// text stops at length bytes or the first NUL.
std::string amBoundedText(const char* text, int length) {
  if (!text) return {};
  return length < 1 ? std::string(text) : std::string(text, strnlen(text, static_cast<std::size_t>(length)));
}

// In mode 1, a stored 200 with value 128 gives 200·128/255 = 100. Any mode other than 1 replaces
// the colour.
AmColour amScaledColour(AmColour stored, int r, int g, int b, int mode) {
  if (mode != 1) return {r, g, b};
  return {stored.r * r / 255, stored.g * g / 255, stored.b * b / 255};
}

constexpr int kAmTextViewRowGap = 2;

}  // namespace

// ---- Rows ----

CAmMultiColText::CAmMultiColText(int columnCount, int selectable, int rowIndex)
    : CAmDragObj(0), rowIndex_(rowIndex), columns_(static_cast<std::size_t>(std::max(columnCount, 0))),
      selectable_(selectable) {
  SetDragMode(kNoDrag);
}

CAmMultiColText::~CAmMultiColText() {
  for (Column& column : columns_) {
    CAmEdit* label = column.label;
    column.label = nullptr;
    AmDelete(label);
  }
}

// The height is measured now so that Build can size the row before any label exists.
int CAmMultiColText::SetColumn(int index, int width, const char* text, int length, int editable) {
  if (index < 0 || static_cast<std::size_t>(index) >= columns_.size()) return 0;
  Column& column = columns_[static_cast<std::size_t>(index)];
  column.width = width;
  column.text = amBoundedText(text, length);
  column.editable = editable;
  column.height = AmColumnTextHeight(column.text, width);
  return 1;
}

// Call this only after every SetColumn. The row is as wide as its columns together and as tall as
// its tallest column. Labels start in normal_ with the default face, and SetTextN defers drawing
// until the first Show.
void CAmMultiColText::Build() {
  int width = 0, height = 0;
  for (const Column& column : columns_) {
    width += column.width;
    height = std::max(height, column.height);
  }
  SetSize(width, height);
  CreateBlankSprite(width, height, kBackground, kBackground);
  int x = 0;
  for (Column& column : columns_) {
    column.label = new CAmEdit(column.width, column.height, this);
    column.label->MoveTo(x, 0);
    column.label->SetFont(nullptr, kGlyphWidth, kGlyphHeight, normal_.r, normal_.g, normal_.b);
    column.label->SetTextN(column.text.c_str(), 0);
    column.label->SetEditable(column.editable);
    x += column.width;
  }
  needsRender_ = 1;
}

// Before Build, only the stored text changes and Build uses it. After Build, a visible enabled row
// is shown again so the new text gets drawn.
void CAmMultiColText::SetColumnText(int index, const char* text, int length) {
  if (index < 0 || static_cast<std::size_t>(index) >= columns_.size()) return;
  Column& column = columns_[static_cast<std::size_t>(index)];
  column.text = amBoundedText(text, length);
  if (!column.label) return;
  column.label->SetTextN(column.text.c_str(), 0);
  needsRender_ = 1;
  if (IsVisible() && !IsDisabled()) Show(1);
}

CAmEdit* CAmMultiColText::GetColumnLabel(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= columns_.size()) return nullptr;
  return columns_[static_cast<std::size_t>(index)].label;
}

void CAmMultiColText::PaintLabels(AmColour colour) {
  for (Column& column : columns_)
    if (column.label) {
      column.label->SetColour(colour.r, colour.g, colour.b);
      column.label->Render(column.label->Text());
    }
}

// Only the normal colour repaints at once; hover and selected colours take effect on the next
// mouse event or ShowSelected.
void CAmMultiColText::SetNormalColour(int r, int g, int b, int mode) {
  normal_ = amScaledColour(normal_, r, g, b, mode);
  PaintLabels(normal_);
}

void CAmMultiColText::SetHoverColour(int r, int g, int b, int mode) { hover_ = amScaledColour(hover_, r, g, b, mode); }

void CAmMultiColText::SetSelectedColour(int r, int g, int b, int mode) {
  selectedColour_ = amScaledColour(selectedColour_, r, g, b, mode);
}

void CAmMultiColText::ShowNormal() {
  PaintLabels(normal_);
  selected_ = 0;
}

void CAmMultiColText::ShowSelected() {
  PaintLabels(selectedColour_);
  selected_ = 1;
}

void CAmMultiColText::Show(int flag) {
  // needsRender_ is cleared only by a showing call, so hiding keeps the pending render.
  if (flag && needsRender_) {
    for (Column& column : columns_)
      if (column.label) column.label->Render(column.label->Text());
    needsRender_ = 0;
  }
  CAmDragObj::Show(flag);
  for (Column& column : columns_)
    if (column.label) column.label->Show(flag);
}

void CAmMultiColText::SetClipRect(int left, int top, int right, int bottom) {
  CAmDragObj::SetClipRect(left, top, right, bottom);
  for (Column& column : columns_)
    if (column.label) column.label->SetClipRect(left, top, right, bottom);
}

void CAmMultiColText::OnLButtonDown(int x, int y) {
  if (!selectable_ || IsDisabled()) return;
  const int hit = HitTest(x, y);
  CAmDragObj::OnLButtonDown(x, y);
  if (hit) ShowSelected();
}

void CAmMultiColText::OnMouseMove(int x, int y) {
  // Once selected, mouse moves are ignored, so the selected colour stays until ShowNormal.
  if (!selectable_ || selected_ || IsDisabled()) return;
  const int wasHovering = IsHovering();
  CAmDragObj::OnMouseMove(x, y);
  if (!wasHovering && IsHovering())
    PaintLabels(hover_);
  else if (wasHovering && !IsHovering())
    PaintLabels(normal_);
}

// ---- The list ----

CAmTextListView::CAmTextListView(const char* imageName, int width, int height, int value, CAmObject* parent)
    : CAmObject(imageName, width, height, value, parent, 0) {
  QxSpriteCreateBegin(0);
  // The returned handle is the scroll layer: AddCell parents each row container to it, and
  // MoveLayerTo moves it to scroll every row at once.
  scrollLayer_ = QxSpriteCreateEnd(Sprite());
}

// The unfinished row, the containers (with their rows) and the bar are deleted. The layer is
// destroyed only while engine calls are allowed.
CAmTextListView::~CAmTextListView() {
  AmDelete(building_);
  for (CAmContainer* row : rows_) AmDelete(row);
  rows_.clear();
  AmDelete(scrollBar_);
  if (AmEngineCallsAllowed()) QxSpriteDestroy(scrollLayer_);
}

void CAmTextListView::SetColumnWidths(int count, const int* widths) {
  columnWidths_.clear();
  // With null or a count of 0 or less, there are no columns, so AddCell ignores every cell.
  if (widths && count > 0) columnWidths_.assign(widths, widths + count);
}

void CAmTextListView::SetViewRect(int x, int y, int width, int height) {
  viewX_ = x;
  viewY_ = y;
  viewWidth_ = width;
  viewHeight_ = height;
  QxSpriteSetPosition(scrollLayer_, x, y);
}

void CAmTextListView::AddScrollBar(int styleIndex, int x, int y, int length) {
  AmDelete(scrollBar_);
  scrollBar_ = new CAmScrollBar(0, styleIndex, length, this);
  scrollBar_->SetStepsPerPosition(1);
  scrollBar_->SetPageSteps(RowCount(), -1);
  scrollBar_->MoveTo(x, y);
  UpdateRange();
}

// The first cell of a row creates it, with the selectable flag of that call. Cells may come in any
// order, and only the last column's index finishes the row. With rowGap_ 10, the first row goes to
// y 10; if it is 60 tall, nextRowY_ becomes 70 and the second row goes to 80.
void CAmTextListView::AddCell(int column, const char* text, int length, int selectable, int editable) {
  const int columns = ColumnWidthCount();
  if (column < 0 || column >= columns) return;
  if (!building_) building_ = new CAmMultiColText(columns, selectable, RowCount());
  building_->SetColumn(column, columnWidths_[static_cast<std::size_t>(column)], text, length, editable);
  if (column != columns - 1) return;

  CAmMultiColText* row = building_;
  building_ = nullptr;
  row->Build();
  auto* container = new CAmContainer(nullptr, Width(), row->Height(), 0, 0);
  QxSpriteSetParent(container->Sprite(), scrollLayer_);
  container->MoveTo(0, nextRowY_ + rowGap_);
  QxSpriteSetSourceRect(container->Sprite(), 0, 0, viewWidth_, viewHeight_);
  container->Put(row);
  rows_.push_back(container);
  nextRowY_ += rowGap_ + row->Height();
  UpdateRange();
  ClipRows();
}

CAmMultiColText* CAmTextListView::GetRow(int index) const {
  if (index < 0 || index >= RowCount()) return nullptr;
  // Null for an out-of-range index or for content that is not a CAmMultiColText.
  return dynamic_cast<CAmMultiColText*>(rows_[static_cast<std::size_t>(index)]->Content());
}

void CAmTextListView::SetCellText(int row, int column, const char* text, int length) {
  if (CAmMultiColText* found = GetRow(row)) found->SetColumnText(column, text, length);
}

void CAmTextListView::SetRowValue(int row, int value) {
  if (CAmMultiColText* found = GetRow(row)) found->SetUserValue(value);
}

void CAmTextListView::SetLastRowValue(int value) { SetRowValue(RowCount() - 1, value); }

std::string CAmTextListView::GetCellText(int row, int column) const {
  const CAmMultiColText* found = GetRow(row);
  const CAmEdit* label = found ? found->GetColumnLabel(column) : nullptr;
  return label ? label->Text() : std::string();
}

void CAmTextListView::SetRowColour(int row, int r, int g, int b) {
  CAmMultiColText* found = GetRow(row);
  if (!found) return;
  found->SetNormalColour(r, g, b, 0);
  // Hover and selected scale the stored colours: r 200 gives factor 55, so the default hover red
  // 10 becomes 10·55/255 = 2.
  found->SetHoverColour(255 - r, 255 - g, 255 - b, 1);
  found->SetSelectedColour(255 - r, 255 - g, 255 - b, 1);
}

void CAmTextListView::RemoveRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  CAmContainer* removed = rows_[static_cast<std::size_t>(index)];
  // Erasing before PlaceRows restacks the later rows from this index and renumbers them.
  rows_.erase(rows_.begin() + index);
  AmDelete(removed);
  PlaceRows(static_cast<std::size_t>(index));
  UpdateRange();
  ClipRows();
}

void CAmTextListView::ScrollToEnd() {
  if (!scrollBar_) return;
  const int last = scrollBar_->Positions() - 1;
  scrollBar_->SetPosition(last);
  // The layer moves through the same path the bar's own scroll messages take.
  OnMessage(AMM_SCROLLING, last, 0, scrollBar_);
}

int CAmTextListView::RowHeight(std::size_t index) const { return rows_[index]->Height(); }

// Rows from `from` on are stacked again under the ones before it and numbered by place.
void CAmTextListView::PlaceRows(std::size_t from) {
  // y sums all rows, including those before from, so the moved rows land where AddCell would have
  // put them, and nextRowY_ ends at the total.
  int y = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (i >= from) {
      rows_[i]->MoveTo(0, y + rowGap_);
      if (CAmMultiColText* row = GetRow(static_cast<int>(i))) row->SetRowIndex(static_cast<int>(i));
    }
    y += rowGap_ + RowHeight(i);
  }
  nextRowY_ = y;
}

void CAmTextListView::MoveLayerTo(int offset) {
  scrollOffset_ = offset;
  // A positive offset raises the layer by that many pixels.
  QxSpriteSetPosition(scrollLayer_, viewX_, viewY_ - offset);
}

// The last position shows the longest tail of rows that fits in the view.
void CAmTextListView::UpdateRange() {
  // With a 100-pixel view and four 50-pixel rows (gap included), the sums from the end are 50,
  // 100, 150, and 150 exceeds 100 at i 1, giving range 3; position 2 shows the last two rows. If
  // every row fits, the range is 1 and the layer returns to the top.
  int range = 1;
  long long sum = 0;
  for (int i = RowCount() - 1; i >= 0; --i) {
    sum += rowGap_ + RowHeight(static_cast<std::size_t>(i));
    if (sum > viewHeight_) {
      range = i + 2;
      break;
    }
  }
  if (range == 1) MoveLayerTo(0);
  if (!scrollBar_) return;
  scrollBar_->SetRange(range);
  const int position = scrollBar_->Position();
  scrollBar_->SetPageSteps(FittingRowsBefore(position), FittingRowsFrom(position));
}

int CAmTextListView::FittingRowsBefore(int position) const {
  int count = 0;
  long long sum = 0;
  // A break skips ++count, so the row that overflows is not counted. With position 3, 50-pixel
  // rows and a 100-pixel view, the result is 2.
  for (int i = std::min(position, RowCount()) - 1; i >= 0; --i, ++count) {
    sum += rowGap_ + RowHeight(static_cast<std::size_t>(i));
    if (sum > viewHeight_) break;
  }
  return count;
}

int CAmTextListView::FittingRowsFrom(int position) const {
  int count = 0;
  long long sum = 0;
  for (int i = std::max(position, 0); i < RowCount(); ++i, ++count) {
    sum += rowGap_ + RowHeight(static_cast<std::size_t>(i));
    if (sum > viewHeight_) break;
  }
  return count;
}

void CAmTextListView::ClipRows() {
  int x = 0, y = 0;
  GetScreenPosition(&x, &y);
  // The fields are left, right, top, bottom, with the view offset by the list's screen position.
  const AmRect view{x + viewX_, x + viewX_ + viewWidth_, y + viewY_, y + viewY_ + viewHeight_};
  for (CAmContainer* row : rows_) row->ClipTo(view);
}

int CAmTextListView::OnMessage(int id, std::intptr_t p1, std::intptr_t, CAmObject*) {
  if (id == AMM_SCROLL_PREVSTEP || id == AMM_SCROLL_NEXTSTEP || id == AMM_SCROLLING) {
    // p1 is the target row index, clamped to 0..RowCount(); every message, scroll or not, clips
    // the rows again.
    const int position = static_cast<int>(std::clamp<std::intptr_t>(p1, 0, RowCount()));
    long long offset = 0;
    for (int i = 0; i < position; ++i) offset += rowGap_ + RowHeight(static_cast<std::size_t>(i));
    MoveLayerTo(static_cast<int>(offset));
    if (scrollBar_) scrollBar_->SetPageSteps(FittingRowsBefore(position), FittingRowsFrom(position));
  }
  ClipRows();
  return 1;
}

// ---- The text view ----

CAmTextView::CAmTextView(const char* imageName, int width, int height, int value, CAmObject* parent)
    : CAmTextListView(imageName, width, height, value, parent) {
  SetRowGap(kAmTextViewRowGap);
}

void CAmTextView::SetText(const char* text, int length) {
  // Unlike the rows' helper, a length of 0 here gives an empty text and only a negative length
  // takes the whole string.
  text_ = !text ? std::string() : length < 0 ? std::string(text) : std::string(text, strnlen(text, static_cast<std::size_t>(length)));
  // The single column takes the view width at the first SetText, so SetViewRect must come before
  // it.
  if (!columnWidthsSet_) {
    const int width = ViewWidth();
    SetColumnWidths(1, &width);
    columnWidthsSet_ = 1;
  }
  const int glyph = CAmMultiColText::kGlyphWidth;
  // With a view width of 100, (100-15)/17 = 5 cells gives 12 bytes, and AmWrapTextLines pushes a
  // row at 11 or 12 bytes.
  const int bytesPerLine = (ViewWidth() - glyph) / (glyph + 2) * 2 + 2;
  MoveLayerTo(0);
  const std::vector<std::string> lines = AmWrapTextLines(text_, bytesPerLine);
  // Existing rows are reused in place; with one column, each AddCell finishes a new row.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    if (static_cast<int>(i) < RowCount())
      SetCellText(static_cast<int>(i), 0, lines[i].c_str(), length);
    else
      AddCell(0, lines[i].c_str(), length, 0, 0);
  }
  // Leftover rows are blanked rather than removed, so the row count never shrinks.
  for (int i = static_cast<int>(lines.size()); i < RowCount(); ++i) SetCellText(i, 0, " ", 1);
  if (ScrollBar()) {
    ScrollBar()->SetRange(static_cast<int>(lines.size()));
    ScrollBar()->SetPosition(0);
  }
  // UpdateRange sets the bar's range again from the row heights, replacing the line count set
  // above.
  UpdateRange();
  ClipRows();
}

}  // namespace game
