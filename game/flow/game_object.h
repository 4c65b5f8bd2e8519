// The one game object, CGameMain, with everything it owns. Only the game flow (and its tests)
// include this header; the lower areas reach the running game through game_services.h.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/flow/battle_control.h"
#include "game/flow/event_runner.h"
#include "game/flow/field_input.h"
#include "game/flow/field_interactions.h"
#include "game/flow/game_services.h"
#include "game/flow/message_board.h"
#include "game/flow/mini_game.h"
#include "game/flow/party.h"

namespace game {

class CBattleSys;
class CdMusic;
class CGDItemPool;
class CGMMouse;
class CMenuAgency;
class CMsoulResource;
class CSocietyExt;
class CSoulResReader;
class CSystemConfig;
class CutsceneScene;
class DebugOverlay;
class Console;
class GameConsole;
class GameEventActions;
class LoadingAnimation;
class SceneSpecials;
class WorldMap;
class GhAppearBossInfo;
class MScene;
class NpcActor;
class ObjBoundVolume;
class ScenePlayerHolder;
class ScreenCapture;
class ScreenTransition;
class TalkRunner;
class TerrainBoundary;
struct ShopSaleEntry;

// The one game object: it owns every long-lived part of a running game, holds the mode word
// that the mode step advances and renders each frame. The party, the souls and the item
// definitions are reached through the game database (game/data/game_database.h), which the
// game object fills.
class CGameMain {
 public:
  // The game's data and its operations without the running parts (input, screens, talks,
  // cut-scenes, timers): builds "msoul.res", reads the game database with start set 0 and
  // builds the item pool and the music player, which plays the game's sounds. What the lower
  // areas' operations need.
  CGameMain();
  // The whole game object in its construction order, registering the frame callback in timer
  // slot 1. DataRefused() tells whether a data file it needs was refused.
  CGameMain(int argumentCount, char** arguments);
  // Frees what it built in the destruction order; a running game's last step shuts the engine
  // down. The database reader's end resets the heroes and empties the party.
  ~CGameMain();
  CGameMain(const CGameMain&) = delete;
  CGameMain& operator=(const CGameMain&) = delete;

  // True when "msoul.res" or "RiZiri.res" was refused: such a game object must not run.
  bool DataRefused() const;

  // The battle as the mode machine drives it: the battle system's own control, installed by
  // the constructors.
  BattleControl* Battle() const { return battle_.get(); }
  // Tests only: their own fight behind the mode machine's battle operations.
  void ReplaceBattleControlForTest(std::unique_ptr<BattleControl> control);
  // The item callbacks the battle borrows through its agency, lent again before each fight.
  void LendBattleItemCallbacks();

  // ---- The frame (timer slot 1) ----
  // Renders and presents one frame; with frameSkip set draws nothing (and in mode 6 asks the
  // engine to quit).
  void OnFrame(int frames);
  // The interface's frame command for the frames and what it asks.
  void RunFrameCommand(int frames);
  // The loading screen on (1) or off (0); status non-zero keeps the leader hidden.
  void SetLoading(int on, int status);

