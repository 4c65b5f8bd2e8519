// Reading and writing a key's fields in the two file forms with one description per kind:
// KeyBlockIO walks the packed little-endian field block, KeyLineIO the labelled text lines.
// Each runs in one direction, chosen when it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>

#include "game/components/byte_cursor.h"
#include "game/cutscene/scene_stream.h"

namespace game {

class KeyBlockIO {
 public:
  explicit KeyBlockIO(ByteCursor& in) : in_(&in) {}
  explicit KeyBlockIO(std::ostream& out) : out_(&out) {}

  void Int(std::int32_t& value);
  void Float(float& value);
  void Floats(float* values, int count);
  // A character array at its full size; a field read keeps its last byte a terminator.
  void Text(char* field, std::size_t size);

 private:
  ByteCursor* in_ = nullptr;
  std::ostream* out_ = nullptr;
};

// A word that stands for a number in a text line.
struct KeyWordCode {
  const char* word;
  std::int32_t value;
};
// The words of a coded field. A word that is not listed reads as `other` when hasOther is
// set (written back as otherWord), else leaves the field as it was.
struct KeyCodeTable {
  std::span<const KeyWordCode> words;
  bool hasOther = false;
  std::int32_t other = 0;
  const char* otherWord = nullptr;
};

// One value of a text line.
class KeyValue {
 public:
  static KeyValue Int(std::int32_t& value) { return KeyValue(kInt, &value, 0, nullptr); }
  static KeyValue Float(float& value) { return KeyValue(kFloat, &value, 0, nullptr); }
  // A single word, at most size - 1 characters kept.
  static KeyValue Word(char* field, std::size_t size) { return KeyValue(kWord, field, size, nullptr); }
  static KeyValue Coded(std::int32_t& value, const KeyCodeTable& table) { return KeyValue(kCoded, &value, 0, &table); }
  // An actor type id written as its keyword (an unknown keyword reads as -1).
  static KeyValue ActorType(std::int32_t& value) { return KeyValue(kActorType, &value, 0, nullptr); }

 private:
  friend class KeyLineIO;
  enum Kind { kInt, kFloat, kWord, kCoded, kActorType };
  KeyValue(Kind kind, void* target, std::size_t size, const KeyCodeTable* table)
      : kind_(kind), target_(target), size_(size), table_(table) {}

  Kind kind_;
  void* target_;
  std::size_t size_;
  const KeyCodeTable* table_;
};

class KeyLineIO {
 public:
  explicit KeyLineIO(SceneReadStream& in) : in_(&in) {}
  explicit KeyLineIO(std::ostream& out) : out_(&out) {}

  // Reading takes the next line, skips its first word unchecked and parses the values after
  // it; the first value that does not parse ends the line, leaving it and the rest as they
  // were. Writing emits four tabs, the label, and each value after a tab.
  void Line(const char* label, std::initializer_list<KeyValue> values);
  // A line of values only; the writer starts it with five tabs.
  void BareLine(std::initializer_list<KeyValue> values);

 private:
  // Both forms: with a label, a null one meaning none.
  void LabelledLine(const char* label, std::initializer_list<KeyValue> values);
  void ReadValues(std::span<const std::string_view> words, std::initializer_list<KeyValue> values);
  void WriteValue(const KeyValue& value);

  SceneReadStream* in_ = nullptr;
  std::ostream* out_ = nullptr;
};

}  // namespace game
