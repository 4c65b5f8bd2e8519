// Counting and cutting double-byte text, in which a byte above 160 starts a two-byte
// character and every other byte is a character of its own.
#pragma once

#include <cstddef>

namespace game {

// The number of characters (0 for null); a lead byte right before the terminator is one.
int CountDbcsChars(const char* text);

// Copies characters first .. last (from 1; last -1: the character first alone) into out and
// terminates it, cut at a whole character to fit the capacity. -1 (nothing copied) when first
// lies beyond the text; 0 for a null text or output, no capacity or a bad range; else 1.
int CopyDbcsCharRange(char* out, std::size_t capacity, const char* text, int first, int last);

}  // namespace game
