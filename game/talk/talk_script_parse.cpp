/*
 * Joins the generated scanner and parser to a talk player. Scanner callbacks look up keywords,
 * open and close include files and keep text copies, and grammar actions build the tree. open_ is
 * the stack of open containers, and current_ is the node that attribute actions apply to. A talk
 * under construction is owned by talk_ until EndTalk hands it to the player. Nodes opened outside
 * any talk go under stray_. Both are freed in Finish, after their names are forgotten.
 */
#include "game/talk/talk_script_parse.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/talk/attribute_programs.h"
#include "game/talk/generated_parsers.h"
#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_parser.hpp"
#include "game/talk/talk_player_base.h"
#include "platform/files.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Include files open at once, the root among them.
constexpr std::size_t kMaxOpenFiles = 16;
// Open containers (talk, lists, sentences) at once: the tree's operations recurse per level.
constexpr std::size_t kMaxNesting = 1000;

// Several spellings share one token: li and list, speaker and sp, string and str.
struct Keyword {
  const char* name;
  int token;
};

constexpr Keyword kKeywords[] = {
    {"talk", KEY_talk},
    {"sl", KEY_sl},
    {"rl", KEY_rl},
    {"ol", KEY_ol},
    {"li", KEY_li},
    {"list", KEY_li},
    {"aname", KEY_aname},
    {"func", KEY_func},
    {"link", KEY_link},
    {"speaker", KEY_speaker},
    {"sp", KEY_speaker},
    {"event", KEY_event},
    {"pevent", KEY_pevent},
    {"audio", KEY_audio},
    {"pose", KEY_pose},
    {"position", KEY_position},
    {"size", KEY_size},
    {"font", KEY_font},
    {"fontsize", KEY_fontsize},
    {"fontcolor", KEY_fontcolor},
    {"speakercolor", KEY_speakercolor},
    {"int", KEY_int},
    {"color", KEY_color},
    {"bgcolor", KEY_bgcolor},
    {"selectedcolor", KEY_selectedcolor},
    {"opaque", KEY_opaque},
    {"vector3", KEY_vector3},
    {"vector2", KEY_vector2},
    {"fontxstep", KEY_fontxstep},
    {"fontystep", KEY_fontystep},
    {"linexstep", KEY_linexstep},
    {"lineystep", KEY_lineystep},
    {"header", KEY_header},
    {"headerspace", KEY_headerspace},
    {"string", KEY_string},
    {"str", KEY_string},
    {"script", KEY_script},
    {"switch", KEY_switch},
    {"if", KEY_if},
    {"speed", KEY_speed},
    {"highlight", KEY_highlight},
    {"border", KEY_border},
};

// NUL counts as white space, so KeepCollapsed drops trailing white space. Example: "x \n" keeps
// only "x".
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// ASCII only; bytes of 0x80 and above, such as two-byte characters, are left unchanged.
void LowerCase(char* text) {
  for (; *text; ++text)
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

// Reads numbers separated by single commas as "%f,%f,%f" does, stopping at the first that
// is not there; values out of range become infinities instead of undefined results. The count
// of values read.
int ReadNumbers(const char* text, float* values, int count) {
  // Values not read keep what they held. Example: "5;400" into two values sets only the first.
  int read = 0;
  for (; read < count; ++read) {
    if (read > 0) {
      if (*text != ',') break;
      ++text;
    }
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text) break;
    values[read] = value;
    text = end;
  }
  return read;
}

}  // namespace

TalkScriptParse::TalkScriptParse(CBaseTalkPlayer& player, std::FILE* root, const std::string& rootPath)
    : player_(player), stray_(std::make_unique<CSentence>()) {
  std::error_code error;
  // If canonical fails, the absolute path is used. folder_ becomes the bound that every include
  // must stay inside.
  fs::path path = fs::canonical(rootPath, error);
  if (error) path = fs::absolute(rootPath);
  folder_ = path.parent_path();
  // Registering the root here lets CloseCurrentFile and Finish close it along with the includes.
  files_.push_back({root, path});
  for (const Keyword& keyword : kKeywords) keywords_.emplace(keyword.name, keyword.token);
}

TalkScriptParse::~TalkScriptParse() { Finish(); }

char* TalkScriptParse::Keep(const char* text, std::size_t length) {
  // The length is explicit, so the source need not be NUL-terminated. The pointer returned is into
  // the copy this parse keeps.
  return texts_.emplace_back(text, length).data();
}

char* TalkScriptParse::KeepCollapsed(const char* text) {
  std::string& kept = texts_.emplace_back();
  for (const char* c = text; *c; ++c)
    if (!(IsWhiteSpace(c[0]) && IsWhiteSpace(c[1]))) kept += *c;
  return kept.data();
}

int TalkScriptParse::LookUpKeyword(char* text) {
  // Lowercases the caller's text in place; 0 means the text is not a keyword.
  LowerCase(text);
  const auto found = keywords_.find(text);
  return found == keywords_.end() ? 0 : found->second;
}

std::FILE* TalkScriptParse::OpenInclude(const std::string& name) {
  // Relative to the innermost open file's folder, so an include inside an include resolves from
  // its own folder.
  const fs::path folder = files_.empty() ? folder_ : files_.back().path.parent_path();
  const auto resolved = platform::resolvePath(folder.string() + "/" + name);
  std::error_code error;
  const fs::path path = resolved ? fs::canonical(*resolved, error) : fs::path();
  if (!resolved || error || !platform::dataNameInside(folder_.string(), path.string()) ||
      !fs::is_regular_file(path, error)) {
    ReportScriptDiagnostic("Can't find include file %s", name.c_str());
    return nullptr;
  }
  // The same canonical path open anywhere in the chain would loop forever.
  for (const OpenFile& open : files_) {
    if (open.path == path) {
      ReportScriptDiagnostic("recusive include file %s", name.c_str());
      return nullptr;
    }
  }
  // The root counts toward the 16, so at most 15 includes can be nested.
  if (files_.size() >= kMaxOpenFiles) {
    ReportScriptDiagnostic("include file %s nested too deep", name.c_str());
    return nullptr;
  }
  std::FILE* file = platform::openFile(path.string(), "r");
  if (!file) {
    ReportScriptDiagnostic("Can't find include file %s", name.c_str());
    return nullptr;
  }
  files_.push_back({file, path});
  return file;
}

