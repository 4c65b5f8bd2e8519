/*
 * Tests reading fence move files, which hold tables of moves, each a list of steps, and trees of
 * follow-up moves that lead to combo ids. twoTableFile builds a sample file in memory,
 * formats::fnFile serialises it, and ReadFenceMoves parses the bytes back. The parser returns
 * nothing when the version, header, counts, length or tree depth are wrong. Further tests cover
 * finding and checking moves in a table, editing, cloning and filtering CFenceTree, and
 * LoadFenceMoves locating the file beside a model and reporting a damaged file once a run through
 * the message box sink.
 */
#include "game/components/fence_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "platform/debug_trace.h"
#include "platform/message_box.h"
#include "support/temp_folder.h"
#include "tools/formats/fn_writer.h"

namespace {

using formats::FnFile;
using formats::FnMove;
using formats::FnStep;
using formats::FnTree;

FnStep fnStepOf(int action, int length) {
  // A step with only its action and length set; every other field keeps FnStep's defaults.
  FnStep step;
  step.action = action;
  step.length = length;
  return step;
}

// Two tables of three moves: ids 10, 11, 10 (the second 10 a copy), move 11 without steps;
// trees: 10 -> (11 -> (10 with combo 7)), 11 alone with combo 3, 10 -> (11 combo 1, 10 combo 2).
FnFile twoTableFile() {
  FnFile file;
  // Header values the reader hands back unchanged as keptHeader.
  file.kept[0] = 5;
  file.kept[3] = -9;
  FnMove first;
  first.id = 10;
  first.flags = 0x51200000u;
  first.events = {0x00020003u, 0x00050001u};
  FnStep step = fnStepOf(2, 4);
  step.end[1] = 2.5f;
  step.turns[0] = 90.0f;
  step.flags = 0x34000000u;
  step.startOffset = 3;
  step.endTrim = 1;
  step.afterimageRate = 6;
  step.afterimageFade = 2;
  first.steps = {step, fnStepOf(1, 2)};
  FnMove stepless;
  stepless.id = 11;
  // again copies first, including its id 10, but has one step, so each table holds id 10 twice.
  FnMove again = first;
  again.steps = {fnStepOf(0, 1)};
  FnMove other = first;
  other.id = 20;
  // Both tables share stepless and again; only their first move's id differs, 10 or 20.
  file.tables = {{first, stepless, again}, {other, stepless, again}};
  file.trees = {FnTree{10, -1, {FnTree{11, -1, {FnTree{10, 7, {}}}}}}, FnTree{11, 3, {}},
                FnTree{10, -1, {FnTree{11, 1, {}}, FnTree{10, 2, {}}}}};
  return file;
}

std::optional<game::FenceMoveSet> readFn(const FnFile& file) {
  // Serialises the file and parses it back; "test.fn" is the name that goes into any debug text.
  return game::ReadFenceMoves(formats::fnFile(file), "test.fn");
}

std::vector<std::int32_t> idsOf(const game::CFenceTree& tree) {
  // The combo ids CollectIds finds in the tree, in the order it returns them.
  std::vector<std::int32_t> ids;
  tree.CollectIds(ids);
  return ids;
}

TEST(FenceMoves, ReadsTwoTablesSharingTheTrees) {
  const auto set = readFn(twoTableFile());
  ASSERT_TRUE(set);
  EXPECT_EQ(set->keptHeader[0], 5);
  EXPECT_EQ(set->keptHeader[3], -9);
  ASSERT_EQ(set->tables.size(), 2u);
  // MoveCount is the number of moves in a table, three in each here.
  ASSERT_EQ(set->MoveCount(), 3);
  EXPECT_EQ(set->tables[1][0].id, 20);
  EXPECT_EQ(set->tables[1][2].steps.size(), 1u);

  const game::FenceMove& move = set->tables[0][0];
  EXPECT_EQ(move.CameraKind(), 5);
  EXPECT_EQ(move.Kind(), 1);
  EXPECT_EQ(move.Side(), -1);
  EXPECT_FALSE(move.HasCompanion());
  EXPECT_EQ(move.events, (std::vector<std::uint32_t>{0x00020003u, 0x00050001u}));
  // Length 6 is the sum of the two step lengths, 4 and 2.
  EXPECT_EQ(move.Length(), 6);
  const game::FenceStep& step = move.steps[0];
  EXPECT_EQ(step.ActionIndex(), 2);
  EXPECT_EQ(step.EndOffset(1), 2.5f);
  EXPECT_EQ(step.Turn(0), 90.0f);
  EXPECT_EQ(step.FirstFrameRule(), 3);
  EXPECT_EQ(step.TrailKind(), 1);
  EXPECT_EQ(step.Movement(), 0);
  EXPECT_EQ(step.StartOffset(), 3);
  EXPECT_EQ(step.EndTrim(), 1);
  EXPECT_EQ(step.AfterimageRate(), 6);
  EXPECT_EQ(step.AfterimageFadeDivisor(), 2);

  // Tree 0's root has one child, and of its three nodes only the grandchild carries a combo id.
  EXPECT_EQ(set->trees[0]->ChildCount(), 1);
  EXPECT_EQ(idsOf(*set->trees[0]), std::vector<std::int32_t>{7});  // only the grandchild has one
  EXPECT_EQ(idsOf(*set->trees[2]), (std::vector<std::int32_t>{1, 2}));
}

TEST(FenceMoves, ShortStepSizeLeavesTheRestZeroAndAMoveWithoutStepsIsFoundButNotPlayable) {
  FnFile file = twoTableFile();
  file.stepSize = 16;  // cuts every step before its length
  const auto cut = readFn(file);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->tables[0][0].steps[0].ActionIndex(), 2);
  // The action falls within the first 16 bytes of the step and is read; the length does not and
  // reads 0, so the move cannot be played.
  EXPECT_EQ(cut->tables[0][0].steps[0].Length(), 0);
  EXPECT_FALSE(game::FenceMovePlayable(cut->tables[0][0], 3));

