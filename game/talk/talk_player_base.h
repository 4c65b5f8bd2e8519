// The talk player's base: the root of the content tree (its children are the talks) and the
// tables a talk script is parsed into: node names, talk variables and the load messages.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/talk/talk_content.h"
#include "game/talk/talk_expr.h"

namespace game {

class CBaseTalkPlayer : public CBaseListContainer {
 public:
  CBaseTalkPlayer() : CBaseListContainer(kNoSelection, 0) {}

  // Dumps every talk; returns their count.
  int Dump() override;
  // The player itself is never chosen.
  int Choose(CBaseTalkPlayer&) override { return 0; }

  // Enters a node under a name; a name already in use is refused with the message
  // "Symble Name:"%s" was used again" and 0.
  int AddName(const std::string& name, CBaseListContainer* node);
  // Enters a talk variable, which the table then owns; a name already in use is refused as
  // AddName refuses it (the refused variable is freed).
  int AddVariable(const std::string& name, std::unique_ptr<CVarExpr> variable);
  CBaseListContainer* FindName(const std::string& name) const;
  CVarExpr* FindVariable(const std::string& name) const;
  // Drops every name entered for a node of the subtree (before the subtree is freed).
  void ForgetNamesWithin(const CBaseListContainer& subtree);
  // Talk variables by name, ascending in byte order.
  const std::map<std::string, std::unique_ptr<CVarExpr>>& Variables() const { return variables_; }

  // Records a load or resolution message (printf rules).
  void ReportMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const std::vector<std::string>& Messages() const { return messages_; }
  int MessageCount() const { return static_cast<int>(messages_.size()); }

  // The walk's history: Push appends a node to the node stack.
  void Push(CBaseListContainer* node) { nodeStack_.push_back(node); }
  const std::vector<CBaseListContainer*>& NodeStack() const { return nodeStack_; }

  CBaseListContainer* currentNode = nullptr;  // the node the stepper is at
  float textSpeed = 0;                        // the speed every talk starts with

 protected:
  void DumpLine() const override {}

 private:
  std::map<std::string, CBaseListContainer*> names_;
  std::map<std::string, std::unique_ptr<CVarExpr>> variables_;
  std::vector<std::string> messages_;
  std::vector<CBaseListContainer*> nodeStack_;
};

}  // namespace game
