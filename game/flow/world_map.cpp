#include "game/flow/world_map.h"

namespace game {

WorldMap::~WorldMap() = default;

void WorldMap::Build(const char* /*packageName*/) {}
void WorldMap::SetArea(int /*area*/, int /*enabled*/, int /*dayFlag*/, int /*selector*/) {}
void WorldMap::Open(int currentArea, int value, int dayNight, int secondValue) {
  currentArea_ = currentArea;
  openValue_ = value;
  dayNight_ = dayNight;
  secondValue_ = secondValue;
  open_ = true;
}
void WorldMap::OnMouseMove(int /*x*/, int /*y*/) {}
void WorldMap::OnMousePress(int /*x*/, int /*y*/) {}
void WorldMap::Step() {}
void WorldMap::SetBackgrounds(const char* /*dayName*/, const char* /*nightName*/) {}
std::string WorldMap::DestinationKey(int /*area*/, int /*dayFlag*/, int /*selector*/) { return {}; }

}  // namespace game
