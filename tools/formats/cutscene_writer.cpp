/*
 * Writes cutscene scenes in a binary form and a text form, both driven by one table of key kinds.
 * Each SpKeyLayout ties a key type id to its keyword, its binary field kinds and its text line
 * layout. SpKey::Write looks up that layout and either packs the key's fields or prints labelled
 * lines. spbFile and spText walk the actors, writing each actor's type-specific parameters and
 * then its keys. Both can cut bytes off the end.
 */
#include "tools/formats/cutscene_writer.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "tools/formats/binary_writer.h"

namespace formats {
namespace {

// A kind: its binary fields ('i' int32, 'f' float, 'a' char[16], 'b' char[64], 'c'
// char[256]) and its text lines "Label:f,f|...", each field index optionally followed by
// "=codes"; an empty label is a line of values only.
struct SpKeyLayout {
  const char* keyword;
  int id;
  const char* fields;
  const char* lines;
};

// spLayout searches this table by id in order. The text references can list fields in a different
// order from the binary one, for example in TRANSLATE and WAVEPLAY.
constexpr SpKeyLayout kSpKeyLayouts[] = {
    {"SHOW", 0, "i", "Value:0"},
    {"PAUSE", 10, "i", "Value:0"},
    {"ONTERRAIN", 20, "i", "Value:0"},
    {"ROTATE", 30, "iffffffffffff", "Jump:0|FDir:1,2,3|UDir:4,5,6|RDir:7,8,9|Pos:10,11,12"},
    {"SETPARENT", 35, "ibb", "ParentType:0=actor|ParentName:1|Part:2"},
    {"TRANSLATE", 40, "iiifff", "AutoRotate:1|EndPosition:3,4,5|Jump:0|RotateFrameCount:2"},
    {"CHANGEPOSE", 50, "iiiiiii", "WalkOut:0|Pose:1|PlayType:2=play|Style:3=style|From:4|To:5|CPose:6"},
    {"CROTATE", 60, "iffffffffffff", "Jump:0|CRotate:1,2,3|:4,5,6|:7,8,9|:10,11,12"},
    {"WAVE", 70, "ii", "PlayMode:0|Loop:1"},
    {"MUSIC", 80, "iii", "PlayMode:0=music|Track:1|Loop:2"},
    {"OPAQUE", 90, "if", "Jump:0|OPValue:1"},
    {"POSESPEED", 100, "i", "Value:0"},
    {"TARGETOFFSET", 110, "fffi", "Offset:0,1,2|Jump:3"},
    {"LOCKTARGET", 120, "cii", "Name:0|ActorType:1=actor|Jump:2"},
    {"FOV", 130, "fi", "Fov:0|Jump:1"},
    {"WAVEPLAY", 140, "ii", "PlayMode:1=waveplay|PlayFlag:0"},
    {"DIALOG", 150, "aii", "Id:0|Type:1=dialog|StopCount:2"},
    {"RO_SRC_BLEND", 160, "i", "Value:0"},
    {"RO_DEST_BLEND", 170, "i", "Value:0"},
    {"RO_USE_RGB_AS_OPAQUE", 180, "i", "Value:0"},
    {"RGB", 190, "iii", "RGB:0,1,2"},
    {"SHADOW", 200, "i", "Shadow:0"},
    {"ADJUSTMCOLOR", 210, "fffi", "AdjustMColor:0,1,2"},
    {"CHANGEPAGE", 220, "i", "Page:0"},
    {"SHOWBG", 230, "i", "ShowBG:0"},
    {"POSITION2D", 240, "ii", "Positon2D:0,1"},
    {"TEXTCOLOR", 250, "iii", "TextColor:0,1,2"},
    {"TEXTBCOLOR", 260, "iii", "TextBColor:0,1,2"},
};

// Indexed by actor type minus 1, for types 1 to 12.
const char* const kSpActorKeywords[] = {"DIALOG",  "CREATURE",   "CAMERA", "TCAMERA", "MUSIC", "VIEWPORT",
                                        "SEFFECT", "WAVESYSTEM", "WAVE",   "BOARD",   "FADE",  "SPRITE"};

const SpKeyLayout* spLayout(int id) {
  for (const SpKeyLayout& layout : kSpKeyLayouts)
    if (layout.id == id) return &layout;
  return nullptr;
}

// Gives 0 for 'i' and 'f'; spKeyBlockBytes counts 4 bytes for those.
std::size_t spTextWidth(char kind) { return kind == 'a' ? 16 : kind == 'b' ? 64 : kind == 'c' ? 256 : 0; }

// A missing field, or one holding another variant type, reads as 0. The same holds for the float
// and string readers, so a key with too few fields is padded with zero values.
std::int32_t spInt(const SpKey& key, std::size_t i) {
  if (i < key.fields.size())
    if (const auto* value = std::get_if<std::int32_t>(&key.fields[i])) return *value;
  return 0;
}
float spFloat(const SpKey& key, std::size_t i) {
  if (i < key.fields.size())
    if (const auto* value = std::get_if<float>(&key.fields[i])) return *value;
  return 0.0f;
}
std::string spString(const SpKey& key, std::size_t i) {
  if (i < key.fields.size())
    if (const auto* value = std::get_if<std::string>(&key.fields[i])) return *value;
  return {};
}

// Types outside 1 to 12 print as "NULL".
std::string spActorKeyword(int type) { return type >= 1 && type <= 12 ? kSpActorKeywords[type - 1] : "NULL"; }

// The word a coded field is written as; its number when the codes have no word for it.
std::string spCodedWord(const std::string& codes, std::int32_t value) {
  struct Word {
    const char* codes;
    std::int32_t value;
    const char* word;
  };
  static const Word kWords[] = {{"play", 0, "ONCE"},       {"play", 1, "LOOP"},         {"play", 2, "SLOOP"},
                                {"style", 0, "SMOOTHCHANGE"}, {"style", 16, "FORCECHANGE"}, {"music", 0, "PLAY"},
                                {"music", 1, "STOP"},      {"music", 2, "PAUSE"},       {"music", 3, "RESUME"},
                                {"waveplay", 0, "PLAY"},   {"waveplay", 1, "PAUSE"},    {"waveplay", 2, "STOP"},
                                {"dialog", 0, "TALK"},     {"dialog", 1, "ASK"}};
  // "actor" codes use the actor keywords and other codes use kWords. An unmatched value prints as
  // its number; for example, play code 5 gives "5".
  if (codes == "actor") return spActorKeyword(value);
  for (const Word& word : kWords)
    if (codes == word.codes && value == word.value) return word.word;
  return std::to_string(value);
}

std::string spFieldText(const SpKey& key, char kind, std::size_t index, const std::string& codes) {
  std::ostringstream out;
  if (kind == 'f')
    out << spFloat(key, index);
  else if (kind == 'i')
    out << (codes.empty() ? std::to_string(spInt(key, index)) : spCodedWord(codes, spInt(key, index)));
  else
    out << spString(key, index).substr(0, spTextWidth(kind) - 1);
  return out.str();
}

void spWriteActorBinary(BinaryWriter& out, const SpActor& actor) {
  // Type and a 64-byte name, then the type-specific part; types not listed add nothing before the
  // key count.
  out.i32(actor.type).fixedText(actor.name, 64);
  switch (actor.type) {
    case 1:
    case 2:
    case 9:
      out.fixedText(actor.file, 64);
      break;
    case 4:
      for (float value : actor.values) out.f32(value);
      break;
    case 6:
      // Type 6 writes only the first four values, then order and camera.
      for (int i = 0; i < 4; ++i) out.f32(actor.values[i]);
      out.i32(actor.order).fixedText(actor.camera, 64);
      break;
    case 10:
    case 12:
      out.fixedText(actor.file, 64);
      for (std::int32_t count : actor.counts) out.i32(count);
      break;
    default:
      break;
  }
  out.i32(actor.keyCount.value_or(static_cast<std::int32_t>(actor.keys.size())));
  // Each key is its type id, frame and field block; an unknown type id gives an empty block.
  for (const SpKey& key : actor.keys) out.i32(key.typeId).i32(key.frame).bytes(key.Write(true));
}

void spWriteActorText(std::ostringstream& out, const SpActor& actor, char lead) {
  out << lead << "PLAYER_START\n";
  // A non-empty keyword replaces the one derived from the type.
  out << (actor.keyword.empty() ? spActorKeyword(actor.type) : actor.keyword) << ' ' << actor.name << '\n';
  switch (actor.type) {
    case 1:
    case 2:
    case 9:
      out << actor.file << '\n';
      break;
    case 4:
      out << actor.values[0] << ' ' << actor.values[1] << ' ' << actor.values[2] << ' ' << actor.values[3] << ' '
          << actor.values[4] << '\n';
      break;
    case 6:
      out << actor.values[0] << ' ' << actor.values[1] << ' ' << actor.values[2] << ' ' << actor.values[3] << ' '
          << actor.order << ' ' << actor.camera << '\n';
      break;
    case 10:
    case 12:
      out << actor.file << ' ' << actor.counts[0] << ' ' << actor.counts[1] << ' ' << actor.counts[2] << '\n';
      break;
    default:
      out << actor.parameterLine << '\n';
      break;
  }
  for (const SpKey& key : actor.keys) {
    const std::string keyword = spKeyKeyword(key.typeId);
    // A key type with no layout is written as its number.
    out << "\t\t#KEY " << (keyword.empty() ? std::to_string(key.typeId) : keyword) << ' ' << key.frame << '\n'
        << key.Write(false);
  }
  out << "#PLAYER_END\n";
}

}  // namespace

// Finds the layout for typeId; an unknown id gives an empty result in both forms. Binary packs
// each field in kind order. Text prints one line per '|' section of the layout, each led by four
// tabs and its label, then a tab before each referenced field.
std::string SpKey::Write(bool binary) const {
  const SpKeyLayout* layout = spLayout(typeId);
  if (!layout) return {};
  const std::string kinds = layout->fields;
  if (binary) {
    BinaryWriter out;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i] == 'i')
        out.i32(spInt(*this, i));
      else if (kinds[i] == 'f')
        out.f32(spFloat(*this, i));
      else
        out.fixedText(spString(*this, i).substr(0, spTextWidth(kinds[i]) - 1), spTextWidth(kinds[i]));
    }
    return std::string(out.data().begin(), out.data().end());
  }
  std::ostringstream out;
  std::istringstream lines(layout->lines);
  std::string line;
  while (std::getline(lines, line, '|')) {
    const std::size_t colon = line.find(':');
    const std::string label = line.substr(0, colon);
    // An empty label gives a line of values only. For example, CROTATE ":4,5,6" prints four tabs,
    // then a tab before each of fields 4, 5 and 6.
    out << (label.empty() ? "\t\t\t\t" : "\t\t\t\t" + label);
    std::istringstream refs(line.substr(colon + 1));
    std::string ref;
    while (std::getline(refs, ref, ',')) {
      const std::size_t equals = ref.find('=');
      // The index is the number before any '='. For example, "0=actor" gives index 0 with codes
      // "actor", so a SETPARENT key whose field 0 is 2 prints "ParentType" then "CREATURE".
      const std::size_t index = std::stoul(ref.substr(0, equals));
      const std::string codes = equals == std::string::npos ? "" : ref.substr(equals + 1);
      out << '\t' << spFieldText(*this, kinds[index], index, codes);
    }
    out << '\n';
  }
  return out.str();
}

