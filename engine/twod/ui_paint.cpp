/*
 * Paints interface windows onto a canvas. QxUiPaintOn fills and borders a window, draws its
 * caption and image, then calls the painter for its type data (check box, text entry, scroll bar,
 * list, open menu pop-up), and finally replays the window's drawing items on top. QxUiPaintWindow
 * opens a draw session for one window, and QxUiRepaintAll fills the panel with the world colour
 * and paints every window in list order, so later windows overdraw earlier ones.
 */
#include <algorithm>

#include "engine/core/display_format.h"
#include "engine/core/world.h"
#include "engine/twod/draw_target.h"
#include "engine/twod/ui_controls.h"

namespace {

struct Palette {
  std::uint32_t light, dark, grey, caret, black;
};

// Packs the fixed bevel, disabled-text, caret and drawing colours into the display format on each
// call.
Palette palette() {
  return {QxColorPackDisplay(255, 255, 255), QxColorPackDisplay(90, 90, 90), QxColorPackDisplay(130, 130, 130),
          QxColorPackDisplay(0, 200, 0), QxColorPackDisplay(0, 0, 0)};
}

std::uint32_t inverted(const QxCanvas& canvas, std::uint32_t colour) {
  // Flips only the bits the pixel format uses: 16 bits at 16 bpp, otherwise 24. E.g. 0x00FF00
  // becomes 0xFF00FF at 24 bpp.
  return ~colour & (canvas.bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFu);
}

// A one-pixel frame: top and left edges in one colour, bottom and right in the other.
void frame(const QxCanvas& canvas, int x, int y, int width, int height, std::uint32_t topLeft,
           std::uint32_t bottomRight) {
  // An empty or negative size draws nothing, which also covers inner frames of tiny boxes shrunk
  // by 2.
  if (width <= 0 || height <= 0) return;
  canvas.hline(x, x + width - 1, y, topLeft);
  canvas.vline(x, y, y + height, topLeft);
  canvas.hline(x, x + width - 1, y + height - 1, bottomRight);
  canvas.vline(x + width - 1, y, y + height, bottomRight);
}

// Border styles: 0 plain in the border colour, 1 bevel, 2 bevel with a reversed inner one.
void border(const QxCanvas& canvas, int style, int x, int y, int width, int height, std::uint32_t plain, bool sunken) {
  const Palette colours = palette();
  // A sunken border swaps the light and dark edges, so a pressed window looks pushed in.
  const std::uint32_t raised = sunken ? colours.dark : colours.light, shaded = sunken ? colours.light : colours.dark;
  if (style == 0) {
    frame(canvas, x, y, width, height, plain, plain);
    return;
  }
  frame(canvas, x, y, width, height, raised, shaded);
  // The inner frame sits one pixel inside and uses the swapped colours, giving a double bevel.
  if (style == 2) frame(canvas, x + 1, y + 1, width - 2, height - 2, shaded, raised);
}

void paintCheckBox(const QxCanvas& canvas, const QxUiWindow& window, const QxUiCheckBoxData& box) {
  const Palette colours = palette();
  const int x = window.x + box.boxX, y = window.y + box.boxY, size = box.boxSize;
  // The window's pressed flag doubles as the checked state.
  const bool checked = window.pressed;
  if (checked) canvas.fillRect(x, y, size, size, window.pressedBackground);
  if (box.style == 1) {
    frame(canvas, x, y, size, size, checked ? colours.dark : colours.light, checked ? colours.light : colours.dark);
    return;
  }
  // Styles 0 and 2 share the dark outline; only style 2 adds the diagonal cross when checked.
  frame(canvas, x, y, size, size, colours.dark, colours.dark);
  if (box.style == 2 && checked) {
    canvas.line(x, y, x + size - 1, y + size - 1, colours.dark);
    canvas.line(x + size - 1, y, x, y + size - 1, colours.dark);
  }
}

void paintTextEntry(const QxCanvas& canvas, const QxUiWindow& window, const QxUiTextEntryData& entry) {
  const Palette colours = palette();
  canvas.fillRect(window.x, window.y, window.width, window.height, window.pressedBackground);
  // A negative or too large firstVisible is clamped to the text, so substr never starts past its
  // end.
  const std::size_t first = std::min(static_cast<std::size_t>(std::max(entry.firstVisible, 0)), entry.text.size());
  std::size_t shown = entry.text.size() - first;
  while (shown > 0 && static_cast<int>(shown) * kQxUiCell + 3 >= window.width) --shown;
  const std::string text = entry.text.substr(first, shown);
  const int textX = window.x + 3, baseY = window.y + kQxUiFontHeight;
  std::uint32_t textColour = window.textColour;
  // A fresh entry shows its text as selected: a block in the text colour with the text drawn over
  // it in the inverted colour.
  if (entry.state == QxUiTextEntryData::Fresh && !text.empty()) {
    canvas.fillRect(textX, window.y + 2, static_cast<int>(text.size()) * kQxUiCell, kQxUiFontHeight + 2,
                    window.textColour);
    textColour = inverted(canvas, window.textColour);
  }
  QxUiDrawText(canvas, textX, baseY, text, textColour);
  if (entry.state != QxUiTextEntryData::Committed) {
    // The caret is placed relative to the first visible character and drawn two pixels wide while
    // the entry is fresh or being edited.
    const int caretX = window.x + (entry.caret - entry.firstVisible) * kQxUiCell + 1;
    for (int column : {caretX, caretX + 1})
      canvas.vline(column, window.y + 2, window.y + kQxUiFontHeight + 4, colours.caret);
  }
  // The frame is drawn last, so it stays on top of the fill and the selection block.
  frame(canvas, window.x, window.y, window.width, window.height, colours.dark, colours.light);
}

// An arrow box with a dark triangle pointing away from the track.
void paintArrow(const QxCanvas& canvas, int x, int y, int width, int height, bool vertical, bool first) {
  const Palette colours = palette();
  frame(canvas, x, y, width, height, colours.light, colours.dark);
  // E.g. a 20 x 20 vertical first arrow has its tip at y + 5 and its base from x + 5 to x + 15 at
  // y + 13, so it points up; the second arrow mirrors it (tip y + 15, base y + 7).
  const int quarterW = width / 4, halfW = width / 2, twoThirdsW = width * 2 / 3;
  const int quarterH = height / 4, halfH = height / 2, twoThirdsH = height * 2 / 3;
  QxPoint points[3];
  if (vertical) {
    const int tip = first ? y + quarterH : y + height - quarterH,
              base = first ? y + twoThirdsH : y + height - twoThirdsH;
    points[0] = {x + halfW, tip};
    points[1] = {x + quarterW, base};
    points[2] = {x + width - quarterW, base};
  } else {
    const int tip = first ? x + quarterW : x + width - quarterW, base = first ? x + twoThirdsW : x + width - twoThirdsW;
    points[0] = {tip, y + halfH};
    points[1] = {base, y + quarterH};
    points[2] = {base, y + height - quarterH};
  }
  // The triangle is filled and outlined in the dark colour.
  QxCanvasPolygon(canvas, QxPolygonDesc{points, 3, colours.dark, 1, colours.dark, 0});
}

void paintScrollBar(const QxCanvas& canvas, const QxUiWindow& window, const QxUiScrollBarData& bar) {
  const Palette colours = palette();
  const bool vertical = bar.vertical();
  // Length runs along the bar; the two arrow boxes take arrowSize pixels at each end.
  const int length = QxUiScrollLength(window), arrow = bar.arrowSize();
  const int across = vertical ? window.width : window.height;
  // Rectangles along the bar: (offset along, length along) at the bar's full width across.
  const auto rect = [&](int along, int extent, auto&& draw) {
    if (vertical)
      draw(window.x, window.y + along, across, extent);
    else
      draw(window.x + along, window.y, extent, across);
  };
  // The track between the arrows is drawn first, then both arrows, then the thumb, so the thumb
  // stays on top.
  rect(arrow, length - 2 * arrow, [&](int x, int y, int w, int h) {
    canvas.fillRect(x, y, w, h, window.background);
    frame(canvas, x, y, w, h, colours.light, colours.dark);
  });
  rect(0, arrow, [&](int x, int y, int w, int h) { paintArrow(canvas, x, y, w, h, vertical, true); });
  rect(length - arrow, arrow, [&](int x, int y, int w, int h) { paintArrow(canvas, x, y, w, h, vertical, false); });
  // The thumb starts after the first arrow; its float position and length are truncated to whole
  // pixels.
  rect(arrow + static_cast<int>(bar.thumbPosition), static_cast<int>(bar.thumbLength), [&](int x, int y, int w, int h) {
    canvas.fillRect(x, y, w, h, window.pressedBackground);
    frame(canvas, x, y, w, h, colours.light, colours.dark);
  });
}

void paintList(const QxCanvas& canvas, const QxUiWindow& window, const QxUiListData& list) {
  const Palette colours = palette();
  const int x = window.x + list.textLeft, y = window.y + list.textTop;
  const int width = window.width - list.textLeft - list.textRight;
  const int height = window.height - list.textTop - list.textBottom;
  canvas.fillRect(x, y, width, height, window.background);
  // The selected item's row relative to the first visible row; the highlight is drawn only when
  // that row is on screen.
  const int selectedRow = list.selected - list.firstRow;
  if (list.selected >= 0 && selectedRow >= 0 && selectedRow < list.visibleRows)
    canvas.fillRect(x + 1, y + selectedRow * kQxUiListRow + 1, width - 2, kQxUiListRow, window.textColour);
  for (int row = 0; row < list.visibleRows; ++row) {
    const std::size_t item = static_cast<std::size_t>(list.firstRow + row);
    // Stops at the end of the items, or at a negative index when firstRow is negative.
    if (list.firstRow + row < 0 || item >= list.items.size()) break;
    const std::string& text = list.items[item];
    // Horizontal scrolling: the start column is clamped to the item's length and at most
    // visibleColumns characters are shown.
    const std::size_t column = std::min(static_cast<std::size_t>(std::max(list.firstColumn, 0)), text.size());
    const std::string shown = text.substr(column, static_cast<std::size_t>(std::max(list.visibleColumns, 0)));
    // The selected row's text is drawn in the inverted colour over its highlight bar.
    const std::uint32_t colour = row == selectedRow ? inverted(canvas, window.textColour) : window.textColour;
    QxUiDrawText(canvas, x + 2, y + row * kQxUiListRow + kQxUiFontHeight - 1, shown, colour);
  }
  frame(canvas, x, y, width, height, colours.dark, colours.light);
}

void paintMenuPopup(const QxCanvas& canvas, const QxUiWindow& window, const QxUiMenuData& menu) {
  const Palette colours = palette();
  const int x = menu.popupX, y = menu.popupY, width = menu.popupWidth;
  canvas.fillRect(x, y, width, menu.popupHeight, window.background);
  // Only the style bits are used (never the top byte), and the pop-up border is never sunken.
  border(canvas, static_cast<int>(window.borderStyle & 0xFFFFFF), x, y, width, menu.popupHeight, window.borderColour,
         false);
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const QxUiMenuItem& item = menu.items[i];
    // Rows start 5 pixels below the pop-up top, the same inset QxUiMenuItemAt subtracts.
    const int top = y + 5 + static_cast<int>(i) * kQxUiMenuRow;
    if (item.kind == QxUiMenuItem::Separator) {
      // A separator is an etched double line, dark over light, across the row's middle, inset 7
      // pixels from each side.
      const int middle = top + kQxUiMenuRow / 2;
      canvas.hline(x + 7, x + width - 8, middle, colours.dark);
      canvas.hline(x + 7, x + width - 8, middle + 1, colours.light);
      continue;
    }
    // Disabled items are grey, but the chosen item always gets the inverted colour over its
    // highlight.
    std::uint32_t colour = item.enabled ? window.textColour : colours.grey;
    if (static_cast<int>(i) == menu.chosen) {
      canvas.fillRect(x + 2, top, width - 4, kQxUiMenuRow, window.textColour);
      colour = inverted(canvas, window.textColour);
    }
    // Text starts 24 pixels in, leaving room for the check mark drawn between x + 8 and x + 17.
    QxUiDrawText(canvas, x + 24, top + kQxUiFontHeight, item.text, colour);
    if (item.kind == QxUiMenuItem::Check && item.checked) {
      const int middle = top + kQxUiMenuRow / 2;
      canvas.line(x + 8, middle, x + 11, middle + 3, colour);
      canvas.line(x + 11, middle + 3, x + 17, middle - 3, colour);
    }
  }
}