  const auto set = readFn(twoTableFile());
  const auto& table = set->tables[0];
  EXPECT_EQ(game::FindFenceMove(table, 11), 1);
  EXPECT_EQ(game::FindFenceMove(table, 10), 0);  // the first of two
  EXPECT_EQ(game::FindFenceMove(table, 99), -1);
  EXPECT_FALSE(game::FenceMovePlayable(table[1], 3));
  // Playable needs steps. Action 2 fits among 3 actions but not among 2, and the stepless move 11
  // is never playable.
  EXPECT_TRUE(game::FenceMovePlayable(table[0], 3));
  EXPECT_FALSE(game::FenceMovePlayable(table[0], 2));  // action 2 is past a two-action table
}

TEST(FenceMoves, RefusesAWrongVersionWithItsDebugText) {
  std::vector<std::string> traces;
  // Captures debug traces during the read. The sink is reset before the check so later tests trace
  // as usual.
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  FnFile file = twoTableFile();
  // A version other than the expected one is refused, with the file name added after the trace
  // text.
  file.version = 0x20000;
  EXPECT_FALSE(readFn(file));
  platform::setDebugTraceSink({});
  EXPECT_EQ(traces, std::vector<std::string>{"Fence File Version incorrect! :test.fn"});
}

TEST(FenceMoves, RefusesDamagedHeadersAndCounts) {
  const auto refused = [](auto damage) {
    FnFile file = twoTableFile();
    damage(file);
    return !readFn(file);
  };
  // A step size of 73, 0 or -4 is refused (16 above was accepted and cut the steps short), as is a
  // file with no tables or no trees.
  EXPECT_TRUE(refused([](FnFile& f) { f.stepSize = 73; }));
  EXPECT_TRUE(refused([](FnFile& f) { f.stepSize = 0; }));
  EXPECT_TRUE(refused([](FnFile& f) { f.stepSize = -4; }));
  EXPECT_TRUE(refused([](FnFile& f) { f.tables.clear(); }));
  EXPECT_TRUE(refused([](FnFile& f) { f.trees.clear(); }));

  std::vector<std::uint8_t> bytes = formats::fnFile(twoTableFile());
  // A wrong first byte is refused.
  bytes[0] = 'X';
  EXPECT_FALSE(game::ReadFenceMoves(bytes, "x"));

  // Huge counts in the header, the first record's step and event counts, the first tree's
  // child count: each promises more than the file has.
  const auto patched = [](std::size_t offset, std::uint32_t value) {
    std::vector<std::uint8_t> damaged = formats::fnFile(twoTableFile());
    // Writes value at offset in little-endian order, least significant byte first.
    for (int i = 0; i < 4; ++i) damaged[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return !game::ReadFenceMoves(damaged, "x");
  };
  // Each of the four offsets is tried with each of the three values, and all twelve must be
  // refused.
  for (const std::size_t offset : {30u, 34u, 38u + 4u, 38u + 20u})
    for (const std::uint32_t value : {0x7FFFFFFFu, 0x40000000u, 0xFFFFFFFFu})
      EXPECT_TRUE(patched(offset, value)) << offset << " " << value;
  // The trees come last at twelve bytes a node, so the first tree starts 84 bytes from the end;
  // its child count is at byte 8 of the node.
  const std::size_t firstTree = bytes.size() - 12 * 7;  // seven nodes in the three trees
  EXPECT_TRUE(patched(firstTree + 8, 1000));
  EXPECT_TRUE(patched(firstTree + 8, 0xFFFFFFFFu));
}

TEST(FenceMoves, RefusesEveryCutAndTreesNestedTooDeep) {
  const std::vector<std::uint8_t> bytes = formats::fnFile(twoTableFile());
  // Every prefix, from empty to one byte short, is refused.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(game::ReadFenceMoves(std::span(bytes.data(), length), "x")) << length;

  FnFile deep = twoTableFile();
  FnTree chain{1, 4, {}};
  // A leaf wrapped kFenceTreeDepthLimit times is accepted, and one more wrap is refused.
  for (int depth = 0; depth < game::kFenceTreeDepthLimit; ++depth) chain = FnTree{1, -1, {chain}};
  deep.trees[1] = chain;
  EXPECT_TRUE(readFn(deep));  // exactly at the limit
  deep.trees[1] = FnTree{1, -1, {chain}};
  EXPECT_FALSE(readFn(deep));
}

TEST(FenceTree, RemoveChildKeepsOrderAndCloneIsDeep) {
  game::CFenceTree root;
  // A default tree has move key 0 and combo id -1.
  EXPECT_EQ(root.MoveKey(), 0);
  EXPECT_EQ(root.ComboId(), -1);
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(root.AddChild(std::make_unique<game::CFenceTree>(id, id * 10)), 1);
  // With three children, indexes 3 and -1 are out of range and refused. Index 1 removes the child
  // with combo 20, leaving 10 and 30 in order.
  EXPECT_EQ(root.RemoveChild(3), 0);
  EXPECT_EQ(root.RemoveChild(-1), 0);
  EXPECT_EQ(root.RemoveChild(1), 1);
  EXPECT_EQ(idsOf(root), (std::vector<std::int32_t>{10, 30}));

  // The copy is checked after the original changes: adding a grandchild under child 0 and removing
  // child 1 leave the copy's ids, and its second child's key 3, as they were.
  auto copy = root.Clone();
  root.Child(0)->AddChild(std::make_unique<game::CFenceTree>(4, 40));
  root.RemoveChild(1);
  EXPECT_EQ(idsOf(*copy), (std::vector<std::int32_t>{10, 30}));
  EXPECT_EQ(copy->Child(1)->MoveKey(), 3);
  std::vector<std::int32_t> empty;
  // An empty tree collects nothing and returns false.
  EXPECT_FALSE(game::CFenceTree().CollectIds(empty));
}

TEST(FenceTree, FilteringDropsTheBranchesThatLeadToNoComboAndKeepsTheRest) {
  // 1 (-1): 2 (-1) -> 4 (-1) leads nowhere; 3 (5) is a combo; 6 (-1) -> 7 (8) leads to one.
  game::CFenceTree root(1, -1);
  root.AddChild(std::make_unique<game::CFenceTree>(2, -1));
  root.Child(0)->AddChild(std::make_unique<game::CFenceTree>(4, -1));
  root.AddChild(std::make_unique<game::CFenceTree>(3, 5));
  root.AddChild(std::make_unique<game::CFenceTree>(6, -1));
  root.Child(2)->AddChild(std::make_unique<game::CFenceTree>(7, 8));
  // Branch 2 -> 4 has no combo and goes. 3 stays for its own combo 5 and 6 for its child's combo
  // 8, in their old order.
  EXPECT_TRUE(game::FilterFenceTree(root));
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.Child(0)->MoveKey(), 3);
  EXPECT_EQ(root.Child(1)->MoveKey(), 6);
  EXPECT_EQ(idsOf(root), (std::vector<std::int32_t>{5, 8}));

  // A tree with nothing left is not kept, but its root is the caller's to drop.
  game::CFenceTree lone(1, -1);
  lone.AddChild(std::make_unique<game::CFenceTree>(2, -1));
  // Every child goes and the call returns false, but the root itself is left for the caller to
  // drop.
  EXPECT_FALSE(game::FilterFenceTree(lone));
  EXPECT_EQ(lone.ChildCount(), 0);
  game::CFenceTree bare(1, 4);
  // A lone root with its own combo is kept.
  EXPECT_TRUE(game::FilterFenceTree(bare));
}