std::vector<std::uint8_t> spbFile(const SpScene& scene) {
  BinaryWriter out;
  // 148 zero bytes, then the final frame and the actor count.
  out.bytes(std::string(148, '\0'));
  out.i32(scene.finalFrame).i32(scene.actorCount.value_or(static_cast<std::int32_t>(scene.actors.size())));
  for (const SpActor& actor : scene.actors) spWriteActorBinary(out, actor);
  std::vector<std::uint8_t> bytes = out.data();
  // Cuts cutBytes off the end; a cut larger than the file leaves it empty.
  bytes.resize(bytes.size() - std::min(scene.cutBytes, bytes.size()));
  return bytes;
}

std::string spText(const SpScene& scene) {
  std::ostringstream out;
  // tagLead starts the VERSION, FINALFRAME and PLAYER_START tags; actor blocks still end with
  // "#PLAYER_END".
  out << scene.tagLead << "VERSION\n1\n";
  if (scene.writeFinalFrame) out << scene.tagLead << "FINALFRAME\n" << scene.finalFrame << '\n';
  for (const SpActor& actor : scene.actors) spWriteActorText(out, actor, scene.tagLead);
  std::string text = out.str();
  text.resize(text.size() - std::min(scene.cutBytes, text.size()));
  return text;
}

std::string spKeyKeyword(int typeId) {
  const SpKeyLayout* layout = spLayout(typeId);
  return layout ? layout->keyword : "";
}

// Sums the field widths, with 4 bytes per number, which matches the length of Write(true). For
// example, ROTATE gives 13*4 = 52, SETPARENT 4+64+64 = 132, and an unknown id gives 0.
std::size_t spKeyBlockBytes(int typeId) {
  const SpKeyLayout* layout = spLayout(typeId);
  if (!layout) return 0;
  std::size_t bytes = 0;
  for (const char* kind = layout->fields; *kind; ++kind) bytes += spTextWidth(*kind) ? spTextWidth(*kind) : 4;
  return bytes;
}

}  // namespace formats