// True while an including file remains for the scanner to resume; false once the root itself is
// closed.
bool TalkScriptParse::CloseCurrentFile() {
  if (files_.empty()) return false;
  std::fclose(files_.back().file);
  files_.pop_back();
  return !files_.empty();
}

void TalkScriptParse::Complain(const char* message) { ReportScriptDiagnostic("%s", message); }

void TalkScriptParse::ComplainAndResync(const char* message) {
  Complain(message);
  // The lookahead is dropped only when a scanner is attached.
  if (scanner_) DropTalkScannerLookahead(scanner_);
}

// Attributes of the define block land on the player itself, which makes them the root style that
// later talks inherit.
void TalkScriptParse::BeginDefine() { current_ = &player_; }

void TalkScriptParse::BeginTalk() {
  // A talk whose end tag was lost to a syntax error never reaches the player.
  Discard(std::move(talk_));
  auto talk = std::make_unique<CTalkContainer>();
  talk->InheritFromPlayer(player_);
  current_ = talk.get();
  // open_ restarts with only the new talk, so no node of an earlier, lost talk can become a
  // parent.
  open_.assign(1, current_);
  talk_ = std::move(talk);
}

void TalkScriptParse::EndTalk() {
  if (talk_) player_.AddChild(std::move(talk_));
  open_.clear();
  current_ = nullptr;
}

void TalkScriptParse::BeginNode(std::unique_ptr<CBaseListContainer> node) {
  // Outside any talk, stray_ adopts the node so attribute actions still have a target. The style
  // is inherited before the node moves into its parent, and the raw pointer stays valid because
  // the parent now owns the node.
  CBaseListContainer& parent = open_.empty() ? *stray_ : *open_.back();
  node->InheritFromParent(parent);
  current_ = node.get();
  parent.AddChild(std::move(node));
  open_.push_back(current_);
}

void TalkScriptParse::EndNode() {
  // Extra end tags are tolerated and do nothing.
  if (!open_.empty()) open_.pop_back();
  current_ = open_.empty() ? nullptr : open_.back();
}

bool TalkScriptParse::TooDeep() const { return open_.size() > kMaxNesting; }

void TalkScriptParse::SetSentenceText(const char* text) {
  auto* sentence = dynamic_cast<CSentence*>(&Node());
  if (!sentence) return;
  // "##name" takes the text of a string defined earlier. The lookup happens now, so the definition
  // must come first. An unknown name leaves the text unchanged.
  if (std::strncmp(text, "##", 2) != 0) {
    sentence->text = text;
    return;
  }
  const auto found = strings_.find(text + 2);
  if (found == strings_.end()) {
    ReportScriptDiagnostic("string %s is not defined", text + 2);
    return;
  }
  sentence->text = found->second;
}

void TalkScriptParse::DefineString(const char* name, const char* text) {
  if (!name) return;
  // The first definition wins; a second one only adds a diagnostic.
  if (!strings_.emplace(name, text).second) ReportScriptDiagnostic("string %s already defined", name);
}

void TalkScriptParse::DeclareVariable(const char* name, int value) {
  // A refusal becomes a player message, which fails Load.
  player_.AddVariable(name, std::make_unique<CVarExpr>(name, value));
}

void TalkScriptParse::SetName(const char* name) {
  CBaseListContainer& node = Node();
  player_.AddName(name, &node);
  // aname is set even when AddName refused the name.
  node.aname = name;
}

void TalkScriptParse::SetFunction(const char* name) {
  CBaseListContainer& node = Node();
  node.func = name;
  LowerCase(node.func.data());
}

void TalkScriptParse::SetSpeaker(const char* name) {
  CBaseListContainer& node = Node();
  node.speaker = name;
  // The node is flagged when its speaker is the placeholder, so ShowSentence can swap in the
  // current player name.
  node.speakerIsPlayer = node.speaker == kPlayerSpeaker ? 1 : 0;
}

void TalkScriptParse::CompileCondition(const char* text) { ParseCondition(text, player_, Node()); }

void TalkScriptParse::CompileScript(const char* text) { ParseStatements(text, player_, Node()); }

void TalkScriptParse::Finish() {
  while (!files_.empty()) CloseCurrentFile();
  open_.clear();
  current_ = nullptr;
  Discard(std::move(talk_));
  Discard(std::move(stray_));
  keywords_.clear();
  strings_.clear();
}

void TalkScriptParse::Discard(std::unique_ptr<CBaseListContainer> subtree) {
  // Names go first, and the subtree is freed only when the parameter leaves scope, so names_ never
  // holds a freed node.
  if (subtree) player_.ForgetNamesWithin(*subtree);
}

void ReadPairText(StylePair& pair, const char* text) { ReadNumbers(text, pair.data(), 2); }

void ReadColourText(StyleColor& colour, const char* text) { ReadNumbers(text, colour.data(), 3); }

int TruncateToInt(float value) {
  // Example: NaN gives 0, -3.9 gives -3, and 3e9 gives INT_MAX. The float form of INT_MAX is
  // 2147483648, so >= catches every value the cast would overflow.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace game