// A missing move file leaves the creature without moves, untold; one that is there and cut
// short leaves it without them too, told by its name once a run.
TEST(FenceMoves, LoadsBesideTheModelThroughTheResolverAndClonesDeeply) {
  testing_support::TempFolder folder(true);
  // Clears the record of files already reported, so this test's message is shown.
  QxForgetFilesToldOnce();
  std::vector<std::string> shown;
  platform::setMessageBoxSink([&](const std::string&, const std::string& text) { shown.push_back(text); });
  const std::vector<std::uint8_t> bytes = formats::fnFile(twoTableFile());
  folder.write("Data/Monster/ogre.FN", bytes);
  folder.write("Data/Monster/cut.fn", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  // The test expects the name "ogre.MCB.old" under "data\\monster" to find Data/Monster/ogre.FN,
  // written with other case and separators.
  const auto set = game::LoadFenceMoves("data\\monster", "ogre.MCB.old");
  ASSERT_TRUE(set);
  // troll has no move file, and no message is shown for it.
  EXPECT_FALSE(game::LoadFenceMoves("data\\monster", "troll.MCB"));
  EXPECT_TRUE(shown.empty());
  const std::vector<std::string> told{"Error to load Data\\Monster\\cut.fn!"};
  // Two loads of the cut file show one message between them.
  for (int made = 1; made <= 2; ++made) EXPECT_FALSE(game::LoadFenceMoves("data\\monster", "cut.MCB"));
  EXPECT_EQ(shown, told);
  QxForgetFilesToldOnce();  // a new run tells it again
  EXPECT_FALSE(game::LoadFenceMoves("data\\monster", "cut.MCB"));
  platform::setMessageBoxSink(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>(2, told[0]));

  // Clone copies the tables and trees in depth, so edits to copy leave set as it was.
  game::FenceMoveSet copy = set->Clone();
  copy.trees[0]->RemoveChild(0);
  copy.tables[0][0].id = 99;
  EXPECT_EQ(set->trees[0]->ChildCount(), 1);
  EXPECT_EQ(set->tables[0][0].id, 10);
  EXPECT_EQ(copy.keptHeader, set->keptHeader);
}

}  // namespace
