// The content tree of a talk script: the talk player at the root, its talks, and inside them
// sequence, random and optional lists and sentences. Each node carries display attributes,
// which it inherits from the node it was created under, an optional condition and script,
// and the state the talk stepper keeps while it walks the tree.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/talk/talk_expr.h"

namespace game {

class CBaseTalkPlayer;

using StyleColor = std::array<float, 3>;  // r, g, b
using StylePair = std::array<float, 2>;   // x, y or width, height

// The attributes a node hands down to the nodes created under it.
struct TalkStyle {
  StyleColor bgcolor{};
  int border = 0;
  std::string font;
  StyleColor fontcolor{};
  StylePair fontsize{};  // character width, height
  float fontxstep = 0;
  float fontystep = 0;
  float headerspace = 0;
  std::string header;
  StyleColor highlight{};
  float linexstep = 0;
  float lineystep = 0;
  float opaque = 0;
  StylePair position{};
  StylePair size{};
  StyleColor selectedcolor{};
  StyleColor speakercolor{};
  float speed = 0;
};

// How a node picks among its children.
enum TalkSelectMode { kNoSelection = 0, kInOrder = 1, kAtRandom = 2, kAsChoice = 3 };

enum TalkNodeType { kSentenceNode = 1, kSequenceNode = 2, kRandomNode = 3, kOptionalNode = 4, kTalkNode = 5 };

// "玩家" (the player) in Big5: the speaker of a sentence that names none.
inline constexpr const char* kPlayerSpeaker = "\xAA\xB1\xAE\x61";

class CBaseListContainer {
 public:
  virtual ~CBaseListContainer();
  CBaseListContainer(const CBaseListContainer&) = delete;
  CBaseListContainer& operator=(const CBaseListContainer&) = delete;

  // Prints the node's line, the member count when it has children, then every child;
  // returns the child count.
  virtual int Dump();
  // Appends a child, recording its index in this node; returns the new child count.
  virtual int AddChild(std::unique_ptr<CBaseListContainer> node);
  // Looks up the link and switch names in the player's name table (reporting names that are
  // missing), then resolves every child; returns the child count.
  virtual int Resolve(CBaseTalkPlayer& player);
  // Moves the player on from this node; returns 1, or 0 when there was nothing to move to.
  virtual int Choose(CBaseTalkPlayer& player) = 0;
  // The child at a position, or nullptr outside [0, child count).
  virtual CBaseListContainer* GetChild(int index) const;
  // Clears the visit count and chosen index of the whole subtree; returns the child count.
  virtual int Reset();

  // A new talk takes the player's style, with the player's text speed as its speed.
  void InheritFromPlayer(const CBaseTalkPlayer& player);
  // A new list or sentence records its parent and takes the parent's style.
  void InheritFromParent(CBaseListContainer& parent);
  // Marks the children whose condition holds (or that have none), counts them, and orders
  // the children passing first, each group in the order of creation; returns that count.
  int FilterOptions();

  int SelectMode() const { return selectMode_; }
  int NodeType() const { return nodeType_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  int IndexInParent() const { return indexInParent_; }
  CBaseListContainer* Parent() const { return parent_; }
  CBaseListContainer* LinkTarget() const { return linkTarget_; }
  CBaseListContainer* SwitchTarget() const { return switchTarget_; }

  CBaseExpr* Condition() const { return condition_.get(); }
  void SetCondition(ExprLink condition) { condition_ = std::move(condition); }
  CScriptExpr* Script() const { return script_.get(); }
  void SetScript(std::unique_ptr<CScriptExpr> script) { script_ = std::move(script); }

  // Attributes: the style handed down, and the node's own ones, which are not.
  TalkStyle style;
  std::string aname;
  std::string audio;
  std::string event;   // game command run when the node is left
  std::string func;    // lower case
  std::string link;    // name of the node to jump to
  std::string pevent;  // prefix action event
  std::string pose;
  std::string speaker;
  std::string switchName;  // the `switch` attribute: name of the node to switch to
  int speakerIsPlayer = 1;

  // The stepper's state.
  int visitCount = 0;
  int chosenIndex = 0;
  int passingCount = 0;
  int passes = 0;

 protected:
  CBaseListContainer(int selectMode, int nodeType) : selectMode_(selectMode), nodeType_(nodeType) {}

  // The line Dump prints before the children.
  virtual void DumpLine() const = 0;
  // Pushes the player's current node and moves the player to the child at the chosen index.
  int ChooseChosenChild(CBaseTalkPlayer& player);
  // Pushes the player's current node and moves the player to this node.
  int ChooseThis(CBaseTalkPlayer& player);
  // Frees every child and its subtree.
  void RemoveChildren() { children_.clear(); }

 private:
  int selectMode_;
  int nodeType_;
  ExprLink condition_;
  std::unique_ptr<CScriptExpr> script_;
  int indexInParent_ = 0;
  CBaseListContainer* parent_ = nullptr;
  CBaseListContainer* linkTarget_ = nullptr;
  CBaseListContainer* switchTarget_ = nullptr;
  std::vector<std::unique_ptr<CBaseListContainer>> children_;
};

class CTalkContainer final : public CBaseListContainer {
 public:
  CTalkContainer() : CBaseListContainer(kInOrder, kTalkNode) {}
  int Choose(CBaseTalkPlayer& player) override { return ChooseChosenChild(player); }

 protected:
  void DumpLine() const override;
};

class CSequenceContainer final : public CBaseListContainer {
 public:
  CSequenceContainer() : CBaseListContainer(kInOrder, kSequenceNode) {}
  int Choose(CBaseTalkPlayer& player) override { return ChooseChosenChild(player); }

 protected:
  void DumpLine() const override;
};

class CRandomContainer final : public CBaseListContainer {
 public:
  CRandomContainer() : CBaseListContainer(kAtRandom, kRandomNode) {}
  // Picks a child at random as the chosen index, then moves on as a sequence does.
  int Choose(CBaseTalkPlayer& player) override;

 protected:
  void DumpLine() const override;
};

class COptionalContainer final : public CBaseListContainer {
 public:
  COptionalContainer() : CBaseListContainer(kAsChoice, kOptionalNode) {}
  int Choose(CBaseTalkPlayer& player) override { return ChooseThis(player); }

 protected:
  void DumpLine() const override;
};

class CSentence final : public CBaseListContainer {
 public:
  CSentence() : CBaseListContainer(kNoSelection, kSentenceNode) { speaker = kPlayerSpeaker; }
  int Choose(CBaseTalkPlayer& player) override { return ChooseThis(player); }

  std::string text;
  int chosenCount = 0;  // how often the sentence was passed as a chosen option

 protected:
  void DumpLine() const override;
};

}  // namespace game
