// Builds cut-scene files from one description, in the binary form (".spb") and in the text
// form (".sp"), so that a scene and its text twin hold the same actors and keys. Each key is
// written by its own Write, from a layout table of the 28 key kinds, in either form. On
// request the writer gets counts wrong or cuts the file short, for the readers' tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace formats {

// A key field: an integer, a float or the text of a character array.
using SpValue = std::variant<std::int32_t, float, std::string>;

struct SpKey {
  int typeId = 0;
  int frame = 0;
  // The key's fields in block order; missing ones are written as zero or empty, and a value
  // of the wrong alternative as zero.
  std::vector<SpValue> fields;

  // The field block (binary) or the key's text lines (labels, tabs and coded words).
  std::string Write(bool binary) const;
};

struct SpActor {
  int type = 2;  // the actor type id (CREATURE)
  std::string keyword;  // text form: written in place of the type's keyword when not empty
  std::string name;
  std::string file;  // DIALOG, CREATURE, WAVE: the file or model; BOARD, SPRITE: the image
  std::int32_t counts[3] = {};  // BOARD: frames, width, height; SPRITE: frames, columns, rows
  float values[5] = {};         // TCAMERA: five values; VIEWPORT: fx, fy, fw, fh
  std::int32_t order = 0;       // VIEWPORT
  std::string camera;           // VIEWPORT
  std::string parameterLine = "0";  // text form of MUSIC, FADE and the types that make no actor
  std::vector<SpKey> keys;
  std::optional<std::int32_t> keyCount;  // binary: written in place of the true count
};

struct SpScene {
  std::int32_t finalFrame = 0;
  bool writeFinalFrame = true;  // text form
  char tagLead = '#';           // text form: the first character of the top-level tags
  std::vector<SpActor> actors;
  std::optional<std::int32_t> actorCount;  // binary: written in place of the true count
  std::size_t cutBytes = 0;                // bytes cut off the end of either form
};

std::vector<std::uint8_t> spbFile(const SpScene& scene);
std::string spText(const SpScene& scene);

// The keyword of a key kind, the number of its block bytes; "" and 0 for an unknown id.
std::string spKeyKeyword(int typeId);
std::size_t spKeyBlockBytes(int typeId);

}  // namespace formats
