/*
 * Runs a battle from start to teardown. The constructor loads the lasting services (action table,
 * hit vertices, cursor, camera, the script's files and keys), registers the object as
 * g_battleSystem and hooks the menu window's input. StartBattle checks everything that could
 * refuse a battle before it changes any state, then builds the scene, begins the script, creates
 * the hero, spawns the first wave and enters the first control state. Update advances world logic
 * once every logicDivisor calls, and UpdateFrame steps the current state and the camera. The
 * outcome lives in CBattleScript's outcome field, which the end paths set and read before TearDown
 * puts everything back.
 */
#include "game/battle/battle_system.h"

#include <algorithm>
#include <set>

#include "engine/audio/qx_sound.h"
#include "engine/core/qx_core.h"
#include "game/battle/after_image.h"
#include "game/battle/arena_edges.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_console.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_waves.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/battle/thrown_weapons.h"
#include "game/battle/traps.h"
#include "game/components/engine_helpers.h"
#include "game/components/society_ext.h"
#include "game/data/party_leader.h"
#include "game/effects/player_hero.h"
#include "game/interface/menu_agency.h"
#include "game/interface/sp_kernel.h"
#include "game/world/scene_file.h"
#include "library/keyinput.h"

namespace game {
namespace {

constexpr char kBattleHitVertexFile[] = "HitVertice.txt";
constexpr char kBattleScriptFile[] = "sbe.sc";
constexpr char kBattleThrowFile[] = "scriptdata.txt";
// LoadHitVertices puts this directory in front of the hit-vertex file name. The script and throw
// file names go to CBattleScript as they stand.
constexpr char kBattleHitVertexDirectory[] = ".\\Creature\\battle\\";
// The game database's file, which holds the heroes' and the enemies' records.
constexpr char kBattleRecordsFile[] = "resource\\RiZiri.res";
// The cursor is locked to this centre, and the orbit camera is fed it as a mouse position.
constexpr int kBattleScreenCentreX = 320;
constexpr int kBattleScreenCentreY = 240;

}  // namespace

// Setup clears window, so window has to be assigned after it. InstallInputHook then finds the
// window and hooks it.
CBattleSys::CBattleSys(CMenuAgency* inputWindow) {
  Setup();
  active = 1;
  g_battleSystem = this;
  window = inputWindow;
  InstallInputHook();
}

// g_battleSystem is cleared only while it still points here, so a battle system registered later
// keeps its pointer.
CBattleSys::~CBattleSys() {
  // The game that would take a won fight's gains is going: the battle is only taken down.
  if (inBattle) TearDown();
  actionSets.reset();
  if (g_battleSystem == this) g_battleSystem = nullptr;
  ReleaseServices();
}

// Fills every member from nothing. It loads the action table, hit vertices, the cursor sprite and
// the script's battle and throw files, then binds key slots 0 to 3.
void CBattleSys::Setup() {
  window = nullptr;
  inBattle = 0;
  savedFieldCamera = 0;
  enemyCount = 0;
  scene.reset();
  logicPaused = 0;
  actionSets = std::make_unique<std::vector<BattleActionSet>>();
  LoadActionTable(*actionSets);
  display.Init(this);
  LoadHitVertices(kBattleHitVertexFile);
  cursor.Create("cursor00", 24, 24, 3, 5);
  cursor.SetColorKey(0, 0, 255);
  CBattleCamera::Instance()->Setup();
  CBattleScript* script = CBattleScript::Instance();
  script->LoadScripts(kBattleScriptFile);
  script->LoadThrowData(kBattleThrowFile);
  state = nullptr;
  suspended = 0;
  hero.reset();
  for (auto& enemy : enemies) enemy.reset();
  logicDivisor = 1;
  console = std::make_unique<CBattleConsole>();
  arenaEdges = std::make_unique<CArenaEdges>();
  ::vkt::CGBSControl* keys = ::vkt::CGBSControl::Instance();
  keys->DefineKeyBoard(0, 'A');
  keys->DefineKeyBoard(1, 'D');
  keys->DefineKeyBoard(2, 'S');
  keys->DefineKeyBoard(3, 'W');
  lastWord = 0;
}

// Releases the singletons this battle used. CBattleScript is created again by its next Instance()
// call.
void CBattleSys::ReleaseServices() {
  CBattleCamera::Release();
  ::vkt::CGBSControl::CleanClear();
  CAfterImage::Release();
  CBattleScript::Release();
  BattleAgency::Release();
  shots.clear();
  console.reset();
  arenaEdges.reset();
}

// Does nothing without a window. StartBattle calls it again, so each battle hooks the window it
// runs in. The lambda narrows the hook's pointer-sized words to int.
void CBattleSys::InstallInputHook() {
  if (!window) return;
  window->SetHook([](std::intptr_t type, std::intptr_t packed, std::intptr_t word1, std::intptr_t word2) {
    return BattleInputHook(static_cast<int>(type), static_cast<int>(packed), static_cast<int>(word1),
                           static_cast<int>(word2));
  });
}

// Keeps the name a single file name: 1 to 255 characters, no slash or backslash, and no "..". For
// example, "arena01" passes, while "a..b" and "x/y" are refused.
bool CBattleSys::IsValidSceneName(const std::string& name) {
  if (name.empty() || name.size() > BattleStartInfo::kMaxNameLength) return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  return name.find("..") == std::string::npos;
}

bool CBattleSys::LoadHitVertices(const std::string& fileName) {
  return ReadHitVertexFile(std::string(kBattleHitVertexDirectory) + fileName, hitVertices);
}

// Returns 0 and leaves the system untouched when any check fails: already in battle, no society,
// no window, a bad scene name, no party leader, an unloadable fighter file or a refused scene.
// Only after these checks does it copy the start record.
int CBattleSys::StartBattle(const BattleStartInfo& info) {
  if (inBattle || !Society() || !window || !IsValidSceneName(info.sceneName)) return 0;
  const CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  if (!leader) return 0;
  if (const std::string refused = RefusedFighterFile(info, *leader); !refused.empty()) {
    ReportUnloadableFile(refused);
    return 0;
  }
  // Nor is a battle whose ground cannot be read: its scene is read first, and one that is
  // missing or damaged refuses the battle before anything has changed.
  std::unique_ptr<SceneFile> battleScene = SceneFile::OpenBattleScene(info.sceneName);
  if (const SceneData& ground = battleScene->Data(); ground.Refused()) {
    ReportUnloadableFile(ground.directory + ground.name);
    return 0;
  }

  // The second word is the script key that Begin receives below.
  startWords = {info.word0, info.scriptKey, info.words23[0], info.words23[1]};
  enemyIdsCopy = info.enemyIds;
  extraList = info.secondList;
  sceneName = info.sceneName;
  secondName = info.secondName;
  lastWord = info.lastWord;
  enemyList.clear();
  // Each listed id becomes one entry with a zero second field. FightWon and FightDecided both need
  // enemyCursor to reach the end of this list.
  for (const std::int32_t id : enemyIdsCopy) enemyList.push_back({id, 0});
  enemyCursor = 0;
  resultSettled = false;

  InstallInputHook();
  SetMenuEscapeTarget(window);
  // The field camera node is kept here and cleared. TearDown hands it back.
  if (auto* fieldSociety = dynamic_cast<CSocietyExt*>(Society())) {
    savedFieldCamera = fieldSociety->CameraNode();
    fieldSociety->SetCameraNode(0);
  }
  scene = std::move(battleScene);
  scene->BuildWorld();
  arenaEdges->Build(GroundNode());
  // The script begins before the hero exists. It clears the outcome left by the last battle and,
  // for the trap battle, sets up traps through SetupTraps.
  CBattleScript::Instance()->Begin(this, startWords[1]);
  QxCdPlayTrack(BattleAgency::Instance()->GetMusicTrack(), 1);
  music = std::make_unique<CXWave>();
  // Syncing counterDivisor_ keeps Update from restarting the counter on its first call.
  logicCounter_ = 0;
  counterDivisor_ = logicDivisor;
  // TearDown undoes the scene, the camera node and the sounds. inBattle is still 0 here, because
  // only EnterControlState(1) sets it.
  if (!CreateHero(leader->id)) {
    TearDown();
    return 0;
  }
  SpawnWave(1);
  EnterControlState(1);
  return 1;
}

// Returns the file the player is told about, or empty when every fighter can load. The hero is
// checked first: a leader with no model is blamed on the records file. Enemies are checked once
// per distinct id, so the ids {3, 3, 7} check 3 and then 7. An unknown id blames enemyListFile
// when that is given, else the records file.
std::string CBattleSys::RefusedFighterFile(const BattleStartInfo& info, const CGDMainManSoul& leader) const {
  const auto refusedFile = [this](const CGDManSoul& soul, const std::string& model) -> std::string {
    if (!CFightingMan::ModelFileReads(model)) return CFightingMan::ModelPath(model);
    if (!FindActionSet(*actionSets, CFightingMan::ActionSetKey(soul.id, soul.headValue))) return kActionTablePath;
    return {};
  };
  const char* heroModel = CFMaster::ModelFileFor(leader.id, leader.headValue);
  if (!heroModel) return kBattleRecordsFile;
  if (std::string refused = refusedFile(leader, heroModel); !refused.empty()) return refused;
  std::set<std::int32_t> checked;
  for (const std::int32_t id : info.enemyIds) {
    if (!checked.insert(id).second) continue;
    const CGDEnemySoul* enemy = g_gameDataBase.FindEnemySoul(id);
    if (!enemy) return info.enemyListFile.empty() ? kBattleRecordsFile : info.enemyListFile;
    const std::string model = CFEnemy::ModelFileOf(*enemy);
    if (model.empty()) return kBattleRecordsFile;
    if (std::string refused = refusedFile(*enemy, model); !refused.empty()) return refused;
  }
  return {};
}

// Reuses a hero object left from before. It places the hero at the origin facing -y, then ticks
// once with 0.
int CBattleSys::CreateHero(int heroId) {
  if (!hero) hero = std::make_unique<CFMaster>();
  if (!hero->Load(this, heroId)) return 0;
  static constexpr float kOrigin[3] = {0.0f, 0.0f, 0.0f};
  static constexpr float kFacing[3] = {0.0f, -1.0f, 0.0f};
  if (!PlaceHero(kOrigin, kFacing, nullptr)) return 0;
  hero->Tick(0);
  return 1;
}

QxNodeHandle CBattleSys::GroundNode() const {
  return scene && scene->World() ? scene->World()->TerrainNode() : 0;
}

// Only the snap result -3 counts as placed. Any other result shows the scene message and gives 0,
// and so does a missing node, scene or world, which leaves result at -1.
int CBattleSys::PlaceHero(const float* position, const float* direction, const float* up) {
  const QxNodeHandle node = hero ? hero->ModelNode() : 0;
  int result = -1;
  if (node && scene && scene->World()) {
    QxNodeMatrixFromPlacement(node, position, direction, up);
    result = QxNodeSnapToTerrain(node, scene->World()->Terrain(), 0.0f, 0);
  }
  if (result != -3) ShowMessageBox(kSceneMessage);
  return result == -3 ? 1 : 0;
}

// A won fight is closed first (music stopped, result settled), while its fighters still exist for
// the settlement.
int CBattleSys::EndBattle() {
  if (!inBattle) return 0;
  if (FightWon()) CloseTheWonFight();
  TearDown();
  return 1;
}

bool CBattleSys::FightWon() const {
  return CBattleScript::Instance()->outcome == 1 && enemyCursor >= enemyList.size();
}

// Always false while listed enemies remain. Otherwise it is true for a won outcome, or for an
// undecided one whose win is foreseen once the dying have died. A lost outcome (-1) gives false.
bool CBattleSys::FightDecided() {
  if (enemyCursor < enemyList.size()) return false;
  CBattleScript* script = CBattleScript::Instance();
  return script->outcome == 1 || (script->outcome == 0 && script->WinForeseen(this));
}

void CBattleSys::CloseTheWonFight() {
  QxCdStop();
  SettleOnce();
}

// Does nothing once resultSettled is set.
void CBattleSys::SettleOnce() {
  if (resultSettled) return;
  MarkEndedEnemies();
  CSysState::SettleResult(this);
}

// The society's camera node is restored before the scene is released. Divisor, pause and suspend
// flags go back to their starting values so that the next battle runs from a clean state.
void CBattleSys::TearDown() {
  StopSounds();
  if (console) console->Close();
  hero.reset();
  ClearEnemies(nullptr);
  // A battle ended while its last enemy dies leaves no creature for the death camera, one
  // ended in a grab no hero to ride along with (the next battle's nodes may take his handle),
  // and none leaves a target, a song or a right click waiting to the next.
  CBattleCamera* camera = CBattleCamera::Instance();
  camera->ResetFollow();
  camera->Detach();
  camera->ForgetSightSubject();
  CMasterState::ForgetTargets();
  ClearTraps();
  shots.clear();
  display.Hide();
  if (arenaEdges) arenaEdges->ClearMarker();
  if (auto* fieldSociety = dynamic_cast<CSocietyExt*>(Society())) fieldSociety->SetCameraNode(savedFieldCamera);
  scene.reset();
  state = nullptr;
  inBattle = 0;
  logicDivisor = 1;
  // An aim, a song or an item window may pause or suspend the battle as it ends: the next one
  // starts running.
  logicPaused = 0;
  suspended = 0;
  cursor.SetVisible(0);
  cursor.Update();
  CAfterImage* trail = CAfterImage::Instance();
  trail->Clear();
  trail->SetSource(nullptr);
}

int CBattleSys::IsInBattle(int* outcome) const {
  if (outcome) *outcome = CBattleScript::Instance()->outcome;
  return inBattle;
}

// Escaping counts as a win only when FightDecided holds, and as a loss otherwise. EndBattle then
// settles the result only if FightWon also holds.
void CBattleSys::EndByEscape() {
  if (!inBattle) return;
  CBattleScript::Instance()->outcome = FightDecided() ? 1 : -1;
  EndBattle();
}

// Unlike EndBattle, this closes the fight as won without checking FightWon, even with listed
// enemies left.
int CBattleSys::ForceEndBattle() {
  if (!inBattle) return 0;
  CBattleScript::Instance()->outcome = 1;
  CloseTheWonFight();
  TearDown();
  return 1;
}

// Clears action flag 1 on every creature and records the outcome. It then hands control to the
// system state with the won or lost code, and the battle keeps running.
void CBattleSys::DeclareResult(int won) {
  if (!inBattle || resultSettled) return;
  if (hero && hero->Creature()) hero->Creature()->ClearActionFlags(1);
  for (int i = 0; i < enemyCount; ++i)
    if (enemies[i] && enemies[i]->Creature()) enemies[i]->Creature()->ClearActionFlags(1);
  CBattleScript::Instance()->outcome = won ? 1 : -1;
  SetState(CSysState::Instance(), won ? kStateWon : kStateLost);
}

// The world advances once every logicDivisor calls, and the counter restarts whenever the divisor
// changes. With the divisor at 10, for example during a controller shot, the world updates on
// every tenth call.
int CBattleSys::Update(int ticks) {
  if (!inBattle || !scene || logicPaused) return 0;
  if (counterDivisor_ != logicDivisor) {
    counterDivisor_ = logicDivisor;
    logicCounter_ = 0;
  }
  if (++logicCounter_ >= logicDivisor) {
    if (scene->World()) scene->World()->Update(ticks);
    logicCounter_ = 0;
  }
  return 1;
}

// The state step can end the battle, so inBattle is checked again before the camera clears its
// sight line.
int CBattleSys::UpdateFrame(int frame) {
  if (!inBattle || suspended) return 0;
  cursor.Update();
  vkt::SpKernelUpdate(frame);
  if (state) state->Step(this, frame);
  if (inBattle) CBattleCamera::Instance()->ClearSightToSubject(*this, frame);
  return 1;
}

int CBattleSys::OnInput(int type, int packed, int word1, int) {
  if (suspended || !state) return 0;
  return state->OnMessage(this, type, packed, word1);
}

// packed holds x in its low 16 bits and y in its high 16 bits: 0x00F00140 gives x 320 and y 240.
// Mouse events reach the sprite kernel before the battle state sees them.
int BattleInputHook(int type, int packed, int word1, int word2) {
  if (!g_battleSystem) return 0;
  const int x = packed & 0xFFFF, y = (packed >> 16) & 0xFFFF;
  if (type == CMenuAgency::kHookLButtonDown) vkt::SpKernelMouseDown(x, y);
  else if (type == CMenuAgency::kHookLButtonUp) vkt::SpKernelMouseUp(x, y);
  else if (type == CMenuAgency::kHookMouseMove || type == CMenuAgency::kHookDrag) vkt::SpKernelMouseMove(x, y);
  return g_battleSystem->OnInput(type, packed, word1, word2);
}

void CBattleSys::SetState(CGBSState* newState, int code) {
  state = newState;
  stateCode = code;
}

// Does nothing while already held. It saves the given code, or the current one when code is 0;
// Resume restores it.
void CBattleSys::RequestState240(int code) {
  if (stateCode == kStateHeld) return;
  savedStateCode = code ? code : stateCode;
  stateCode = kStateHeld;
}

// The first call enters the battle: it sets inBattle, stops the camera and starts the system
// state. Later calls pick CMVunState for the first hero and CMRykState otherwise.
void CBattleSys::EnterControlState(int first) {
  if (first) {
    inBattle = 1;
    CBattleCamera::Instance()->mode = CBattleCamera::kNone;
    SetState(CSysState::Instance(), 0);
    return;
  }
  CGBSState* heroState = hero && hero->loaded == kFirstHero ? static_cast<CGBSState*>(CMVunState::Instance())
                                                             : static_cast<CGBSState*>(CMRykState::Instance());
  SetState(heroState, 0);
}

// Each mask bit pauses one group: enemies with their shots, the hero, or the world logic. 0xFFFF
// covers all of them.
void CBattleSys::SetPaused(int paused, int mask) {
  if (mask & kPauseEnemies) {
    for (int i = 0; i < enemyCount; ++i)
      if (enemies[i]) enemies[i]->SetActive(!paused);
    for (const auto& shot : shots) shot->SetSuspended(paused);
  }
  if ((mask & kPauseHero) && hero) hero->SetActive(!paused);
  if (mask & kPauseLogic) logicPaused = paused;
}

int CBattleSys::Suspend() {
  SetCursorMode(kCursorHidden);
  SetPaused(1, 0xFFFF);
  suspended = 1;
  display.Suspend();
  return 1;
}

// Restores everything Suspend stopped, then returns to the orbit camera and to the state code
// saved by RequestState240 or BeginControllerShot.
int CBattleSys::Resume() {
  suspended = 0;
  SetCursorMode(kCursorLockedCentre);
  SetPaused(0, 0xFFFF);
  if (hero) hero->RefreshGauges();
  display.Resume();
  CBattleCamera* camera = CBattleCamera::Instance();
  camera->Activate();
  camera->mode = CBattleCamera::kOrbit;
  stateCode = savedStateCode;
  // The window that held the battle took Escape with the rest of the keys and let it go as it
  // closed: the battle takes it back with its input.
  SetMenuEscapeTarget(window);
  return 1;
}

// kCursorHidden hides the cursor and returns at once. Frame 0 leaves a free cursor at the centre.
// kCursorLockedCentre unlocks the cursor while moving it to the centre, then locks it there. Every
// shown mode also moves the mouse to the centre and gives the orbit that same point.
int CBattleSys::SetCursorMode(int frame) {
  if (frame == kCursorHidden) {
    cursor.SetVisible(0);
    cursor.Update();
    return 0;
  }
  cursor.SetVisible(1);
  cursor.SetFrame(frame);
  if (frame == 0) {
    cursor.SetCentred(0);
    cursor.SetLocked(0);
    cursor.SetPosition(kBattleScreenCentreX, kBattleScreenCentreY);
  } else if (frame == kCursorLockedCentre) {
    cursor.SetCentred(1);
    cursor.SetLocked(0);
    cursor.SetPosition(kBattleScreenCentreX, kBattleScreenCentreY);
    cursor.SetLocked(1);
  }
  cursor.Update();
  QxMouseSetPosition(kBattleScreenCentreX, kBattleScreenCentreY);
  CBattleCamera::Instance()->orbit->GetMouseMessage(kBattleScreenCentreX, kBattleScreenCentreY, 0);
  return 0;
}

// Copies 12 floats of baseMatrix and slows the world logic to every tenth call. It saves the state
// code for EndControllerShot and returns the controller's selection result.
int CBattleSys::BeginControllerShot(const float* position, const float* direction, const float* baseMatrix) {
  cursor.SetVisible(0);
  cursor.Update();
  QxCdPause();
  CBattleCamera* camera = CBattleCamera::Instance();
  QxNodeMatrixFromPlacement(camera->engineCamera, position, direction, nullptr);
  std::copy(baseMatrix, baseMatrix + 12, camera->baseMatrix.begin());
  camera->mode = CBattleCamera::kController;
  const int selected = camera->controller->SelectController(CBattleCamera::kControllerShot);
  logicDivisor = 10;
  savedStateCode = stateCode;
  stateCode = kStateControllerShot;
  return selected;
}

// The orbit restarts along the hero's facing, or along -y without a hero model. Logic speed and
// state code go back to what they were before the shot.
void CBattleSys::EndControllerShot() {
  cursor.SetVisible(1);
  cursor.Update();
  QxCdResume();
  CBattleCamera* camera = CBattleCamera::Instance();
  float facing[3] = {0.0f, -1.0f, 0.0f};
  if (hero && hero->ModelNode()) QxNodeGetWorldFrame(hero->ModelNode(), nullptr, facing, nullptr);
  camera->InitOrbit(facing);
  camera->orbit->GetMouseMessage(kBattleScreenCentreX, kBattleScreenCentreY + 1, 1);
  camera->mode = CBattleCamera::kOrbit;
  camera->Update(this, -1);
  logicDivisor = 1;
  stateCode = savedStateCode;
}

int CBattleSys::LookupLimit(int subject, int attribute) const {
  return CBattleScript::Instance()->LookupLimit(subject, attribute);
}

// Index -1 selects every enemy. Shots get the divisor whatever the index.
void CBattleSys::SetEnemyFrameDivisor(int index, int divisor) {
  for (int i = 0; i < enemyCount; ++i)
    if ((index == -1 || index == i) && enemies[i] && enemies[i]->Creature())
      enemies[i]->Creature()->SetFrameDivisor(divisor);
  SetShotFrameDivisor(divisor);
}

void CBattleSys::SetHeroFrameDivisor(int divisor) {
  if (hero && hero->Creature()) hero->Creature()->SetFrameDivisor(divisor);
}

void CBattleSys::SetShotFrameDivisor(int divisor) {
  for (const auto& shot : shots) shot->SetFrameDivisor(divisor);
}

// Each shot aims at the hero's model node, or at 0 without a hero.
void CBattleSys::AddShot(std::unique_ptr<CXShot> shot) {
  if (!shot) return;
  shot->targetNode = hero ? hero->ModelNode() : 0;
  shots.push_back(std::move(shot));
}

// Each shot that has hit builds its hit message before erase destroys it, and the hero receives
// the message. Only the first finished shot is removed per call. Every shot is dropped once the
// hero is out of the fight.
int CBattleSys::UpdateShots() {
  for (auto shot = shots.begin(); shot != shots.end();) {
    if (!(*shot)->HasHit()) {
      ++shot;
      continue;
    }
    FighterMessage hit;
    (*shot)->MakeHitInfo(hit);
    shot = shots.erase(shot);
    if (hero) hero->ReceiveMessage(hit);
  }
  const auto finished = std::find_if(shots.begin(), shots.end(), [](const auto& shot) { return shot->IsFinished(); });
  if (finished != shots.end()) shots.erase(finished);
  if (hero && (hero->statusFlags & CFightingMan::kOutOfFight)) shots.clear();
  return 1;
}

// Kinds 1 to 3 load a jingle. Any other kind replays whatever music already holds.
void CBattleSys::PlayJingle(int kind) {
  if (!music) music = std::make_unique<CXWave>();
  static constexpr const char* kJingles[] = {nullptr, "music1", "victory", "majorDie"};
  if (kind >= 1 && kind <= 3) music->Load(kJingles[kind]);
  music->Play(1);
}

void CBattleSys::StopSounds() {
  for (auto* wave : {&secondWave, &music}) {
    if (!*wave) continue;
    (*wave)->Free();
    wave->reset();
  }
}

// Replaces any trap manager already present.
void CBattleSys::SetupTraps(int level, int period, const float* points, int count) {
  trapManager = std::make_unique<CXPTrapManager>(this, level, period, points, count);
}

void CBattleSys::UpdateTraps(int ticks) {
  if (trapManager) trapManager->Update(ticks);
}

void CBattleSys::ClearTraps() { trapManager.reset(); }

// Each level adds 0.2 to the precision: level 5 gives 1.0.
int CBattleSys::SetMousePrecision(int level) {
  CBattleCamera::Instance()->orbit->SetMousePrecision(static_cast<float>(level) * 0.2f);
  return 1;
}

// An index outside 0 to kMaxEnemies - 1 gives null.
CFEnemy* CBattleSys::Enemy(int index) const {
  return index >= 0 && index < kMaxEnemies ? enemies[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace game
