// The loader's begin/end blocks: registration and the Flip step.
#include <algorithm>

#include "library/debugcheck.h"
#include "library/floadman.h"
#include "library/floadman_impl.h"

namespace vkt {
namespace {

bool equalIgnoringAsciiCase(const std::string& a, const char* b) {
  const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == '\0';
}

}  // namespace

int CFileLoadManImpl::AddFileBlockItem(int group, const char* begin, const char* end, std::uint32_t value) {
  if (!KRO_CHECK(begin!=nullptr && end!=nullptr, "floadman")) return 0;
  auto found = std::find_if(groups_.begin(), groups_.end(), [&](const BlockGroup& g) { return g.id == group; });
  if (found == groups_.end()) found = groups_.insert(groups_.end(), BlockGroup{group, {}});
  auto& items = found->items;
  auto item = std::find_if(items.begin(), items.end(), [&](const BlockItem& i) { return equalIgnoringAsciiCase(i.begin, begin); });
  if (item == items.end()) item = items.insert(items.end(), BlockItem{begin, end, {}, 0});
  item->values.push_back(value);
  return 1;
}

int CFileLoadManImpl::RemoevFileBlockItem(int group, std::uint32_t value) {
  if (currentGroup_ >= 0) return 0;
  const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const BlockGroup& g) { return g.id == group; });
  if (found == groups_.end()) return 0;
  auto& items = found->items;
  for (auto item = items.begin(); item != items.end(); ++item) {
    const auto held = std::find(item->values.begin(), item->values.end(), value);
    if (held == item->values.end()) continue;
    item->values.erase(held);
    if (item->values.empty()) items.erase(item);
    if (items.empty()) groups_.erase(found);
    return 1;
  }
  return 0;
}

// With no block open only the first item of each group is looked at. A begin word beyond the
// item's values or an end word at depth 0 is reported and taken as an ordinary word.
CFileLoadManImpl::BlockWord CFileLoadManImpl::MatchOuterWord(std::uint32_t& result) {
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    BlockItem& item = groups_[g].items.front();
    if (curWord_ == item.begin) {
      if (!KRO_CHECK(item.depth<item.values.size(), "floadman")) return BlockWord::Stray;
      currentGroup_ = static_cast<int>(g);
      blockValue_ = item.values[item.depth++];
      result = blockValue_ | kFlipBegin;
      return BlockWord::Matched;
    }
    if (curWord_ == item.end) {
      if (!KRO_CHECK(item.depth>0, "floadman")) return BlockWord::Stray;
      currentGroup_ = -1;
      blockValue_ = 0;
      result = item.values[--item.depth] | kFlipEnd;
      return BlockWord::Matched;
    }
  }
  return BlockWord::None;
}

// Inside an open block every item of its group is looked at. An end word leaves the block
// value 0; the outer item's end at depth 0 closes the block.
CFileLoadManImpl::BlockWord CFileLoadManImpl::MatchInnerWord(std::uint32_t& result) {
  auto& items = groups_[static_cast<std::size_t>(currentGroup_)].items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    BlockItem& item = items[i];
    if (curWord_ == item.begin) {
      if (!KRO_CHECK(item.depth<item.values.size(), "floadman")) return BlockWord::Stray;
      blockValue_ = item.values[item.depth++];
      result = blockValue_ | kFlipBegin;
      return BlockWord::Matched;
    }
    if (curWord_ == item.end) {
      if (!KRO_CHECK(item.depth>0, "floadman")) return BlockWord::Stray;
      blockValue_ = 0;
      result = item.values[--item.depth] | kFlipEnd;
      if (item.depth == 0 && i == 0) currentGroup_ = -1;
      return BlockWord::Matched;
    }
  }
  return BlockWord::None;
}

int CFileLoadManImpl::FinishFlip(std::uint32_t result, bool atEnd) {
  flipValue_ = static_cast<int>(result);
  if (!atEnd) return 1;
  currentGroup_ = -1;
  return 0;
}

// One step: words outside any block are passed until a block word; inside a block, a block word
// is reported and passed, and an ordinary word is left for the caller to read as a record of
// the block (or passed when the block value is 0, after an inner block's end). The peek keeps
// the next word in the current word.
int CFileLoadManImpl::Flip() {
  std::uint32_t result = blockValue_;
  if (!PeekWord()) return FinishFlip(result, true);
  while (!End()) {
    if (currentGroup_ < 0) {
      const BlockWord match = MatchOuterWord(result);
      SkipWordNext(1, false);
      const bool more = PeekWord();
      if (match == BlockWord::Matched) break;
      if (!more) return FinishFlip(result, true);
      continue;
    }
    const BlockWord match = MatchInnerWord(result);
    if (match == BlockWord::None && blockValue_ != 0) break;
    SkipWordNext(1, true);
    if (match != BlockWord::Stray) break;
    if (!PeekWord()) return FinishFlip(result, true);
  }
  return FinishFlip(result, End());
}

}  // namespace vkt
