// Stages: the scene-table records the stage changes read, the names they accept, and what the
// stage operations of the game object call of the field's own parts (the party, its keys, the
// banner, the encounter table, the force-feedback mouse and the super save), filled by those
// parts; an empty hook does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/qx_core.h"

namespace game {

class CMsoulResource;

// The scene record's fields beyond its name (120-byte records of the scene table).
constexpr std::size_t kSceneRecordAreaOffset = 28;        // int16
constexpr std::size_t kSceneRecordFirstEventOffset = 30;  // uint16
constexpr std::size_t kSceneRecordFirstObjectEventOffset = 32;  // uint16

// A stage name from the data, the world map or the console names a file in the scenes'
// directory: no path separators, no "..", at most 63 characters, not empty.
bool IsPlainStageName(std::string_view name);
// A stage name beginning with "map" (any case) opens the world map.
bool StartsWithMap(std::string_view name);
// The area of the scene file's record; 0 when the table lacks it.
int SceneAreaOf(const CMsoulResource& resource, std::string_view sceneFile);
// The name of 0-based table entry `index` with ".SB" appended; empty outside the table.
std::string SceneFileOfEntry(const CMsoulResource& resource, int index);
// The first event and first object event of a 1-based scene; zeros outside the table.
std::array<std::uint16_t, 2> SceneEventBases(const CMsoulResource& resource, int sceneNumber);

// The transition stage and cut scene that lead into an area.
struct AreaTransition {
  const char* stage;
  const char* cutScene;
};
AreaTransition AreaTransitionFor(int area, bool prologueRan);

struct StageServices {
  std::function<void()> bindWorldMapKeys;
  std::function<void(int magnitude, int duration, int period)> pulseMouse;
  // The scene banner with the entered scene's display name, or an empty text.
  std::function<void(const std::string& text, int frames)> showBanner;
  // The scene's encounter table read again, with the enabled mask applied.
  std::function<void(int sceneNumber)> readEncounters;
  // The party placed (position, direction) on the terrain, or only set down (null position).
  std::function<void(const float* position, const float* direction, QxHandle terrain)> placeParty;
  // The party handed the scene's collision objects and areas.
  std::function<void()> giveSceneToParty;
  // The field's own part of the post-load set-up: triggers and volumes, the terrain boundary,
  // input reset, the proximity scan and the display settings.
  std::function<void()> fieldSetup;
  // The party and its leader built for a new stage or game.
  std::function<void()> buildParty;
  std::function<void()> setupLeader;
  std::function<void()> readSuperSave;
};

}  // namespace game
