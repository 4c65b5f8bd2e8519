// The game's buffered reader for its whitespace-separated text files (scene files, creature
// models, camera paths, name tables).
//
// It reads through one fixed buffer, topped up whenever fewer than kRefillBelow unread bytes
// remain, and offers word and number reads. Every read ends by moving the cursor on by a
// skip mode the caller chooses; the reader knows no grammar. Bytes 0..32 are blanks, bytes
// above 32 make tokens, and "#" or ";" where a token would begin opens a comment that runs
// to the end of the line. Nothing is ever read beyond the valid data: at the end of the file
// a word is empty, a number 0 and a keyword search fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace game {

// What follows a read.
enum TextSkipMode : int {
  kSkipToNextLine = 0,  // the rest of the line, then blank and comment lines
  kSkipControls = 1,    // bytes below 32 (not spaces); a number read leaves the cursor on it
  kSkipToNextToken = 2,  // the rest of the token and the blanks (and a comment) after it
  kPeek = 3,            // word reads give the word back unread; other reads stay where they are
};

class TextTokenReader {
 public:
  static constexpr int kBufferSize = 10240;
  static constexpr int kRefillBelow = 1024;
  static constexpr int kMaxWordLength = 63;
  static constexpr int kWordSize = kMaxWordLength + 1;

  // With a name, opens the file at once; without one, holds nothing until Open.
  explicit TextTokenReader(const char* fileName = nullptr);
  ~TextTokenReader();
  TextTokenReader(const TextTokenReader&) = delete;
  TextTokenReader& operator=(const TextTokenReader&) = delete;

  // Closes any open file and opens the named one through the data-file resolver, filling the
  // buffer; returns the file's descriptor, or -1 when it cannot be opened (nothing is left
  // to read then).
  int Open(const char* fileName);
  // Frees the buffer and closes the file; safe to call twice.
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Tops the buffer up when fewer than kRefillBelow unread bytes remain; returns the valid
  // length after a read, else the unread bytes (the length while enough remain).
  int Refill();
  // Skips blanks and comments; startState 0 begins inside a comment (the rest of the line).
  int SkipBlanks(int startState);
  // Skips bytes below 32; spaces are not skipped.
  int SkipControls();
  // Moves from inside or after a token to the start of the next one, past a comment there.
  int SkipToken();
  // Skips as the mode says; 0 for kPeek and unknown modes.
  int Skip(int mode);

  // Copies the token at the cursor, at most kMaxWordLength bytes (a longer token leaves the
  // rest at the cursor), zero-terminated; returns its length plus the bytes skipped.
  int ReadWord(char (&word)[kWordSize], int mode);
  // Number reads convert the decimal text at the cursor (leading blanks of the C runtime's
  // kind allowed, the C locale's notation whatever the process locale) without moving the
  // cursor themselves; they return the bytes skipped by the mode.
  int ReadShort(std::int16_t* value, int mode);
  int ReadInt(std::int32_t* value, int mode);
  int ReadFloat(float* value, int mode);
  // count values separated by blanks; returns the bytes of the final skip.
  int ReadInts(std::int32_t* values, int mode, int count);
  int ReadFloats(float* values, int mode, int count);
  // Reads the first word of successive lines until one begins with the keyword, letter case
  // aside (the line holding the cursor is passed over unless mode is kSkipToNextLine);
  // returns the bytes skipped in all, or -1 when the data end first.
  int FindKeyword(const char* keyword, int mode);

  // The file offset of the cursor.
  long FileOffset() const { return baseOffset_ + consumed_; }
  bool AtEnd() const { return consumed_ >= length_; }

 private:
  bool RefillAtEnd();
  template <typename Value>
  int ReadValues(Value* values, int mode, int count, Value (TextTokenReader::*parse)() const);
  std::int32_t ParseInt() const;
  float ParseFloat() const;

  std::FILE* file_ = nullptr;
  std::unique_ptr<unsigned char[]> buffer_;
  long baseOffset_ = 0;  // file offset of the buffer's first byte
  int consumed_ = 0;     // the cursor: bytes of the buffer already passed
  int length_ = 0;       // valid bytes in the buffer
};

// The keyword test of the text files: the word's first strlen(keyword) bytes equal the
// keyword, ASCII letter case aside (so a longer word that begins with it matches).
bool WordMatchesKeyword(const char* word, const char* keyword);

}  // namespace game
