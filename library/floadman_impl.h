// The working state behind CFileLoadMan. The window lives in a buffer one byte larger on each
// side, both guard bytes zero, so the byte before the window and the byte after its text read
// as zero. The read position is an index into the window from -1 (before it) to the text length
// (at its end); every slide keeps the file byte the read position stands on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vkt {

class CFileLoadManImpl {
 public:
  CFileLoadManImpl(int size, int margin);
  ~CFileLoadManImpl();
  CFileLoadManImpl(const CFileLoadManImpl&) = delete;
  CFileLoadManImpl& operator=(const CFileLoadManImpl&) = delete;

  // File and window (floadman_window.cpp).
  int Open(const char* name);
  void Close();
  int Reset();
  bool End() const { return last_ && pos_ >= len_; }
  bool Begin() const { return first_ && pos_ < 0; }
  bool IsOpen() const { return state_ == FileState::Open; }
  void PushPtr();
  void PopPtr();
  void FilterBuf(int dir);

  // Words, lines and numbers (floadman_scan.cpp).
  void AddRemarksSymbol(const char* symbol);
  int SkipSeparatorNext();
  int SkipSeparatorPrev();
  int SkipWordNext(int count, bool keep);
  int SkipWordPrev(int count, bool keep);
  int SkipLineNext(int count);
  int SkipLinePrev(int count);
  int GetLine(char* buffer, int len, int count);
  int ReadLineWords(std::vector<std::string>& words);
  const char* GetCurWord();
  const char* SeekWordNext(const char* word, const char* stop);
  const char* SeekWordPrev(const char* word, const char* stop);
  int ReadInt();
  float ReadFloat();
  const std::string& ReadWord();

  // Blocks (floadman_blocks.cpp).
  int AddFileBlockItem(int group, const char* begin, const char* end, std::uint32_t value);
  int RemoevFileBlockItem(int group, std::uint32_t value);
  int Flip();
  int GetFlipValue() const { return flipValue_; }

 private:
  enum class FileState { NeverOpened, Open, OpenFailed, Closed };
  struct SavedPosition {
    std::int64_t windowStart;
    std::int64_t pos;
  };
  struct BlockItem {
    std::string begin;
    std::string end;
    std::vector<std::uint32_t> values;  // the n-th nested begin uses values[n]
    std::size_t depth = 0;
  };
  struct BlockGroup {
    int id;
    std::vector<BlockItem> items;  // items[0] is the group's outer block
  };
  enum class BlockWord { None, Matched, Stray };

  char* window() { return buffer_.data() + 1; }
  const char* window() const { return buffer_.data() + 1; }
  // The byte at a window index from -1 to size (the guard bytes read as zero).
  char byteAt(std::int64_t index) const { return buffer_[static_cast<std::size_t>(index + 1)]; }
  std::int64_t remaining() const { return len_ - pos_; }
  std::int64_t fileOffset() const { return windowStart_ + pos_; }

  void EmptyWindow();
  void ReadWindowAt(std::int64_t offset);
  void SlideForward();
  void SlideBackward();
  // Reloads so that the read position's byte is as far into the window as the file allows.
  void ReloadBehind();
  // The read position onto a file offset, reloading when it lies outside the window.
  void MoveTo(std::int64_t offset);
  void CopyFileText(std::int64_t offset, char* out, std::size_t count) const;

  int RemarkAt(std::int64_t index) const;
  bool CommentBehind();
  bool PassWordForward(bool keep, std::int64_t* wordStart);
  bool PassWordBackward(bool keep);
  bool PeekWord();
  template <typename Convert>
  auto ConvertAtReadPosition(Convert convert);

  BlockWord MatchOuterWord(std::uint32_t& result);
  BlockWord MatchInnerWord(std::uint32_t& result);
  int FinishFlip(std::uint32_t result, bool atEnd);

  std::vector<char> buffer_;
  int size_;
  int margin_;
  std::int64_t pos_;
  int _fp = -1;
  FileState state_ = FileState::NeverOpened;
  bool last_ = true;
  bool first_ = true;
  std::int64_t len_ = 0;
  std::int64_t windowStart_ = 0;
  std::int64_t bytesRead_ = 0;
  std::string curWord_;
  std::vector<SavedPosition> _lp_stack;
  std::vector<std::string> remarks_;
  std::vector<BlockGroup> groups_;
  int currentGroup_ = -1;  // index into groups_, -1 while no block is open
  int flipValue_ = 0;
  std::uint32_t blockValue_ = 0;
};

}  // namespace vkt