  // ---- The mode machine (timer slot 0) ----
  void Step(int frames);
  // 1 mouse look, 2 pointer; other values are only stored.
  void SetFieldInput(int state);
  // 0 mouse look (the follow camera takes the mouse), 1 cursor `value` shown, 2 cursor off
  // (both without the camera's mouse).
  void SetCursorMode(int kind, int value);
  // The cursor of the pick's kind over the centred aim of mouse look (none for kind 0); the
  // follow camera keeps the mouse.
  void ShowAimKind(int kind);
  // Moves the cursor widget to (x, y) unless it is held at the screen centre.
  void SetCursorPos(int x, int y);
  // Shows or hides the cursor widget. While an open screen shows the toolkit's own pointer the
  // widget stays hidden, so that one pointer follows the mouse; it comes back with the field.
  void ShowCursorWidget(int on);
  void SetFieldVisible(int on, int keepSounds);
  // Shows or hides the body the player sees of the leader, the party's own for every kind: its
  // node and every part of it (the engine draws each part by its own flag, whatever its
  // parent's says).
  void ShowLeaderBody(int on);
  void ApplyDisplaySettings();
  // The scene culls at the settings' view range (nothing without settings or a scene).
  void ApplyViewRange();
  void StartBattle(int scripted, int number);
  void EnterGameOver();
  void StartCutScene(const char* name, int eventNumber);
  void EndCutScene();
  void StartTalk(const char* entry, int number);
  void EndTalk();
  void OpenMainMenu();
  void OpenTitle(char** arguments);
  // Frame commands 2 and 8: the field view back (with the leader and NPCs as the menu found
  // them), event mode, the camera's input re-read.
  void ResetAfterMenu();
  // A screen open over the field (the main window) is hidden, with its input, while a
  // cut-scene plays or the world map shows; afterwards it comes back over the hidden field,
  // as the menu had it, and the game is in the screen mode again. After the world map the
  // stage has changed: the screen comes back centred, and its close keeps the new placement.
  void PutOpenScreenAside();
  void BringOpenScreenBack(bool afterStageChange);
  // Starts the first event of the object's range whose conditions pass; else event mode.
  void StartNpcEvents(int object);
  // The first event of the object's range (the runner adds the scene's object-event base) whose
  // conditions pass, started as a talk (command 2) of a one-shot run: 1; 0 when none passes.
  int StartObjectEvents(int object);
  // Plays "<name>.avi" at (0, 60) until it ends or Escape is pressed.
  void PlayMovie(const char* name);
  // 1 runs a blocking screen transition and turns the loading screen on; 0 turns it off.
  void RunTransition(int on);
  // The field key set with the settings' movement keys (with `withMovement`) or without them.
  void BindFieldKeySet(int withMovement);

  // ---- What the game commands and the AUTO timers call (the leader is the party's first
  // member; without one the leader's operations do nothing and answer 0) ----
  // The total of the leader's attribute.
  int GetLeaderAttribute(int id);
  // Sign 0 sets the attribute's base so that its total becomes the value; 1 adds the value
  // to its bonus, 2 subtracts it. The soul's answer, or 0.
  int ChangeLeaderAttribute(int id, int sign, int value);
  // 1 when the item handed over has this type and id; it is then marked taken and the open
  // screen closes. Else 0.
  int MatchGivenItem(int type, int id);
  // A hand-over whose item the party no longer holds has ended: what uses the last one up (a
  // battle, a talk's or an event's taking, the battle's item window) calls this, so that no talk
  // takes it and no battle counts it, nor again once more of it is found.
  void EndHandOverOnceUsedUp();
  // Through the item pool: sign 0 sets the count, 1 adds it, each with "findbox.wav" and the
  // item notice (not for a count of 0); 2 removes it. An item without a definition is left alone.
  void ChangeItem(int type, int id, int sign, int count);
  // The interface's notice of items received.
  void ShowItemNotice(int type, int id, int count);
  // How often event n of the current scene has run (the event runner's count).
  int GetAutoEventCount(int n);
  int GetMoney() const;
  // Sign 0 sets, 1 adds (with "findbox.wav" and the money notice), 2 subtracts; the money
  // stays within 0..999999.
  void ChangeMoney(int sign, int value);
  // Sets story flag n (0..511) for a non-zero value, clears it for 0; setting an odd flag
  // above 100 plays "info.wav" and shows the new-hint notice.
  void SetFlag(int n, int value);
  bool TestFlag(int n) const;
  // Switches to the interface mode (5) and opens the shop's trade window.
  void OpenShop(int shopId);
  // With the scene's objects switched off, fills the leader's values 6 and 8 to their maximums.
  void Rest();
  // Switches to the bottom-panel mode (2) with the field input off and the talk keys bound, and
  // starts mini-game n.
  void StartMiniGame(int n);
  // Starts event `number` of the current scene through the event runner; 0 when the runner
  // refuses it, else 1.
  int TriggerEvent(int kind, std::uint16_t number);
  // Event command 10: the leader's hero learns its own record `record` (1-based; unlocked
  // once), and the message board shows msoul text 16 with the record's name. Nothing without a
  // leader or such a record (a developer trace says why).
  void LeaderLearns(int record);
  // The number of event n of the current scene: the scene's first event number + n, wrapping
  // at 16 bits as event numbers do.
  std::uint16_t SceneEventNumber(std::int32_t n) const;

