// Text data files read word by word through a sliding window: remark (comment) symbols, nested
// begin/end keyword blocks stepped through with Flip, and a stack of saved read positions.
// Files are read as bytes; words are split at space, tab, CR and LF only; lines end at CR or LF.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "library/kro_export.h"

namespace vkt {

class CFileLoadManImpl;

// Flip codes: a begin word reports its block value | kFlipBegin, an end word value | kFlipEnd,
// an ordinary record line of the open block the bare value.
constexpr int kFlipBegin = 0x10000;
constexpr int kFlipEnd = 0x20000;

class KRO_API CFileLoadMan {
 public:
  // A window of `size` bytes that slides when fewer than `margin` bytes are left in the
  // direction of a scan. Both are taken as at least 1.
  explicit CFileLoadMan(int size = 1024, int margin = 128);
  // Closes the file.
  ~CFileLoadMan();
  // One loader owns one file and one window; copies would free them twice.
  CFileLoadMan(const CFileLoadMan&) = delete;
  CFileLoadMan& operator=(const CFileLoadMan&) = delete;

  // Opens a data name (case-blind, "\" separators) and reads its first window; 1, or 0 with the
  // check "_fp!=-1" reported. An open file is closed first.
  int Open(const char* name);
  // Closes the file; afterwards the loader is at its end. Nothing when not open.
  void Close();
  // Back to the file's start; 0 when no file is open, else the last-window flag.
  int Reset();
  // 1 when the window holds the file's end and the read position has passed it.
  int End() const;
  // 1 when the window holds the file's start and the read position stands before it.
  int Begin() const;
  // 1 while a file is open (any valid descriptor, 0 included).
  int IsOpen() const;

  // Saves the read position; PopPtr returns to the last saved one and drops it (reported as
  // "_lp_stack.size()>0" and nothing done when none is saved).
  void PushPtr();
  void PopPtr();
  // Slides the window when fewer than `margin` bytes are left: 1 forward, -1 backward.
  void FilterBuf(int dir);

  // Registers a comment symbol: from it to the line end is passed over. Empty symbols are refused.
  void AddRemarksSymbol(const char* symbol);

  // Pass `count` words forward / backward; with `keep` each word found becomes the current word.
  // -1 once the file's end (beginning) is reached, else 1.
  int SkipWordNext(int count, int keep);
  int SkipWordPrev(int count, int keep);
  // Pass `count` line ends (CR LF, LF LF and CR CR count as one). -1 at the end (beginning).
  int SkipLineNext(int count);
  int SkipLinePrev(int count);
  // Pass blanks and line ends. -1 at the end (beginning), else 1.
  int SkipSeparatorNext();
  int SkipSeparatorPrev();

  // Copies the next `count` lines into buffer (at most `len` bytes) and passes them; the last
  // two bytes copied are dropped (the CR LF of a line end). Returns 1.
  int GetLine(char* buffer, int len, int count);
  // The words of one line: blanks, line ends and remarks are passed up to the next word, then
  // the words from it to its line's end or a remark on that line are taken, and that line's end
  // is passed. Returns the number of words taken; 0 at the file's end.
  int ReadLineWords(std::vector<std::string>& words);
  // The next word without moving on; at the file's end the previous current word.
  const char* GetCurWord();
  // Searches forward (backward) for the exact word and leaves the read position on its first
  // byte; returns the text there, or null at the file's end (beginning) or after `stop`.
  const char* SeekWordNext(const char* word, const char* stop);
  const char* SeekWordPrev(const char* word, const char* stop);

  // Registers a begin/end pair in a group, or one more value for an existing begin word (found
  // ignoring ASCII case). The first pair of a group is its outer block. Returns 1.
  int AddFileBlockItem(int group, const char* begin, const char* end, unsigned value);
  // Removes one registered value; 0 while a block is open or when not found.
  int RemoevFileBlockItem(int group, unsigned value);
  // One step through blocks and records: 1 while the file goes on, 0 at its end.
  int Flip();
  // The code of the last Flip.
  int GetFlipValue() const;

  // A number converted from the read position (leading digits, else 0), then one word passed.
  CFileLoadMan& operator>>(int& value);
  CFileLoadMan& operator>>(float& value);
  // The next word.
  CFileLoadMan& operator>>(std::string& word);
  // The next word into a character array, cut to fit with its terminating zero.
  template <std::size_t N>
  CFileLoadMan& operator>>(char (&buffer)[N]) {
    return ReadWord(buffer, N);
  }
  // The next word into buffer, at most size - 1 bytes and a terminating zero.
  CFileLoadMan& ReadWord(char* buffer, std::size_t size);

 private:
  CFileLoadManImpl* impl_;
};

}  // namespace vkt
