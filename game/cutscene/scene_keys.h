// Cut-scene keys: one change to one actor at one frame of the scene. There are 28 kinds; each
// adds a field block to the frame and knows its block in the packed binary form and in the
// labelled text lines of the two cut-scene file forms. Every key starts with its fields zeroed,
// so that what a writer emits does not depend on memory it never set.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "game/cutscene/key_io.h"
#include "game/cutscene/scene_stream.h"

namespace game {

// Each value is what a kind's GetTypeId returns and what CreateKeyFromTypeId matches; the ids step
// by 10, except kKeySetParent at 35.
enum SceneKeyType : int {
  kKeyShow = 0,
  kKeyPause = 10,
  kKeyOnTerrain = 20,
  kKeyRotate = 30,
  kKeySetParent = 35,
  kKeyTranslate = 40,
  kKeyChangePose = 50,
  kKeyCRotate = 60,
  kKeyWave = 70,
  kKeyMusic = 80,
  kKeyOpaque = 90,
  kKeyPoseSpeed = 100,
  kKeyTargetOffset = 110,
  kKeyLockTarget = 120,
  kKeyFOV = 130,
  kKeyWavePlay = 140,
  kKeyDialog = 150,
  kKeyROSrcBlend = 160,
  kKeyRODestBlend = 170,
  kKeyROUseRGBAsOpaque = 180,
  kKeyRGB = 190,
  kKeyShadow = 200,
  kKeyAdjustMaterialColor = 210,
  kKeyChangePage = 220,
  kKeyShowBG = 230,
  kKeyPosition2D = 240,
  kKeyTextColor = 250,
  kKeyTextBColor = 260,
};

class SKey {
 public:
  explicit SKey(int frame) : frame(frame) {}
  virtual ~SKey() = default;
  // Copying is deleted, and the factories hand keys out as unique_ptr.
  SKey(const SKey&) = delete;
  SKey& operator=(const SKey&) = delete;

  // The field block as raw bytes (binary) or as text lines; 0.
  virtual int Write(std::ostream& out, int binary);
  // The field block back in the same form: 0, or -1 when a binary block is cut short.
  virtual int Read(SceneReadStream& in, int binary);
  virtual int GetTypeId() const = 0;

  // This is the frame at which the key takes effect; the tracks count a stretch as this frame
  // minus the current one.
  std::int32_t frame;

 protected:
  // Each form has one method used for both directions, since the IO object reads or writes
  // depending on how it was built; the order of its calls is the field order in that form.
  virtual void Block(KeyBlockIO& io) = 0;
  virtual void Lines(KeyLineIO& io) = 0;
};

// Kinds with one integer on one labelled line.
template <int Id, const char* Label>
class SKeyIntValue : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return Id; }
  // This one int is the whole block in both forms.
  std::int32_t value = 0;

 protected:
  void Block(KeyBlockIO& io) override { io.Int(value); }
  void Lines(KeyLineIO& io) override { io.Line(Label, {KeyValue::Int(value)}); }
};

// Kinds with red, green and blue integers on one labelled line.
template <int Id, const char* Label>
class SKeyColourValue : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return Id; }
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;

 protected:
  void Block(KeyBlockIO& io) override {
    io.Int(red);
    io.Int(green);
    io.Int(blue);
  }
  void Lines(KeyLineIO& io) override {
    io.Line(Label, {KeyValue::Int(red), KeyValue::Int(green), KeyValue::Int(blue)});
  }
};

// String literals cannot be template arguments, so each label is a named array with linkage for
// SKeyIntValue and SKeyColourValue; several kinds share the label Value and differ only by keyword
// and type id.
inline constexpr char kKeyLabelValue[] = "Value";
inline constexpr char kKeyLabelShadow[] = "Shadow";
inline constexpr char kKeyLabelPage[] = "Page";
inline constexpr char kKeyLabelShowBG[] = "ShowBG";
inline constexpr char kKeyLabelRGB[] = "RGB";
inline constexpr char kKeyLabelTextColor[] = "TextColor";
inline constexpr char kKeyLabelTextBColor[] = "TextBColor";

// Each kind only fixes its id and label, and the shared template does the rest.
class SKeyShow final : public SKeyIntValue<kKeyShow, kKeyLabelValue> { using SKeyIntValue::SKeyIntValue; };
class SKeyPause final : public SKeyIntValue<kKeyPause, kKeyLabelValue> { using SKeyIntValue::SKeyIntValue; };
class SKeyOnTerrain final : public SKeyIntValue<kKeyOnTerrain, kKeyLabelValue> { using SKeyIntValue::SKeyIntValue; };
class SKeyPoseSpeed final : public SKeyIntValue<kKeyPoseSpeed, kKeyLabelValue> { using SKeyIntValue::SKeyIntValue; };
class SKeyROSrcBlend final : public SKeyIntValue<kKeyROSrcBlend, kKeyLabelValue> { using SKeyIntValue::SKeyIntValue; };
class SKeyRODestBlend final : public SKeyIntValue<kKeyRODestBlend, kKeyLabelValue> {
  using SKeyIntValue::SKeyIntValue;
};
class SKeyROUseRGBAsOpaque final : public SKeyIntValue<kKeyROUseRGBAsOpaque, kKeyLabelValue> {
  using SKeyIntValue::SKeyIntValue;
};
class SKeyShadow final : public SKeyIntValue<kKeyShadow, kKeyLabelShadow> { using SKeyIntValue::SKeyIntValue; };
class SKeyChangePage final : public SKeyIntValue<kKeyChangePage, kKeyLabelPage> { using SKeyIntValue::SKeyIntValue; };
class SKeyShowBG final : public SKeyIntValue<kKeyShowBG, kKeyLabelShowBG> { using SKeyIntValue::SKeyIntValue; };
// These three carry integer colours, unlike the float colour of SKeyAdjustMaterialColor.
class SKeyRGB final : public SKeyColourValue<kKeyRGB, kKeyLabelRGB> { using SKeyColourValue::SKeyColourValue; };
class SKeyTextColor final : public SKeyColourValue<kKeyTextColor, kKeyLabelTextColor> {
  using SKeyColourValue::SKeyColourValue;
};
class SKeyTextBColor final : public SKeyColourValue<kKeyTextBColor, kKeyLabelTextBColor> {
  using SKeyColourValue::SKeyColourValue;
};

