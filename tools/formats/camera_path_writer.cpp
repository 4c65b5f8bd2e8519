/*
 * Renders an ScFile as line-based text through ScText, which joins words on a line with single
 * spaces. cameraPathText writes the total, then for each camera its start lines, up to four key
 * tracks, optional parent blocks and the end line. Each track is a keyword line, a header line
 * (first frame, last frame, key count) and one line per key. saveCameraPath writes the text in
 * binary mode, so newlines are kept as '\n'.
 */
#include "tools/formats/camera_path_writer.h"

#include <cstdio>

namespace formats {
namespace {

class ScText {
 public:
  ScText& word(const std::string& text) {
    // A space goes before every word except the first on a line.
    if (!lineStart_) text_ += ' ';
    text_ += text;
    lineStart_ = false;
    return *this;
  }
  ScText& number(double value) {
    char buffer[32];
    // Nine significant digits are enough for a float to read back to the same value; whole numbers
    // such as 120 print as "120".
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return word(buffer);
  }
  ScText& numbers(const float* values, int count) {
    for (int i = 0; i < count; ++i) number(values[i]);
    return *this;
  }
  ScText& end() {
    text_ += '\n';
    lineStart_ = true;
    return *this;
  }
  // Moves the text out, so call it once, after the last line.
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  bool lineStart_ = true;
};

void writeKey(ScText& out, const ScPointKey& key) { out.number(key.frame).numbers(key.value.data(), 3).end(); }
void writeKey(ScText& out, const ScScalarKey& key) { out.number(key.frame).number(key.value).end(); }
void writeKey(ScText& out, const ScRotationKey& key) {
  out.number(key.frame).numbers(key.axis.data(), 3).number(key.angle).end();
}

template <typename Key>
void writeTrack(ScText& out, const char* keyword, const ScTrack<Key>& track) {
  // A track with no keys writes nothing, not even its keyword.
  if (track.keys.empty()) return;
  // Given frames replace only the header range; the keys are written unchanged.
  const int first = track.frames ? (*track.frames)[0] : track.keys.front().frame;
  const int last = track.frames ? (*track.frames)[1] : track.keys.back().frame;
  out.word(keyword).end();
  out.number(first).number(last).number(static_cast<double>(track.keys.size())).end();
  for (const Key& key : track.keys) writeKey(out, key);
}

void writeParent(ScText& out, const char* keyword, const ScParent& parent) {
  out.word(keyword).end();
  out.numbers(parent.pivot.data(), 3).end();
  writeTrack(out, "KeyPos", parent.position);
  writeTrack(out, "KeyRoll", parent.rotation);
}

}  // namespace

std::string cameraPathText(const ScFile& file) {
  ScText out;
  out.word("TotalCamera").number(file.total ? *file.total : static_cast<int>(file.cameras.size())).end();
  for (const ScCamera& camera : file.cameras) {
    out.word("BeginCamera").word(camera.name).end();
    out.numbers(camera.position.data(), 3).end();
    out.numbers(camera.target.data(), 3).end();
    out.number(camera.fieldOfView).number(camera.roll).numbers(camera.extra.data(), 2).end();
    writeTrack(out, "KeyPos", camera.positionTrack);
    writeTrack(out, "KeyFov", camera.fovTrack);
    writeTrack(out, "KeyRoll", camera.rollTrack);
    writeTrack(out, "KeyTarget", camera.targetTrack);
    if (camera.cameraParent) writeParent(out, "CameraParent", *camera.cameraParent);
    if (camera.targetParent) writeParent(out, "TargetParent", *camera.targetParent);
    out.word("EndCamera").number(camera.endValues[0]).number(camera.endValues[1]).end();
  }
  return out.take();
}

bool saveCameraPath(const ScFile& file, const std::string& path) {
  const std::string text = cameraPathText(file);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The close result is checked as well, because buffered data may fail to reach the file only
  // when it is closed.
  return std::fclose(out) == 0 && written;
}

}  // namespace formats
