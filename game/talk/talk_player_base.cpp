#include "game/talk/talk_player_base.h"

#include <cstdarg>
#include <unordered_set>

#include "game/talk/format_text.h"

namespace game {
namespace {

void CollectSubtree(const CBaseListContainer& node, std::unordered_set<const CBaseListContainer*>& nodes) {
  nodes.insert(&node);
  for (int i = 0; i < node.ChildCount(); ++i) CollectSubtree(*node.GetChild(i), nodes);
}

}  // namespace

int CBaseTalkPlayer::Dump() {
  for (int i = 0; i < ChildCount(); ++i) GetChild(i)->Dump();
  return ChildCount();
}

int CBaseTalkPlayer::AddName(const std::string& name, CBaseListContainer* node) {
  if (!names_.emplace(name, node).second) {
    ReportMessage("Symble Name:\"%s\" was used again\n", name.c_str());
    return 0;
  }
  return 1;
}

int CBaseTalkPlayer::AddVariable(const std::string& name, std::unique_ptr<CVarExpr> variable) {
  if (variables_.count(name)) {
    ReportMessage("Symble Name:\"%s\" was used again\n", name.c_str());
    return 0;
  }
  variables_.emplace(name, std::move(variable));
  return 1;
}

CBaseListContainer* CBaseTalkPlayer::FindName(const std::string& name) const {
  const auto found = names_.find(name);
  return found == names_.end() ? nullptr : found->second;
}

CVarExpr* CBaseTalkPlayer::FindVariable(const std::string& name) const {
  const auto found = variables_.find(name);
  return found == variables_.end() ? nullptr : found->second.get();
}

void CBaseTalkPlayer::ForgetNamesWithin(const CBaseListContainer& subtree) {
  std::unordered_set<const CBaseListContainer*> nodes;
  CollectSubtree(subtree, nodes);
  std::erase_if(names_, [&](const auto& entry) { return nodes.count(entry.second) != 0; });
}

void CBaseTalkPlayer::ReportMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  messages_.push_back(FormatTextList(format, arguments));
  va_end(arguments);
}

}  // namespace game