  // ---- Save slots, for the interface's save and load window ----
  using SaveSummary = ::game::SaveSummary;
  // Writes "save\GhSave%02d.sav" with every section of the running game (the summary given,
  // with the kept leader placement) and its ".map" and ".bmp" companions, all through
  // temporary files; 1 when written, 0 when it failed (the old files then stay as they were).
  int SaveGame(int slot, const SaveSummary& summary);
  // Restores a slot into the running game; the whole slot is checked first. 0 when it is
  // missing or refused: the game is left as it was and goes back to its screen (the title
  // when no stage is loaded). Else 1.
  int LoadGame(int slot);
  // The super save ".\save\GhSSave00.sav": written (1) only in a game of the first hero;
  // checked (1 when valid) for the title; read (1) by a new game of the second hero into the
  // switch bits, run counts and pending switches. 0 otherwise.
  int WriteSuperSave();
  int CheckSuperSave() const;
  int ReadSuperSave();
  // The summary of a slot and 1; a zero-filled summary and 0 when the file is missing or its
  // table does not lead to 100 bytes of summary.
  int ReadSaveSummary(SaveSummary& out, int slot) const;
  // Deletes the slot's .sav, .map and .bmp and moves every following slot (up to the first gap,
  // at most slot 400) one down; -1 when the slot's .sav is missing, else 0.
  int DeleteSaveSlot(int slot);

  // The item handed over in the last screen.
  struct GivenItem {
    bool held = false;
    int type = 0;
    int id = 0;
    bool taken = false;
  };

  // The cursor and mouse state of the field.
  struct InputHolder {
    int cursorIndex = 0;
    int cursorX = 0;
    int cursorY = 0;
    std::unique_ptr<CGMMouse> cursor;  // the cursor widget, published while it lives
    int cursorLocked = 0;              // the cursor is kept at the screen centre
    int cursorShown = 0;               // the widget is wanted on the screen
  };

  // What a menu saves of an NPC to put it back when the menu closes.
  struct SavedNpcState {
    int action = 0;
    std::uint32_t flags = 0;
    std::array<int, 2> states{};  // the path state and direction
    std::array<float, 3> position{};
    std::array<float, 3> direction{};
    std::array<int, 2> pathProgress{};  // the path's frame counter and key
  };
  // Puts saved states back on the scene's NPCs when there is one state for each NPC.
  void PutNpcsBack(const std::vector<SavedNpcState>& states);

  // A placement: a position and a direction.
  struct Placement {
    std::array<float, 3> position{};
    std::array<float, 3> direction{};
  };

  static constexpr int kStoryFlagCount = kStoryFlagTotal;
  static constexpr int kTriggerListCount = 13;

  // ---- Mode and frame state ----
  int mode = 13;                 // the GameMode
  int fieldKeysBound = 0;        // the field key set is bound
  int frameSkip = 0;             // the next frame draws nothing; with mode 6 the game ends
  int modeCounter = 0;           // counted and reset by the modes
  int societyResult = 0;         // the stage society's last update result
  int savedMode = 0;             // the mode event mode returns to (0 or 15)
  int fieldInputState = 0;       // 0, 1 mouse look, 2 pointer
  int stageEffectBits = 0;       // the stage's fog, rain, sun and flare bits

