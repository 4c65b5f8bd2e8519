// The game object's construction and destruction.
#include "engine/core/qx_core.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_start_info.h"
#include "game/battle/battle_system.h"
#include "game/components/society_ext.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/boss_appear_info.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/soul_res_reader.h"
#include "game/data/system_config.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_mode.h"
#include "game/flow/cd_music.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/screen_transition.h"
// The event runner and the stage's parts.
#include "game/flow/event_runner_game.h"
#include "game/flow/loading_thread.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/world_map.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/gm_board.h"
#include "game/interface/menu_agency.h"
#include "game/interface/shop_sale_list.h"
#include "game/talk/talk_runner.h"
#include "game/world/fcameras.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/scene_manager.h"
#include "game/world/screen_capture.h"
#include "game/world/terrain_boundary.h"
#include "platform/pointer.h"
#include "platform/random.h"

namespace game {

// Set by both constructors and cleared by the destructor only while it still points at the object
// being destroyed, so a later game object keeps the pointer when an earlier one goes.
CGameMain* g_gameMain = nullptr;

namespace {
constexpr int kGameObjectScreenWidth = 640;
constexpr int kGameObjectScreenHeight = 480;
constexpr float kGameObjectFrameRate = 30.0f;
constexpr double kGameObjectCursorRate = 7.5;  // the cursor's animation steps per second
constexpr const char* kGameObjectTalkScript = "talk.pt";
}  // namespace

// The part both constructors share: the resources, the event runner, the scene specials, the
// battle control (made over this object), the item pool and the music player.
void CGameMain::BuildData() {
  msoulResource = std::make_unique<CMsoulResource>("msoul.res");
  soulResReader = std::make_unique<CSoulResReader>(0);
  BuildEventRunner();
  specials = std::make_unique<SceneSpecials>();
  battle_ = MakeBattleSystemControl(*this);
  itemPool = std::make_unique<CGDItemPool>(g_gameDataBase);
  // The music player lives as long as the data, whether the game runs or not: the data's
  // commands play their sounds through it (money and items given, a hint).
  music = std::make_unique<CdMusic>();
  // Everything above is built even when a file is refused, so the destructor's unconditional
  // resets still find these members.
  refused_ = !msoulResource->Loaded() || !soulResReader->FilledDatabase();
}

// The data-only game: running_ stays false, so the destructor skips the interface, timer and
// engine teardown.
CGameMain::CGameMain() {
  BuildData();
  g_gameMain = this;
}

// Input is set up before the data so the cursor widget exists for ShowCursorWidget; it starts
// locked at the centre, 640/2 by 480/2 = (320, 240).
CGameMain::CGameMain(int, char**) {
  // The mouse, the cursor widget and the force-feedback device.
  QxAppSetGameMouseDrag(1);
  TheForceMouse().Init(QxAppGetWindow());
  TheForceMouse().Play(50000, 100, 1000);
  input.cursor = std::make_unique<CGMMouse>();
  input.cursor->SetShape(0);
  ShowCursorWidget(0);
  // While locked, SetCursorPos ignores moves; SetFieldInput(2) is what clears the lock.
  input.cursorLocked = 1;
  input.cursorX = kGameObjectScreenWidth / 2;
  input.cursorY = kGameObjectScreenHeight / 2;

  bossTable = std::make_unique<GhAppearBossInfo>();
  pendingStage.reserve(8);
  leaderBounds = std::make_unique<ObjBoundVolume>();

  // Seeding with 1 gives the same random sequence on every start.
  platform::srand(1);
  platform::setSystemCursor(platform::SystemCursor::None);

  BuildData();
  g_gameMain = this;
  // A game whose data was refused is not built further and never runs.
  if (refused_) return;
  // Set only after the refusal check: the destructor keys the interface teardown, the timer
  // removal and the engine shutdown on this flag.
  running_ = true;
  InstallSceneCamerasMaker(&FieldSceneCamerasMaker());
  menuAgency = &MenuAgency();
  // The cursor animates at 7.5 steps a second and reports to the menu agency, which the destructor
  // detaches before freeing the cursor.
  input.cursor->SetTimerRate(kGameObjectCursorRate);
  input.cursor->AttachReceiver(menuAgency);
  ShowCursorWidget(0);
  battleSystem = std::make_unique<CBattleSys>(menuAgency);
  LendBattleItemCallbacks();
  SetShopSaleList(&shopSales);

  mode = kModeEvents;
  savedMode = 0;
  fieldInputState = 0;
  showStageBanner = 1;
  encounterMask = 1;

  cutscenes = std::make_unique<ScenePlayerHolder>();
  talkRunner = std::make_unique<TalkRunner>(kGameObjectScreenWidth, kGameObjectScreenHeight);
  talkRunner->LoadScript(kGameObjectTalkScript);
  // The settings play through the music player built in BuildData; no 3D hardware value (0)
  // selects software rendering, which ApplyDisplaySettings reads.
  settings = std::make_unique<CSystemConfig>(music.get());
  settings->softwareRendering = Hardware3DValue == 0 ? 1 : 0;
  transition = std::make_unique<ScreenTransition>();
  overlay = std::make_unique<DebugOverlay>(this);
  consoleGame = std::make_unique<GameConsole>(*this);
  console = std::make_unique<Console>(*consoleGame, *overlay);
  terrainBoundary = std::make_unique<TerrainBoundary>();

  // Takes raw pointers to the parts built above, so it must follow them; the destructor calls
  // GameUIDestroy before resetting those parts.
  GameUICreate(&g_gameDataBase, msoulResource.get(), itemPool.get(), eventRunner.get(), settings.get());

  // Registered last, at 30 calls a second in slot 1; the destructor clears the same slot with a
  // null callback.
  QxTimerSet(1, kGameObjectFrameRate, GameFrameCallback, 1);
  pendingBattleEvent = 0;
}

// The running game's parts go first, the interface before the settings it was given; the cursor
// goes last, and the system arrow comes back only when a cursor was built (the full constructor).
CGameMain::~CGameMain() {
  if (running_) {
    GameUIDestroy();
    settings.reset();
    terrainBoundary.reset();
    scene.reset();
    SetShopSaleList(nullptr);
    console.reset();
    consoleGame.reset();
    overlay.reset();
    battleSystem.reset();
    talkRunner.reset();
  }
  msoulResource.reset();
  soulResReader.reset();
  eventRunner.reset();
  cutscenes.reset();
  music.reset();
  transition.reset();
  screenCapture.reset();
  if (input.cursor) input.cursor->AttachReceiver(nullptr);
  itemPool.reset();
  society.reset();
  if (running_) {
    InstallSceneCamerasMaker(nullptr);
    QxTimerSet(1, kGameObjectFrameRate, nullptr, 0);
    QxEngineShutdown(1);
  }
  if (input.cursor) {
    input.cursor.reset();
    platform::setSystemCursor(platform::SystemCursor::Arrow);
  }
  if (g_gameMain == this) g_gameMain = nullptr;
}

bool CGameMain::DataRefused() const { return refused_; }

// The control built by BuildData is freed when replaced.
void CGameMain::ReplaceBattleControlForTest(std::unique_ptr<BattleControl> control) { battle_ = std::move(control); }

// Each callback captures this, so the battle agency reaches this game object; openItemWindow is
// assigned directly, the rest go through the agency's setters, and lending again replaces the
// earlier set.
void CGameMain::LendBattleItemCallbacks() {
  BattleAgency& agency = *BattleAgency::Instance();
  agency.openItemWindow = [this] { OpenBattleItemWindow(*this); };
  agency.SetAddItemProc([this](const BattleItemGift& gift) { AddBattleItem(*this, gift.type, gift.id, gift.count); });
  agency.SetItemCountProc([this] { return SelectedBattleItemCount(*this); });
  agency.SetSelectedItemProc([this] { return SelectedBattleItemId(*this); });
  agency.SetSelectedItemPictureProc([this] { return SelectedBattleItemPicture(*this); });
  agency.SetUseItemProc([this](int count) { UseSelectedBattleItem(*this, count); });
}

}  // namespace game
