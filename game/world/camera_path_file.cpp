#include "game/world/camera_path_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/components/text_token_reader.h"

namespace game {
namespace {

// Reads one .sc file into the records. Every block is read into a record of its own and only
// a whole block, addressed inside the set, is moved into place.
class CameraPathScanner {
 public:
  CameraPathScanner(TextTokenReader& reader, std::vector<CameraPathRecord>& cameras)
      : reader_(reader), cameras_(cameras) {}

  void Run() {
    while (LandOnToken()) {
      const std::string word = PeekWord();
      if (WordMatchesKeyword(word.c_str(), "TotalCamera")) {
        Consume();
        ReadCount();
      } else if (WordMatchesKeyword(word.c_str(), "BeginCamera")) {
        Consume();
        ReadCamera();
      } else {
        reader_.Skip(kSkipToNextLine);
      }
    }
  }

 private:
  // Skips blanks and comments; false at the end of the data.
  bool LandOnToken() {
    reader_.SkipBlanks(1);
    return !reader_.AtEnd();
  }
  std::string PeekWord() {
    char word[TextTokenReader::kWordSize];
    reader_.ReadWord(word, kPeek);
    return word;
  }
  void Consume() {
    char word[TextTokenReader::kWordSize];
    reader_.ReadWord(word, kSkipToNextToken);
  }
  // True when the next token starts a number (a key line rather than a keyword).
  bool AtNumber() {
    if (!LandOnToken()) return false;
    const std::string word = PeekWord();
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                             word[0] == '+' || word[0] == '.');
  }

  void ReadCount() {
    std::int32_t count = 0;
    reader_.ReadInt(&count, kSkipToNextLine);
    // Only the first valid count sizes the set.
    if (counted_ || count < 0) return;
    counted_ = true;
    cameras_.resize(static_cast<std::size_t>(std::min(count, CCameraPathFile::kMaxCameras)));
  }