  // ---- Owned components ----
  InputHolder input;
  std::unique_ptr<CMsoulResource> msoulResource;  // the scene-table resource; never null once built
  std::unique_ptr<CSoulResReader> soulResReader;  // replaced at a new game
  std::unique_ptr<EventRunner> eventRunner;      // never null once built
  std::unique_ptr<CGDItemPool> itemPool;          // the party's items; never null once built
  CMenuAgency* menuAgency = nullptr;              // the one menu agency (not owned)
  std::unique_ptr<CBattleSys> battleSystem;
  std::vector<ShopSaleEntry> shopSales;           // the once-only goods bought, registered with the shops
  std::unique_ptr<ScenePlayerHolder> cutscenes;
  std::unique_ptr<TalkRunner> talkRunner;
  std::unique_ptr<CdMusic> music;                 // the music and the game's sounds
  std::unique_ptr<CSystemConfig> settings;
  std::unique_ptr<ScreenTransition> transition;
  std::unique_ptr<DebugOverlay> overlay;
  std::unique_ptr<TerrainBoundary> terrainBoundary;
  std::unique_ptr<GhAppearBossInfo> bossTable;
  std::unique_ptr<ObjBoundVolume> leaderBounds;

  // ---- Per stage ----
  std::unique_ptr<MScene> scene;   // the stage's scene manager, made when a stage is set up
  MScene* currentScene = nullptr;  // published by MScene::LoadScene
  std::unique_ptr<CSocietyExt> society;  // the component society; null until a stage is set up
  NearObjectList nearObjects;
  Party party;
  QxHandle leaderBody = 0;  // the current leader's body node (the party's, or a separate one)
  std::unique_ptr<ScreenCapture> screenCapture;  // made when a menu opens

  // ---- Triggers and story bookkeeping ----
  std::array<std::vector<int>, kTriggerListCount> triggerLists;
  std::vector<std::pair<int, int>> pendingSwitches;  // (object, state)
  std::string pendingStage;
  int pendingEntry = 0;
  int areaIndex = 0;
  int showStageBanner = 1;
  int heroChoice = 1;
  int prologueEvent = 135;
  int finalEvent = 335;
  int lastCutSceneEvent = 0;        // relative to firstEvent (+1), or -1
  int pendingBattleEvent = 0;       // the end-game flag of a lost boss fight that goes on
  int screenOpenedInBattle = 0;
  int screenAside = 0;              // an open screen is hidden for a cut-scene or the world map
  int battleNumber = 0;             // 0 for a random encounter
  int sceneNumber = 0;              // the current scene, 1-based in the scene table; 0 before the first
  std::uint16_t firstEvent = 0;     // the current scene's first event number
  GivenItem givenItem;  // also the item the battles count while it is held
  NpcActor* talkingNpc = nullptr;
  int talkingNpcObject = 0;         // the scene object whose events the NPC starts
  Placement talkingNpcPlacement;
  int talkingNpcAction = 0;         // the NPC's action before it turned to talk
  Placement savedLeaderPlacement;   // while a menu is open
  std::vector<SavedNpcState> savedNpcs;  // while a menu is open
  bool fieldSavedForMenu = false;   // the leader's placement and the NPCs' states are kept
  // The main window's role page turns the leader's body and hides it when it closes: the field
  // gives the body back the visibility it had before.
  bool leaderShownBeforeMenu = false;
  int encounterMask = 1;
  int mousePressed = 0;
  std::array<float, 2> distanceLimits{200.0f, 100.0f};
  int pendingLeaderKind = -1;       // a leader-kind change the console asked for
  int debugWord = 0;                // the console's: bit 0 no random fights, bit 1 the function display
  int fightEnabled = 1;             // the console's fight-enable flag
  std::bitset<kStoryFlagCount> storyFlags;
  // ---- The developer console (keys while Shift is held; its line and switches in the overlay) ----
  std::unique_ptr<GameConsole> consoleGame;
  std::unique_ptr<Console> console;
  int loadingShown = 0;  // the loading screen is on
  int cutSceneSkip = 0;  // Escape asked to skip the playing cut-scene
  float leaderOpacity = 1.0f;  // the leader's fade in the look modes
  QxHandle gameOverSprite = 0;