class SKeyRotate final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyRotate; }
  // When the track reads this key's jump, nonzero applies the whole change at once on the
  // stretch's last frame and zero spreads it over the stretch; the rotate track uses forward and
  // none of the other vectors.
  std::int32_t jump = 0;
  float forward[3] = {};
  float up[3] = {};
  float right[3] = {};
  float position[3] = {};

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeySetParent final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeySetParent; }
  std::int32_t parentType = 0;
  char parentName[64] = {};
  char partName[64] = {};

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyTranslate final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyTranslate; }
  // The translate track reads jump, autoRotate and rotateFrames from the key a stretch starts at.
  // An autoRotate of 1 turns the actor toward its travel over rotateFrames frames, or over the
  // whole move when rotateFrames is below 1. endPosition is where the stretch ends.
  std::int32_t jump = 0;
  std::int32_t autoRotate = 0;
  std::int32_t rotateFrames = 0;
  float endPosition[3] = {};

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyChangePose final : public SKey {
 public:
  // kOnce and kLoop match ONCE and LOOP in the play type words, and kForceChange matches
  // FORCECHANGE in the style words.
  static constexpr std::int32_t kOnce = 0;
  static constexpr std::int32_t kLoop = 1;
  static constexpr std::int32_t kForceChange = 16;

  using SKey::SKey;
  int GetTypeId() const override { return kKeyChangePose; }
  std::int32_t walkOut = 0;
  std::int32_t pose = 0;
  std::int32_t playType = 0;
  std::int32_t style = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int32_t followPose = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyCRotate final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyCRotate; }
  // The matrix turn reads the forward direction that this matrix gives the node.
  std::int32_t jump = 0;
  float matrix[12] = {};  // four rows of three, a node matrix

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyWave final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyWave; }
  std::int32_t playMode = 0;
  std::int32_t loop = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyMusic final : public SKey {
 public:
  // kPlay to kPause match the mode words; kResume is written only as the extra word RESUME.
  static constexpr std::int32_t kPlay = 0;
  static constexpr std::int32_t kStop = 1;
  static constexpr std::int32_t kPause = 2;
  static constexpr std::int32_t kResume = 3;

  using SKey::SKey;
  int GetTypeId() const override { return kKeyMusic; }
  std::int32_t mode = 0;
  std::int32_t track = 0;
  std::int32_t loop = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyOpaque final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyOpaque; }
  std::int32_t jump = 0;
  // This is the alpha the opacity track steps the actor to.
  float opacity = 0.0f;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyTargetOffset final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyTargetOffset; }
  // This is the camera target offset the track moves to, and its last step sets this value
  // exactly.
  float offset[3] = {};
  std::int32_t jump = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyLockTarget final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyLockTarget; }
  // targetType and targetName are handed to the player's actor search; a match that is not a
  // visual counts as no target.
  char targetName[256] = {};
  std::int32_t targetType = 0;
  std::int32_t jump = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyFOV final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyFOV; }
  // This is the camera field of view the track steps toward.
  float fieldOfView = 0.0f;
  std::int32_t jump = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyWavePlay final : public SKey {
 public:
  // In text, kStop exists only through the extra word STOP.
  static constexpr std::int32_t kPlay = 0;
  static constexpr std::int32_t kPause = 1;
  static constexpr std::int32_t kStop = 2;

  using SKey::SKey;
  int GetTypeId() const override { return kKeyWavePlay; }
  std::int32_t playFlag = 0;
  std::int32_t playMode = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyDialog final : public SKey {
 public:
  // ASK is the extra word for kAsk.
  static constexpr std::int32_t kTalk = 0;
  static constexpr std::int32_t kAsk = 1;

  using SKey::SKey;
  int GetTypeId() const override { return kKeyDialog; }
  char dialogId[16] = {};
  std::int32_t type = 0;
  std::int32_t stopCount = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyAdjustMaterialColor final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyAdjustMaterialColor; }
  // The material colour track steps this from the board's current colour.
  float colour[3] = {};
  std::int32_t jump = 0;  // not in the text form

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

class SKeyPosition2D final : public SKey {
 public:
  using SKey::SKey;
  int GetTypeId() const override { return kKeyPosition2D; }
  std::int32_t x = 0;
  std::int32_t y = 0;

 protected:
  void Block(KeyBlockIO& io) override;
  void Lines(KeyLineIO& io) override;
};

// A new key of the kind the keyword names (a whole, case-sensitive word); null otherwise.
std::unique_ptr<SKey> CreateKeyFromKeyword(const char* keyword, int frame);
// A new key of the kind with that type id; null for an id of no kind.
std::unique_ptr<SKey> CreateKeyFromTypeId(int id, int frame);

}  // namespace game
