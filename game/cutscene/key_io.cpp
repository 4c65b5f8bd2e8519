/*
 * Serializes key fields in two forms that share one description per field. KeyBlockIO either reads
 * from a ByteCursor or writes little-endian 32-bit words and raw text arrays, and the constructor
 * used decides which. KeyLineIO writes tab-separated lines to a stream, or takes the next line
 * from a SceneReadStream, splits it into words and parses them into the targets each KeyValue
 * points at. Coded fields map between words and numbers through a KeyCodeTable in both directions,
 * and actor types go through the actor-type keyword functions.
 */
#include "game/cutscene/key_io.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/cutscene/actor_types.h"

namespace game {
namespace {

// Writes the low byte first, so 0x01020304 goes out as 04 03 02 01 whatever the host byte order.
void PutSceneKeyU32(std::ostream& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The leading number of a word as "%d" reads it; false when there is none.
bool ParseSceneKeyInt(std::string_view word, std::int32_t& out) {
  // strtol needs a terminated string and a string_view need not be one, hence the copy.
  const std::string text(word);
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol leaves end at the start when it finds no digits, and trailing text after the number is
  // accepted, so "12px" reads as 12.
  if (end == text.c_str()) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// Same contract as the integer parse: the leading number is kept, and when nothing parses the
// result is false and out is untouched.
bool ParseSceneKeyFloat(std::string_view word, float& out) {
  const std::string text(word);
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return false;
  out = value;
  return true;
}

}  // namespace

// The direction comes from which pointer the constructor filled; a non-null in_ means reading.
void KeyBlockIO::Int(std::int32_t& value) {
  if (in_)
    value = in_->I32();
  else
    PutSceneKeyU32(*out_, static_cast<std::uint32_t>(value));
}

// Writes the float's bit pattern as a 32-bit word, so the value comes back exactly through F32 on
// read.
void KeyBlockIO::Float(float& value) {
  if (in_)
    value = in_->F32();
  else
    PutSceneKeyU32(*out_, std::bit_cast<std::uint32_t>(value));
}

void KeyBlockIO::Floats(float* values, int count) {
  for (int i = 0; i < count; ++i) Float(values[i]);
}

// Both directions move exactly size bytes. After a read the last byte is forced to zero, so the
// field is terminated even if the file's bytes were not; a size of 0 skips that step.
void KeyBlockIO::Text(char* field, std::size_t size) {
  if (in_) {
    in_->Bytes(std::span<char>(field, size));
    if (size) field[size - 1] = '\0';
  } else {
    out_->write(field, static_cast<std::streamsize>(size));
  }
}

void KeyLineIO::Line(const char* label, std::initializer_list<KeyValue> values) { LabelledLine(label, values); }

void KeyLineIO::BareLine(std::initializer_list<KeyValue> values) { LabelledLine(nullptr, values); }

// Writer: a null label gives just the four tabs, so a bare line starts with five tabs once the
// first value's tab is added. Reader: with a label the first word is dropped without being
// checked, and a line of one word leaves every target unchanged.
void KeyLineIO::LabelledLine(const char* label, std::initializer_list<KeyValue> values) {
  if (out_) {
    *out_ << "\t\t\t\t" << (label ? label : "");
    for (const KeyValue& value : values) {
      *out_ << '\t';
      WriteValue(value);
    }
    *out_ << '\n';
    return;
  }
  std::string line;
  in_->NextLine(line);
  const std::vector<std::string_view> words = SplitSceneWords(line);
  if (!label)
    ReadValues(words, values);
  else if (words.size() > 1)
    ReadValues(std::span(words).subspan(1), values);
}

void KeyLineIO::ReadValues(std::span<const std::string_view> words, std::initializer_list<KeyValue> values) {
  std::size_t at = 0;
  for (const KeyValue& value : values) {
    // When there are fewer words than values, the remaining targets keep their values.
    if (at >= words.size()) return;
    const std::string_view word = words[at++];
    switch (value.kind_) {
      case KeyValue::kInt:
        // A failed parse ends the whole line, leaving this target and all later ones untouched.
        if (!ParseSceneKeyInt(word, *static_cast<std::int32_t*>(value.target_))) return;
        break;
      case KeyValue::kFloat:
        if (!ParseSceneKeyFloat(word, *static_cast<float*>(value.target_))) return;
        break;
      case KeyValue::kWord:
        CopySceneWord(word, static_cast<char*>(value.target_), value.size_);
        break;
      // Linear search in which the first matching word wins. Example: with table
      // {"on",1},{"off",0}, hasOther set and other 2, "maybe" becomes 2; without hasOther, "maybe"
      // leaves the field as it was.
      case KeyValue::kCoded: {
        auto& field = *static_cast<std::int32_t*>(value.target_);
        bool known = false;
        for (const KeyWordCode& code : value.table_->words)
          if (word == code.word) {
            field = code.value;
            known = true;
            break;
          }
        if (!known && value.table_->hasOther) field = value.table_->other;
        break;
      }
      case KeyValue::kActorType: {
        const std::string text(word);
        *static_cast<std::int32_t*>(value.target_) = ActorTypeFromKeyword(text.c_str());
        break;
      }
    }
  }
}

void KeyLineIO::WriteValue(const KeyValue& value) {
  switch (value.kind_) {
    case KeyValue::kInt:
      *out_ << *static_cast<const std::int32_t*>(value.target_);
      return;
    case KeyValue::kFloat:
      *out_ << *static_cast<const float*>(value.target_);
      return;
    case KeyValue::kWord: {
      const char* field = static_cast<const char*>(value.target_);
      *out_ << std::string_view(field, strnlen(field, value.size_));
      return;
    }
    // Reverse lookup: the first entry with a matching value is written, so when values repeat the
    // earlier word is used. An unlisted value is written as otherWord only when otherWord is set
    // and the value equals other; otherwise the number itself is written.
    case KeyValue::kCoded: {
      const std::int32_t field = *static_cast<const std::int32_t*>(value.target_);
      for (const KeyWordCode& code : value.table_->words)
        if (code.value == field) {
          *out_ << code.word;
          return;
        }
      if (value.table_->hasOther && value.table_->otherWord && field == value.table_->other)
        *out_ << value.table_->otherWord;
      else
        *out_ << field;
      return;
    }
    case KeyValue::kActorType:
      *out_ << ActorKeywordFromType(*static_cast<const std::int32_t*>(value.target_));
      return;
  }
}

}  // namespace game