  // The record a name addresses: its last two characters as a number from 1; -1 when they
  // are not two digits or the number lies outside the set.
  int RecordIndex(const std::string& name) const {
    if (name.size() < 2) return -1;
    const char tens = name[name.size() - 2];
    const char ones = name[name.size() - 1];
    if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones))) return -1;
    const int number = (tens - '0') * 10 + (ones - '0');
    return number >= 1 && number <= static_cast<int>(cameras_.size()) ? number - 1 : -1;
  }

  void ReadCamera() {
    char name[TextTokenReader::kWordSize];
    reader_.ReadWord(name, kSkipToNextLine);
    CameraPathRecord camera;
    camera.name.assign(name, std::min<std::size_t>(std::char_traits<char>::length(name), CameraPathRecord::kMaxNameLength));
    reader_.ReadFloats(camera.position.data(), kSkipToNextToken, 3);
    reader_.ReadFloats(camera.target.data(), kSkipToNextToken, 3);
    reader_.ReadFloat(&camera.fieldOfView, kSkipToNextToken);
    reader_.ReadFloat(&camera.roll, kSkipToNextToken);
    reader_.ReadFloat(&camera.extra[0], kSkipToNextToken);
    reader_.ReadFloat(&camera.extra[1], kSkipToNextLine);

    whole_ = true;
    const bool ended = ReadCameraKeywords(camera);
    const int index = RecordIndex(name);
    if (!ended || !whole_ || index < 0) return;
    camera.loaded = true;
    cameras_[static_cast<std::size_t>(index)] = std::move(camera);
  }

  // The keyword loop of one camera; false when the data end inside the block.
  bool ReadCameraKeywords(CameraPathRecord& camera) {
    while (LandOnToken()) {
      const std::string word = PeekWord();
      const char* w = word.c_str();
      if (AtNumber()) {
        // A key beyond its track's count.
        reader_.Skip(kSkipToNextLine);
        continue;
      }
      Consume();
      if (WordMatchesKeyword(w, "KeyPos")) {
        ReadTrack(camera.positionTrack);
      } else if (WordMatchesKeyword(w, "KeyFov")) {
        ReadTrack(camera.fovTrack);
      } else if (WordMatchesKeyword(w, "KeyRoll")) {
        ReadTrack(camera.rollTrack);
      } else if (WordMatchesKeyword(w, "KeyTarget")) {
        ReadTrack(camera.targetTrack);
      } else if (WordMatchesKeyword(w, "CameraParent")) {
        camera.cameraParent = 1;
        ReadParent(camera, 1);
      } else if (WordMatchesKeyword(w, "TargetParent")) {
        const int entry = camera.cameraParent + 1;
        if (entry <= 2) camera.targetParent = entry;
        ReadParent(camera, entry);
      } else if (WordMatchesKeyword(w, "EndCamera")) {
        reader_.ReadInts(camera.endValues.data(), kSkipToNextLine, 2);
        return true;
      } else {
        // Any other word closes the camera; the rest of its line goes with it.
        reader_.Skip(kSkipToNextLine);
        return true;
      }
    }
    return false;
  }

  // Reads the parent block into entry 1 or 2; a block that would need a further entry is
  // read and dropped.
  void ReadParent(CameraPathRecord& camera, int entry) {
    CameraParentEntry dropped;
    CameraParentEntry* parent = &dropped;
    if (entry <= 2) {
      if (camera.parents.empty()) camera.parents.resize(2);
      parent = &camera.parents[static_cast<std::size_t>(entry - 1)];
    }
    reader_.ReadFloats(parent->pivot.data(), kSkipToNextLine, 3);
    while (LandOnToken()) {
      const std::string word = PeekWord();
      if (WordMatchesKeyword(word.c_str(), "KeyPos")) {
        Consume();
        ReadTrack(parent->position);
      } else if (WordMatchesKeyword(word.c_str(), "KeyRoll")) {
        Consume();
        ReadTrack(parent->rotation);
      } else {
        return;
      }
    }
  }

  void ReadKey(CameraPointKey& key) {
    reader_.ReadInt(&key.frame, kSkipToNextToken);
    reader_.ReadFloats(key.value.data(), kSkipToNextLine, 3);
  }
  void ReadKey(CameraScalarKey& key) {
    reader_.ReadInt(&key.frame, kSkipToNextToken);
    reader_.ReadFloat(&key.value, kSkipToNextLine);
  }
  void ReadKey(CameraRotationKey& key) {
    reader_.ReadInt(&key.frame, kSkipToNextToken);
    reader_.ReadFloats(key.axis.data(), kSkipToNextToken, 3);
    reader_.ReadFloat(&key.angle, kSkipToNextLine);
  }

  // The header, then one key per line. Keys are taken only while lines of numbers follow, so
  // a count larger than the keys there costs nothing and marks the camera broken.
  template <typename Key>
  void ReadTrack(CameraTrack<Key>& track) {
    std::int32_t header[3] = {};
    reader_.ReadInts(header, kSkipToNextLine, 3);
    track.header = {header[0], header[1], header[2]};
    track.keys.clear();
    if (header[2] < 0) {
      whole_ = false;
      return;
    }
    for (std::int32_t i = 0; i < header[2]; ++i) {
      if (!AtNumber()) {
        whole_ = false;
        return;
      }
      track.keys.emplace_back();
      ReadKey(track.keys.back());
    }
  }

  TextTokenReader& reader_;
  std::vector<CameraPathRecord>& cameras_;
  bool counted_ = false;
  bool whole_ = true;  // the current camera's tracks hold every key they announce
};

}  // namespace

CCameraPathFile::CCameraPathFile(const char* fileName) {
  TextTokenReader reader;
  if (reader.Open(fileName) < 0) return;
  CameraPathScanner(reader, cameras_).Run();
}

}  // namespace game
