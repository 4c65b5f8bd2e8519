// The demo data set: the smallest set of data files with which the game plays from its title
// through a new game, a talk with a choice, a cut-scene with a question and a battle, a walk
// from the village into the forest and a battle there. Every file is made here, in memory, by
// the project's format writers; the same bytes on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// Relative path ('/' separated, as the game's data folder holds it) to the file's bytes.
using DemoFiles = std::map<std::string, std::vector<std::uint8_t>>;

// The names the game and the files refer to each other by.
inline constexpr const char* kDemoFirstStage = "a004.SB";   // hero choice 1: the village
inline constexpr const char* kDemoSecondStage = "a013.SB";  // hero choice 2: the forest
inline constexpr const char* kDemoBattleStage = "b001";     // the battle scene "b001.sb"
inline constexpr const char* kDemoNpcModel = "Elder";       // creature/Elder.MCB
// The elder's actor id: the stage's dummy and the NPC table entry; its letter "k" makes him a
// person the leader talks to, and its number his object number.
inline constexpr const char* kDemoNpcId = "k001";
inline constexpr int kDemoNpcSwitch = 1;  // the elder's scene switch: his entry of the NPC table
inline constexpr const char* kDemoTalkName = "elder";       // his talk in "talk.pt" and its event
// The village's well: the NPC table's second entry, a thing standing in the field (its id's
// letter is no talker's), east of the entrance; creature/Well.MCB.
inline constexpr const char* kDemoWellModel = "Well";
inline constexpr const char* kDemoWellId = "w002";
inline constexpr const char* kDemoEnemyModel = "Slime";     // creature/battle/Slime.MCB
inline constexpr const char* kDemoCutscene = "meet";        // scripts/meet.spb
inline constexpr const char* kDemoDialogFile = "meet.dlg";  // resource/meet.dlg
// The battle starts the effect set "<model>e<action>" (three digits) named by a fighter's model
// and the creature action it plays: the slime's when a hit knocks it down on its fall (3), the
// first hero's when he sings on the battle models' song action.
inline constexpr int kDemoSongAction = 3;                   // the heroes' battle models only
inline constexpr const char* kDemoHitEffect = "Slimee003";  // Data/Efficacy/Slimee003.efc
inline constexpr const char* kDemoSongEffect = "m001e003";  // Data/Efficacy/m001e003.efc
inline constexpr const char* kDemoVoice = "voice01.wav";    // waves/voice01.wav, the elder's greeting
inline constexpr int kDemoEnemyId = 40;
// The same creature when it fights on a timer: the battle is lost unless it is beaten in time.
inline constexpr int kDemoFierceEnemyId = 41;
// The same creature, small, that comes out in the forest: beaten only when it is down.
inline constexpr int kDemoForestEnemyId = 42;
inline constexpr int kDemoForestEncounterSteps = 150;  // walked steps in the forest before it comes
inline constexpr int kDemoNpcEntryPoint = 1;  // the stages' entry point key: the village entrance
// The village's exit leads to the forest's entry point 1, the forest's exit back to the
// village's entry point 2, beside that exit.
inline constexpr int kDemoVillageReturnPoint = 2;
inline constexpr const char* kDemoBrookWave = "brook";  // waves/brook.wav, the forest's brook
// The first hero's own record 1, which the elder teaches him after the slime's battle; the
// message board shows msoul text 16 before its name.
inline constexpr int kDemoLearnedRecord = 1;
inline constexpr const char* kDemoLearnedRecordName = "聖歌";  // UTF-8, Big5 in the files
inline constexpr int kDemoLearnedText = 16;
// The medicine puzzle's prize, which the game gives for a solved puzzle: item (7, 266).
inline constexpr int kDemoPuzzlePrizeType = 7;
inline constexpr int kDemoPuzzlePrizeId = 266;
// The heroes' names (UTF-8, Big5 in the files), the same wherever the game shows one: the hero
// choice, the records, the talks' lines the player speaks and the battle's result.
inline constexpr const char* kDemoFirstHeroName = "青嵐";
inline constexpr const char* kDemoSecondHeroName = "紫鈴";

// Every file of the demo.
DemoFiles BuildDemoFiles();

// Writes the files below `root` (made when missing); false when a file cannot be written.
bool WriteDemoFolder(const DemoFiles& files, const std::filesystem::path& root);

// The parts of the set, each adding its files.
void AddResourceFiles(DemoFiles& files);
void AddStageFiles(DemoFiles& files);
void AddCreatureFiles(DemoFiles& files);
void AddBattleFiles(DemoFiles& files);
void AddCutsceneFiles(DemoFiles& files);
void AddMediaFiles(DemoFiles& files);
void AddEffectFiles(DemoFiles& files);

// Shown text: UTF-8 in the builder's source, Big5 in the files.
std::string Big5(std::string_view utf8);
// The bytes of a text file.
std::vector<std::uint8_t> DemoTextBytes(std::string_view text);

}  // namespace demo
