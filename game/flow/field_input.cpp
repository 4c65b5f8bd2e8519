/*
 * Binds the engine's key and mouse callbacks for each mode of play (field, talk, world map,
 * battle, cut scene) and implements those callbacks as free functions that reach the game through
 * the global game object. In the field, key presses and releases turn into movement bits in
 * FieldInput; each key sets the party's move state from them at once, and StepPartyByInput steps
 * the party by them on the timer. The bits are cleared whenever a mode change unbinds the keys, so
 * the party stops. Left presses and releases are timed against the party's tick word for the slow
 * double click, and mouse moves drive the follow camera.
 */
#include "game/flow/field_input.h"

#include <string>

#include "engine/core/qx_core.h"
#include "game/data/game_database.h"
#include "game/flow/dev_console.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/world_map.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/scene_manager.h"
#include "platform/debug_trace.h"
#include "platform/keys.h"

namespace game {
namespace {

// The double click's tick counts are read from this party word, so they run at whatever rate that
// counter advances.
constexpr int kFieldInputPartyTickWord = 2;  // the party word that counts play time in ticks
constexpr int kFieldInputModeField = 0;
constexpr int kFieldInputModeApproach = -2;
constexpr int kFieldInputFirstTextKey = '0';
constexpr int kFieldInputLastTextKey = 'Z';
constexpr int kFieldInputFirstPunctuation = 187;
constexpr int kFieldInputLastPunctuation = 190;
constexpr int kFieldInputScreenCentreX = 320;
constexpr int kFieldInputScreenCentreY = 240;
constexpr int kFieldInputArrowKeys[4] = {platform::vk::Left, platform::vk::Up, platform::vk::Right, platform::vk::Down};

FieldInput* CurrentFieldInput() { return g_gameMain ? &g_gameMain->fieldInput : nullptr; }

std::int32_t FieldInputTick() { return g_gameDataBase.party.values[kFieldInputPartyTickWord]; }

// The bit of a movement key, 0 for any other key.
std::uint8_t MovementBitOf(const FieldInput& input, int key) {
  // Before BindFieldKeys binds movement, no key carries a bit, so the console text keys that share
  // FieldKeyHandler never move the party.
  if (!input.movementBound) return 0;
  for (std::size_t i = 0; i < input.movementKeys.size(); ++i)
    if (input.movementKeys[i] == key) return kMovementKeyBits[i];
  return 0;
}

void FieldInputNoKey(int, int) {}

void BindFunctionKeys(QxKeyHandler handler) {
  // Binds the ten keys starting at F1; passing null to the engine unbinds them.
  for (int key = platform::vk::F1; key < platform::vk::F1 + 10; ++key) QxKeyBind(key, handler, 0);
}

// The talk box of the running talk, or null with a developer trace naming the input.
CTalkPlayer* FieldInputTalkPlayer(const char* input) {
  CTalkPlayer* player = g_gameMain && g_gameMain->talkRunner ? g_gameMain->talkRunner->Player() : nullptr;
  // The trace names which input found no talk box; the input is then dropped.
  if (!player) platform::debugTrace(std::string("Talk ") + input + ": no talk box\n");
  return player;
}

// A talk counts as running only while the talk runner reports a non-zero Running().
bool FieldInputTalkRunning(const CGameMain& game) { return game.talkRunner && game.talkRunner->Running() != 0; }

void TalkKeyHandler(int key, int down) {
  // Only key-down events reach the talk box, and only while a talk runs.
  if (!down || !g_gameMain || !FieldInputTalkRunning(*g_gameMain)) return;
  if (CTalkPlayer* player = FieldInputTalkPlayer("key")) player->OnKey(key);
}

void TalkMouseMove(int x, int y) {
  if (!g_gameMain) return;
  g_gameMain->SetCursorPos(x, y);
  if (CTalkPlayer* player = FieldInputTalkPlayer("pointer")) player->OnMouseMove(x, y);
}

void FieldInputTalkClick(int, int) {
  if (CTalkPlayer* player = FieldInputTalkPlayer("click")) player->OnClick();
}

void TalkLeftPress(int x, int y) {
  FieldInput* input = CurrentFieldInput();
  if (!input) return;
  // One press is swallowed and the flag is cleared, so only the next press after that reaches the
  // talk box.
  if (input->clickConsumed) {
    input->clickConsumed = false;
    return;
  }
  FieldInputTalkClick(x, y);
}

// The open world map, or null with a developer trace naming the input.
WorldMap* FieldInputWorldMap(const char* input) {
  WorldMap* map = g_gameMain ? g_gameMain->worldMap.get() : nullptr;
  if (!map) platform::debugTrace(std::string("World map ") + input + ": no world map is open\n");
  return map;
}

void WorldMapMouseMove(int x, int y) {
  if (!g_gameMain) return;
  g_gameMain->SetCursorPos(x, y);
  if (WorldMap* map = FieldInputWorldMap("pointer")) map->OnMouseMove(x, y);
}

void WorldMapLeftPress(int x, int y) {
  if (WorldMap* map = FieldInputWorldMap("click")) map->OnMousePress(x, y);
}

void FieldRightPress(int, int) {
  // The right button only raises the game's flag; nothing here clears it.
  if (g_gameMain) g_gameMain->mousePressed = 1;
}

void CutSceneSkipKey(int, int down) {
  if (g_gameMain && down) g_gameMain->cutSceneSkip = 1;
}

void BindConsoleTextKeys() {
  // Return, Backspace and Space, the punctuation range 187 to 190 and the range '0' to 'Z' all go
  // to FieldKeyHandler, which only uses them as console keys while Shift is held.
  for (int key : {int{platform::vk::Return}, int{platform::vk::Back}, int{platform::vk::Space}}) QxKeyBind(key, FieldKeyHandler, 0);
  for (int key = kFieldInputFirstPunctuation; key <= kFieldInputLastPunctuation; ++key) QxKeyBind(key, FieldKeyHandler, 0);
  for (int key = kFieldInputFirstTextKey; key <= kFieldInputLastTextKey; ++key) QxKeyBind(key, FieldKeyHandler, 0);
}

}  // namespace

// Bit 1 forward, 8 back, 4 and 2 the sides; forward or back alone outranks the sides. Example: W+D
// is bits 3, (3 & 9) == 1 gives forward 3; W+S is bits 9, neither forward nor back alone and (9 &
// 6) == 0, so stand 2.
int MoveStateFromBits(int bits) {
  if (bits == 0) return 2;
  if ((bits & 9) == 1) return 3;
  if ((bits & 9) == 8) return 6;
  if ((bits & 6) == 2) return 5;
  if ((bits & 6) == 4) return 4;
  return 2;
}

// Example: last press at 100, press at 150 gives since 50, which arms (over 30) and stays armed
// (under 60); a press at 170 after 100 arms and then disarms at once.
void SlowDoubleClick::Press(std::int32_t tick) {
  const std::int32_t since = tick - lastPress_;
  if (since > kArmAfter) armed_ = true;
  if (since >= kDisarmAt) armed_ = false;
  lastPress_ = tick;
}

bool SlowDoubleClick::Release(std::int32_t tick) {
  // Example: armed at a press on tick 150, a release at 170 (20 after) flips, one at 180 (30
  // after) does not; either way the click is disarmed.
  const bool flips = armed_ && tick - lastPress_ <= kReleaseWithin;
  armed_ = false;
  return flips;
}

void FieldKeyHandler(int key, int down) {
  FieldInput* input = CurrentFieldInput();
  if (!input) return;
  // While Shift is down every bound key goes to the console and none changes the movement bits or
  // the move state.
  if (QxKeyIsDown(platform::vk::Shift)) {
    if (g_gameMain->console)
      g_gameMain->console->OnKey(key, down);
    else
      platform::debugTrace("Console key: no developer console\n");
    return;
  }
  const std::uint8_t bit = MovementBitOf(*input, key);
  if (down) {
    // On press the key's bit is added and on release removed; keys without a bit leave the bits
    // unchanged.
    input->movementBits = static_cast<std::uint8_t>(input->movementBits | bit);
    if (key == platform::vk::Tab) g_gameMain->interactions.CycleAutomap();
    if (key == platform::vk::Escape) {
      // Escape drops the movement bits before opening the menu, so the move state set below is
      // stand.
      input->movementBits = 0;
      g_gameMain->OpenMainMenu();
    }
  } else {
    input->movementBits = static_cast<std::uint8_t>(input->movementBits & ~bit);
  }
  // Runs after every bound key, so the party's move state always follows the current bits.
  g_gameMain->party.SetMoveState(MoveStateFromBits(input->movementBits));
}

void FieldLeftPress(int x, int y) {
  FieldInput* input = CurrentFieldInput();
  if (!input) return;
  // The press is timed even while a talk runs, so a talk click can still arm the slow double
  // click.
  input->doubleClick.Press(FieldInputTick());
  if (FieldInputTalkRunning(*g_gameMain)) {
    FieldInputTalkClick(x, y);
  } else {
    g_gameMain->interactions.Click();
  }
}

void FieldLeftRelease(int, int) {
  FieldInput* input = CurrentFieldInput();
  // A flip happens only when the release is inside the armed window; FlipClick itself also
  // requires the cursor to be on a flip.
  if (input && input->doubleClick.Release(FieldInputTick())) g_gameMain->interactions.FlipClick();
}

void FieldMouseMove(int x, int y) {
  if (!g_gameMain) return;
  CGameMain& game = *g_gameMain;
  // In the field the cursor stays in the screen centre, where the pick looks.
  const bool centred = game.mode == kFieldInputModeField;
  // The camera follows the real pointer while the shown cursor stays centred in field mode.
  game.SetCursorPos(centred ? kFieldInputScreenCentreX : x, centred ? kFieldInputScreenCentreY : y);
  MScene* scene = game.currentScene;
  if (!scene || !scene->followCamera) return;
  scene->followCamera->OnMouseMove(x, y);
  scene->RefreshView(0);
}

void BindFieldKeys(int withMovement, const std::array<std::uint8_t, 4>& keys) {
  FieldInput* input = CurrentFieldInput();
  if (!input) return;
  // The movement keys are stored before binding so UnbindAll later releases the same keys; the
  // third argument 1 is given only to the movement keys.
  g_gameMain->fieldKeysBound = 1;
  input->movementKeys = keys;
  input->movementBound = withMovement != 0;
  QxKeyBind(platform::vk::Escape, FieldKeyHandler, 0);
  QxKeyBind(platform::vk::Tab, FieldKeyHandler, 0);
  BindFunctionKeys(FieldInputNoKey);
  QxKeyBind(platform::vk::Shift, FieldInputNoKey, 0);
  QxKeyBind(platform::vk::Control, FieldInputNoKey, 0);
  BindConsoleTextKeys();
  if (withMovement)
    for (std::uint8_t key : keys) QxKeyBind(key, FieldKeyHandler, 1);
  QxMouseSetMoveHandler(FieldMouseMove);
  QxMouseSetButtonHandlers(0, FieldLeftPress, nullptr, FieldLeftRelease, nullptr);
  QxMouseSetButtonHandlers(1, FieldRightPress, nullptr, nullptr, nullptr);
}

void UnbindAll() {
  FieldInput* input = CurrentFieldInput();
  // The engine-wide bindings are dropped even with no game object; the movement keys and bits need
  // the field input.
  BindFunctionKeys(nullptr);
  QxKeyBind(platform::vk::Tab, nullptr, 0);
  QxKeyBind(platform::vk::Shift, nullptr, 0);
  QxKeyBind(platform::vk::Control, nullptr, 0);
  for (int key : kFieldInputArrowKeys) QxKeyBind(key, nullptr, 0);
  QxMouseSetButtonHandlers(0, nullptr, nullptr, nullptr, nullptr);
  QxMouseSetButtonHandlers(1, nullptr, nullptr, nullptr, nullptr);
  QxMouseSetMoveHandler(nullptr);
  if (!input) return;
  for (std::uint8_t key : input->movementKeys) QxKeyBind(key, nullptr, 0);
  g_gameMain->fieldKeysBound = 0;
  input->movementBound = false;
  input->movementBits = 0;
  // Setting the move state from no bits stands the party still, whatever keys were held.
  g_gameMain->party.SetMoveState(MoveStateFromBits(0));
}

void ClearMovementBits() {
  if (FieldInput* input = CurrentFieldInput()) input->movementBits = 0;
}

void BindTalkKeys() {
  // Clears the bits first and then unbinds; Escape and the arrow keys are bound again for the talk
  // box, the field mouse is replaced by the talk's.
  ClearMovementBits();
  UnbindAll();
  QxKeyBind(platform::vk::Escape, nullptr, 0);
  QxKeyBind(platform::vk::Return, TalkKeyHandler, 0);
  for (int key : kFieldInputArrowKeys) QxKeyBind(key, TalkKeyHandler, 0);
  QxMouseSetMoveHandler(TalkMouseMove);
  QxMouseSetButtonHandlers(0, TalkLeftPress, nullptr, nullptr, nullptr);
}

void BindWorldMapKeys() {
  ClearMovementBits();
  UnbindAll();
  // Escape is unbound so the main menu cannot open while the world map is up; only the pointer and
  // left press reach the map.
  QxKeyBind(platform::vk::Escape, nullptr, 0);
  QxMouseSetMoveHandler(WorldMapMouseMove);
  QxMouseSetButtonHandlers(0, WorldMapLeftPress, nullptr, nullptr, nullptr);
}

void BindBattleKeys() {
  // Battle keeps the field's other bindings and only drops Escape and Tab; the console text keys
  // are bound again.
  QxKeyBind(platform::vk::Escape, nullptr, 0);
  QxKeyBind(platform::vk::Tab, nullptr, 0);
  BindConsoleTextKeys();
}

void BindCutSceneKeys() { QxKeyBind(platform::vk::Escape, CutSceneSkipKey, 0); }

int StepPartyByInput(int frames) {
  if (!g_gameMain) return 0;
  CGameMain& game = *g_gameMain;
  // Only the field (0) and approach (-2) modes step the party, and never while a talk runs.
  if (game.mode != kFieldInputModeField && game.mode != kFieldInputModeApproach) return 0;
  if (FieldInputTalkRunning(game)) return 0;
  // A step that did not move the party skips the view refresh and the walking checks and returns
  // 0.
  if (!game.party.Step(game.fieldInput.movementBits, frames)) return 0;
  // The camera keeps behind the leader as he walks.
  if (game.currentScene && game.currentScene->followCamera) game.currentScene->RefreshView(0);
  // The walking checks run after the view refresh, so an exit or battle they start sees the camera
  // already at the new position.
  game.interactions.OnWalked();
  return 1;
}

}  // namespace game