  // ---- Data the game cannot go on without ----
  // Tells the player, with the engine's error box, that the file could not be loaded.
  void TellUnloadableFile(const std::string& file);
  // The same for an exit whose stage is refused: an exit is met at every step of the walk in it,
  // so the same file again is only traced until a stage has loaded.
  void TellRefusedExit(const std::string& file);
  // The player is told, and the game ends at the next frame as a quit does: used where the
  // file is missed after the old scene or the old game has gone.
  void EndForUnloadableFile(const std::string& file);
  // The game is ending (mode 6 with frameSkip set): nothing further is started.
  bool Ending() const;

  // ---- The event runner and stages ----
  // Builds the event runner over the msoul tables with the game's event actions.
  void BuildEventRunner();
  // 1 when `index` lies outside the scene table; else the case-blind comparison of "%s.SB" of
  // entry `index` (0-based) with the file name, 0 meaning equal.
  int CompareSceneName(int index, const std::string& fileName) const;
  // The runner's switch bits applied to the current scene's actors, then the pending switches.
  void ApplyObjectSwitches();
  // Changes to a scene file, or opens the world map for a name beginning with "map"; a name
  // that is not plain or a scene that is missing or damaged is refused (traced, and the player told of the
  // file) before anything changes: false. A missing transition stage into its area is told once
  // a run, and the transition's cut scene plays over the old scene.
  bool ChangeStage(const std::string& name, int entry);
  // The stage change of an exit the party has walked into; a refusal is told once
  // (TellRefusedExit).
  bool ChangeStageAtExit(const std::string& name, int entry);
  void ChangeStageByIndex(int index, int entry);
  void LoadStage(const std::string& name, int entry);
  int SwitchScene(const std::string& name, int entry);
  // The stage of a new or loaded game, with a new party: built, or switched to from the scene
  // there is. False when its scene cannot be loaded: the game then ends (EndForUnloadableFile).
  bool EnterFirstStage(const std::string& name);
  void OpenWorldMap(int entry);
  void StartAreaTransition(int area);
  // The area transition's end: its pending stage loaded; one gone meanwhile is told, and the
  // party goes back to the stage it left, where it stood (the game ends when that is gone too).
  void LoadAreaTransitionDestination();
  // Puts the party at an entry point of the loaded scene (0: only set down on the ground);
  // ReplaceParty also prepares the scene again and runs the post-load set-up.
  void PlaceParty(int entry);
  void ReplaceParty(int entry);
  void PostLoadSetup();
  void ResetFollowCameraOnLeader();
  // Start-menu value 1 starts the second hero's game, 0 the first's.
  void NewGame(int hero);
  // What a game leaves behind that its first stage's set-up does not make anew (the pending
  // switches, the hand-over, the shop's sales, a lost boss fight's end, the battle's number,
  // what a menu kept, the field's interactions, the message board) back as the game object had
  // it when built: a new or loaded game starts as the first one after start-up. The program's
  // own (the settings, the super save, the console's switches) stays.
  void ForgetLastGame();
  void InstallSceneSpecials(int sceneIndex);
  void LeaveSceneSpecials(int sceneIndex);
  // The loading animation's thread started (true) or stopped and freed.
  void RunLoadingAnimation(bool run);

