/*
 * Handles scroll bar geometry, hit testing and input, and keeps a bar and its linked list in step.
 * A bar's track lies between two arrow boxes; the thumb position is a float offset along that
 * track. Arrow and track clicks and thumb drags move a linked list's first row or column (vertical
 * or horizontal bar), and QxUiScrollSync recomputes the thumbs from the list. An unlinked bar just
 * moves its own thumb. QxUiScrollGrab must precede QxUiScrollDrag, which relies on the grab offset
 * it stores.
 */
#include <algorithm>
#include <cmath>

#include "engine/twod/ui_controls.h"

namespace {

using Part = QxUiScrollBarData::Part;

// Where the track starts, in interface pixels along the bar.
int trackStart(const QxUiWindow& bar, const QxUiScrollBarData& data) {
  return (data.vertical() ? bar.y : bar.x) + data.arrowSize();
}

float thumbLimit(const QxUiWindow& bar, const QxUiScrollBarData& data) {
  // The farthest the thumb can move: the track (bar length minus both arrows) minus the thumb,
  // never below 0. E.g. length 200, arrows 20 and thumb 40 give 120.
  return std::max(0.0f, static_cast<float>(QxUiScrollLength(bar) - 2 * data.arrowSize()) - data.thumbLength);
}

// The linked list's row or column count, visible count and first visible one, by orientation.
struct ListAxis {
  int count;
  int visible;
  // Points into the list, so writing through it scrolls the list itself.
  std::int32_t* first;
};
ListAxis axisOf(QxUiListData& list, bool vertical) {
  if (vertical) return {static_cast<int>(list.items.size()), list.visibleRows, &list.firstRow};
  return {list.columnCount(), list.visibleColumns, &list.firstColumn};
}

}  // namespace

int QxUiScrollLength(const QxUiWindow& bar) {
  const auto* data = std::get_if<QxUiScrollBarData>(&bar.data);
  // Horizontal bars measure along their width; vertical bars and any other window along their
  // height.
  return data && !data->vertical() ? bar.width : bar.height;
}

QxUiScrollBarData::Part QxUiScrollPartAt(const QxUiWindow& bar, int x, int y) {
  const auto* data = std::get_if<QxUiScrollBarData>(&bar.data);
  if (!data) return Part::None;
  const int along = data->vertical() ? y - bar.y : x - bar.x;
  const int across = data->vertical() ? x - bar.x : y - bar.y;
  const int length = QxUiScrollLength(bar);
  if (across < 0 || across >= (data->vertical() ? bar.width : bar.height) || along < 0 || along >= length)
    return Part::None;
  // E.g. a vertical bar 200 long with 20-pixel arrows, thumb at 30 and 40 long: along 10 is
  // FirstArrow, 45 TrackBefore, 60 Thumb, 95 TrackAfter, 185 SecondArrow.
  if (along < data->arrowSize()) return Part::FirstArrow;
  if (along >= length - data->arrowSize()) return Part::SecondArrow;
  const float onTrack = static_cast<float>(along - data->arrowSize());
  if (onTrack < data->thumbPosition) return Part::TrackBefore;
  if (onTrack < data->thumbPosition + data->thumbLength) return Part::Thumb;
  return Part::TrackAfter;
}

void QxUiScrollStep(QxUiWindow& bar, Part part) {
  auto* data = bar.as<QxUiScrollBarData>();
  if (!data) return;
  // Arrows step by one, the track on either side by ten; other parts do nothing.
  int step = 0;
  switch (part) {
    case Part::FirstArrow: step = -1; break;
    case Part::TrackBefore: step = -10; break;
    case Part::TrackAfter: step = 10; break;
    case Part::SecondArrow: step = 1; break;
    default: return;
  }
  if (auto* list = data->list ? data->list->as<QxUiListData>() : nullptr) {
    const ListAxis axis = axisOf(*list, data->vertical());
    *axis.first = std::clamp(*axis.first + step, 0, std::max(0, axis.count - axis.visible));
    QxUiScrollSync(data->list);
    QxUiPaintWindow(data->list);
  } else {
    // Without a linked list, the step moves the thumb by that many pixels, clamped to the track.
    data->thumbPosition = std::clamp(data->thumbPosition + static_cast<float>(step), 0.0f, thumbLimit(bar, *data));
  }
}

void QxUiScrollGrab(QxUiWindow& bar, int x, int y) {
  auto* data = bar.as<QxUiScrollBarData>();
  if (!data) return;
  const int pointer = data->vertical() ? y : x;
  // Stores where within the thumb the pointer took hold, so dragging keeps that point under the
  // pointer.
  data->grabOffset = pointer - trackStart(bar, *data) - static_cast<int>(data->thumbPosition);
}

void QxUiScrollDrag(QxUiWindow& bar, int x, int y) {
  auto* data = bar.as<QxUiScrollBarData>();
  if (!data) return;
  const int pointer = data->vertical() ? y : x;
  data->thumbPosition =
      std::clamp(static_cast<float>(pointer - data->grabOffset - trackStart(bar, *data)), 0.0f, thumbLimit(bar, *data));
  auto* list = data->list ? data->list->as<QxUiListData>() : nullptr;
  if (!list) return;
  const ListAxis axis = axisOf(*list, data->vertical());
  const int track = QxUiScrollLength(bar) - kQxUiSyncArrows;
  if (track <= 0) return;
  // The inverse of QxUiScrollSync's mapping. E.g. a 160-pixel track, 50 items and thumb at 32 give
  // first row 10.
  const long first = std::lround(data->thumbPosition * static_cast<float>(axis.count) / static_cast<float>(track));
  *axis.first = static_cast<std::int32_t>(std::clamp<long>(first, 0, std::max(0, axis.count - axis.visible)));
  QxUiPaintWindow(data->list);
}

void QxUiScrollRelease(QxUiWindow& bar) {
  if (auto* data = bar.as<QxUiScrollBarData>()) data->pressedPart = Part::None;
  // Resets timer slot 5, the auto-repeat slot, with no callback, and clears the repeat state so no
  // further steps run.
  QxTimerSet(5, 5.0f, nullptr, 0);
  g_ui.repeatArmed = false;
  g_ui.current = nullptr;
}

void QxUiScrollSync(QxUiWindow* list) {
  auto* data = list ? list->as<QxUiListData>() : nullptr;
  if (!data) return;
  for (QxUiWindow* bar : {data->verticalBar, data->horizontalBar}) {
    auto* barData = bar ? bar->as<QxUiScrollBarData>() : nullptr;
    if (!barData) continue;
    const ListAxis axis = axisOf(*data, barData->vertical());
    const auto track = static_cast<float>(QxUiScrollLength(*bar) - kQxUiSyncArrows);
    const auto count = static_cast<float>(axis.count);
    // E.g. a 160-pixel track, 50 items, 10 visible and first row 10 give a thumb at 32, 32 pixels
    // long. An empty list puts the thumb at 0.
    barData->thumbPosition = axis.count > 0 ? track * static_cast<float>(*axis.first) / count : 0.0f;
    // When every item fits, the thumb fills the whole track.
    barData->thumbLength = axis.count > axis.visible ? track * static_cast<float>(axis.visible) / count : track;
    QxUiPaintWindow(bar);
  }
}
