// The one battle system of the game. Built once by the game object, idle between battles; a
// battle starts from a BattleStartInfo and runs inside the game's frame until its system
// control state ends it. It owns the battle scene, the hero and up to five enemies, the thrown
// weapons, the traps, the battle cursor, the display, the debug console, the battle sound and
// the arena edges, and it drives the current control state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/battle/battle_display.h"
#include "game/battle/battle_files.h"
#include "game/battle/battle_start_info.h"
#include "game/components/society.h"
#include "game/interface/sp_image.h"

namespace game {

class CArenaEdges;
class CBattleConsole;
class CFEnemy;
class CFMaster;
class CFightingMan;
class CGBSState;
class CGDMainManSoul;
class CMenuAgency;
class CXPTrapManager;
class CXShot;
class CXWave;
class SceneFile;

class CBattleSys : public CGCBase {
 public:
  static constexpr int kMaxEnemies = 5;
  // State codes the battle system itself sets.
  static constexpr int kStateHeld = 240;
  static constexpr int kStateControllerShot = 320;
  static constexpr int kStateWon = 901;
  static constexpr int kStateLost = 911;
  // End marks of an enemy list entry.
  static constexpr std::int32_t kEndEscaped = 0xB000;
  static constexpr std::int32_t kEndDead = 2;
  static constexpr std::int32_t kEndParalysed = 0x200;
  // The hero kinds.
  static constexpr int kFirstHero = 0x10000;
  static constexpr int kSecondHero = 0x20000;
  // Pause mask bits.
  static constexpr int kPauseLogic = 1;
  static constexpr int kPauseHero = 2;
  static constexpr int kPauseEnemies = 4;
  // Cursor frames.
  static constexpr int kCursorHidden = -1;
  static constexpr int kCursorLockedCentre = 65538;
  // The limit that gives the first enemy's scripted point.
  static constexpr int kLimitFirstPoint = 0x20005;
  static constexpr const char* kSceneMessage = "Invalid scene data!!! Game will crash";

  struct EnemyEntry {
    std::int32_t id = 0;
    std::int32_t endMark = 0;
  };

  // Runs the set-up, stores itself in the global pointer, keeps the window and hands it the
  // input hook.
  explicit CBattleSys(CMenuAgency* window);
  // Ends a running battle, then releases the battle's singletons and what it owns.
  ~CBattleSys() override;

  // 1 when the battle started; 0 (nothing changed) without society or window, for a bad scene
  // name, or when the hero cannot stand on the scene's ground. A fighter that cannot be made
  // (its record, its model or its action set missing or damaged) could not be fought: such a
  // battle is refused before anything changes, the player told with the game's error box
  // naming the file at fault (RefusedFighterFile).
  int StartBattle(const BattleStartInfo& info);
  // 0 when no battle runs, else ends it; 1. A won fight ends as its victory ends it, its disc
  // music stopped and, when its last views were cut short, its result settled first, without
  // its windows.
  int EndBattle();
  // Escape: the battle ends at once, won when the player has decided the fight (FightDecided),
  // settled as letting it play would settle it, else lost.
  void EndByEscape();
  // The in-battle flag; the script's outcome (1 won, -1 lost, 0 undecided) when asked.
  int IsInBattle(int* outcome) const;
  // 0 when no battle runs; else ends it with the outcome won, settled as a won fight; 1.
  int ForceEndBattle();
  // In a battle whose result is not yet settled: every fighter's action cleared, the outcome
  // set (1 won, -1 lost), the system state entered with 901 (won) or 911. A settled fight's
  // result stands: what it gave is neither given again nor taken back.
  void DeclareResult(int won);
  // The fight is won: the outcome is won and no wave is left to spawn.
  bool FightWon() const;
  // The player has decided the fight: no wave is left, and it is won, or still undecided with
  // its win test holding once the deaths playing have played out (every foe beaten: its killing
  // blow landed, stunned, held or fled as the script asks). A lost fight stays lost. Escape wins
  // a decided fight, and the script's lose test no longer ends it while its deaths play.
  bool FightDecided();

  // Slot 1: advances the scene world on every logicDivisor-th call.
  int Update(int ticks) override;
  // Slot 2: the cursor, the sprite kernel and the current state's step.
  int UpdateFrame(int frame) override;
  // Passes an input event to the current state unless suspended.
  int OnInput(int type, int packed, int word1, int word2);

  // ---- For the control states and fighters ----
  void SetState(CGBSState* newState, int code);
  void RequestState240(int code);
  void EnterControlState(int first);
  void SpawnWave(int first);
  int NextWave();
  // The end mark of each enemy in its slot set in its list entry from how it ended: escaped,
  // dead (out of the fight, or its killing blow landed and its death still playing) or
  // paralysed.
  void MarkEndedEnemies();
  // Hands the enemies to out (or deletes them without out); the former count.
  int ClearEnemies(std::vector<std::unique_ptr<CFEnemy>>* out);
  // Kind 2: the dead enemies; kind 1: the living; other kinds 0.
  int CountEnemies(int kind) const;
  void SetPaused(int paused, int mask);
  int Suspend();
  int Resume();
  int SetCursorMode(int frame);
  int BeginControllerShot(const float* position, const float* direction, const float* baseMatrix);
  void EndControllerShot();
  int LookupLimit(int subject, int attribute) const;
  void SetEnemyFrameDivisor(int index, int divisor);
  void SetHeroFrameDivisor(int divisor);
  void SetShotFrameDivisor(int divisor);
  // Takes the shot; its hit target is the hero model's node.
  void AddShot(std::unique_ptr<CXShot> shot);
  int UpdateShots();
  void PlayJingle(int kind);
  void StopSounds();
  void SetupTraps(int level, int period, const float* points, int count);
  void UpdateTraps(int ticks);
  void ClearTraps();
  int SetMousePrecision(int level);

