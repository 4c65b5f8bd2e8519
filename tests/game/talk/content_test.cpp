/*
 * Exercises the talk content tree. Containers of several kinds own child nodes, sentences are the
 * leaves carrying speaker and text, and each node copies its style from the player or from its
 * parent when it is added. A CBaseTalkPlayer holds the name and variable tables that Resolve and
 * conditions look up, the current node, and the stack of nodes that Choose moves away from. Choose
 * picks the next node according to the container kind, and FilterOptions reorders an optional list
 * by which children's conditions hold.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/talk/attribute_programs.h"
#include "game/talk/talk_content.h"
#include "game/talk/talk_player_base.h"
#include "platform/random.h"

namespace game {
namespace {

// Builds a lone sentence with a speaker and text; it is not yet attached to any parent.
std::unique_ptr<CSentence> Sentence(const std::string& speaker, const std::string& text) {
  auto sentence = std::make_unique<CSentence>();
  sentence->speaker = speaker;
  sentence->text = text;
  return sentence;
}

template <class Node>
Node* Add(CBaseListContainer& parent, std::unique_ptr<Node> node) {
  Node* raw = node.get();
  node->InheritFromParent(parent);
  parent.AddChild(std::move(node));
  return raw;
}

TEST(ContentTree, NodeKindsSelectModesAndSentenceDefaults) {
  struct Case {
    std::unique_ptr<CBaseListContainer> node;
    int selectMode;
    int nodeType;
  };
  // Each kind reports its own select mode and node type; a sentence's select mode is 0.
  Case cases[] = {
      {std::make_unique<CTalkContainer>(), 1, 5},   {std::make_unique<CSequenceContainer>(), 1, 2},
      {std::make_unique<CRandomContainer>(), 2, 3}, {std::make_unique<COptionalContainer>(), 3, 4},
      {std::make_unique<CSentence>(), 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->SelectMode(), c.selectMode);
    EXPECT_EQ(c.node->NodeType(), c.nodeType);
  }
  // A fresh sentence has a non-empty default speaker and speakerIsPlayer set to 1, while a
  // container starts with an empty speaker.
  CSentence sentence;
  EXPECT_EQ(sentence.speaker, "\xAA\xB1\xAE\x61");
  EXPECT_EQ(sentence.speakerIsPlayer, 1);
  EXPECT_EQ(CSequenceContainer().speaker, "");
}

TEST(ContentTree, DumpPrintsClassLinesMemberCountsAndChildrenInOrder) {
  CTalkContainer talk;
  Add(talk, Sentence("A", "hi"));
  auto* random = Add(talk, std::make_unique<CRandomContainer>());
  Add(*random, Sentence("B", "one"));
  Add(*random, Sentence("C", "two"));
  Add(talk, std::make_unique<COptionalContainer>());
  Add(talk, std::make_unique<CSequenceContainer>());

  testing::internal::CaptureStdout();
  // Dump returns the number of direct children. It prints depth first: the kind's line, a
  // member-count line only for non-empty containers, and speaker:text for each sentence.
  EXPECT_EQ(talk.Dump(), 4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Talk\n4 members\nA:hi\nRandom list\n2 members\nB:one\nC:two\nOptional list\nSequence list\n");

  testing::internal::CaptureStdout();
  // A sentence prints one line and returns 0.
  EXPECT_EQ(random->GetChild(0)->Dump(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "B:one\n");
}

TEST(ContentTree, ChildrenKnowTheirIndexAndOutOfRangeGivesNothing) {
  CSequenceContainer list;
  // AddChild returns the new child count. Indexes run from 0, so both -1 and the count itself give
  // null.
  EXPECT_EQ(list.AddChild(Sentence("A", "1")), 1);
  EXPECT_EQ(list.AddChild(Sentence("A", "2")), 2);
  EXPECT_EQ(list.GetChild(1)->IndexInParent(), 1);
  EXPECT_EQ(list.GetChild(-1), nullptr);
  EXPECT_EQ(list.GetChild(2), nullptr);
}

TEST(ContentTree, ResetClearsVisitsAndChosenIndexOfTheWholeSubtree) {
  CTalkContainer talk;
  auto* list = Add(talk, std::make_unique<CSequenceContainer>());
  auto* sentence = Add(*list, Sentence("A", "x"));
  for (CBaseListContainer* node :
       {static_cast<CBaseListContainer*>(&talk), static_cast<CBaseListContainer*>(list),
        static_cast<CBaseListContainer*>(sentence)}) {
    node->visitCount = 3;
    node->chosenIndex = 2;
    node->passingCount = 7;
  }
  // Reset returns 1 and zeroes visitCount and chosenIndex on the talk and on every node below it.
  EXPECT_EQ(talk.Reset(), 1);
  EXPECT_EQ(sentence->visitCount, 0);
  EXPECT_EQ(sentence->chosenIndex, 0);
  EXPECT_EQ(list->visitCount, 0);
  EXPECT_EQ(list->passingCount, 7);  // the filter's state is not the reset's
}

TEST(ContentTree, InheritanceCopiesTheStyleButNotTheNodesOwnAttributes) {
  CBaseTalkPlayer player;
  player.style.bgcolor = {1, 2, 3};
  player.style.border = 2;
  player.style.font = "F";
  player.style.speed = 40;  // a define block's speed does not reach the talks
  player.textSpeed = 7;
  player.speaker = "S";

  CTalkContainer talk;
  // From the player, a talk copies the style but takes its speed from textSpeed, 7 and not the
  // style's 40. It takes no speaker and gets no parent.
  talk.InheritFromPlayer(player);
  EXPECT_EQ(talk.style.bgcolor, (StyleColor{1, 2, 3}));
  EXPECT_EQ(talk.style.border, 2);
  EXPECT_EQ(talk.style.font, "F");
  EXPECT_EQ(talk.style.speed, 7);
  EXPECT_EQ(talk.speaker, "");
  EXPECT_EQ(talk.Parent(), nullptr);

  talk.style.speed = 12;
  talk.aname = "t";
  talk.link = "elsewhere";
  talk.event = "GAME_1";
  CSequenceContainer list;
  // From a parent, the whole style is copied, speed included, while the parent's aname, link and
  // event are not.
  list.InheritFromParent(talk);
  EXPECT_EQ(list.Parent(), &talk);
  EXPECT_EQ(list.style.speed, 12);
  EXPECT_EQ(list.style.bgcolor, (StyleColor{1, 2, 3}));
  EXPECT_EQ(list.aname, "");
  EXPECT_EQ(list.link, "");
  EXPECT_EQ(list.event, "");
}

TEST(ContentTree, ResolveFindsLinkAndSwitchTargetsAndReportsMissingNames) {
  CBaseTalkPlayer player;
  CTalkContainer talk;
  auto* target = Add(talk, Sentence("A", "target"));
  auto* linking = Add(talk, Sentence("A", "link"));
  auto* switching = Add(talk, Sentence("A", "switch"));
  ASSERT_EQ(player.AddName("there", target), 1);
  linking->link = "there";
  switching->switchName = "nowhere";

  // Resolve returns 3 here, one for each child. Link and switch names are looked up in the
  // player's name table: a name that is found becomes the target, and a missing one leaves null
  // and adds one message.
  EXPECT_EQ(talk.Resolve(player), 3);
  EXPECT_EQ(linking->LinkTarget(), target);
  EXPECT_EQ(switching->SwitchTarget(), nullptr);
  ASSERT_EQ(player.MessageCount(), 1);
  EXPECT_EQ(player.Messages()[0], "Symbol Name:\"nowhere\" is undefined\n");
}

TEST(ContentTree, PlayerRefusesNamesAndVariablesUsedTwice) {
  CBaseTalkPlayer player;
  CSentence first, second;
  EXPECT_EQ(player.AddName("n", &first), 1);
  // A second AddName or AddVariable with a name already used returns 0, keeps the first entry and
  // adds a message.
  EXPECT_EQ(player.AddName("n", &second), 0);
  EXPECT_EQ(player.FindName("n"), &first);
  EXPECT_EQ(player.AddVariable("v", std::make_unique<CVarExpr>("v", 1)), 1);
  EXPECT_EQ(player.AddVariable("v", std::make_unique<CVarExpr>("v", 2)), 0);
  EXPECT_EQ(player.FindVariable("v")->Value(), 1);
  EXPECT_EQ(player.Messages(), (std::vector<std::string>{"Symble Name:\"n\" was used again\n",
                                                         "Symble Name:\"v\" was used again\n"}));
}

TEST(ContentTree, ChooseMovesThePlayerAndRemembersWhereItWas) {
  CBaseTalkPlayer player;
  CTalkContainer talk;
  auto* first = Add(talk, Sentence("A", "1"));
  auto* second = Add(talk, Sentence("A", "2"));
  auto* options = Add(talk, std::make_unique<COptionalContainer>());

  player.currentNode = &talk;
  talk.chosenIndex = 1;
  // A talk with chosenIndex 1 moves the player to its second child, while an optional list and a
  // sentence move the player onto themselves. Each move pushes the node the player left, giving
  // talk, second and options.
  EXPECT_EQ(talk.Choose(player), 1);
  EXPECT_EQ(player.currentNode, second);
  EXPECT_EQ(options->Choose(player), 1);
  EXPECT_EQ(player.currentNode, options);
  EXPECT_EQ(first->Choose(player), 1);
  EXPECT_EQ(player.currentNode, first);
  EXPECT_EQ(player.NodeStack(), (std::vector<CBaseListContainer*>{&talk, second, options}));
}

TEST(ContentTree, RandomChoosesRandModuloTheChildCount) {
  CBaseTalkPlayer player;
  CRandomContainer random;
  for (int i = 0; i < 3; ++i) Add(random, Sentence("A", std::to_string(i)));
  platform::srand(5);
  // Reseeding with the same value makes Choose draw the same rand(), so it picks rand() % 3 and
  // records that in chosenIndex.
  const int expected = platform::rand() % 3;
  platform::srand(5);
  EXPECT_EQ(random.Choose(player), 1);
  EXPECT_EQ(random.chosenIndex, expected);
  EXPECT_EQ(player.currentNode, random.GetChild(expected));
}

TEST(ContentTree, ChooseOnAnEmptyListChangesNothing) {
  CBaseTalkPlayer player;
  CTalkContainer talk;
  player.currentNode = &talk;
  CRandomContainer random;
  random.chosenIndex = 4;
  CSequenceContainer sequence;
  // With no children each kind returns 0, leaves chosenIndex as it was, does not move the player
  // and pushes nothing on the stack.
  EXPECT_EQ(random.Choose(player), 0);
  EXPECT_EQ(sequence.Choose(player), 0);
  EXPECT_EQ(talk.Choose(player), 0);
  EXPECT_EQ(random.chosenIndex, 4);
  EXPECT_EQ(player.currentNode, &talk);
  EXPECT_TRUE(player.NodeStack().empty());
}

TEST(ContentTree, OptionFilterPutsPassingChildrenFirstInCreationOrder) {
  CBaseTalkPlayer player;
  player.AddVariable("x", std::make_unique<CVarExpr>("x", 0));
  COptionalContainer options;
  CSentence* children[4];
  for (int i = 0; i < 4; ++i) children[i] = Add(options, Sentence("A", std::to_string(i)));
  // Child 1 has no condition and passes both times. With x = 0 child 2 passes too, so 1 and 2 come
  // first in creation order, followed by 0 and 3.
  ASSERT_EQ(ParseCondition("x == 1", player, *children[0]), 0);
  ASSERT_EQ(ParseCondition("x == 0", player, *children[2]), 0);
  ASSERT_EQ(ParseCondition("x == 1", player, *children[3]), 0);

  auto order = [&options] {
    std::string texts;
    for (int i = 0; i < options.ChildCount(); ++i)
      texts += static_cast<CSentence*>(options.GetChild(i))->text;
    return texts;
  };
  EXPECT_EQ(options.FilterOptions(), 2);
  EXPECT_EQ(options.passingCount, 2);
  EXPECT_EQ(order(), "1203");
  EXPECT_EQ(children[0]->passes, 0);
  EXPECT_EQ(children[1]->passes, 1);

  player.FindVariable("x")->Assign(1);
  // With x = 1, children 0, 1 and 3 pass. The new order follows creation order (0, 1, 3, then 2),
  // not the previous reordering, and each child's index matches its new place.
  EXPECT_EQ(options.FilterOptions(), 3);
  EXPECT_EQ(order(), "0132");
  EXPECT_EQ(options.GetChild(0)->IndexInParent(), 0);
}

}  // namespace
}  // namespace game
