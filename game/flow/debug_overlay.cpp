/*
 * Builds and draws the developer overlay's texts from the game object's state: Texts collects only
 * the texts whose switch is on and whose game mode matches, and Draw renders them with the
 * engine's GDI text call. The frame-rate counter and the message pulse live between calls, so each
 * Texts call counts one frame and advances the pulse. Draw lowers the message countdown before
 * building the texts, so a message set for 60 frames is drawn on 59 of them.
 */
#include "game/flow/debug_overlay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/data/man_soul.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"

namespace game {

namespace {
// After more than 150 counted frames the count restarts, so the rate follows recent frames rather
// than the whole session.
constexpr int kOverlayCountRestartFrames = 150;
// Radians to degrees for the camera's yaw and elevation.
constexpr float kOverlayDegreesPerRadian = 57.29578f;
// The soul attribute shown as the level in the enemy list.
constexpr int kOverlayLevelAttribute = 1;

// A line formatted into a bounded buffer.
std::string OverlayFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf truncates the line to 127 characters plus the terminator.
std::string OverlayFormat(const char* format, ...) {
  char line[128];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  return line;
}
}  // namespace

void DebugOverlay::ShowMessage(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  message = text;
  messageCountdown = kMessageFrames;
}

void DebugOverlay::AddFrameRate(std::vector<Text>& texts) {
  if (!counting_ || countedFrames_ > kOverlayCountRestartFrames) {
    counting_ = true;
    countedFrames_ = 0;
    countStart_ = QxTimeNow();
  }
  ++countedFrames_;
  const double elapsed = QxTimeSince(countStart_);
  // The rate changes only once more than one second has passed since the count began; until then
  // the previous rate stays. For example, 90 frames over 1.5 s give 60.
  if (elapsed > 1.0) framesPerSecond_ = static_cast<float>(countedFrames_ / elapsed);
  int polygons = 0, second = 0, vertices = 0;
  QxGetRenderStats(&polygons, &second, &vertices);
  texts.push_back({5, 5, OverlayFormat("F%5.2f P%d V%d", framesPerSecond_, polygons, vertices), 0, 0, 255});
}

void DebugOverlay::AddFieldPositions(std::vector<Text>& texts) const {
  float leader[3] = {0, 0, 0};
  game_->party.GetLeaderPlacement(leader, nullptr);
  float eye[3] = {0, 0, 0};
  // Without a current scene or follow camera, the eye, distance and both angles stay 0.
  const FollowCamera* camera = game_->currentScene ? game_->currentScene->followCamera.get() : nullptr;
  if (camera) camera->GetEyeAndDirection(eye, nullptr);
  const float distance = camera ? camera->Distance() : 0.0f;
  const float yawDegrees = camera ? camera->Yaw() * kOverlayDegreesPerRadian : 0.0f;
  const float elevationDegrees = camera ? camera->Elevation() * kOverlayDegreesPerRadian : 0.0f;
  const int pose = game_->party.MoveState();
  int mouseX = 0, mouseY = 0;
  QxMouseGetPosition(&mouseX, &mouseY);
  texts.push_back({450, 2, OverlayFormat("Man:%4.1f %4.1f %4.1f", leader[0], leader[1], leader[2])});
  texts.push_back({450, 22, OverlayFormat("Cam:%4.1f %4.1f %4.1f", eye[0], eye[1], eye[2])});
  texts.push_back({450, 42, OverlayFormat("R: %4.1f", distance)});
  texts.push_back({450, 62, OverlayFormat("Pose: %d", pose)});
  texts.push_back({450, 82, OverlayFormat("XA: %4.2f ZA: %4.2f", yawDegrees, elevationDegrees)});
  texts.push_back({450, 102, OverlayFormat("Mouse: X:%d Y:%d", mouseX, mouseY)});
}

void DebugOverlay::AddNearObject(std::vector<Text>& texts) const {
  // The object near the leader in talks and approaches is the NPC the interaction holds: its
  // place in the scene and its model.
  const NpcActor* npc = game_->talkingNpc;
  if (!npc) return;
  // The place is an empty string when the NPC has no dummy.
  const std::string place = npc->Dummy() ? npc->Dummy()->name : std::string();
  texts.push_back({5, 32, OverlayFormat("%s %s", place.c_str(), npc->ModelName().c_str())});
}

void DebugOverlay::AddEnemies(std::vector<Text>& texts) const {
  if (!game_->battleSystem) return;
  int line = 0;
  for (int i = 0; i < CBattleSys::kMaxEnemies; ++i) {
    const CFEnemy* enemy = game_->battleSystem->Enemy(i);
    if (!enemy || !enemy->soul) continue;
    // The soul's name is a fixed array that need not hold a terminator, so strnlen bounds it to
    // the array's size.
    const std::string name(enemy->soul->name.data(), strnlen(enemy->soul->name.data(), enemy->soul->name.size()));
    // Each listed enemy takes the next 20-pixel line from y 10; empty or soulless slots leave no
    // gap.
    texts.push_back({400, 10 + 20 * line++, OverlayFormat("%d %s", enemy->soul->GetAttribute(kOverlayLevelAttribute), name.c_str())});
  }
}

void DebugOverlay::AddEventText(std::vector<Text>& texts) const {
  if (!game_->eventRunner) return;
  texts.push_back({80, 20, game_->eventRunner->EventName(game_->eventRunner->cutSceneEvent), 0, 0, 255});
}

std::vector<DebugOverlay::Text> DebugOverlay::Texts() {
  std::vector<Text> texts;
  if (!enabled) return texts;
  if (consoleShown)
    texts.push_back({5, 460, std::string(consoleLine.data(), std::find(consoleLine.begin(), consoleLine.end(), '\0'))});
  if (frameRate) AddFrameRate(texts);
  if (sceneName && game_->currentScene) texts.push_back({5, 20, game_->currentScene->sceneName, 0, 255, 0});
  if (messageCountdown > 0) {
    // The pulse steps 16, 32 ... 112, then 0 and wraps, so the message's red cycles between 127
    // and 239 every 8 frames.
    messagePulse_ = (messagePulse_ + 16) % 128;
    texts.push_back({260, 460, message, 127 + messagePulse_, 0, 0});
  }
  // The mode-bound texts appear only in their own mode, whatever their switch says.
  const int mode = game_->mode;
  if (nearObjects && (mode == kModeTalk || mode == kModeApproachNpc)) AddNearObject(texts);
  if (enemyList && mode == kModeBattle) AddEnemies(texts);
  if ((bits & kEventTextBit) && mode == kModeCutScene) AddEventText(texts);
  if ((bits & kPositionBit) && mode == kModeField) AddFieldPositions(texts);
  return texts;
}

void DebugOverlay::Draw() {
  if (game_ && game_->console) game_->console->FollowMode(game_->mode);
  if (messageCountdown > 0) --messageCountdown;
  for (const Text& text : Texts()) QxDrawTextGdi(text.x, text.y, text.text.c_str(), text.red, text.green, text.blue);
  // The battle agency's console is drawn after the texts, and only with the master switch on and a
  // battle system present.
  if (enabled && game_->battleSystem) BattleAgency::Instance()->DrawConsole(1);
}

}  // namespace game