  // ---- Set-up steps and helpers ----
  // A name StartBattle accepts: not empty, at most 255 characters, no separator and no "..".
  static bool IsValidSceneName(const std::string& name);
  // Reads the hit-vertex file of the battle creature directory; true with at least a record.
  bool LoadHitVertices(const std::string& fileName);
  // Places the hero's model from position and directions and snaps it to the ground; 1 when
  // it stands, else the scene message and 0.
  int PlaceHero(const float* position, const float* direction, const float* up);
  // The enemy's model placed and snapped to the ground.
  void PlaceEnemies(const std::array<std::array<float, 3>, kMaxEnemies>& points,
                    const std::array<std::array<float, 3>, kMaxEnemies>& directions);

  CFMaster* Hero() const { return hero.get(); }
  CFEnemy* Enemy(int index) const;
  SceneFile* Scene() const { return scene.get(); }
  // The ground node fighters are snapped to; 0 without a scene.
  QxNodeHandle GroundNode() const;

  // ---- State (declaration order of the battle system's record) ----
  int active = 0;
  std::array<std::int32_t, 4> startWords{};
  std::vector<std::int32_t> enemyIdsCopy;
  std::vector<std::int32_t> extraList;
  std::string sceneName;
  std::string secondName;
  std::unique_ptr<CBattleConsole> console;
  CGBSState* state = nullptr;  // not owned: the control states are singletons
  std::unique_ptr<CFMaster> hero;
  std::array<std::unique_ptr<CFEnemy>, kMaxEnemies> enemies;
  std::vector<std::unique_ptr<CXShot>> shots;
  std::vector<EnemyEntry> enemyList;
  std::size_t enemyCursor = 0;  // the next entry to spawn
  int enemyCount = 0;
  int stateCode = 0;
  int savedStateCode = 0;
  int inBattle = 0;
  CMenuAgency* window = nullptr;
  std::vector<HitVertexRecord> hitVertices;
  QxNodeHandle savedFieldCamera = 0;
  std::unique_ptr<SceneFile> scene;
  int logicPaused = 0;
  CSpImage cursor;
  CUIManager display;
  int suspended = 0;
  int logicDivisor = 1;
  std::unique_ptr<std::vector<BattleActionSet>> actionSets;
  std::unique_ptr<CArenaEdges> arenaEdges;
  std::unique_ptr<CXWave> music;
  std::unique_ptr<CXWave> secondWave;
  std::int32_t lastWord = 0;
  std::unique_ptr<CXPTrapManager> trapManager;
  // The fight's result has been reckoned and given to the hero and the party (once a battle;
  // cleared as a battle starts).
  bool resultSettled = false;

 private:
  void Setup();
  void ReleaseServices();
  // The file that keeps a fighter of the battle from being made, in the game's form
  // ("creature\battle\Slime.MCB"); empty when every fighter can be made. The hero and every
  // enemy of every wave are checked: the record (an enemy id the records lack is the fault of
  // the file that lists it, info.enemyListFile; a record without a model name, or no hero
  // record, "resource\RiZiri.res"), the model, the action set (the action table).
  std::string RefusedFighterFile(const BattleStartInfo& info, const CGDMainManSoul& leader) const;
  // 1 when the hero exists, loaded and standing on the ground.
  int CreateHero(int heroId);
  int CreateEnemy(int slot, int id);  // 1 when loaded and put in the slot; 0 keeps nothing
  // The ring of first-wave start points on which the hero can stand.
  std::vector<std::array<float, 3>> CollectStartPoints();
  void PlaceFirstWave(const int* scriptedValue);
  void InstallInputHook();
  // A won fight ends as its victory ends it: the battle's disc music stopped (a victory cut
  // short would leave it playing on in the field), the result settled once.
  void CloseTheWonFight();
  // The won fight's result reckoned and given, unless it has been already.
  void SettleOnce();
  // Takes off the screen and out of play everything a battle (or a start that failed) has put
  // there, and restores the field camera.
  void TearDown();
  // The floor's outline points for the enemies from `first` on, away from the hero.
  void PlaceAlongOutline(int first, std::array<std::array<float, 3>, kMaxEnemies>& points,
                         std::array<std::array<float, 3>, kMaxEnemies>& directions);

  // The logic calls counted toward logicDivisor, restarted when the divisor changes.
  int logicCounter_ = 0;
  int counterDivisor_ = 1;
};

// The battle system while it lives, else null.
extern CBattleSys* g_battleSystem;

// The input hook the battle hands to the game's input window: pointer events go to the sprite
// kernel, then every event to the battle system's OnInput.
int BattleInputHook(int type, int packed, int word1, int word2);

}  // namespace game
