// The world map: a full-screen 2D screen on which the player picks one of 15 areas to travel
// to. It has two looks, day (day-night value 0: "map00" and the "mp_d" images) and night (1:
// "map01" and "mp_n"), each with its background and, per area, an image for the states
// normal, under the mouse and pressed. An area's day flag names the look it belongs to. Switching looks cross-fades the
// pictures pixel by pixel; a choice holds the picture a moment and then hands the scene and
// the entry point to the callback.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/flow/world_map_pixels.h"
#include "game/interface/text_hotspot.h"

namespace game {

class WorldMap {
 public:
  static constexpr int kAreaCount = 15;
  static constexpr int kKeysPerArea = 4;
  static constexpr int kFadeSteps = 15;
  static constexpr int kFadeWeightSteps = 30;
  static constexpr int kChoiceDelaySteps = 30;
  static constexpr int kChoiceDelayAfterFadeSteps = 22;
  static constexpr int kImagesPerArea = 6;  // looks 0 and 1 times states normal, hover, pressed
  enum State { kNormal = 0, kHover = 1, kPressed = 2 };

  // The scene file ("b001.SB") and the entry point of the chosen destination.
  using ChosenCallback = std::function<void(const std::string& scene, int entry)>;

  struct Area {
    int number = 0;  // 0..14
    std::array<QxHandle, kImagesPerArea> images{};  // look x 3 + state; 0 when it did not load
    bool complete = false;  // all six images loaded
    CTextHotspot hotspot;
    bool enabled = false;
    int dayFlag = 0;
    int selector = 0;
    int state = kNormal;
    std::array<SavedPicture, kImagesPerArea> saved;  // the images' pixels as loaded
  };

  WorldMap() = default;
  // Destroys the sprites.
  ~WorldMap();
  WorldMap(const WorldMap&) = delete;
  WorldMap& operator=(const WorldMap&) = delete;

  // Opens the image package when a name is given (closed again at the end), loads the two
  // backgrounds and the area images (hidden), places the hotspots, keeps the pixels and chooses
  // the pixel converters for the display format. An area whose images are missing stays disabled.
  void Build(const char* packageName);
  // Area 1..15 (others ignored): whether it can be chosen, its day flag and its key selector;
  // refreshes.
  void SetArea(int area, int enabled, int dayFlag, int selector);
  // Opens the screen on that look; an enabled area without a destination is disabled.
  void Open(int currentArea, int value, int dayNight, int secondValue);
  // Who is handed the chosen destination; a choice without one is dropped with a developer trace.
  void SetChosenCallback(ChosenCallback callback) { callback_ = std::move(callback); }
  bool HasChosenCallback() const { return static_cast<bool>(callback_); }
  // Pointer input; ignored while closed, fading or holding a choice.
  void OnMouseMove(int x, int y);
  void OnMousePress(int x, int y);
  // Once per frame: the cross-fade and the choice delay.
  void Step();
  // Replaces both backgrounds and loads them again.
  void SetBackgrounds(const char* dayName, const char* nightName);

  // The destination text of an area (1..15) for that day flag and selector: key (day ? 1 : 0)
  // for selector 1, else key (day ? 3 : 2); empty when it has none.
  static std::string DestinationKey(int area, int dayFlag, int selector);

  bool IsOpen() const { return open_; }
  bool Fading() const { return fading_; }
  bool ChoicePending() const { return choicePending_; }
  int DayNight() const { return dayNight_; }
  int ChosenArea() const { return chosen_; }  // 1..15, 0 for none
  // What Open was given besides the look.
  int CurrentArea() const { return currentArea_; }
  int OpenValue() const { return openValue_; }
  int SecondValue() const { return secondValue_; }
  const Area& AreaRecord(int area) const { return areas_[static_cast<std::size_t>(area - 1)]; }
  QxHandle Background(int look) const { return backgrounds_[static_cast<std::size_t>(look)]; }

 private:
  void LoadBackgrounds();
  void DestroySprites();
  // Shows each enabled area's image of its state in the current look (the chosen area its
  // pressed image) and hides the rest; shows the current background.
  void Refresh();
  void ShowAreaImage(Area& area, int state);
  void StepFade();
  void StepChoiceDelay();
  void ResolveChoice();

  std::array<Area, kAreaCount> areas_;
  std::array<QxHandle, 2> backgrounds_{};
  std::array<std::string, 2> backgroundNames_{"map00", "map01"};
  std::array<SavedPicture, 2> savedBackgrounds_;
  bool open_ = false;
  int dayNight_ = 0;
  int currentArea_ = 0, openValue_ = 0, secondValue_ = 0;
  int chosen_ = 0;
  int chosenDayFlag_ = 0;
  int chosenSelector_ = 0;
  bool fading_ = false;
  bool choicePending_ = false;
  bool delaying_ = false;
  bool choiceAfterFade_ = false;
  int fadeSteps_ = 0;
  int delaySteps_ = 0;
  int pixelFormat_ = 0;
  ChosenCallback callback_;
};

}  // namespace game
