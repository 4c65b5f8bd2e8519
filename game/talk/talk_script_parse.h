// The state of one parse of a talk script: the files being read (the root and the include
// chain), the keyword and defined-string maps, and what the parser is building under the
// player: the talk being built, the current node whose attributes the tags set, and the
// open containers that new lists and sentences go into.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/talk/talk_content.h"

namespace game {

class CBaseTalkPlayer;

class TalkScriptParse {
 public:
  // Reading starts with the root file, already open, which the parse closes; includes stay
  // inside the root file's folder.
  TalkScriptParse(CBaseTalkPlayer& player, std::FILE* root, const std::string& rootPath);
  ~TalkScriptParse();
  TalkScriptParse(const TalkScriptParse&) = delete;
  TalkScriptParse& operator=(const TalkScriptParse&) = delete;

  // --- Scanner side.
  void AttachScanner(void* scanner) { scanner_ = scanner; }
  // A copy of scanned text that lives as long as the parse.
  char* Keep(const char* text, std::size_t length);
  // A copy of a text run with its white space collapsed: a white-space character stays only
  // when the next one is not white space too (the end counts as white space).
  char* KeepCollapsed(const char* text);
  // Lower-cases the text in place; its keyword token, or 0.
  int LookUpKeyword(char* text);
  // Opens a file named by "#include", relative to the including file's folder; the file
  // becomes the one being read. nullptr (with a diagnostic) when it is missing, outside the
  // root's folder, already being read, or would nest too deep.
  std::FILE* OpenInclude(const std::string& name);
  // At the end of the file being read: closes it; true when an including file goes on.
  bool CloseCurrentFile();
  // True while the root file has not been read to its end.
  bool RootStillOpen() const { return !files_.empty(); }

  // --- Parser side.
  void Complain(const char* message);
  // Complains, then drops what the scanner has read beyond the current token.
  void ComplainAndResync(const char* message);

  // The node the attributes go to.
  CBaseListContainer& Node() { return current_ ? *current_ : *stray_; }
  // Inside a define block the attributes go to the player.
  void BeginDefine();
  void BeginTalk();
  void EndTalk();
  // A new list or sentence: inherits from the innermost open container, joins it and opens.
  void BeginNode(std::unique_ptr<CBaseListContainer> node);
  void EndNode();
  // True once containers are open deeper than the tree may nest: the parse must stop.
  bool TooDeep() const;
  void SetSentenceText(const char* text);

  void DefineString(const char* name, const char* text);
  void DeclareVariable(const char* name, int value);
  void SetName(const char* name);
  void SetSpeaker(const char* name);
  // The function name, stored in lower case.
  void SetFunction(const char* name);
  void CompileCondition(const char* text);
  void CompileScript(const char* text);

  // Frees whatever was left unfinished, closes the files and clears the maps.
  void Finish();

 private:
  struct OpenFile {
    std::FILE* file;
    std::filesystem::path path;  // canonical
  };

  void Discard(std::unique_ptr<CBaseListContainer> subtree);

  CBaseTalkPlayer& player_;
  void* scanner_ = nullptr;
  std::filesystem::path folder_;
  std::vector<OpenFile> files_;  // the file being read last
  std::unordered_map<std::string, int> keywords_;
  std::map<std::string, std::string> strings_;
  std::deque<std::string> texts_;

  std::unique_ptr<CBaseListContainer> talk_;
  CBaseListContainer* current_ = nullptr;
  std::vector<CBaseListContainer*> open_;
  // Takes the attributes and nodes that a damaged script puts where no node is open.
  std::unique_ptr<CBaseListContainer> stray_;
};

// A pair written as text "x,y"; unreadable parts keep their value.
void ReadPairText(StylePair& pair, const char* text);
// A colour written as text "r,g,b": the values the text gives are set, the rest kept.
void ReadColourText(StyleColor& colour, const char* text);
// A number as an integer, truncated toward zero and limited to the 32-bit range.
int TruncateToInt(float value);

}  // namespace game
