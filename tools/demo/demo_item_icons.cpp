// The items' icons, members of the interface package named in the items' records: the long
// sword, the second hero's rapier, the cloth tunic, the bundle of herbs and the medicine puzzle's
// gourd, each 46 x 46 on the interface's colour key, with a dark outline so that they read on the
// item cells.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_screens.h"

namespace demo {

namespace {

constexpr int kIconSide = kDemoItemIconSide;
constexpr int kIconStoredWidth = 48;  // package pictures are stored a multiple of 4 wide
constexpr DemoRgb kIconClear{255, 0, 255};
constexpr DemoRgb kIconOutline{24, 16, 10};

// What a pixel of an icon shows: nothing, or a colour; a clear pixel beside a coloured one
// becomes the outline.
using IconInk = std::function<bool(int x, int y, DemoRgb& colour)>;

float IconSegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The long sword, point up and right: a grey blade with a light edge, a gold guard across it,
// a brown grip and a gold pommel.
bool SwordInk(int px, int py, DemoRgb& colour) {
  const float x = static_cast<float>(px), y = static_cast<float>(py);
  if (IconSegmentDistance(x, y, 17, 29, 39, 7) <= 2.6f) {
    const bool edge = (x - 17) - (29 - y) > 0.6f;  // the side towards the lower right
    colour = edge ? DemoRgb{232, 236, 244} : DemoRgb{150, 160, 178};
    return true;
  }
  if (IconSegmentDistance(x, y, 10, 22, 24, 36) <= 2.2f) {
    colour = {214, 170, 60};
    return true;
  }
  if (IconSegmentDistance(x, y, 9, 37, 16, 30) <= 2.2f) {
    colour = {120, 70, 36};
    return true;
  }
  if (std::hypot(x - 7, y - 39) <= 3.2f) {
    colour = {230, 190, 80};
    return true;
  }
  return false;
}

// The rapier, point up and right: a slender bright blade, a silver cross guard with a ring, a
// dark grip and a small silver pommel.
bool RapierInk(int px, int py, DemoRgb& colour) {
  const float x = static_cast<float>(px), y = static_cast<float>(py);
  if (IconSegmentDistance(x, y, 16, 30, 41, 5) <= 1.4f) {
    colour = {236, 240, 248};
    return true;
  }
  if (IconSegmentDistance(x, y, 11, 25, 21, 35) <= 1.6f || std::abs(std::hypot(x - 18, y - 28) - 4.0f) <= 0.9f) {
    colour = {196, 204, 214};
    return true;
  }
  if (IconSegmentDistance(x, y, 9, 37, 15, 31) <= 2.0f) {
    colour = {60, 44, 70};
    return true;
  }
  if (std::hypot(x - 7, y - 39) <= 2.6f) {
    colour = {196, 204, 214};
    return true;
  }
  return false;
}

// The cloth tunic: a blue body with sleeves held out, a V at the neck and a belt.
bool ClothInk(int x, int y, DemoRgb& colour) {
  const bool body = x >= 14 && x <= 31 && y >= 9 && y <= 40;
  const bool sleeves = y >= 9 && y <= 19 && x >= 5 && x <= 40 && (x >= 14 || y - 9 >= (14 - x) / 2) &&
                       (x <= 31 || y - 9 >= (x - 31) / 2);
  if (!body && !sleeves) return false;
  if (y >= 9 && y <= 17 && std::abs(2 * x - 45) <= 2 * (17 - y) / 2 + 1) return false;  // the neck
  if (body && y >= 28 && y <= 30) {
    colour = {140, 90, 40};  // the belt
    return true;
  }
  const int shade = (x + y) % 7 == 0 ? 20 : 0;  // the weave
  colour = {static_cast<std::uint8_t>(56 + shade), static_cast<std::uint8_t>(96 + shade), 184};
  return true;
}

// A bundle of herbs: three leaves on stems tied with a red string.
bool HerbInk(int px, int py, DemoRgb& colour) {
  const float x = static_cast<float>(px), y = static_cast<float>(py);
  struct Leaf {
    float cx, cy, angle;
  };
  constexpr Leaf kLeaves[3] = {{14, 16, -0.7f}, {23, 11, 0.0f}, {32, 16, 0.7f}};
  for (const Leaf& leaf : kLeaves) {
    const float dx = x - leaf.cx, dy = y - leaf.cy;
    const float along = dx * std::sin(leaf.angle) - dy * std::cos(leaf.angle);
    const float across = dx * std::cos(leaf.angle) + dy * std::sin(leaf.angle);
    if ((along / 9.5f) * (along / 9.5f) + (across / 4.5f) * (across / 4.5f) <= 1.0f) {
      colour = std::abs(across) < 0.8f ? DemoRgb{150, 210, 110} : DemoRgb{60, 150, 60};
      return true;
    }
  }
  if (py >= 28 && py <= 30 && px >= 18 && px <= 28) {
    colour = {200, 50, 40};  // the string
    return true;
  }
  for (const float top : {14.0f, 23.0f, 32.0f})
    if (IconSegmentDistance(x, y, top, 20, 23, 40) <= 1.2f) {
      colour = {90, 120, 50};
      return true;
    }
  return false;
}

// The gourd of mixed medicine, the medicine puzzle's prize: an orange gourd, its lower bulb the
// larger, lit on its upper left, a brown stopper and a red cord round its waist.
bool GourdInk(int px, int py, DemoRgb& colour) {
  const float x = static_cast<float>(px), y = static_cast<float>(py);
  if (px >= 20 && px <= 25 && py >= 5 && py <= 10) {
    colour = {120, 70, 36};  // the stopper
    return true;
  }
  if (py >= 20 && py <= 22 && px >= 16 && px <= 29) {
    colour = {200, 50, 40};  // the cord
    return true;
  }
  const bool upper = std::hypot(x - 22.5f, y - 16) <= 6.5f, lower = std::hypot(x - 22.5f, y - 31) <= 11.0f;
  if (!upper && !lower) return false;
  const bool lit = upper ? std::hypot(x - 20, y - 14) <= 2.5f : std::hypot(x - 17, y - 27) <= 4.0f;
  colour = lit ? DemoRgb{250, 214, 140} : DemoRgb{214, 128, 44};
  return true;
}

// An icon's pixel: its ink, the outline beside it, or clear (false).
bool IconPixel(const IconInk& ink, int x, int y, DemoRgb& colour) {
  if (x < 0 || x >= kIconSide || y < 0 || y >= kIconSide) return false;
  if (ink(x, y, colour)) return true;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (x + dx >= 0 && x + dx < kIconSide && y + dy >= 0 && y + dy < kIconSide && ink(x + dx, y + dy, colour)) {
        colour = kIconOutline;
        return true;
      }
  return false;
}

std::vector<std::uint8_t> IconPicture(const IconInk& ink) {
  return DemoBitmap(kIconStoredWidth, kIconSide, [&ink](int x, int y) {
    DemoRgb colour;
    return IconPixel(ink, x, y, colour) ? colour : kIconClear;
  });
}

}  // namespace

bool MedicineIconPixel(int id, int x, int y, DemoRgb& colour) {
  return id == kDemoHerbId && IconPixel(HerbInk, x, y, colour);
}

void AddItemPictures(std::vector<formats::QxoMember>& package) {
  package.push_back({std::string(kDemoSwordPicture) + ".bmp", IconPicture(SwordInk)});
  package.push_back({std::string(kDemoRapierPicture) + ".bmp", IconPicture(RapierInk)});
  package.push_back({std::string(kDemoClothPicture) + ".bmp", IconPicture(ClothInk)});
  package.push_back({std::string(kDemoHerbPicture) + ".bmp", IconPicture(HerbInk)});
  package.push_back({std::string(kDemoPuzzlePrizePicture) + ".bmp", IconPicture(GourdInk)});
}

}  // namespace demo