void replayDrawing(const QxCanvas& canvas, const QxUiWindow& window) {
  // Drawing starts in black with the pen at the window's origin; all item coordinates are relative
  // to the window.
  std::uint32_t colour = palette().black;
  QxPoint pen{window.x, window.y};
  for (const QxUiDrawItem& item : window.drawing) {
    switch (item.kind) {
      case QxUiDrawItem::MoveTo: pen = {window.x + item.a, window.y + item.b}; break;
      case QxUiDrawItem::LineTo:
        canvas.line(pen.x, pen.y, window.x + item.a, window.y + item.b, colour);
        pen = {window.x + item.a, window.y + item.b};
        break;
      // Text is drawn at the pen without moving it.
      case QxUiDrawItem::Text: QxUiDrawText(canvas, pen.x, pen.y, item.text, colour); break;
      // A colour item affects only the items after it.
      case QxUiDrawItem::Colour: colour = QxColorPackDisplay(item.a, item.b, item.c); break;
    }
  }
}

}  // namespace

void QxUiPaintOn(const QxCanvas& canvas, QxUiWindow* window) {
  if (!window || !window->visible) return;
  const Palette colours = palette();
  const int type = window->type;
  // Only buttons, check boxes and menus take the pressed background; scroll bars always use it as
  // their fill.
  const bool pressedLook = window->pressed && (type == kQxUiToggleButton || type == kQxUiPushButton ||
                                               type == kQxUiCheckBox || type == kQxUiMenu);
  canvas.fillRect(window->x, window->y, window->width, window->height,
                  pressedLook || type == kQxUiScrollBar ? window->pressedBackground : window->background);
  // A non-zero top byte of borderStyle draws the border only while the window is active.
  const bool onlyWhenActive = (window->borderStyle >> 24) != 0;
  // The border is drawn while the window is highlighted and enabled or is pressed; otherwise only
  // for non-menu windows without that top-byte flag, so a menu's border shows only while active.
  if ((window->highlighted && window->enabled) || window->pressed || (type != kQxUiMenu && !onlyWhenActive))
    border(canvas, static_cast<int>(window->borderStyle & 0xFFFFFF), window->x, window->y, window->width,
           window->height, window->borderColour, window->pressed != 0);
  QxUiDrawText(canvas, window->x + window->captionX, window->y + window->captionY, window->caption,
               window->enabled ? window->textColour : colours.grey);
  QxDrawImageOn(canvas, window->x + window->imageX, window->y + window->imageY,
                window->enabled ? window->enabledImage : window->disabledImage);

  // Type painters run after the caption and image, so a text entry or list fill covers whatever
  // was drawn beneath it.
  if (const auto* box = window->as<QxUiCheckBoxData>()) paintCheckBox(canvas, *window, *box);
  if (const auto* entry = window->as<QxUiTextEntryData>()) paintTextEntry(canvas, *window, *entry);
  if (const auto* bar = window->as<QxUiScrollBarData>()) paintScrollBar(canvas, *window, *bar);
  if (const auto* list = window->as<QxUiListData>()) paintList(canvas, *window, *list);
  if (const auto* menu = window->as<QxUiMenuData>(); menu && menu->open) paintMenuPopup(canvas, *window, *menu);
  // Drawing items are replayed last, over everything else.
  replayDrawing(canvas, *window);
}

void QxUiPaintWindow(QxUiWindow* window) {
  if (!window || !window->visible) return;
  // The session supplies the canvas for this one window and lasts until the function returns.
  QxDrawSession session;
  QxUiPaintOn(session.canvas(), window);
}

void QxUiPaint(QxHandle window) {
  if (QxEngineHasWorld()) QxUiPaintWindow(QxUiWindowLookup(window));
}

// Repaints the whole interface panel: a background fill in the world's colour, then every window
// in the world's list.
void QxUiRepaintAll() {
  if (!QxEngineHasWorld()) return;
  QxDrawSession session;
  const QxRgb8 background = g_world->colour;
  const QxUiRect& panel = g_ui.panel;
  session.canvas().fillRect(panel.x, panel.y, panel.width, panel.height,
                            QxColorPackDisplay(background.r, background.g, background.b));
  for (QxUiWindow* window = g_world->uiWindows; window; window = window->next) QxUiPaintOn(session.canvas(), window);
}
