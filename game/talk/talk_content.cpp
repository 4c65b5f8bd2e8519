/*
 * Implements the behaviour all talk-tree nodes share: dumping, adding, resolving, resetting and
 * filtering children, and moving the player between nodes. Each node owns its children through
 * unique pointers. Resolve turns link and switch names into node pointers found through the player
 * and leaves unknown names null, so it belongs after the tree and the player's name table are
 * complete. Both Choose helpers push the player's current node before replacing it.
 */
#include "game/talk/talk_content.h"

#include <algorithm>
#include <cstdio>

#include "game/talk/talk_player_base.h"
#include "platform/random.h"

namespace game {

CBaseListContainer::~CBaseListContainer() = default;

int CBaseListContainer::Dump() {
  DumpLine();
  if (children_.empty()) return 0;
  std::printf("%d members\n", ChildCount());
  for (auto& child : children_) child->Dump();
  return ChildCount();
}

int CBaseListContainer::AddChild(std::unique_ptr<CBaseListContainer> node) {
  // Set before the push, so the first child gets 0; FilterOptions later sorts on this index.
  node->indexInParent_ = ChildCount();
  children_.push_back(std::move(node));
  return ChildCount();
}

int CBaseListContainer::Resolve(CBaseTalkPlayer& player) {
  auto target = [&player](const std::string& name) -> CBaseListContainer* {
    CBaseListContainer* node = player.FindName(name);
    if (!node) player.ReportMessage("Symbol Name:\"%s\" is undefined\n", name.c_str());
    return node;
  };
  if (!link.empty()) linkTarget_ = target(link);
  if (!switchName.empty()) switchTarget_ = target(switchName);
  for (auto& child : children_) child->Resolve(player);
  return ChildCount();
}

CBaseListContainer* CBaseListContainer::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int CBaseListContainer::Reset() {
  visitCount = 0;
  chosenIndex = 0;
  for (auto& child : children_) child->Reset();
  return ChildCount();
}

void CBaseListContainer::InheritFromPlayer(const CBaseTalkPlayer& player) {
  style = player.style;
  style.speed = player.textSpeed;
}

void CBaseListContainer::InheritFromParent(CBaseListContainer& parent) {
  parent_ = &parent;
  style = parent.style;
}

int CBaseListContainer::FilterOptions() {
  passingCount = 0;
  for (auto& child : children_) {
    CBaseExpr* condition = child->Condition();
    // A child without a condition passes, and any nonzero value passes, so 2 counts as true here
    // even though the logic operators treat it as false.
    child->passes = (!condition || condition->Evaluate() != 0) ? 1 : 0;
    passingCount += child->passes;
  }
  // Passing children come first, each group by creation index: passes 0,1,0,1 on children 0..3
  // reorder them to 1,3,0,2, so GetChild over 0..passingCount-1 yields the options, while each
  // child's own index stays unchanged.
  std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
    if (a->passes != b->passes) return a->passes > b->passes;
    return a->indexInParent_ < b->indexInParent_;
  });
  return passingCount;
}

int CBaseListContainer::ChooseChosenChild(CBaseTalkPlayer& player) {
  CBaseListContainer* child = GetChild(chosenIndex);
  if (!child) return 0;
  player.Push(player.currentNode);
  player.currentNode = child;
  return 1;
}

int CBaseListContainer::ChooseThis(CBaseTalkPlayer& player) {
  player.Push(player.currentNode);
  player.currentNode = this;
  return 1;
}

int CRandomContainer::Choose(CBaseTalkPlayer& player) {
  if (ChildCount() == 0) return 0;
  // Conditions are ignored here: with 3 children a draw of 7 picks index 1.
  chosenIndex = platform::rand() % ChildCount();
  return ChooseChosenChild(player);
}

void CTalkContainer::DumpLine() const { std::printf("Talk\n"); }
void CSequenceContainer::DumpLine() const { std::printf("Sequence list\n"); }
void CRandomContainer::DumpLine() const { std::printf("Random list\n"); }
void COptionalContainer::DumpLine() const { std::printf("Optional list\n"); }
void CSentence::DumpLine() const { std::printf("%s:%s\n", speaker.c_str(), text.c_str()); }

}  // namespace game
