// Interface windows, dialog frames and window groups: their records, the engine-wide
// interface state, and the operations the window procedure, the timer slots and the engine
// shutdown reach. The engine offers no creator to game code; QxUiWindowCreate and its kin
// place windows for engine code and tests. Internal to the engine.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/twod/qx_twod.h"

struct QxCanvas;

// Window types.
constexpr std::int32_t kQxUiPanel = 1;
constexpr std::int32_t kQxUiToggleButton = 2;
constexpr std::int32_t kQxUiPushButton = 3;
constexpr std::int32_t kQxUiCheckBox = 4;
constexpr std::int32_t kQxUiTextEntry = 5;
constexpr std::int32_t kQxUiScrollBar = 7;
constexpr std::int32_t kQxUiList = 8;
constexpr std::int32_t kQxUiMenu = 10;

// Events of QxUiDispatch and QxUiCallHandlers.
constexpr int kQxUiPress = 1, kQxUiRelease = 2, kQxUiMove = 3, kQxUiDoubleClick = 4, kQxUiRepeatTick = 5;

// Key codes a focused text entry receives for the editing keys; 8 is backspace, 13 Enter.
constexpr int kQxUiKeyLeft = 259, kQxUiKeyRight = 260, kQxUiKeyDelete = 261, kQxUiKeyHome = 262, kQxUiKeyEnd = 263;
constexpr int kQxUiKeyBackspace = 8, kQxUiKeyEnter = 13;

// The built-in font: 6 x 12 glyphs on 8-pixel cells, base line 4 rows above the glyph bottom.
constexpr int kQxUiGlyphWidth = 6, kQxUiGlyphSpacing = 2, kQxUiFontHeight = 12;
constexpr int kQxUiCell = kQxUiGlyphWidth + kQxUiGlyphSpacing;

// Text entries hold at most this many characters.
constexpr std::size_t kQxUiTextLimit = 80;

using QxUiHandler = void (*)(QxHandle window, int x, int y);
using QxUiEntryHandler = void (*)(QxHandle entry);

// Drawing items replayed over a window after it is painted.
struct QxUiDrawItem {
  enum Kind : std::int32_t { MoveTo = 1, LineTo = 2, Text = 3, Colour = 4 };
  Kind kind = MoveTo;
  std::int32_t a = 0, b = 0, c = 0;  // x, y (moves and lines) or r, g, b (colour)
  std::string text;
};

struct QxUiTextEntryData {
  enum State : std::int32_t { Fresh = 0, Committed = 1, Editing = 2 };
  std::string text;  // at most kQxUiTextLimit characters
  std::int32_t caret = 0;
  std::int32_t firstVisible = 0;
  std::int32_t visibleCount = 0;
  State state = Fresh;
  QxUiEntryHandler onCommit = nullptr;
  QxUiEntryHandler onChange = nullptr;
  bool swallowRelease = false;  // set by a double click: its release does nothing
};

struct QxUiCheckBoxData {
  std::int32_t boxX = 0, boxY = 0, boxSize = 12;  // the box, relative to the window
  std::int32_t style = 0;                         // 0 outline, 1 bevel, 2 outline with a cross
};

struct QxUiWindow;

struct QxUiScrollBarData {
  // Parts of the bar, as a point along it falls.
  enum Part : std::int32_t { None = -1, FirstArrow = 1, TrackBefore = 2, Thumb = 3, TrackAfter = 4, SecondArrow = 5 };
  std::int32_t orientation = 1;  // 1 vertical, else horizontal
  float thumbPosition = 0.0f;    // along the track, after the first arrow
  float thumbLength = 0.0f;
  std::int32_t grabOffset = 0;  // where the thumb was grabbed, from its start
  std::int32_t arrowWidth = 20, arrowHeight = 20;
  std::int32_t pressedPart = None;
  QxUiWindow* list = nullptr;  // the linked list, or null

  bool vertical() const { return orientation == 1; }
  int arrowSize() const { return vertical() ? arrowHeight : arrowWidth; }
};

struct QxUiListData {
  std::string currentText;
  std::vector<std::string> items;
  std::int32_t selected = -1;
  std::int32_t firstRow = 0, firstColumn = 0;
  std::int32_t visibleRows = 0, visibleColumns = 0;
  // The text area, inset from the window's edges.
  std::int32_t textLeft = 2, textTop = 2, textRight = 2, textBottom = 2;
  QxUiWindow* verticalBar = nullptr;
  QxUiWindow* horizontalBar = nullptr;

  // The longest item, in characters: the column count that horizontal scrolling covers.
  std::int32_t columnCount() const;
};

struct QxUiMenuItem {
  enum Kind : std::int32_t { Plain = 1, Check = 2, Separator = 3 };
  std::string text;
  Kind kind = Plain;
  std::int32_t enabled = 1;
  std::int32_t checked = 0;
};

struct QxUiMenuData {
  std::int32_t popupX = 0, popupY = 0, popupWidth = 0, popupHeight = 0;
  std::vector<QxUiMenuItem> items;
  std::int32_t chosen = -1;
  std::int32_t open = 0;  // the pop-up is shown (and composed over the frame)
};

using QxUiTypeData =
    std::variant<std::monostate, QxUiTextEntryData, QxUiCheckBoxData, QxUiScrollBarData, QxUiListData, QxUiMenuData>;

