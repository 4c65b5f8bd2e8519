/*
 * Loads a talk script into the player's tree and tables, starts talks and polls the running one.
 * Load resets the root style and clears the previous script, parses, resolves names, and then
 * judges success only by whether any message was recorded. StartTalk and StartTalkByIndex set
 * currentNode and state 1, and each Poll then runs one Step while that state holds. The names
 * table holds plain pointers into the child tree, so ForgetNamesWithin must run before a subtree
 * is freed and ClearScript empties it along with the talks.
 */
#include "game/talk/talk_player_base.h"

#include <cstdarg>
#include <unordered_set>

#include "game/talk/format_text.h"
#include "game/talk/talk_script.h"

namespace game {
namespace {

// Depth-first: the node itself goes in first, then every descendant, so the set covers the whole
// subtree.
void CollectTalkSubtree(const CBaseListContainer& node, std::unordered_set<const CBaseListContainer*>& nodes) {
  nodes.insert(&node);
  for (int i = 0; i < node.ChildCount(); ++i) CollectTalkSubtree(*node.GetChild(i), nodes);
}

}  // namespace

// Talks copy their style from the player when they are built (InheritFromPlayer), so the root
// style has to be in place before any talk exists.
CBaseTalkPlayer::CBaseTalkPlayer() : CBaseListContainer(kNoSelection, 0) { ResetRootStyle(); }

// The talks go first: their expressions may still name the variables.
CBaseTalkPlayer::~CBaseTalkPlayer() { RemoveChildren(); }

// Each talk dumps itself; the player adds nothing of its own, since DumpLine is empty here.
int CBaseTalkPlayer::Dump() {
  for (int i = 0; i < ChildCount(); ++i) GetChild(i)->Dump();
  return ChildCount();
}

// The values below are derived at 640 x 480 and scaled later. lineystep is fontsize 20 + 5 = 25.
// headerspace -1 makes NewLine compute the lead from the header's length. speed 0 makes
// ShowSentence type the whole sentence at once.
void CBaseTalkPlayer::ResetRootStyle() {
  style = TalkStyle{};
  style.font = kDefaultTalkFont;
  style.fontcolor = {255, 255, 255};
  style.speakercolor = style.fontcolor;
  style.fontsize = {20, 20};
  style.fontxstep = 22;
  style.fontystep = 0;
  style.linexstep = 0;
  style.lineystep = style.fontsize[1] + 5;
  style.header.assign(1, ':');
  style.headerspace = -1;
  style.highlight = {255, 255, 0};
  style.selectedcolor = {255, 50, 50};
  style.opaque = 0;
  style.position = {5, 400};
  style.size = {700, 150};
  style.bgcolor = {0, 0, 0};
  style.border = 1;
  style.speed = 0;
  textSpeed = 0;
}

void CBaseTalkPlayer::ClearScript() {
  // The talks are freed first; names_ and nodeStack_ point into them and are emptied right after,
  // and currentNode is nulled for the same reason.
  RemoveChildren();
  messages_.clear();
  names_.clear();
  variables_.clear();
  nodeStack_.clear();
  currentNode = nullptr;
}

int CBaseTalkPlayer::Load(std::string_view path) {
  ResetRootStyle();
  ClearScript();
  // Set before parsing, so any failed load leaves state 7.
  state = kTalkNotLoaded;
  const TalkScriptParseOutcome outcome = ParseTalkScript(*this, path);
  if (!outcome.opened) {
    // messages_ was just cleared, so this is the only message a missing file leaves.
    ReportMessage("Open file %.*s fail.", static_cast<int>(path.size()), path.data());
    return 0;
  }
  // Resolution can record messages of its own, and those fail the load below just as parse
  // messages do.
  Resolve(*this);
  currentNode = nullptr;
  // A parse that gave up inside the script lost the rest of it: that is no clean load even
  // when nothing else was reported.
  if (outcome.rootLeftOpen) ReportMessage("internal error");
  // A failed load keeps the tree it built; only the state and the return value say it failed.
  if (MessageCount() != 0) return 0;
  state = kTalkLoaded;
  return 1;
}

CBaseListContainer* CBaseTalkPlayer::StartTalk(const std::string& name) {
  currentTalkName = name;
  nodeStack_.clear();
  // The name may belong to any named node, not only a talk. An unknown name leaves state untouched
  // and currentNode null, so Poll reports 4.
  currentNode = FindName(name);
  if (!currentNode) return nullptr;
  state = kTalkStepping;
  currentNode->Reset();
  return currentNode;
}

CBaseListContainer* CBaseTalkPlayer::StartTalkByIndex(int index) {
  nodeStack_.clear();
  currentNode = GetChild(index);
  if (!currentNode) return nullptr;
  // The name is taken only once the index has found a talk, unlike StartTalk, which records
  // whatever name it was given.
  currentTalkName = currentNode->aname;
  state = kTalkStepping;
  currentNode->Reset();
  return currentNode;
}

void CBaseTalkPlayer::ShowSentence() {
  // The node remembers that the player speaks it, so that the name shown follows the player's
  // name as it is now (another leader, another name), not as it was the first time.
  if (currentNode && currentNode->speakerIsPlayer) currentNode->speaker = playerName;
}

void CBaseTalkPlayer::Finish() {
  nodeStack_.clear();
  state = kTalkFinished;
}

int CBaseTalkPlayer::Poll() {
  // With no current node the talk counts as finished whatever the state says.
  if (!currentNode) return kTalkFinished;
  if (state == kTalkStepping) Step();
  return state;
}

void CBaseTalkPlayer::SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  // Example: 640 x 480 gives 0.8 on both axes, and 1024 x 768 gives 1.28.
  scaleX = static_cast<float>(width) / kTalkDesignWidth;
  scaleY = static_cast<float>(height) / kTalkDesignHeight;
}

int CBaseTalkPlayer::AddName(const std::string& name, CBaseListContainer* node) {
  // emplace never overwrites, so the first node keeps the name; the message then fails Load.
  if (!names_.emplace(name, node).second) {
    ReportMessage("Symble Name:\"%s\" was used again\n", name.c_str());
    return 0;
  }
  return 1;
}

int CBaseTalkPlayer::AddVariable(const std::string& name, std::unique_ptr<CVarExpr> variable) {
  // The length is checked before the duplicate test. On either refusal the unique_ptr parameter
  // frees the variable. %.32s prints at most 32 bytes of the name.
  if (name.size() > kMaxTalkVariableName) {
    ReportMessage("Variable name \"%.32s...\" is longer than %zu bytes\n", name.c_str(), kMaxTalkVariableName);
    return 0;
  }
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
  CollectTalkSubtree(subtree, nodes);
  // Entries are matched by the node they point to, not by name, so every alias of a node in the
  // subtree goes.
  std::erase_if(names_, [&](const auto& entry) { return nodes.count(entry.second) != 0; });
}

void CBaseTalkPlayer::ReportMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The va_list is consumed by FormatTextList before va_end closes it.
  messages_.push_back(FormatTextList(format, arguments));
  va_end(arguments);
}

}  // namespace game
