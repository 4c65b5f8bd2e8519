/*
 * Runs the world map screen, from the sprites loaded out of an image package to the choice of a
 * destination. Build loads each area's six pictures: two looks (day and night) times three states,
 * each saved for fading. SetArea then enables areas and gives each one a day flag and a selector.
 * Open disables any enabled area that has no destination key, so it must follow SetArea. Mouse
 * events choose an area. Step, called each frame, either fades to the other look or counts a
 * delay. ResolveChoice then closes the map and passes the chosen scene file and entry to the
 * callback.
 */
#include "game/flow/world_map.h"

#include <cstdio>
#include <cstdlib>

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/sprite_images.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

struct WorldMapRect {
  int x, y, w, h;
};

constexpr WorldMapRect kWorldMapRects[WorldMap::kAreaCount] = {
    {485, 43, 80, 50},  {429, 100, 96, 58}, {408, 163, 88, 47}, {269, 277, 76, 53}, {189, 181, 84, 58},
    {108, 246, 88, 60}, {47, 322, 88, 64},  {413, 296, 88, 64}, {370, 231, 68, 54}, {514, 185, 68, 48},
    {530, 244, 84, 48}, {277, 168, 72, 58}, {247, 122, 60, 52}, {327, 336, 80, 69}, {321, 68, 100, 62}};

// Four destinations per area: a scene's letter and three digits, "_", the entry's two digits.
constexpr const char* kWorldMapKeys[WorldMap::kAreaCount][WorldMap::kKeysPerArea] = {
    {"b001_08", "", "", ""},
    {"", "d001_01", "", "d001_01"},
    {"e001_04", "", "e001_04", ""},
    {"f001_07", "f002_07", "f014_04", ""},
    {"", "g001_05", "", "g001_05"},
    {"h001_01", "", "h001_01", ""},
    {"i008_02", "", "i001_01", ""},
    {"", "", "p001_05", ""},
    {"", "", "j002_03", "j001_01"},
    {"", "", "l001_08", "l006_08"},
    {"", "", "m001_01", "m002_01"},
    {"", "", "k001_01", "k002_12"},
    {"", "", "", "n001_02"},
    {"", "", "a006_01", ""},
    {"", "", "a008_01", "a009_01"}};

constexpr const char* kWorldMapLookPrefixes[2] = {"mp_d", "mp_n"};
constexpr const char* kWorldMapSceneExtension = ".SB";

// Six images per area. For example, look 1 (night) in state 2 gives index 5.
int WorldMapImageIndex(int look, int state) { return look * 3 + state; }

void WorldMapShow(QxHandle sprite, bool on) {
  if (sprite) QxSpriteShow(sprite, on ? 1 : 0);
}

// Fades a sprite's live pixels towards a saved picture by counter / 30.
void WorldMapFadeSprite(QxHandle sprite, const SavedPicture& towards, int counter, bool is555) {
  auto* pixels = static_cast<std::uint16_t*>(QxSpriteFrameLock(sprite, 0));
  if (!pixels) return;
  int width = 0, height = 0;
  QxSpriteGetSize(sprite, &width, &height);
  // The pitch is halved because it counts bytes and the pixels are 16-bit.
  CrossFadePixels(pixels, QxSpriteGetLockPitch() / 2, width, height, towards.pixels.data(), towards.width,
                  towards.width, towards.height, counter, WorldMap::kFadeWeightSteps, is555);
  QxSpriteFrameUnlock(sprite, 0);
}

}  // namespace

WorldMap::~WorldMap() { DestroySprites(); }

void WorldMap::DestroySprites() {
  for (QxHandle& background : backgrounds_) DestroySprite(background);
  for (Area& area : areas_)
    for (QxHandle& image : area.images) DestroySprite(image);
}

// Selector 1 picks key column 0 or 1 by the day flag, and any other selector picks column 2 or 3.
// For example, area 2 with day flag 1 and selector 1 gives column 1, "d001_01". Area 1 with the
// same day flag gives "", so Open disables it. An area outside 1..kAreaCount gives "".
std::string WorldMap::DestinationKey(int area, int dayFlag, int selector) {
  if (area < 1 || area > kAreaCount) return {};
  const int key = selector == 1 ? (dayFlag ? 1 : 0) : (dayFlag ? 3 : 2);
  return kWorldMapKeys[area - 1][key];
}

// Keeps a saved copy of each background's pixels as the target for fades. A background that fails
// to load leaves an empty saved picture.
void WorldMap::LoadBackgrounds() {
  for (std::size_t look = 0; look < 2; ++look) {
    DestroySprite(backgrounds_[look]);
    backgrounds_[look] = CreatePictureSprite(backgroundNames_[look].c_str(), 0, 0, 0, 0);
    WorldMapShow(backgrounds_[look], false);
    savedBackgrounds_[look] = backgrounds_[look] ? SaveSpritePixels(backgrounds_[look]) : SavedPicture{};
  }
}