struct QxUiWindow {
  std::int32_t slot = 0;  // handlers receive slot | kQxKindUiWindow
  std::string caption;
  std::int32_t type = 0;
  std::uint32_t background = 0;
  // Low 24 bits: 0 plain frame, 1 single bevel, 2 double bevel; a non-zero top byte draws the
  // border only while the window is highlighted or pressed.
  std::uint32_t borderStyle = 0;
  std::uint32_t borderColour = 0;
  std::int32_t highlighted = 0;
  std::int32_t captionX = 0, captionY = 0;
  std::uint32_t textColour = 0;
  std::vector<QxUiDrawItem> drawing;
  std::uint32_t pressedBackground = 0;
  QxHandle enabledImage = 0, disabledImage = 0;  // frame chains, owned
  std::int32_t imageX = 0, imageY = 0;
  std::int32_t pressed = 0;  // pressed, checked or (menus) open
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t enabled = 1, visible = 1;
  QxUiWindow* previous = nullptr;
  QxUiWindow* next = nullptr;
  QxUiHandler onPress = nullptr, onMove = nullptr, onRelease = nullptr, onDoubleClick = nullptr;
  std::int32_t clipHandlers = 0;  // handlers fire only for points strictly inside
  QxUiTypeData data;

  QxHandle handle() const { return static_cast<QxHandle>(slot) | kQxKindUiWindow; }
  // Strictly inside the window's rectangle.
  bool contains(int px, int py) const { return px > x && px < x + width && py > y && py < y + height; }
  template <typename Data>
  Data* as() {
    return std::get_if<Data>(&data);
  }
};

struct QxUiFrame {
  std::int32_t slot = 0;
  std::vector<QxUiWindow*> children;
  QxUiWindow* fixed[2] = {};
  std::int32_t modal = 0;  // the hit test stops at the frame
};

struct QxUiGroup {
  std::int32_t slot = 0;
  std::vector<QxUiWindow*> windows;
  QxUiWindow* fixed[8] = {};
};

struct QxUiRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// The engine-wide interface state. The window list's first window is the world's.
struct QxUiState {
  QxUiWindow* last = nullptr;
  QxUiWindow* current = nullptr;  // whose auto-repeat runs; handle 0 names it
  QxUiWindow* focusedEntry = nullptr;
  QxUiWindow* openMenu = nullptr;
  QxUiFrame* activeFrame = nullptr;
  QxUiGroup* activeGroup = nullptr;
  std::int32_t modal = 0;
  QxUiRect panel;
  bool repeatArmed = false;  // the repeat slot's first call (its restart) is not a step
};
extern QxUiState g_ui;

// ---- Records ----
// A window of a type in the first free slot, appended to the window list with the type's
// data; null when the pool is full or no world exists.
QxUiWindow* QxUiWindowCreate(std::int32_t type, int x, int y, int width, int height);
QxUiFrame* QxUiFrameCreate();
QxUiGroup* QxUiGroupCreate();
QxUiWindow* QxUiWindowLookup(QxHandle window);  // 0 = the current window
QxUiFrame* QxUiFrameLookup(QxHandle frame);
QxUiGroup* QxUiGroupLookup(QxHandle group);
// Links scroll bars (either may be null) to a list and syncs them.
void QxUiListLinkScrollBars(QxUiWindow* list, QxUiWindow* verticalBar, QxUiWindow* horizontalBar);
// Sets the thumbs of a list's scroll bars from its first visible row and column.
void QxUiScrollSync(QxUiWindow* list);

// ---- From the window procedure ----
// The window under the point, or null; insidePanel tells whether the point lies inside the
// interface panel rectangle (when the window list was searched).
QxUiWindow* QxUiHitTest(int x, int y, int* insidePanel);
// Moves the highlight to the window under the point; returns it.
QxUiWindow* QxUiUpdateHover(QxUiWindow* previous, int x, int y);
void QxUiDispatch(QxUiWindow* window, QxUiWindow* previous, QxUiWindow* underPointer, int x, int y, int event);
void QxUiCallHandlers(QxUiWindow* window, QxUiWindow* underPointer, int x, int y, int event);
// Edits the focused text entry with a character or key code.
void QxUiTextInput(int code);
// Commits the focused entry without its handler and drops the focus.
void QxUiCancelTextEntry();
// Gives a text entry the text-input focus (a committed one reopens with the caret at its end).
void QxUiFocusTextEntry(QxUiWindow* entry);
// The text entry holding the text-input focus, or null.
QxUiWindow* QxUiFocusedTextEntry();
// The auto-repeat callback of timer slot 5.
void QxUiAutoRepeat(int periods);

// Clears every window's image reference to a frame chain that is being destroyed.
void QxUiForgetFrameChain(QxHandle chain);

// Calls visit with the rectangle of every visible window that presentation composes over the
// frame (an open menu's pop-up; a background panel's own rectangle), in list order.
void QxUiComposedRects(void (*visit)(int x, int y, int width, int height));

// ---- Painting ----
// Paints one window onto a locked canvas (no lock taken).
void QxUiPaintOn(const QxCanvas& canvas, QxUiWindow* window);
void QxUiPaintWindow(QxUiWindow* window);
// The built-in font's 16 row masks of a character (row 0 at the bottom); blank for characters it lacks.
const std::uint16_t* QxUiGlyphMasks(char character);
// Text in the built-in font, glyph rows from y + 3 upward, 8 pixels a character.
void QxUiDrawText(const QxCanvas& canvas, int x, int y, const std::string& text, std::uint32_t colour);