  std::unique_ptr<GameEventActions> eventActions;  // what the runner's commands start; never null once built
  std::uint16_t firstObjectEvent = 0;
  std::unique_ptr<WorldMap> worldMap;  // while the world map is open
  int worldMapChosen = 0;              // the world map handed over a destination this step
  std::unique_ptr<SceneSpecials> specials;  // the loaded scene's special behaviour; never null once built
  QxHandle loadingSprite = 0;  // built once, hidden while no stage loads
  std::unique_ptr<LoadingAnimation> loadingAnimation;

  // ---- The party and field input ----
  bool encountersOffByLeader = false;  // leader kinds 7 and 8 meet no random encounters
  FieldInput fieldInput;
  FieldInteractions interactions{*this};
  MessageBoard messageBoard;
  SceneBanner sceneBanner;
  MiniGamePanel miniGame;

 private:
  // The stage change once RefusedStageFile has let it go ahead: the world map, a stage of this
  // area loaded, or the transition into another area started.
  void EnterCheckedStage(const std::string& name, int entry);
  // The parts of a battle's description the stage's encounter table gives: the stage
  // (scripted: its stage entry; random: one of its stages at random) and, for a random
  // encounter, the drawn enemies and the file that lists them.
  void FillEncounter(BattleStart& start, int scripted) const;
  void StepBattle(int frames);
  // The fight's stage seen from the current camera: its see-through objects between the camera
  // and the stage's origin fade, its sky ticks, and on every 32nd step the sky moves with the
  // camera.
  void StepBattleStage();
  // The battle over with its outcome (1 won, -1 lost, 0 undecided).
  void EndBattle(int outcome);
  // The battle system refused the fight (its box said why): it ends unfought, with no outcome,
  // the run of events that asked for it given up and the music player's track before it (-1:
  // none) set again.
  void RefuseBattle(int fieldTrack);
  // Event mode, the field shown again and its follow camera on the leader.
  void ReturnFromBattle();
  void StepEvents(int frames);
  // true when the step returns without the common tail.
  bool StepCutScene(int frames);
  void StepAreaTransition(int frames);
  void StepLookMode(int frames, bool entering);
  // The world map's step: 1 when it handed over a destination.
  int StepWorldMap();
  // The stage change to the world map's destination; one that is refused leaves the party where
  // it stood.
  void TravelToWorldMapChoice();
  // The party's idle timer back to 0 and its move flag.
  void SetPartyIdle(int moving);
  // The party placed (position, direction) on the terrain, or only set down (null position),
  // and free to walk.
  void PlaceStageParty(const float* position, const float* direction, QxHandle terrain);
  // The scene's encounter table read again, with the enabled mask applied.
  void ReadStageEncounters(int sceneNumber);
  // The field's part of the post-load set-up: the terrain boundary and the bounding volumes,
  // the talking NPC and saved mode forgotten, the movement keys released, the encounter mask,
  // the leader fully shown, one proximity scan and the display settings.
  void SetUpFieldAfterLoad();
  void BuildStageTerrainBoundary();
  // The leader's placement and every NPC's state, kept while a menu is open, and put back.
  void SaveFieldForMenu();
  void RestoreFieldAfterMenu();
  // The main window's kind for the mode the menu opens from, by the leader kind.
  int MainWindowKind() const;
  FollowCamera* SceneCamera() const;
  void UpdateSociety(int frames);
  std::unique_ptr<CutsceneScene> cutsceneScene_;
  void BuildData();
  std::unique_ptr<BattleControl> battle_;
  bool refused_ = false;
  bool running_ = false;  // built as the whole game object
  std::string toldExitFile_;  // the refused exit's file the player was told of since the last stage load
  // The stage and area an area transition left.
  std::string stageBeforeTransition_;
  int areaBeforeTransition_ = 0;
  char** titleArguments_ = nullptr;  // what the title was last opened with (its hero choice)
  bool atTitle_ = false;             // the title has opened and no stage has loaded since
};

// The game object while it lives, else null.
extern CGameMain* g_gameMain;

}  // namespace game
