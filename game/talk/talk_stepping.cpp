// The talk stepper: walks a started talk through its content tree, showing sentences,
// offering options, picking among random lists and acting on each node as it is left.
#include "game/talk/talk_player_base.h"
#include "platform/random.h"

namespace game {
namespace {

// Visits one Step may make before it gives up: a script whose links or switches chase each
// other without ever showing anything would otherwise hold the game forever.
constexpr long kMaxTalkStepVisits = 1'000'000;

bool IsOptionalTalkList(const CBaseListContainer* node) { return node && node->NodeType() == kOptionalNode; }

}  // namespace

float CBaseTalkPlayer::TalkRandomFrom(int r, float a, float b) {
  return a + static_cast<float>(r) * (1.0f / static_cast<float>(platform::kRandMax)) * (b - a);
}

float CBaseTalkPlayer::TalkRandom(float a, float b) { return TalkRandomFrom(platform::rand(), a, b); }

void CBaseTalkPlayer::Pop() {
  if (!nodeStack_.empty()) nodeStack_.pop_back();
  currentNode = nodeStack_.empty() ? nullptr : nodeStack_.back();
}

int CBaseTalkPlayer::SelectChoice(int index) {
  if (index < 0 || !IsOptionalTalkList(currentNode) || index >= currentNode->ChildCount()) return 0;
  currentNode = currentNode->GetChild(index);
  state = kTalkStepping;
  return 1;
}

int CBaseTalkPlayer::ContinueText() {
  if (state == kTalkStepping || state == kTalkShowing) {
    state = kTalkStepping;
    return 0;
  }
  if (state == kTalkPageFull) {
    state = kTalkShowing;
    return 0;
  }
  return state - kTalkPageFull;
}

bool CBaseTalkPlayer::EnterNextChild(CBaseListContainer& node) {
  CBaseListContainer* child = node.GetChild(node.chosenIndex);
  if (!child) return false;
  ++node.chosenIndex;
  currentNode = child;
  return true;
}

CBaseListContainer* CBaseTalkPlayer::Step() {
  // A node's game command may pause the player (a shop): the walk holds there until Resume.
  for (long visits = 0; state == kTalkStepping && !paused; ++visits) {
    CBaseListContainer* node = currentNode;
    // A talk whose own condition fails has no parent to go back to.
    if (!node || visits >= kMaxTalkStepVisits) {
      Finish();
      return nullptr;
    }
    const bool firstVisit = ++node->visitCount == 1;
    if (node->Condition() && node->Condition()->Evaluate() == 0) {
      if (!nodeStack_.empty() && nodeStack_.back() == node) nodeStack_.pop_back();
      currentNode = node->Parent();
      continue;
    }
    bool leave = true;
    switch (node->NodeType()) {
      case kSentenceNode: {
        auto& sentence = static_cast<CSentence&>(*node);
        if (firstVisit) {
          Push(node);
          if (IsOptionalTalkList(node->GetChild(0)) || IsOptionalTalkList(node->Parent())) {
            ++sentence.chosenCount;
          } else if (!sentence.text.empty()) {
            state = kTalkShowing;
            ShowSentence();
            return node;
          }
          leave = false;
        } else if (EnterNextChild(*node)) {
          leave = false;
        } else {
          ++sentence.chosenCount;
          EndSentence();
        }
        break;
      }
      case kRandomNode:
        if (!firstVisit) break;
        Push(node);
        if (const int passing = node->FilterOptions(); passing > 0) {
          node->chosenIndex = static_cast<int>(TalkRandom(0, static_cast<float>(passing - 1)) + 0.5f);
          currentNode = node->GetChild(node->chosenIndex);
          leave = false;
        }
        break;
      case kOptionalNode:
        if (!firstVisit) break;
        Push(node);
        node->FilterOptions();
        state = kTalkChoosing;
        choiceCursor = -1;
        ShowChoices(-1);
        return node;
      case kSequenceNode:
      case kTalkNode:
        if (firstVisit) {
          Push(node);
          leave = false;
        } else {
          leave = !EnterNextChild(*node);
        }
        break;
      default:
        break;
    }
    if (leave && !LeaveNode(*node)) return nullptr;
  }
  return currentNode;
}

bool CBaseTalkPlayer::LeaveNode(CBaseListContainer& node) {
  Pop();
  if (!node.event.empty()) CSysExpr(kRunMode, node.event, ExprLink()).Evaluate();
  if (node.Script()) node.Script()->Evaluate();
  if (node.func.empty()) {
    if (!node.link.empty()) {
      currentNode = node.LinkTarget();
      if (currentNode) currentNode->Reset();
      node.visitCount = 1;
    } else if (!node.switchName.empty()) {
      nodeStack_.clear();
      currentNode = node.SwitchTarget();
      if (currentNode) currentNode->Reset();
    }
  } else if (node.func == "end") {
    Finish();
    return false;
  } else if (node.func == "back") {
    while (!currentNode || currentNode->NodeType() != kSentenceNode) {
      if (nodeStack_.empty()) {
        Finish();
        return false;
      }
      Pop();
    }
    // The sentence is walked again from its first visit, which pushes it anew.
    nodeStack_.pop_back();
    currentNode->Reset();
  }
  if (!currentNode) {
    Finish();
    return false;
  }
  return true;
}

}  // namespace game
