/*
 * Reads the scene's record from the environment.dat table and turns it into ambient light, fog,
 * rain, drift and flare settings, then pushes them to the engine. ReadRecord only stores values
 * and switches effects; Refresh, called after it by the constructor, pushes ambient light and fog.
 * SetFog and EnableEffect keep their own state (the effect bits, fog values) so that Refresh and
 * ApplyFog can send it again later.
 */
#include "game/world/scene_environment.h"

#include <algorithm>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "engine/scene/qx_scene.h"
#include "game/components/byte_cursor.h"
#include "game/components/data_file_bytes.h"
#include "game/data/ascii_text.h"
#include "game/flow/game_services.h"
#include "game/world/scene_names.h"

namespace game {

namespace {

// The header's entry count sits at byte 32; entries start at byte 40, each a 12-byte name followed
// by the record's offset and size.
constexpr std::size_t kEnvironmentHeaderBytes = 40;
constexpr std::size_t kEnvironmentCountOffset = 32;
constexpr std::size_t kEnvironmentEntryBytes = 20;
constexpr const char* kEnvironmentFile = "environment.dat";
constexpr std::size_t kEnvironmentNameBytes = 12;
constexpr std::size_t kEnvironmentRecordMin = 20;  // up to the fog end
constexpr std::size_t kEnvironmentRecordMax = 28;  // with the flare direction and the drift settings
constexpr int kEnvironmentDefaultDrift = 500;

// Reads the byte as a signed value, so 255 becomes -1 and 156 becomes -100.
float environmentSigned(std::uint8_t byte) { return static_cast<float>(static_cast<std::int8_t>(byte)); }

}  // namespace

// Refresh must follow ReadRecord: reading only stores the ambient colour, so nothing reaches the
// engine's ambient light until Refresh.
SceneEnvironment::SceneEnvironment(std::string_view sceneName) {
  ReadRecord(sceneName);
  Refresh();
}

void SceneEnvironment::ReadRecord(std::string_view sceneName) {
  // A scene the table does not list keeps the defaults; a table missing, or damaged where it is
  // read (its count beyond its entries, the scene's record short or running past the file's
  // end), leaves the defaults where it fails and is told once a run: what lies whole in it is used.
  const auto read = ReadDataFileBytes(kEnvironmentFile);
  if (!read) {
    QxTellMissingFileOnce(kEnvironmentFile);
    return;
  }
  const std::vector<std::uint8_t>& bytes = *read;
  if (bytes.size() < kEnvironmentHeaderBytes) {
    QxTellUnloadableFileOnce(kEnvironmentFile);
    return;
  }
  ByteCursor header(bytes);
  header.Skip(kEnvironmentCountOffset);
  // Only entries that lie wholly in the file are searched: a 100-byte file fits (100 - 40) / 20 =
  // 3, even if it lists 5.
  const std::size_t fitting = (bytes.size() - kEnvironmentHeaderBytes) / kEnvironmentEntryBytes;
  const std::uint32_t listed = header.U32();
  const std::size_t count = std::min<std::size_t>(listed, fitting);
  if (listed > fitting) QxTellUnloadableFileOnce(kEnvironmentFile);
  // Steps past the rest of the header so the cursor stands at the first entry.
  header.Skip(4);

  // The scene name is matched up to its first ".", ignoring ASCII case.
  const std::string_view stem = sceneName.substr(0, std::min(sceneName.find('.'), sceneName.size()));
  std::uint32_t offset = 0, size = 0;
  bool found = false;
  // found is set before that entry's offset and size are read, so the loop stops holding the
  // matched entry's values.
  for (std::size_t i = 0; i < count && !found; ++i) {
    found = EqualIgnoringAsciiCase(BoundedName(header, kEnvironmentNameBytes, kEnvironmentNameBytes), stem);
    offset = header.U32();
    size = header.U32();
  }
  if (!found) return;
  // The record's bytes clipped to the file's end; an offset past the end leaves none.
  const std::size_t available = offset > bytes.size() ? 0 : std::min<std::size_t>(size, bytes.size() - offset);
  if (available < size || available < kEnvironmentRecordMin) QxTellUnloadableFileOnce(kEnvironmentFile);
  if (available < kEnvironmentRecordMin) return;
  const std::size_t used = std::min(available, kEnvironmentRecordMax);
  // Zero-filled, so a record of 20 to 27 bytes reads zeros for the flare and drift bytes it lacks.
  std::array<std::uint8_t, kEnvironmentRecordMax> record{};
  std::copy_n(bytes.begin() + offset, used, record.begin());

  ByteCursor in(record);
  ambient_ = {in.U8(), in.U8(), in.U8()};
  in.Skip(1);
  const std::uint32_t effects = in.U32();
  const std::uint8_t fogIntensity = in.U8();
  const std::uint8_t fogRed = in.U8(), fogGreen = in.U8(), fogBlue = in.U8();
  const float fogStart = in.F32();
  const float fogEnd = in.F32();
  if (used > kEnvironmentRecordMin) {
    const float direction[3] = {environmentSigned(record[20]) * 0.01f, environmentSigned(record[21]) * 0.01f,
                                environmentSigned(record[22]) * 0.01f};
    flare_.SetDirection(direction);
  }
  // The drift bytes are read even from a short record; an amount of zero is then raised to the
  // default when the effect is switched on.
  if (effects & kEnvironmentDrift) {
    // The stored byte counts tens: 50 gives an amount of 500.
    drift_.SetAmount(record[23] * 10);
    const float wind[3] = {environmentSigned(record[25]) / 127.0f, environmentSigned(record[26]) / 127.0f,
                           environmentSigned(record[27]) / 127.0f};
    drift_.SetWind(wind, static_cast<float>(record[24]));
  }
  SetEffects(effects);
  SetFog(fogIntensity, fogRed, fogGreen, fogBlue, fogStart, fogEnd);
}

void SceneEnvironment::SetEffects(std::uint32_t bits) {
  for (std::uint32_t bit : {kEnvironmentFog, kEnvironmentRain, kEnvironmentDrift, kEnvironmentFlare})
    EnableEffect(bit, (bits & bit) != 0);
}

void SceneEnvironment::EnableEffect(std::uint32_t bit, bool on) {
  // The bit is updated before the engine call, so HasEffect matches what was last asked.
  effects_ = on ? effects_ | bit : effects_ & ~bit;
  switch (bit) {
    case kEnvironmentFog:
      QxWorldEnableFog(on ? 1 : 0);
      break;
    case kEnvironmentRain:
      rain_.SetActive(on);
      break;
    case kEnvironmentDrift:
      drift_.Enable(on);
      // A drift switched on with no amount gets 500.
      if (on && drift_.Amount() == 0) drift_.SetAmount(kEnvironmentDefaultDrift);
      break;
    case kEnvironmentFlare:
      flare_.Enable(on);
      break;
    default:
      break;
  }
}

void SceneEnvironment::SetAmbient(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  ambient_ = {red, green, blue};
  QxWorldSetAmbientLight(red / 255.0f, green / 255.0f, blue / 255.0f);
}

void SceneEnvironment::SetFog(std::uint8_t intensity, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              float start, float end) {
  fogIntensity_ = intensity;
  fogColour_ = {red, green, blue};
  fogStart_ = start;
  fogEnd_ = end;
  // Values are stored first, so ApplyFog can send them later; without hardware nothing reaches the
  // engine.
  if (!Hardware3DValue) return;
  QxWorldSetFogRange(start, end);
  QxWorldSetFogColor(red / 255.0f, green / 255.0f, blue / 255.0f);
  QxWorldSetFogIntensity(intensity / 255.0f);
}

void SceneEnvironment::ApplyFog() {
  QxWorldEnableFog(HasEffect(kEnvironmentFog));
  SetFog(fogIntensity_, fogColour_[0], fogColour_[1], fogColour_[2], fogStart_, fogEnd_);
}

void SceneEnvironment::Refresh() {
  // Rain is started again only when it is running and not winding down.
  if (rain_.IsActive() && !rain_.IsStopping()) rain_.SetActive(true);
  drift_.Enable(drift_.IsEnabled());
  flare_.Enable(flare_.IsEnabled());
  SetAmbient(ambient_[0], ambient_[1], ambient_[2]);
  ApplyFog();
}

}  // namespace game
