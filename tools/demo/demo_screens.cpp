// The pictures of the game's screens beyond the title: the main window's pages, the save and
// load records, trade, the confirmations and the hero choice (members of "image\ui.qxo"), the
// battle display and the game-over picture (loose in "image"), and the dialogue box's bars and borders (textures).
#include "tools/demo/demo_screens.h"

#include <string>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"

namespace demo {

namespace {

enum class ScreenPictureKind {
  Panel,   // a window, page or dialogue: a framed gradient
  Button,  // two states of the given size, one above the other (normal, lit)
  Bar,     // a gauge bar: a flat colour
  Circle,  // a ring on black (the colour key of the circles)
};

struct ScreenPicture {
  const char* name;
  int width, height;
  ScreenPictureKind kind;
};

// Package pictures are stored a multiple of 4 pixels wide; the screens use the given width.
int StoredWidth(int width) { return (width + 3) / 4 * 4; }

std::vector<std::uint8_t> DrawScreenPicture(const ScreenPicture& picture) {
  const int width = StoredWidth(picture.width);
  const int height = picture.kind == ScreenPictureKind::Button ? 2 * picture.height : picture.height;
  const int w = picture.width, h = picture.height;
  switch (picture.kind) {
    case ScreenPictureKind::Panel:
      return DemoBitmap(width, height, [w, h](int x, int y) {
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return DemoRgb{200, 170, 110};
        return DemoRgb{static_cast<std::uint8_t>(40 + y * 40 / h), static_cast<std::uint8_t>(34 + x * 20 / w), 28};
      });
    case ScreenPictureKind::Button:
      return DemoBitmap(width, height, [w, h](int x, int y) {
        const bool lit = y >= h;
        const int row = y % h;
        if (x < 1 || row < 1 || x >= w - 1 || row >= h - 1) return DemoRgb{230, 210, 150};
        return lit ? DemoRgb{160, 100, 40} : DemoRgb{70, 50, 35};
      });
    case ScreenPictureKind::Bar:
      return DemoBitmap(width, height, [](int, int y) {
        return DemoRgb{static_cast<std::uint8_t>(200 - 20 * y), 60, 40};
      });
    case ScreenPictureKind::Circle:
      return DemoBitmap(width, height, [w](int x, int y) {
        const int r = w / 2, dx = x - r, dy = y - r, d = dx * dx + dy * dy;
        return d < r * r && d >= (r - 3) * (r - 3) ? DemoRgb{250, 200, 60} : DemoRgb{0, 0, 0};
      });
  }
  return {};
}

// The interface package's screens, at the sizes the screens open them.
const ScreenPicture kPackageScreens[] = {
    {"ifi0100", 640, 357, ScreenPictureKind::Panel},  {"ifi0100b", 640, 123, ScreenPictureKind::Panel},
    {"ifi0200", 640, 357, ScreenPictureKind::Panel},  {"ifi0300", 640, 480, ScreenPictureKind::Panel},
    {"ifi0500", 640, 480, ScreenPictureKind::Panel},  {"ifi0600", 640, 357, ScreenPictureKind::Panel},
    {"ifi5100", 188, 77, ScreenPictureKind::Panel},   {"ifi5200", 188, 77, ScreenPictureKind::Panel},
    {"ifi5300", 188, 77, ScreenPictureKind::Panel},   {"ifi5400", 188, 77, ScreenPictureKind::Panel},
    {"ifi5500", 188, 77, ScreenPictureKind::Panel},   {"ifi5600", 240, 82, ScreenPictureKind::Panel},
    {"ifi6100", 240, 144, ScreenPictureKind::Panel},  {"if5200", 140, 84, ScreenPictureKind::Panel},
    {"ifsr000", 300, 238, ScreenPictureKind::Panel},  {"ifsr001", 132, 26, ScreenPictureKind::Panel},
    {"ifsr002", 112, 166, ScreenPictureKind::Panel},  {"ifnfee", 128, 20, ScreenPictureKind::Panel},
    {"ifib05001", 196, 49, ScreenPictureKind::Panel}, {"ifbtn00", 38, 19, ScreenPictureKind::Button},
    {"ifbtn01", 38, 19, ScreenPictureKind::Button},   {"ifbtn02", 39, 19, ScreenPictureKind::Button},
    {"ifbtn03", 39, 19, ScreenPictureKind::Button},   {"ifsr003", 52, 29, ScreenPictureKind::Button},
    {"ifsr004", 52, 29, ScreenPictureKind::Button},   {"ifib0400", 20, 32, ScreenPictureKind::Button},
    {"ifib0600", 120, 20, ScreenPictureKind::Button}, {"ifib0700", 120, 20, ScreenPictureKind::Button},
    {"ifib0800", 120, 20, ScreenPictureKind::Button}, {"ifib0900", 120, 20, ScreenPictureKind::Button},
    {"ifib1000", 96, 21, ScreenPictureKind::Button},  {"ifib03001", 96, 21, ScreenPictureKind::Button},
    {"ifib03002", 96, 21, ScreenPictureKind::Button}, {"ifib03003", 96, 21, ScreenPictureKind::Button},
    {"if05b100", 86, 21, ScreenPictureKind::Button},  {"if05b200", 86, 21, ScreenPictureKind::Button},
    {"if05b300", 86, 21, ScreenPictureKind::Button},  {"if6b0100", 16, 15, ScreenPictureKind::Button},
    {"if6b0200", 96, 21, ScreenPictureKind::Button},  {"if6b0300", 96, 21, ScreenPictureKind::Button},
    {"if6b0400", 96, 21, ScreenPictureKind::Button},
};

// The battle display's pictures.
const ScreenPicture kBattleScreens[] = {
    {"bif0700", 44, 38, ScreenPictureKind::Panel},    {"bif01", 44, 42, ScreenPictureKind::Button},
    {"bif02", 40, 43, ScreenPictureKind::Button},     {"bif03", 44, 39, ScreenPictureKind::Button},
    {"bif04", 44, 39, ScreenPictureKind::Button},     {"bif05", 44, 39, ScreenPictureKind::Button},
    {"bif06", 44, 43, ScreenPictureKind::Button},     {"bif50100", 124, 51, ScreenPictureKind::Panel},
    {"bif50200", 80, 5, ScreenPictureKind::Bar},      {"bif50300", 80, 5, ScreenPictureKind::Bar},
    {"bif50400", 80, 5, ScreenPictureKind::Bar},      {"bifvgx", 240, 290, ScreenPictureKind::Panel},
    {"levelup0", 232, 250, ScreenPictureKind::Panel}, {"bift", 42, 38, ScreenPictureKind::Panel},
    {"bicon", 48, 44, ScreenPictureKind::Panel},      {"circle", 24, 24, ScreenPictureKind::Circle},
    {"circleb", 48, 48, ScreenPictureKind::Circle},
};

// The picture the game shows over a lost game.
const ScreenPicture kGameOverScreen = {"end", 300, 160, ScreenPictureKind::Panel};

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

}  // namespace

void AddScreenPictures(std::vector<formats::QxoMember>& package) {
  for (const ScreenPicture& picture : kPackageScreens)
    package.push_back({std::string(picture.name) + ".bmp", DrawScreenPicture(picture)});
}

void AddScreenFiles(DemoFiles& files) {
  for (const ScreenPicture& picture : kBattleScreens)
    files["image/" + std::string(picture.name) + ".bmp"] = DrawScreenPicture(picture);
  files["image/" + std::string(kGameOverScreen.name) + ".bmp"] = DrawScreenPicture(kGameOverScreen);
  const char* const names[] = {"DialBGS", "DialBGSQ", "DBordVC0", "DBordVP0", "DBordVL0", "DBordVL1"};
  for (int kind = 0; kind < 6; ++kind) files["texture/" + std::string(names[kind]) + ".bmp"] = DialogTexture(kind);
}

}  // namespace demo
