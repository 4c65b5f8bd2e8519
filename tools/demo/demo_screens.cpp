// The pictures of the game's screens beyond the title: the main window's pages, the save and
// load records, trade, the confirmations and the hero choice (members of "image\ui.qxo"), the
// battle display, the game-over picture, the message board, the field's pointer and the medicine
// puzzle's panel (loose in "image"), and the dialogue box's bars and borders (textures); and the
// words the screens' pictures carry.
#include "tools/demo/demo_screens.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"

namespace demo {

namespace {

enum class ScreenPictureKind {
  Panel,    // a window, page or dialogue: a framed gradient, in each cell of a grid of frames
  Page,     // a light framed panel for the interface's black text, its words dark, in each cell
  Cells,    // the item list's cell, a frame for each state of its rows: plain, dragged away, worn
  Plate,    // a light framed panel for dark words (the main window's band of hints)
  Board,    // the field's message board: a dark panel framed but on its right, which runs off the screen
  Button,   // two states of the given size, one above the other (normal, lit)
  Tab,      // a button of the main window's tabs, with the symbol of the tab numbered `mark`
  Bar,      // a gauge bar: a flat colour
  Circle,   // a ring on black (the colour key of the circles)
  Control,  // a state of a battle display button: normal, disabled, hovered, pressed, checked
  Items,    // the battle's item box: a panel cell for each medicine's id, with its icon
  Modes,    // the battle's mode icon: a cell for each mode, lit in the upper row, dark in the lower
};

struct ScreenPicture {
  const char* name;
  int width, height;
  ScreenPictureKind kind;
  int columns = 1, rows = 1;  // a panel's frames, each width x height
  int mark = 0;               // a panel cell's number of dots, to tell them apart; a tab's number
};

// The states of a battle display button, each a picture of its own named after the button
// with the state's two digits: bit n of a button's image mask is state n.
enum ScreenControlState { kControlNormal, kControlDisabled, kControlHovered, kControlPressed, kControlChecked };

// Package pictures are stored a multiple of 4 pixels wide; the screens use the given width.
int StoredWidth(int width) { return (width + 3) / 4 * 4; }

// The main window's tab buttons, one below the other from the first: the role page's, the event
// notes', the system page's and the fourth, which leaves the window. They stand in a narrow
// column between the system page's switches, left of the role page's figures. Each page shows
// its own tab in its place (where the tab's button vanishes while the page is open) and leaves
// the rest of the column to the other tabs' buttons, drawn over it.
// They are narrow enough to leave a gap before the role page's values, which start at x 527 level
// with the third and fourth tabs: too narrow for a glyph, each shows a symbol of its page, and
// the band names the tab under the mouse. Every page joins the column into one dark bar of the
// tabs' width from its top edge down past the last tab, which sets the tabs apart from what
// stands beside them: the role page's names and values, the system page's switches, each of
// which names its "on" or "off" on its outer side, away from the bar.
constexpr int kTabX = 510, kTabY = 11, kTabPitch = 22, kTabWidth = 12, kTabHeight = 20, kTabCount = 4;
constexpr int kRoleValuesX = 527, kTabGap = 4;
constexpr int kTabBarBottom = kTabY + (kTabCount - 1) * kTabPitch + kTabHeight + 2;
constexpr int kSwitchOnRight = 476 + 16, kSwitchOffLeft = 544;  // the system page's switch columns
static_assert(kTabWidth == (kTabWidth + 3) / 4 * 4, "the tabs take their pictures' width, stored a multiple of 4");
static_assert(kTabBarBottom <= 100, "the tabs' bar ends above the system page's level bar, at y 100");
static_assert(kTabX + kTabWidth + kTabGap <= kRoleValuesX, "the tabs end clear of the role page's values");
static_assert(kSwitchOnRight < kTabX && kTabX + kTabWidth < kSwitchOffLeft, "the tabs' bar runs clear between the switches");

// The tabs' bar: its colour at (x, y), false outside it.
bool TabBarColour(int x, int y, DemoRgb& colour) {
  if (x < kTabX || x >= kTabX + kTabWidth || y >= kTabBarBottom) return false;
  colour = x == kTabX || x == kTabX + kTabWidth - 1 || y == kTabBarBottom - 1 ? DemoRgb{150, 110, 60} : DemoRgb{74, 52, 32};
  return true;
}

// The system page's switches, each on a plate of its own with its word beside it, on its outer
// side: "on" left of the switches' first column, "off" right of the second; a plate for each of
// the two rows of each column.
constexpr int kSwitchPlateTop[2] = {55, 77}, kSwitchPlateHeight = 20;
constexpr int kSwitchPlateLeft[2] = {453, 541}, kSwitchPlateWidth = 43;
static_assert(kSwitchPlateLeft[0] + kSwitchPlateWidth <= kTabX && kTabX + kTabWidth <= kSwitchPlateLeft[1],
              "the switches' plates stand clear of the tabs' bar");

DemoColours WithSwitchPlates(DemoColours colourAt) {
  return [colourAt = std::move(colourAt)](int x, int y) {
    for (const int left : kSwitchPlateLeft)
      for (const int top : kSwitchPlateTop) {
        if (x < left || y < top || x >= left + kSwitchPlateWidth || y >= top + kSwitchPlateHeight) continue;
        const bool edge = x == left || y == top || x == left + kSwitchPlateWidth - 1 || y == top + kSwitchPlateHeight - 1;
        return edge ? DemoRgb{150, 110, 60} : DemoRgb{210, 192, 156};
      }
    return colourAt(x, y);
  };
}

// The role page's window onto the hero's turning figure, the place of the figure's container:
// clear (the interface's colour key) in the page's picture, with a frame round it.
constexpr int kFigureWindowX = 292, kFigureWindowY = 66, kFigureWindowWidth = 142, kFigureWindowHeight = 219;
constexpr int kFigureFrame = 3;

// Within `border` pixels around the figure's window (0: inside it).
bool InFigureWindow(int x, int y, int border) {
  return x >= kFigureWindowX - border && y >= kFigureWindowY - border &&
         x < kFigureWindowX + kFigureWindowWidth + border && y < kFigureWindowY + kFigureWindowHeight + border;
}

bool ScreenClearAt(std::string_view picture, int x, int y) { return picture == "ifi0100" && InFigureWindow(x, y, 0); }
constexpr DemoRgb kScreenClear{255, 0, 255};

// A button's edge and face, normal and lit.
constexpr DemoRgb kButtonEdge{230, 210, 150}, kButtonFace{70, 50, 35}, kButtonLit{160, 100, 40};
constexpr DemoRgb kSymbolInk{250, 240, 200}, kSymbolShadow{20, 14, 8};

// The tabs' symbols, in a tab's 12 x 20 state: the hero's figure (the role page), a sheet of
// notes (the event notes), a cog (the system page) and an arrow leaving a door (the fourth tab,
// which leaves the window).
bool TabSymbolAt(int tab, int x, int y) {
  switch (tab) {
    case 0: {
      const bool head = x >= 4 && x <= 7 && y >= 2 && y <= 6 && !((x == 4 || x == 7) && (y == 2 || y == 6));
      const bool body = x >= 4 && x <= 7 && y >= 8 && y <= 13;
      const bool arms = (x == 2 || x == 3 || x == 8 || x == 9) && y >= 8 && y <= 11;
      const bool legs = (x == 4 || x == 7) && y >= 14 && y <= 17;
      return head || body || arms || legs;
    }
    case 1: {
      const bool edge = ((x == 2 || x == 9) && y >= 2 && y <= 17) || ((y == 2 || y == 17) && x >= 2 && x <= 9);
      const bool lines = (y == 5 || y == 8 || y == 11 || y == 14) && x >= 4 && x <= 7;
      return edge || lines;
    }
    case 2: {
      const int dx = 2 * x - 11, dy = 2 * y - 19, d = dx * dx + dy * dy;  // from the cog's centre, in half pixels
      const bool ring = d >= 16 && d <= 52;
      const bool tooth = d > 52 && d <= 90 &&
                         (std::abs(dx) <= 1 || std::abs(dy) <= 1 || std::abs(std::abs(dx) - std::abs(dy)) <= 2);
      return ring || tooth;
    }
    default: {
      const bool door = ((x == 1 || x == 4) && y >= 3 && y <= 17) || (y == 3 && x >= 1 && x <= 4);
      const bool arrow = ((y == 10 || y == 11) && x >= 3 && x <= 9) || (x == 8 && y >= 8 && y <= 13) ||
                         (x == 7 && y >= 7 && y <= 14);
      return door || arrow;
    }
  }
}

// A pixel of a tab's state: its symbol in light ink with a dark shadow below and right, on the
// face within the button's edge.
DemoRgb TabStateColour(int tab, int x, int y, DemoRgb face) {
  if (TabSymbolAt(tab, x, y)) return kSymbolInk;
  if (TabSymbolAt(tab, x - 1, y - 1)) return kSymbolShadow;
  if (x < 1 || y < 1 || x >= kTabWidth - 1 || y >= kTabHeight - 1) return kButtonEdge;
  return face;
}

// The tab a page shows lit in its tab button's place, where the button vanishes while the page
// is open; -1 for other pictures.
int PageOwnTab(std::string_view picture) {
  if (picture == "ifi0100") return 0;
  if (picture == "ifi0200") return 1;
  if (picture == "ifi0600") return 2;
  return -1;
}

// A row of `count` light dots near the top left of a cell, or none.
bool ScreenMarkAt(int x, int y, int count) {
  return count > 0 && y >= 6 && y < 10 && x >= 6 && x < 6 + 8 * count && (x - 6) % 8 < 4;
}

// Every word the screens' pictures carry (UTF-8 here, Big5 in the pictures), by picture. A box
// of width 0 is the whole state of a button, drawn into each of its states; other boxes are
// places in the picture, chosen where the screen leaves room beside its controls.
struct ScreenWords {
  const char* picture;
  const char* text;
  int size;
  int x = 0, y = 0, width = 0, height = 0;
  bool centred = true;
};

const ScreenWords kScreenWords[] = {
    // The title's buttons.
    {"if_mb0100", "新遊戲", 20},
    {"if_mb0200", "繼續", 20},
    {"if_mb0300", "設定", 20},
    {"if_mb0400", "離開", 20},
    // The hero choice: its heading, the two heroes, and its OK and CANCEL.
    {"ifsr000", "選擇主角", 16, 0, 3, 300, 22},
    {"ifsr001", kDemoFirstHeroName, 20, 0, 123, 132, 36},
    {"ifsr002", kDemoSecondHeroName, 20, 0, 123, 112, 36},
    {"ifsr003", "確定", 16},
    {"ifsr004", "取消", 16},
    // The confirmations (quit, load, delete), the save-name input, the item notice and the
    // number picker, with their OK and CANCEL buttons.
    {"ifi5100", "確定要離開遊戲嗎？", 14, 0, 12, 188, 26},
    {"ifi5200", "讀取這個進度嗎？", 14, 0, 12, 188, 26},
    {"ifi5500", "刪除這個進度嗎？", 14, 0, 12, 188, 26},
    {"ifbtn01", "確定", 12},
    {"ifbtn00", "取消", 12},
    {"ifi5600", "請輸入進度名稱", 14, 0, 4, 240, 19},
    {"ifi6100", "獲得物品", 16, 0, 16, 240, 28},
    {"if5200", "數量", 12, 20, 16, 44, 15},
    {"ifbtn02", "確定", 12},
    {"ifbtn03", "取消", 12},
    // The save and load records: the list's heading, the chosen record's details and the buttons.
    {"ifi0500", "進度", 16, 27, 28, 254, 22},
    {"ifi0500", "等級", 16, 362, 272, 58, 21, false},
    {"ifi0500", "時間", 16, 362, 296, 58, 21, false},
    {"ifi0500", "地點", 16, 362, 320, 58, 21, false},
    {"if05b300", "儲存", 14},
    {"if05b100", "刪除", 14},
    {"if05b200", "讀取", 14},
    {"ifib1000", "關閉", 14},
    // The role page: the items, the leader's figures, the equipment places and the sort button;
    // the names of the figures stand left of the tabs' column.
    {"ifi0100", "物品", 16, 28, 28, 200, 22},
    {"ifi0100", "等級", 14, 448, 63, 56, 18, false},
    {"ifi0100", "經驗", 14, 448, 84, 56, 18, false},
    {"ifi0100", "升級", 14, 448, 105, 56, 18, false},
    {"ifi0100", "體力", 14, 448, 135, 56, 18, false},
    {"ifi0100", "精力", 14, 448, 156, 56, 18, false},
    {"ifi0100", "精神", 14, 448, 177, 56, 18, false},
    {"ifi0100", "武器", 14, 448, 198, 56, 18, false},
    {"ifi0100", "攻擊", 14, 448, 219, 56, 18, false},
    {"ifi0100", "金錢", 14, 448, 323, 52, 18, false},
    // The defence of each part of the body, in pairs left and right of the second column of
    // values: head and body, the arms, the legs.
    {"ifi0100", "防禦", 14, 448, 260, 44, 18, false},
    {"ifi0100", "頭部", 12, 493, 260, 24, 18},
    {"ifi0100", "身體", 12, 559, 260, 24, 18},
    {"ifi0100", "左手", 12, 493, 281, 24, 18},
    {"ifi0100", "右手", 12, 559, 281, 24, 18},
    {"ifi0100", "左腳", 12, 493, 302, 24, 18},
    {"ifi0100", "右腳", 12, 559, 302, 24, 18},
    {"ifi0100", "武器", 12, 288, 285, 46, 12},
    {"ifi0100", "防具", 12, 338, 285, 46, 12},
    {"ifi0100", "飾品", 12, 388, 285, 46, 12},
    {"ifib0400", "排", 16},
    // The event notes: the list's heading and the chosen note's.
    {"ifi0200", "事件記錄", 16, 46, 28, 254, 22},
    {"ifi0200", "內容", 16, 330, 28, 170, 22},
    // The second hero's badge over her figure: she travels for a fee.
    {"ifnfee", "受僱同行", 14},
    // The system page: the volumes, the two levels and the two switches, each switch's "on"
    // and "off" named on its outer side (the tabs' strip stands between them), the movement keys
    // and the buttons.
    {"ifi0600", "音樂", 14, 24, 33, 56, 20, false},
    {"ifi0600", "音效", 14, 24, 68, 56, 20, false},
    {"ifi0600", "選項", 14, 404, 56, 48, 18, false},
    {"ifi0600", "透視", 14, 404, 78, 48, 18, false},
    {"ifi0600", "開", 14, 456, 56, 18, 18},
    {"ifi0600", "關", 14, 562, 56, 18, 18},
    {"ifi0600", "開", 14, 456, 78, 18, 18},
    {"ifi0600", "關", 14, 562, 78, 18, 18},
    {"ifi0600", "視野", 14, 390, 100, 52, 18, false},
    {"ifi0600", "滑鼠靈敏", 14, 24, 233, 110, 18, false},
    {"ifi0600", "前進", 14, 66, 145, 140, 16, false},
    {"ifi0600", "後退", 14, 66, 168, 140, 16, false},
    {"ifi0600", "左移", 14, 66, 189, 140, 16, false},
    {"ifi0600", "右移", 14, 66, 211, 140, 16, false},
    {"if6b0200", "預設值", 14},
    {"if6b0300", "儲存進度", 14},
    {"if6b0400", "離開遊戲", 14},
    // The trade window: its four grids, the money and the three buttons.
    {"ifi0300", "物品", 16, 28, 28, 196, 22},
    {"ifi0300", "賣出", 16, 271, 28, 196, 22, false},
    {"ifi0300", "買入", 16, 271, 193, 196, 20, false},
    {"ifi0300", "商品", 16, 482, 28, 98, 22},
    {"ifi0300", "金錢", 14, 320, 180, 48, 18, false},
    {"ifib03001", "確定", 14},
    {"ifib03002", "取消", 14},
    {"ifib03003", "離開", 14},
    // The battle's command buttons, a glyph each for what it bids: the song, the items, the
    // ground strike, the lunge, the grab and the run.
    {"bif03", "歌", 20},
    {"bif04", "物", 20},
    {"bif05", "震", 20},
    {"bif06", "刺", 20},
    {"bif01", "抓", 20},
    {"bif02", "奔", 20},
    // The battle's result, one frame for each hero: her name, and the words of the values and
    // the items won, left of where the battle writes them (each line 16 high).
    {"bifvgx", kDemoFirstHeroName, 20, 0, 18, 240, 28},
    {"bifvgx", kDemoSecondHeroName, 20, 240, 18, 240, 28},
    {"bifvgx", "等級", 16, 40, 61, 90, 16, false},
    {"bifvgx", "經驗", 16, 40, 89, 90, 16, false},
    {"bifvgx", "升級", 16, 40, 117, 90, 16, false},
    {"bifvgx", "金錢", 16, 40, 145, 90, 16, false},
    {"bifvgx", "戰利品", 16, 33, 176, 170, 18, false},
    {"bifvgx", "等級", 16, 280, 61, 90, 16, false},
    {"bifvgx", "經驗", 16, 280, 89, 90, 16, false},
    {"bifvgx", "升級", 16, 280, 117, 90, 16, false},
    {"bifvgx", "金錢", 16, 280, 145, 90, 16, false},
    {"bifvgx", "戰利品", 16, 273, 176, 170, 18, false},
    // The level-up window: its heading, the words of the new level's values left of where the
    // battle writes them, and the defence of each part of the body, in pairs as on the role page.
    {"levelup0", "等級提升", 20, 0, 8, 232, 26},
    {"levelup0", "等級", 16, 24, 40, 70, 16, false},
    {"levelup0", "體力", 16, 24, 60, 70, 16, false},
    {"levelup0", "精力", 16, 24, 80, 70, 16, false},
    {"levelup0", "精神", 16, 24, 100, 70, 16, false},
    {"levelup0", "攻擊", 16, 24, 120, 70, 16, false},
    {"levelup0", "防禦", 16, 24, 144, 184, 18, false},
    {"levelup0", "頭部", 16, 50, 166, 36, 16},
    {"levelup0", "身體", 16, 128, 166, 36, 16},
    {"levelup0", "左手", 16, 50, 186, 36, 16},
    {"levelup0", "右手", 16, 128, 186, 36, 16},
    {"levelup0", "左腳", 16, 50, 206, 36, 16},
    {"levelup0", "右腳", 16, 128, 206, 36, 16},
    // The mode icon: a cell for each mode the hero is in (the song special, the ground strike,
    // the lunge, the grab and the run), lit in the upper row, dark in the lower, each naming its
    // mode with the glyph of its command button.
    {"bicon", "聖歌", 16, 0, 0, 48, 44},
    {"bicon", "震地", 16, 48, 0, 48, 44},
    {"bicon", "突刺", 16, 96, 0, 48, 44},
    {"bicon", "擒抓", 16, 144, 0, 48, 44},
    {"bicon", "奔跑", 16, 192, 0, 48, 44},
    {"bicon", "聖歌", 16, 0, 44, 48, 44},
    {"bicon", "震地", 16, 48, 44, 48, 44},
    {"bicon", "突刺", 16, 96, 44, 48, 44},
    {"bicon", "擒抓", 16, 144, 44, 48, 44},
    {"bicon", "奔跑", 16, 192, 44, 48, 44},
    // The picture over a lost game.
    {"end", "遊戲結束", 32},
};

std::vector<std::uint8_t> DrawScreenPicture(const ScreenPicture& picture, int state = kControlNormal) {
  const int width = StoredWidth(picture.width * picture.columns);
  const bool button = picture.kind == ScreenPictureKind::Button || picture.kind == ScreenPictureKind::Tab;
  const int height = (button ? 2 : picture.rows) * picture.height;
  const int w = picture.width, h = picture.height, columns = picture.columns, mark = picture.mark;
  DemoColours colours;
  switch (picture.kind) {
    case ScreenPictureKind::Panel:
      colours = [w, h, columns, mark](int px, int py) {
        const int x = px % w, y = py % h, cell = py / h * columns + px / w;
        if (ScreenMarkAt(x, y, mark + cell)) return DemoRgb{240, 230, 200};
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return DemoRgb{200, 170, 110};
        return DemoRgb{static_cast<std::uint8_t>(40 + y * 40 / h), static_cast<std::uint8_t>(34 + x * 20 / w), 28};
      };
      break;
    case ScreenPictureKind::Modes:
      colours = [w, h](int px, int py) {
        const int x = px % w, y = py % h;
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return kButtonEdge;
        return py < h ? kButtonLit : kButtonFace;
      };
      break;
    case ScreenPictureKind::Items:
      // The icon shrunk to 32 x 32 in the cell's upper left, the count written over its corner.
      colours = [w, h, columns](int px, int py) {
        constexpr int kInset = 3, kSide = 32;
        const int x = px % w, y = py % h, id = py / h * columns + px / w;
        const int iconX = (x - kInset) * kDemoItemIconSide / kSide, iconY = (y - kInset) * kDemoItemIconSide / kSide;
        DemoRgb icon;
        if (x >= kInset && y >= kInset && MedicineIconPixel(id, iconX, iconY, icon)) return icon;
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return DemoRgb{200, 170, 110};
        return DemoRgb{static_cast<std::uint8_t>(40 + y * 40 / h), static_cast<std::uint8_t>(34 + x * 20 / w), 28};
      };
      break;
    case ScreenPictureKind::Page:
      colours = [w, h](int px, int py) {
        const int x = px % w, y = py % h;
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return DemoRgb{150, 110, 60};
        const int shade = (x + y) * 24 / (w + h);
        return DemoRgb{static_cast<std::uint8_t>(232 - shade), static_cast<std::uint8_t>(220 - shade),
                       static_cast<std::uint8_t>(188 - shade)};
      };
      break;
    case ScreenPictureKind::Cells:
      // Row 0 a dark cell in a light frame; row 1, the cell an item is dragged out of, darker
      // in a broken frame; row 2, the cell of an item the leader wears, lit in a gold frame.
      colours = [w, h](int px, int py) {
        const int x = px % w, y = py % h, row = py / h;
        const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
        switch (row) {
          case 1:
            if (frame) return (x + y) / 4 % 2 ? DemoRgb{200, 170, 110} : DemoRgb{24, 20, 16};
            return DemoRgb{24, 20, 16};
          case 2:
            if (frame) return DemoRgb{250, 200, 60};
            return DemoRgb{static_cast<std::uint8_t>(120 + y * 40 / h), static_cast<std::uint8_t>(78 + y * 24 / h), 30};
          default:
            if (frame) return DemoRgb{200, 170, 110};
            return DemoRgb{static_cast<std::uint8_t>(40 + y * 40 / h), static_cast<std::uint8_t>(34 + x * 20 / w), 28};
        }
      };
      break;
    case ScreenPictureKind::Board:
      colours = [w, h](int x, int y) {
        if (x < 3 || y < 3 || y >= h - 3) return DemoRgb{200, 170, 110};
        return DemoRgb{static_cast<std::uint8_t>(40 + y * 40 / h), static_cast<std::uint8_t>(34 + x * 20 / w), 28};
      };
      break;
    case ScreenPictureKind::Plate:
      colours = [w, h](int x, int y) {
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return DemoRgb{200, 170, 110};
        return DemoRgb{static_cast<std::uint8_t>(236 - y * 16 / h), static_cast<std::uint8_t>(224 - y * 16 / h), 186};
      };
      break;
    case ScreenPictureKind::Button:
      colours = [w, h](int x, int y) {
        const bool lit = y >= h;
        const int row = y % h;
        if (x < 1 || row < 1 || x >= w - 1 || row >= h - 1) return kButtonEdge;
        return lit ? kButtonLit : kButtonFace;
      };
      break;
    case ScreenPictureKind::Tab:
      colours = [h, mark](int x, int y) { return TabStateColour(mark, x, y % h, y >= h ? kButtonLit : kButtonFace); };
      break;
    case ScreenPictureKind::Bar:
      colours = [](int, int y) { return DemoRgb{static_cast<std::uint8_t>(200 - 20 * y), 60, 40}; };
      break;
    case ScreenPictureKind::Circle:
      colours = [w, state](int x, int y) {
        const int r = w / 2, dx = x - r, dy = y - r, d = dx * dx + dy * dy;
        const int thickness = state == kControlNormal ? 3 : 5;
        if (d < r * r && d >= (r - thickness) * (r - thickness))
          return state == kControlNormal ? DemoRgb{250, 200, 60} : DemoRgb{255, 240, 160};
        if (state == kControlChecked && d < (r / 3) * (r / 3)) return DemoRgb{255, 240, 160};
        return DemoRgb{0, 0, 0};
      };
      break;
    case ScreenPictureKind::Control:
      colours = [w, h, state](int x, int y) {
        const bool disabled = state == kControlDisabled;
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return disabled ? DemoRgb{120, 120, 120} : DemoRgb{230, 210, 150};
        switch (state) {
          case kControlDisabled: return DemoRgb{50, 50, 50};
          case kControlHovered: return DemoRgb{160, 100, 40};
          case kControlPressed: return DemoRgb{110, 65, 25};
          default: return DemoRgb{70, 50, 35};
        }
      };
      break;
  }
  if (std::string_view(picture.name) == "ifi0600") colours = WithSwitchPlates(std::move(colours));
  DemoColours withWords = WithScreenWords(picture.name, w, h, button, std::move(colours));
  if (picture.kind == ScreenPictureKind::Control && state == kControlDisabled)
    // A disabled button's words grey out with it.
    withWords = [lit = std::move(withWords)](int x, int y) {
      const DemoRgb c = lit(x, y);
      const auto grey = static_cast<std::uint8_t>((c.r + c.g + c.b) / 6 + 40);
      return DemoRgb{grey, grey, grey};
    };
  const std::string_view name = picture.name;
  return DemoBitmap(width, height, [name, withWords = std::move(withWords)](int x, int y) {
    if (ScreenClearAt(name, x, y)) return kScreenClear;
    DemoRgb bar;
    if (const int tab = PageOwnTab(name); tab >= 0 && TabBarColour(x, y, bar)) {
      const int tabX = x - kTabX, tabY = y - kTabY - tab * kTabPitch;
      if (tabY >= 0 && tabY < kTabHeight) return TabStateColour(tab, tabX, tabY, kButtonLit);
      return bar;
    }
    // A frame round the figure's window, but below it, where the equipment's words stand.
    if (name == "ifi0100" && InFigureWindow(x, y, kFigureFrame) && y < kFigureWindowY + kFigureWindowHeight)
      return DemoRgb{150, 110, 60};
    return withWords(x, y);
  });
}

// The interface package's screens, at the sizes the screens open them.
const ScreenPicture kPackageScreens[] = {
    {"ifi0100", 640, 357, ScreenPictureKind::Page},  {"ifi0100b", 640, 123, ScreenPictureKind::Plate},
    {"ifi0200", 640, 357, ScreenPictureKind::Page},  {"ifi0300", 640, 480, ScreenPictureKind::Page},
    {"ifi0500", 640, 480, ScreenPictureKind::Page},  {"ifi0600", 640, 357, ScreenPictureKind::Page},
    {"ifi5100", 188, 77, ScreenPictureKind::Panel},   {"ifi5200", 188, 77, ScreenPictureKind::Panel},
    {"ifi5300", 188, 77, ScreenPictureKind::Panel},   {"ifi5400", 188, 77, ScreenPictureKind::Panel},
    {"ifi5500", 188, 77, ScreenPictureKind::Panel},   {"ifi5600", 240, 82, ScreenPictureKind::Page},
    {"ifi6100", 240, 144, ScreenPictureKind::Page},  {"if5200", 140, 84, ScreenPictureKind::Page},
    {"ifsr000", 300, 238, ScreenPictureKind::Panel},  {"ifsr001", 132, 163, ScreenPictureKind::Button},
    {"ifsr002", 112, 163, ScreenPictureKind::Button}, {"ifnfee", 128, 20, ScreenPictureKind::Plate},
    {"ifib05001", 49, 49, ScreenPictureKind::Cells, 1, 3}, {"ifbtn00", 38, 19, ScreenPictureKind::Button},
    {"ifbtn01", 38, 19, ScreenPictureKind::Button},   {"ifbtn02", 39, 19, ScreenPictureKind::Button},
    {"ifbtn03", 39, 19, ScreenPictureKind::Button},   {"ifsr003", 52, 29, ScreenPictureKind::Button},
    {"ifsr004", 52, 29, ScreenPictureKind::Button},   {"ifib0400", 20, 32, ScreenPictureKind::Button},
    {"ifib0600", kTabWidth, kTabHeight, ScreenPictureKind::Tab, 1, 1, 0},
    {"ifib0700", kTabWidth, kTabHeight, ScreenPictureKind::Tab, 1, 1, 1},
    {"ifib0800", kTabWidth, kTabHeight, ScreenPictureKind::Tab, 1, 1, 2},
    {"ifib0900", kTabWidth, kTabHeight, ScreenPictureKind::Tab, 1, 1, 3},
    {"ifib1000", 96, 21, ScreenPictureKind::Button},  {"ifib03001", 96, 21, ScreenPictureKind::Button},
    {"ifib03002", 96, 21, ScreenPictureKind::Button}, {"ifib03003", 96, 21, ScreenPictureKind::Button},
    {"if05b100", 86, 21, ScreenPictureKind::Button},  {"if05b200", 86, 21, ScreenPictureKind::Button},
    {"if05b300", 86, 21, ScreenPictureKind::Button},  {"if6b0100", 16, 15, ScreenPictureKind::Button},
    {"if6b0200", 96, 21, ScreenPictureKind::Button},  {"if6b0300", 96, 21, ScreenPictureKind::Button},
    {"if6b0400", 96, 21, ScreenPictureKind::Button},
};

// The battle display's pictures: its panels (the result window one frame for each hero, the
// level-up window, light for the battle's text like the result's, the mode icon five kinds over
// two rows, the item box ten frames, one for each medicine's id), its gauges, and its buttons,
// whose states are pictures of their own.
const ScreenPicture kBattleScreens[] = {
    {"bif0700", 44, 38, ScreenPictureKind::Panel},
    {"bif50100", 124, 51, ScreenPictureKind::Panel},
    {"bif50200", 80, 5, ScreenPictureKind::Bar},
    {"bif50300", 80, 5, ScreenPictureKind::Bar},
    {"bif50400", 80, 5, ScreenPictureKind::Bar},
    {"bifvgx", 240, 290, ScreenPictureKind::Page, 2, 1},
    {"levelup0", 232, 250, ScreenPictureKind::Page},
    {"bift", 42, 38, ScreenPictureKind::Items, 10, 1},
    {"bicon", 48, 44, ScreenPictureKind::Modes, 5, 2},
};

// A battle display button and the states its images have (the game's image mask).
struct ScreenControl {
  ScreenPicture picture;
  int states;
};

// The command buttons (song special, item window, ground strike, lunge, grab, run), each
// with its glyph, and the target circles, small and large.
const ScreenControl kBattleControls[] = {
    {{"bif03", 44, 39, ScreenPictureKind::Control}, 0xF},
    {{"bif04", 44, 39, ScreenPictureKind::Control}, 0xF},
    {{"bif05", 44, 39, ScreenPictureKind::Control}, 0xF},
    {{"bif06", 44, 43, ScreenPictureKind::Control}, 0xF},
    {{"bif01", 44, 42, ScreenPictureKind::Control}, 0xF},
    {{"bif02", 40, 43, ScreenPictureKind::Control}, 0xF},
    {{"circle", 24, 24, ScreenPictureKind::Circle}, 0x5},
    {{"circleb", 48, 48, ScreenPictureKind::Circle}, 0x15},
};

// The picture the game shows over a lost game, and the field's message board.
const ScreenPicture kGameOverScreen = {"end", 300, 160, ScreenPictureKind::Panel};
const ScreenPicture kMessageBoardScreen = {"MsgBoard", 240, 120, ScreenPictureKind::Board};

// The dialogue box's textures: the side bars, the choice bars, the bubble's corners and edges.
std::vector<std::uint8_t> DialogTexture(int kind) {
  return DemoTexture(32, 32, [kind](int x, int y) {
    switch (kind) {
      case 0:
        return DemoRgb{static_cast<std::uint8_t>(120 + x * 3), 90, 50};  // bars
      case 1:
        return DemoRgb{60, static_cast<std::uint8_t>(110 + x * 3), 140};  // choice bars
      case 2:
        return x + y < 16 ? DemoRgb{255, 0, 255} : DemoRgb{230, 220, 190};  // corner
      case 3:
        return x > y ? DemoRgb{255, 0, 255} : DemoRgb{230, 220, 190};  // pointer corner
      default:
        return (kind == 4 ? x : y) < 6 ? DemoRgb{200, 170, 110} : DemoRgb{230, 220, 190};  // edges
    }
  });
}

// The backdrop "ifi0100_t" behind the hero's turning figure on the role page, stretched over
// the figure's window: a dusky wall over a floor, lit where the figure stands.
std::vector<std::uint8_t> FigureBackdrop() {
  constexpr int kSide = 128, kFloor = 100;
  return DemoTexture(kSide, kSide, [](int x, int y) {
    const int dx = x - kSide / 2;
    if (y >= kFloor) {
      const int dy = (y - 114) * 3;
      const int lit = std::max(0, 60 - (dx * dx + dy * dy) / 40);
      return DemoRgb{static_cast<std::uint8_t>(110 + lit), static_cast<std::uint8_t>(88 + lit),
                     static_cast<std::uint8_t>(62 + lit / 2)};
    }
    const int glow = std::max(0, 50 - dx * dx / 60) * y / kFloor;
    return DemoRgb{static_cast<std::uint8_t>(54 + y / 3 + glow), static_cast<std::uint8_t>(46 + y / 4 + glow),
                   static_cast<std::uint8_t>(44 + y / 6 + glow / 2)};
  });
}

}  // namespace

DemoColours WithScreenWords(std::string_view picture, int stateWidth, int stateHeight, bool everyState,
                            DemoColours colourAt) {
  bool lightPicture = false;
  using Screens = std::span<const ScreenPicture>;
  for (const Screens screens : {Screens(kPackageScreens), Screens(kBattleScreens)})
    for (const ScreenPicture& screen : screens)
      if (picture == screen.name)
        lightPicture = screen.kind == ScreenPictureKind::Page || screen.kind == ScreenPictureKind::Plate;
  std::vector<DemoLabel> labels;
  for (const ScreenWords& words : kScreenWords) {
    if (picture != words.picture) continue;
    DemoLabel label{Big5(words.text), words.size, words.x, words.y, words.width, words.height, words.centred, lightPicture};
    if (label.width == 0) label.width = stateWidth, label.height = stateHeight;
    labels.push_back(std::move(label));
  }
  if (labels.empty()) return colourAt;
  return WithDemoLabels(std::move(colourAt), labels, everyState ? stateHeight : 0);
}

void AddScreenPictures(std::vector<formats::QxoMember>& package) {
  for (const ScreenPicture& picture : kPackageScreens)
    package.push_back({std::string(picture.name) + ".bmp", DrawScreenPicture(picture)});
  AddItemPictures(package);
}

void AddScreenFiles(DemoFiles& files) {
  for (const ScreenPicture& picture : kBattleScreens)
    files["image/" + std::string(picture.name) + ".bmp"] = DrawScreenPicture(picture);
  for (const ScreenControl& control : kBattleControls)
    for (int state = kControlNormal; state <= kControlChecked; ++state)
      if (control.states & (1 << state))
        files["image/" + std::string(control.picture.name) + "0" + std::to_string(state) + ".bmp"] =
            DrawScreenPicture(control.picture, state);
  for (const ScreenPicture& picture : {kGameOverScreen, kMessageBoardScreen})
    files["image/" + std::string(picture.name) + ".bmp"] = DrawScreenPicture(picture);
  const char* const names[] = {"DialBGS", "DialBGSQ", "DBordVC0", "DBordVP0", "DBordVL0", "DBordVL1"};
  for (int kind = 0; kind < 6; ++kind) files["texture/" + std::string(names[kind]) + ".bmp"] = DialogTexture(kind);
  files["image/GhCursor01.bmp"] = PointerPicture();
  files["image/_back.bmp"] = MedicinePanelPicture();
  files["texture/ifi0100_t.bmp"] = FigureBackdrop();
}

}  // namespace demo
