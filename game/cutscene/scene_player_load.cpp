// Reading cut-scene files into the player, in the binary and the text form.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/cutscene/actor_types.h"
#include "game/cutscene/scene_keys.h"
#include "game/cutscene/scene_player.h"
#include "platform/files.h"

namespace game {
namespace {

// The header is 148 unread bytes, then the final frame and the actor count as two 4-byte ints: 148
// + 8 = 156.
constexpr std::size_t kSceneHeaderBytes = 156;
constexpr std::size_t kSceneHeaderUnread = 148;
constexpr std::size_t kSceneNameBytes = 64;
// A key's type id and its frame, as two 4-byte ints.
constexpr std::size_t kSceneKeyHeaderBytes = 8;

// A name that stays inside the script directory: no separator, no "..", at most 63 characters.
bool IsSceneNameAccepted(const std::string& name) {
  return !name.empty() && name.size() <= 63 && name.find_first_of("\\/") == std::string::npos &&
         name.find("..") == std::string::npos;
}

bool ReadSceneFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::FILE* file = platform::openFile(path, "rb");
  if (!file) return false;
  std::uint8_t buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return true;
}

std::string ReadSceneName(ByteCursor& in) {
  char field[kSceneNameBytes];
  in.Bytes(std::span<char>(field, sizeof field));
  // The name ends at the first NUL or after 63 bytes, so an unterminated field still gives a
  // bounded string.
  return std::string(field, strnlen(field, kSceneNameBytes - 1));
}

// The leading number of a word, held within the int range; 0 without one.
int ParseSceneInt(std::string_view word) {
  // Parsing stops at the first non-digit: "12abc" gives 12, and "99999999999" is held at INT_MAX.
  const long long value = std::strtoll(std::string(word).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
float ParseSceneFloat(std::string_view word) { return static_cast<float>(std::atof(std::string(word).c_str())); }

// The parameter line of a text record, by type.
SceneActorParameters ParseSceneParameters(int type, const std::string& line) {
  SceneActorParameters p;
  const std::vector<std::string_view> words = SplitSceneWords(line);
  // A missing word reads as empty, so absent fields parse as 0 or as an empty name.
  auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
  switch (type) {
    case kActorDialog:
    case kActorCreature:
    case kActorWave:
      // Cut to 63 characters, the longest name the binary field holds.
      p.file = std::string(word(0).substr(0, kSceneNameBytes - 1));
      break;
    case kActorViewport:
      for (int i = 0; i < 4; ++i) p.fractions[i] = ParseSceneFloat(word(static_cast<std::size_t>(i)));
      p.order = ParseSceneInt(word(4));
      p.camera = std::string(word(5).substr(0, kSceneNameBytes - 1));
      break;
    case kActorBoard:
    case kActorSprite:
      p.file = std::string(word(0).substr(0, kSceneNameBytes - 1));
      for (int i = 0; i < 3; ++i) p.counts[i] = ParseSceneInt(word(static_cast<std::size_t>(i) + 1));
      break;
    default:
      break;
  }
  return p;
}

// The binary parameters of a record, by type.
SceneActorParameters ReadSceneParameters(int type, ByteCursor& in) {
  SceneActorParameters p;
  switch (type) {
    case kActorDialog:
    case kActorCreature:
    case kActorWave:
      p.file = ReadSceneName(in);
      break;
    case kActorTargetCamera:
      // A target camera's five 4-byte values are skipped; MakeActor builds its camera with fixed
      // settings.
      in.Skip(5 * 4);
      break;
    case kActorViewport:
      for (float& fraction : p.fractions) fraction = in.F32();
      p.order = in.I32();
      p.camera = ReadSceneName(in);
      break;
    case kActorBoard:
    case kActorSprite:
      p.file = ReadSceneName(in);
      for (std::int32_t& count : p.counts) count = in.I32();
      break;
    // Types without a case read no parameter bytes.
    default:
      break;
  }
  return p;
}

}  // namespace

int ScenePlayer::Load(const char* name, const char* directory, int binary) {
  const std::string sceneName = name ? name : "";
  // A refused name or an unopened file returns -2 before Clear runs, so the scene already loaded
  // stays.
  if (!IsSceneNameAccepted(sceneName)) return -2;
  const std::string path = std::string(directory ? directory : "") + "\\" + sceneName + (binary ? ".spb" : ".sp");
  std::vector<std::uint8_t> bytes;
  if (!ReadSceneFileBytes(path, bytes)) return -2;
  Clear();
  SceneReadStream in(bytes, !binary);
  if ((binary ? LoadBinary(in) : LoadText(in)) != 0) {
    // Cleared again so that a damaged file leaves no half-built scene.
    Clear();
    return -1;
  }
  Rewind();
  return 0;
}

int ScenePlayer::LoadBinary(SceneReadStream& in) {
  ByteCursor& bytes = in.Bytes();
  // The whole header must be present before the two ints that follow its unread part are read.
  if (bytes.Left() < kSceneHeaderBytes) return -1;
  bytes.Skip(kSceneHeaderUnread);
  finalFrame_ = bytes.I32();
  const std::int32_t count = bytes.I32();
  if (count < 0) return -1;
  for (std::int32_t i = 0; i < count; ++i)
    if (ReadActor(in, 1) != 0) return -1;
  return 0;
}

int ScenePlayer::LoadText(SceneReadStream& in) {
  std::string line;
  while (in.NextLine(line)) {
    const std::vector<std::string_view> words = SplitSceneWords(line);
    if (words.empty()) continue;
    std::string tag(words[0]);
    // The first character is replaced, so a keyword matches whatever character leads it:
    // "*VERSION" as well as "#VERSION".
    tag[0] = '#';
    if (tag == "#VERSION") {
      in.NextLine(line);
    } else if (tag == "#FINALFRAME") {
      if (in.NextLine(line)) {
        const std::vector<std::string_view> value = SplitSceneWords(line);
        if (!value.empty()) finalFrame_ = ParseSceneInt(value[0]);
      }
    } else if (tag == "#PLAYER_START") {
      // Text records always give 0, so an opened text file never fails to load.
      ReadActor(in, 0);
    }
  }
  return 0;
}

int ScenePlayer::ReadActor(SceneReadStream& in, int binary) {
  if (binary) {
    ByteCursor& bytes = in.Bytes();
    const std::int32_t type = bytes.I32();
    const std::string name = ReadSceneName(bytes);
    const SceneActorParameters parameters = ReadSceneParameters(type, bytes);
    const std::int32_t count = bytes.I32();
    // Every key holds at least its header, so a count the bytes left cannot hold is damage.
    if (bytes.Failed() || count < 0 || static_cast<std::size_t>(count) > bytes.Left() / kSceneKeyHeaderBytes) return -1;
    // The track is null when no actor was made (an unknown type, a refused sprite or a repeated
    // viewport order). The keys are still read so the cursor reaches the next record.
    ActorTrack* track = CreateActor(type, name.c_str(), parameters);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t id = bytes.I32();
      const std::int32_t frame = bytes.I32();
      std::unique_ptr<SKey> key = CreateKeyFromTypeId(id, frame);
      // Any failure in a key's data rejects the whole file.
      if (bytes.Failed() || !key || key->Read(in, 1) != 0) return -1;
      if (track) track->AddKey(key);
    }
    return 0;
  }

  std::string line;
  // A record is a header line "<keyword> <name>", then a parameter line, then key lines up to
  // "#PLAYER_END".
  in.NextLine(line);
  const std::vector<std::string_view> header = SplitSceneWords(line);
  const std::string keyword = header.size() > 0 ? std::string(header[0]) : std::string();
  const std::string name = header.size() > 1 ? std::string(header[1].substr(0, kSceneNameBytes - 1)) : std::string();
  const int type = ActorTypeFromKeyword(keyword.c_str());
  in.NextLine(line);
  ActorTrack* track = CreateActor(type, name.c_str(), ParseSceneParameters(type, line));
  while (in.NextLine(line)) {
    const std::vector<std::string_view> words = SplitSceneWords(line);
    if (words.empty()) continue;
    if (words[0] == "#PLAYER_END") break;
    if (words.size() < 2) continue;
    // Each key line gives its kind in the second word and its frame in the third, or 0 when there
    // is no third word.
    const std::string kind(words[1].substr(0, 63));
    std::unique_ptr<SKey> key = CreateKeyFromKeyword(kind.c_str(), words.size() > 2 ? ParseSceneInt(words[2]) : 0);
    // A kind that makes no key is passed over, and the key's own Read result is not checked.
    if (!key) continue;
    key->Read(in, 0);
    if (track) track->AddKey(key);
  }
  return 0;
}

}  // namespace game
