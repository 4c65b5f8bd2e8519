// The talk player's base: the root of the content tree (its children are the talks) and the
// tables a talk script is parsed into: node names, talk variables and the load messages. It
// loads a script, starts talks by name or index and walks a started talk node by node
// (talk_stepping.cpp); the talk variables travel in save files as the "Talk Data" section
// (talk_variables_file.cpp). What a talk looks like on screen belongs to the derived player.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/talk/talk_content.h"
#include "game/talk/talk_expr.h"

namespace game {

// The player's state word; the game's talk mode reads the same values.
enum TalkState {
  kTalkStepping = 1,
  kTalkChoosing = 2,   // options shown, waiting for SelectChoice
  kTalkShowing = 3,    // a sentence is typed or typed out, waiting for ContinueText
  kTalkFinished = 4,
  kTalkPageFull = 6,   // the box is full, waiting for the next page
  kTalkNotLoaded = 7,
  kTalkLoaded = 8,
  kTalkHeld = 9,       // held by a pause code in the text
  kTalkPaused = 10,    // only a Poll result: the box is hidden by the game
};

// One option on screen, in screen pixels, edges included.
struct TalkOptionRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The script's coordinates are those of an 800 x 600 screen.
inline constexpr float kTalkDesignWidth = 800.0f;
inline constexpr float kTalkDesignHeight = 600.0f;

// "玩家姓名" (the player's name) in Big5: the name a placeholder speaker shows until the game
// sets the hero's.
inline constexpr const char* kDefaultPlayerName = "\xAA\xB1\xAE\x61\xA9\x6D\xA6\x57";
// "新細明體" in Big5: the root style's font.
inline constexpr const char* kDefaultTalkFont = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9";

// The length byte of a saved variable holds the whole name.
inline constexpr std::size_t kMaxTalkVariableName = 255;

class CBaseTalkPlayer : public CBaseListContainer {
 public:
  CBaseTalkPlayer();
  ~CBaseTalkPlayer() override;

  // Dumps every talk; returns their count.
  int Dump() override;
  // The player itself is never chosen.
  int Choose(CBaseTalkPlayer&) override { return 0; }

  // Starts the index-th talk of the script: as StartTalk, and the talk's name becomes the
  // current talk name. An index outside the talks leaves no current node; returns nullptr.
  virtual CBaseListContainer* StartTalkByIndex(int index);
  // Shows the options of the current optional list with the cursor on one (-1: none).
  virtual void ShowChoices(int /*cursor*/) {}
  // Shows the current sentence: here only a sentence the player speaks (its speaker written as
  // the placeholder) takes the player's name.
  virtual void ShowSentence();
  // The current sentence is left.
  virtual void EndSentence() {}
  // Ends the talk: the node stack emptied, state 4.
  virtual void Finish();
  // 4 with no current node; otherwise steps while the state is 1 and returns the state.
  virtual int Poll();
  virtual void OnClick() {}
  // The screen the script's 800 x 600 coordinates are scaled to.
  virtual void SetScreenSize(int width, int height);
  virtual void Pause() { paused = 1; }
  virtual void Resume() { paused = 0; }

  // Reads a talk script (a data name) in place of the previous one, resolves its "link" and
  // "switch" names and returns 1 when no message was recorded (state 8), else 0 with the
  // messages kept (state 7). What the parse only reports as a diagnostic is tolerated; what
  // was built before a failure stays usable.
  int Load(std::string_view path);
  // Starts the talk (or node) of that name: the node stack emptied, the node current and
  // reset, state 1. An unknown name leaves no current node (the next Poll reports 4).
  CBaseListContainer* StartTalk(const std::string& name);

  // Enters a node under a name; a name already in use is refused with the message
  // "Symble Name:"%s" was used again" and 0.
  int AddName(const std::string& name, CBaseListContainer* node);
  // Enters a talk variable, which the table then owns; a name already in use is refused as
  // AddName refuses it, and a name longer than 255 bytes with a message of its own (the
  // refused variable is freed).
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

  // ---- The walk (talk_stepping.cpp) ----
  // Walks from the current node until a sentence is shown, options are offered, the talk ends
  // or the player is paused; the node it stopped at, or nullptr when the talk ended. Runs only
  // in state 1 and not while paused.
  CBaseListContainer* Step();
  // The walk's history: Push appends a node; Pop removes the top one (when there is one) and
  // makes the new top current (none when the stack is empty).
  void Push(CBaseListContainer* node) { nodeStack_.push_back(node); }
  void Pop();
  const std::vector<CBaseListContainer*>& NodeStack() const { return nodeStack_; }
  // Picks the option at a position of the current optional list (the passing options come
  // first); 1 and state 1, or 0 when there is no such option.
  int SelectChoice(int index);
  // The reader is done with the shown text: states 1 and 3 become 1, state 6 becomes 3, and 0
  // is returned; any other state is kept and state - 6 returned.
  int ContinueText();
  // a + r / 32767 x (b - a) for the next platform random value r (0..32767).
  static float TalkRandom(float a, float b);
  static float TalkRandomFrom(int r, float a, float b);

  // ---- The "Talk Data" save section (talk_variables_file.cpp) ----
  // The section's bytes: the tag "Talk Data" with its NUL, the int32 count, then per variable
  // in name order a length byte, the name and the int32 value (each variable evaluated once).
  std::vector<std::uint8_t> TalkDataBytes() const;
  // Writes the section; the bytes written, or -1 when writing failed.
  int SaveVariables(std::FILE* file);
  // Reads a section and applies it: named variables take the saved values, unknown names are
  // created. A wrong tag, a negative count, or entries that do not fit in what the file
  // holds refuse the whole section (0, nothing changed); else the bytes read.
  int LoadVariables(std::FILE* file);

  int state = kTalkNotLoaded;
  int paused = 0;
  std::string currentTalkName;
  std::string playerName = kDefaultPlayerName;
  CBaseListContainer* currentNode = nullptr;  // the node the stepper is at
  float textSpeed = 0;                        // the speed every talk starts with
  std::vector<TalkOptionRect> optionRects;    // one per option on screen
  int choiceCursor = -1;
  int screenWidth = 640;
  int screenHeight = 480;
  float scaleX = 640 / kTalkDesignWidth;
  float scaleY = 480 / kTalkDesignHeight;

 protected:
  void DumpLine() const override {}

 private:
  // The style every talk starts from unless the script's define block changes it.
  void ResetRootStyle();
  // Frees the talks, names, variables and messages of the previous script.
  void ClearScript();
  // Moves to the child at the node's chosen index and advances it; false past the last child.
  bool EnterNextChild(CBaseListContainer& node);
  // Leaves a node: its event, script, link, switch and "end" or "back" function; false when
  // the talk ended.
  bool LeaveNode(CBaseListContainer& node);

  std::map<std::string, CBaseListContainer*> names_;
  std::map<std::string, std::unique_ptr<CVarExpr>> variables_;
  std::vector<std::string> messages_;
  std::vector<CBaseListContainer*> nodeStack_;
};

}  // namespace game