void WorldMap::Build(const char* packageName) {
  // The map shows the areas it has pictures for: one missing, or the package, is not told.
  const QxOptionalFiles areasOptional;
  DestroySprites();
  if (packageName) QxPackageOpenImage(packageName);
  LoadBackgrounds();
  for (int i = 0; i < kAreaCount; ++i) {
    Area& area = areas_[static_cast<std::size_t>(i)];
    const WorldMapRect& rect = kWorldMapRects[i];
    area.number = i;
    area.complete = true;
    for (int look = 0; look < 2; ++look) {
      for (int state = 0; state < 3; ++state) {
        char name[32];
        // For example, look 1, area 4, state 1 gives "mp_n041".
        std::snprintf(name, sizeof name, "%s%02d%d", kWorldMapLookPrefixes[look], i + 1, state + 1);
        const auto index = static_cast<std::size_t>(WorldMapImageIndex(look, state));
        QxHandle& image = area.images[index];
        image = CreatePictureSprite(name, 0, 0, 0, 0);
        // A missing picture marks the area incomplete, so SetArea never enables it. The other
        // pictures are still tried.
        if (!image) {
          area.complete = false;
          continue;
        }
        QxSpriteSetPosition(image, rect.x, rect.y);
        QxSpriteShow(image, 0);
        area.saved[index] = SaveSpritePixels(image);
      }
    }
    area.hotspot.SetRect(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
    area.enabled = false;
    area.state = kNormal;
  }
  if (packageName) QxPackageOpenImage(nullptr);
  pixelFormat_ = QxDisplayGetPixelFormat();
  // Build clears any choice in progress and leaves the map closed until Open.
  chosen_ = 0;
  fading_ = choicePending_ = delaying_ = false;
  open_ = false;
}

void WorldMap::SetBackgrounds(const char* dayName, const char* nightName) {
  backgroundNames_ = {dayName ? dayName : "", nightName ? nightName : ""};
  LoadBackgrounds();
  if (open_) Refresh();
}

void WorldMap::SetArea(int number, int enabled, int dayFlag, int selector) {
  if (number < 1 || number > kAreaCount) return;
  Area& area = areas_[static_cast<std::size_t>(number - 1)];
  // An area whose images are missing cannot be shown, so it cannot be chosen.
  area.enabled = enabled != 0 && area.complete;
  area.dayFlag = dayFlag ? 1 : 0;
  area.selector = selector;
  if (open_) Refresh();
}

void WorldMap::Open(int currentArea, int value, int dayNight, int secondValue) {
  currentArea_ = currentArea;
  openValue_ = value;
  secondValue_ = secondValue;
  dayNight_ = dayNight ? 1 : 0;
  for (int i = 0; i < kAreaCount; ++i) {
    Area& area = areas_[static_cast<std::size_t>(i)];
    // An area with no destination for its day flag and selector could never lead anywhere, so it
    // is disabled here.
    if (area.enabled && DestinationKey(i + 1, area.dayFlag, area.selector).empty()) area.enabled = false;
  }
  open_ = true;
  Refresh();
}

void WorldMap::ShowAreaImage(Area& area, int state) {
  area.state = state;
  for (std::size_t i = 0; i < area.images.size(); ++i)
    WorldMapShow(area.images[i], static_cast<int>(i) == WorldMapImageIndex(dayNight_, state));
}

void WorldMap::Refresh() {
  for (std::size_t look = 0; look < 2; ++look) WorldMapShow(backgrounds_[look], static_cast<int>(look) == dayNight_);
  for (int i = 0; i < kAreaCount; ++i) {
    Area& area = areas_[static_cast<std::size_t>(i)];
    if (!area.enabled) {
      for (const QxHandle image : area.images) WorldMapShow(image, false);
      continue;
    }
    // The chosen area shows as pressed. Any other area left pressed falls back to normal, and
    // hover states stay as they are.
    ShowAreaImage(area, chosen_ == i + 1 ? kPressed : area.state == kPressed ? kNormal : area.state);
  }
}

void WorldMap::OnMouseMove(int x, int y) {
  if (!open_ || fading_ || choicePending_) return;
  for (int i = 0; i < kAreaCount; ++i) {
    Area& area = areas_[static_cast<std::size_t>(i)];
    // The chosen area is skipped so that hovering does not replace its pressed picture.
    if (!area.enabled || chosen_ == i + 1) continue;
    area.hotspot.UpdateHover(x, y);
    ShowAreaImage(area, area.hotspot.GetState() == CTextHotspot::kHovered ? kHover : kNormal);
  }
}

void WorldMap::OnMousePress(int x, int y) {
  if (!open_ || fading_ || choicePending_) return;
  for (int i = 0; i < kAreaCount; ++i) {
    Area& area = areas_[static_cast<std::size_t>(i)];
    if (!area.enabled) continue;
    area.hotspot.UpdatePress(x, y);
    if (area.hotspot.GetState() != CTextHotspot::kPressed) {
      if (chosen_ != i + 1) ShowAreaImage(area, kNormal);
      continue;
    }
    // Only one area is chosen at a time, so the earlier choice goes back to its normal picture.
    if (chosen_ && chosen_ != i + 1) ShowAreaImage(areas_[static_cast<std::size_t>(chosen_ - 1)], kNormal);
    ShowAreaImage(area, kPressed);
    chosen_ = i + 1;
    chosenDayFlag_ = area.dayFlag;
    chosenSelector_ = area.selector;
    choicePending_ = true;
    delaySteps_ = 0;
    // For example, a press on an area with day flag 1 while the day look (0) shows starts a fade
    // to night. After the fade comes the longer delay, kChoiceDelayAfterFadeSteps. A press on an
    // area matching the current look goes straight to the delay.
    if (area.dayFlag != dayNight_) {
      fading_ = true;
      fadeSteps_ = 0;
      choiceAfterFade_ = true;
    } else {
      delaying_ = true;
      choiceAfterFade_ = false;
    }
  }
}

void WorldMap::Step() {
  if (!open_) return;
  if (fading_) {
    StepFade();
  } else if (delaying_) {
    StepChoiceDelay();
  }
}

void WorldMap::StepFade() {
  ++fadeSteps_;
  const bool is555 = PixelFormatIs555(pixelFormat_);
  const int other = 1 - dayNight_;
  // Each step fades the shown background and each enabled area's shown picture towards the saved
  // picture of the other look in the same state.
  if (backgrounds_[static_cast<std::size_t>(dayNight_)])
    WorldMapFadeSprite(backgrounds_[static_cast<std::size_t>(dayNight_)], savedBackgrounds_[static_cast<std::size_t>(other)],
                       fadeSteps_, is555);
  for (Area& area : areas_) {
    if (!area.enabled) continue;
    const auto shown = static_cast<std::size_t>(WorldMapImageIndex(dayNight_, area.state));
    const auto twin = static_cast<std::size_t>(WorldMapImageIndex(other, area.state));
    WorldMapFadeSprite(area.images[shown], area.saved[twin], fadeSteps_, is555);
  }
  // After kFadeSteps, every sprite gets its own saved pixels back and dayNight_ flips. Refresh
  // then shows the other look's sprites, which already hold the pictures the fade reached.
  if (fadeSteps_ < kFadeSteps) return;
  // The faded pictures are the live ones: put every picture back and switch the look.
  for (std::size_t look = 0; look < 2; ++look)
    if (backgrounds_[look]) RestoreSpritePixels(backgrounds_[look], savedBackgrounds_[look]);
  for (Area& area : areas_)
    for (std::size_t i = 0; i < area.images.size(); ++i)
      if (area.images[i]) RestoreSpritePixels(area.images[i], area.saved[i]);
  dayNight_ = 1 - dayNight_;
  fading_ = false;
  Refresh();
  // A fade started by a press leads straight into the choice delay.
  if (choicePending_) delaying_ = true;
}

void WorldMap::StepChoiceDelay() {
  ++delaySteps_;
  const auto shown = static_cast<std::size_t>(dayNight_);
  // On every step of the delay, the shown background and the shown area pictures are restored from
  // their saved copies.
  if (backgrounds_[shown]) RestoreSpritePixels(backgrounds_[shown], savedBackgrounds_[shown]);
  for (Area& area : areas_) {
    if (!area.enabled) continue;
    const auto index = static_cast<std::size_t>(WorldMapImageIndex(dayNight_, area.state));
    if (area.images[index]) RestoreSpritePixels(area.images[index], area.saved[index]);
    ShowAreaImage(area, area.state);
  }
  if (delaySteps_ < (choiceAfterFade_ ? kChoiceDelayAfterFadeSteps : kChoiceDelaySteps)) return;
  ResolveChoice();
}

void WorldMap::ResolveChoice() {
  const std::string key = DestinationKey(chosen_, chosenDayFlag_, chosenSelector_);
  // Everything is hidden and the map closed before the callback runs, even when there is no
  // destination.
  for (Area& area : areas_)
    for (const QxHandle image : area.images) WorldMapShow(image, false);
  for (const QxHandle background : backgrounds_) WorldMapShow(background, false);
  open_ = false;
  delaying_ = choicePending_ = false;
  // A key like "f002_07" gives the scene file "f002.SB" and entry 7. A key shorter than 7
  // characters leads to no call.
  if (key.size() < 7) return;
  if (!callback_) {
    platform::debugTrace("World map: no destination callback for " + key + "\n");
    return;
  }
  callback_(key.substr(0, 4) + kWorldMapSceneExtension, std::atoi(key.substr(5, 2).c_str()));
}

}  // namespace game
