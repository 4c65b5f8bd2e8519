#include "game/battle/fighting_styles.h"

#include <algorithm>
#include <cctype>

#include "game/world/text_token_reader.h"
#include "library/floadman.h"

namespace game {

namespace {

constexpr int kStyleLineValue = 210;
constexpr char kStyleBlockEnd[] = "#END_STY";

std::string UpperCaseStyleName(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// True when the next word closes the style block or the file has ended.
bool StyleLineEnds(::vkt::CFileLoadMan& loader) {
  if (loader.End()) return true;
  const std::string next = UpperCaseStyleName(loader.GetCurWord());
  return next == kStyleBlockEnd;
}

}  // namespace

void StyleFlagList::Add(int flag) {
  if (!Contains(flag)) flags_.push_back(flag);
}

bool StyleFlagList::Contains(int flag) const { return std::find(flags_.begin(), flags_.end(), flag) != flags_.end(); }

int StyleFlagList::Nth(int n) const { return n >= 1 && n <= Count() ? flags_[n - 1] : 0; }

int LoadFightingStyle(const char* fileName, const std::string& modelName, StyleFlagList& flags) {
  ::vkt::CFileLoadMan loader(1024, 128);
  if (!loader.Open(fileName)) return 0;
  loader.AddRemarksSymbol("//");
  loader.AddFileBlockItem(1, "#BEGIN_STY", kStyleBlockEnd, kStyleLineValue);
  const std::string wanted = UpperCaseStyleName(modelName);
  while (loader.Flip()) {
    if (loader.GetFlipValue() != kStyleLineValue) continue;
    char name[32] = {};
    loader >> name;
    if (UpperCaseStyleName(name) != wanted) continue;
    // A line cut short leaves its missing flags off.
    for (int flag = 1; flag <= kStyleFlagCount && !StyleLineEnds(loader); ++flag) {
      int value = 0;
      loader >> value;
      if (value == 1) flags.Add(flag);
    }
    return 1;
  }
  return 0;
}

std::map<int, std::string> ReadAiNames(const char* fileName) {
  std::map<int, std::string> names;
  TextTokenReader reader(fileName);
  if (!reader.IsOpen()) return names;
  reader.SkipBlanks(1);  // blanks and comments before the first word
  for (int id = 0; reader.Refill() > 0; ++id) {
    char word[TextTokenReader::kWordSize] = {};
    reader.ReadWord(word, kSkipToNextToken);  // a longer token's rest is passed over
    if (!word[0]) break;
    names.emplace(id, word);
  }
  return names;
}

}  // namespace game
