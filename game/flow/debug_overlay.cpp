#include "game/flow/debug_overlay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/battle/battle_agency.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_services.h"
#include "game/world/scene_manager.h"

namespace game {

namespace {
constexpr int kOverlayCountRestartFrames = 150;
constexpr float kOverlayDegreesPerRadian = 57.29578f;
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

void DebugOverlay::DrawFrameRate() {
  if (!counting_ || countedFrames_ > kOverlayCountRestartFrames) {
    counting_ = true;
    countedFrames_ = 0;
    countStart_ = QxTimeNow();
  }
  ++countedFrames_;
  const double elapsed = QxTimeSince(countStart_);
  if (elapsed > 1.0) framesPerSecond_ = static_cast<float>(countedFrames_ / elapsed);
  int polygons = 0, second = 0, vertices = 0;
  QxGetRenderStats(&polygons, &second, &vertices);
  char line[64];
  std::snprintf(line, sizeof line, "F%5.2f P%d V%d", framesPerSecond_, polygons, vertices);
  QxDrawTextGdi(5, 5, line, 0, 0, 255);
}

void DebugOverlay::DrawFieldPositions() {
  float leader[3] = {0, 0, 0};
  game_->party.GetLeaderPlacement(leader, nullptr);
  float eye[3] = {0, 0, 0};
  const FollowCamera* camera = game_->currentScene ? game_->currentScene->followCamera.get() : nullptr;
  if (camera) camera->GetEyeAndDirection(eye, nullptr);
  const float distance = camera ? camera->Distance() : 0.0f;
  const float yawDegrees = camera ? camera->Yaw() * kOverlayDegreesPerRadian : 0.0f;
  const float elevationDegrees = camera ? camera->Elevation() * kOverlayDegreesPerRadian : 0.0f;
  const int pose = game_->links.partyMoveState ? game_->links.partyMoveState() : 0;
  int mouseX = 0, mouseY = 0;
  QxMouseGetPosition(&mouseX, &mouseY);
  char line[96];
  std::snprintf(line, sizeof line, "Man:%4.1f %4.1f %4.1f", leader[0], leader[1], leader[2]);
  QxDrawTextGdi(450, 2, line, 255, 255, 255);
  std::snprintf(line, sizeof line, "Cam:%4.1f %4.1f %4.1f", eye[0], eye[1], eye[2]);
  QxDrawTextGdi(450, 22, line, 255, 255, 255);
  std::snprintf(line, sizeof line, "R: %4.1f", distance);
  QxDrawTextGdi(450, 42, line, 255, 255, 255);
  std::snprintf(line, sizeof line, "Pose: %d", pose);
  QxDrawTextGdi(450, 62, line, 255, 255, 255);
  std::snprintf(line, sizeof line, "XA: %4.2f ZA: %4.2f", yawDegrees, elevationDegrees);
  QxDrawTextGdi(450, 82, line, 255, 255, 255);
  std::snprintf(line, sizeof line, "Mouse: X:%d Y:%d", mouseX, mouseY);
  QxDrawTextGdi(450, 102, line, 255, 255, 255);
}

void DebugOverlay::Draw() {
  if (messageCountdown > 0) --messageCountdown;
  if (!enabled) return;
  if (consoleShown) {
    const std::string line(consoleLine.data(), std::find(consoleLine.begin(), consoleLine.end(), '\0'));
    QxDrawTextGdi(5, 460, line.c_str(), 255, 255, 255);
  }
  if (frameRate) DrawFrameRate();
  if (sceneName && game_->currentScene) QxDrawTextGdi(5, 20, game_->currentScene->sceneName.c_str(), 0, 255, 0);
  if (messageCountdown > 0) {
    messagePulse_ = (messagePulse_ + 16) % 128;
    QxDrawTextGdi(260, 460, message.c_str(), 127 + messagePulse_, 0, 0);
  }
  if ((bits & kPositionBit) && game_->mode == 0) DrawFieldPositions();
  if (game_->battleSystem) BattleAgency::Instance()->DrawConsole(1);
}

}  // namespace game
