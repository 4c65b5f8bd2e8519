/*
 * Reads and writes each key kind's field block, and builds keys from a keyword or a type id. Write
 * and Read choose between a binary byte IO and a labelled line IO. One Block or Lines method per
 * kind serves both reading and writing, so the order of its io calls is the layout in that form.
 * The coded tables give the words a text line may use in place of a number.
 */
#include "game/cutscene/scene_keys.h"

#include <cstring>
#include <new>

namespace game {
namespace {

// These are word and code pairs for coded text values; FORCECHANGE 16 matches
// SKeyChangePose::kForceChange.
constexpr KeyWordCode kPlayTypeWords[] = {{"ONCE", 0}, {"LOOP", 1}, {"SLOOP", 2}};
constexpr KeyWordCode kStyleWords[] = {{"SMOOTHCHANGE", 0}, {"FORCECHANGE", 16}};
constexpr KeyWordCode kMusicModeWords[] = {{"PLAY", 0}, {"STOP", 1}, {"PAUSE", 2}};
constexpr KeyWordCode kWavePlayModeWords[] = {{"PLAY", 0}, {"PAUSE", 1}};
constexpr KeyWordCode kDialogTypeWords[] = {{"TALK", 0}};

const KeyCodeTable kPlayTypeCodes{kPlayTypeWords};
const KeyCodeTable kStyleCodes{kStyleWords};
// These tables also name one code and its word outside their lists: kResume as RESUME, kStop as
// STOP and kAsk as ASK.
const KeyCodeTable kMusicModeCodes{kMusicModeWords, true, SKeyMusic::kResume, "RESUME"};
const KeyCodeTable kWavePlayModeCodes{kWavePlayModeWords, true, SKeyWavePlay::kStop, "STOP"};
const KeyCodeTable kDialogTypeCodes{kDialogTypeWords, true, SKeyDialog::kAsk, "ASK"};

template <class Key>
std::unique_ptr<SKey> MakeSceneKey(int frame) {
  // A nothrow new yields null when allocation fails, so the factories below can return null even
  // for a known kind.
  return std::unique_ptr<SKey>(new (std::nothrow) Key(frame));
}

struct SceneKeyKind {
  const char* keyword;
  int id;
  std::unique_ptr<SKey> (*make)(int frame);
};

// Both factories search this table from the top; each keyword and each id is listed once, and each
// id matches the GetTypeId of the class it builds.
constexpr SceneKeyKind kSceneKeyKinds[] = {
    {"SHOW", kKeyShow, MakeSceneKey<SKeyShow>},
    {"PAUSE", kKeyPause, MakeSceneKey<SKeyPause>},
    {"ONTERRAIN", kKeyOnTerrain, MakeSceneKey<SKeyOnTerrain>},
    {"ROTATE", kKeyRotate, MakeSceneKey<SKeyRotate>},
    {"SETPARENT", kKeySetParent, MakeSceneKey<SKeySetParent>},
    {"TRANSLATE", kKeyTranslate, MakeSceneKey<SKeyTranslate>},
    {"CHANGEPOSE", kKeyChangePose, MakeSceneKey<SKeyChangePose>},
    {"CROTATE", kKeyCRotate, MakeSceneKey<SKeyCRotate>},
    {"WAVE", kKeyWave, MakeSceneKey<SKeyWave>},
    {"MUSIC", kKeyMusic, MakeSceneKey<SKeyMusic>},
    {"OPAQUE", kKeyOpaque, MakeSceneKey<SKeyOpaque>},
    {"POSESPEED", kKeyPoseSpeed, MakeSceneKey<SKeyPoseSpeed>},
    {"TARGETOFFSET", kKeyTargetOffset, MakeSceneKey<SKeyTargetOffset>},
    {"LOCKTARGET", kKeyLockTarget, MakeSceneKey<SKeyLockTarget>},
    {"FOV", kKeyFOV, MakeSceneKey<SKeyFOV>},
    {"WAVEPLAY", kKeyWavePlay, MakeSceneKey<SKeyWavePlay>},
    {"DIALOG", kKeyDialog, MakeSceneKey<SKeyDialog>},
    {"RO_SRC_BLEND", kKeyROSrcBlend, MakeSceneKey<SKeyROSrcBlend>},
    {"RO_DEST_BLEND", kKeyRODestBlend, MakeSceneKey<SKeyRODestBlend>},
    {"RO_USE_RGB_AS_OPAQUE", kKeyROUseRGBAsOpaque, MakeSceneKey<SKeyROUseRGBAsOpaque>},
    {"RGB", kKeyRGB, MakeSceneKey<SKeyRGB>},
    {"SHADOW", kKeyShadow, MakeSceneKey<SKeyShadow>},
    {"ADJUSTMCOLOR", kKeyAdjustMaterialColor, MakeSceneKey<SKeyAdjustMaterialColor>},
    {"CHANGEPAGE", kKeyChangePage, MakeSceneKey<SKeyChangePage>},
    {"SHOWBG", kKeyShowBG, MakeSceneKey<SKeyShowBG>},
    {"POSITION2D", kKeyPosition2D, MakeSceneKey<SKeyPosition2D>},
    {"TEXTCOLOR", kKeyTextColor, MakeSceneKey<SKeyTextColor>},
    {"TEXTBCOLOR", kKeyTextBColor, MakeSceneKey<SKeyTextBColor>},
};

}  // namespace

// Write reports no failure: the result is 0 whatever the state of the stream.
int SKey::Write(std::ostream& out, int binary) {
  if (binary) {
    KeyBlockIO io(out);
    Block(io);
  } else {
    KeyLineIO io(out);
    Lines(io);
  }
  return 0;
}

// A text read always returns 0; a binary read reports -1 when the byte stream is in a failed state
// after the block, for example one cut short.
int SKey::Read(SceneReadStream& in, int binary) {
  if (!binary) {
    KeyLineIO io(in);
    Lines(io);
    return 0;
  }
  KeyBlockIO io(in.Bytes());
  Block(io);
  return in.Bytes().Failed() ? -1 : 0;
}

// The block is thirteen values in this order: jump, then forward, up, right and position, three
// floats each.
void SKeyRotate::Block(KeyBlockIO& io) {
  io.Int(jump);
  io.Floats(forward, 3);
  io.Floats(up, 3);
  io.Floats(right, 3);
  io.Floats(position, 3);
}
// The labels follow the same order as the binary block.
void SKeyRotate::Lines(KeyLineIO& io) {
  io.Line("Jump", {KeyValue::Int(jump)});
  io.Line("FDir", {KeyValue::Float(forward[0]), KeyValue::Float(forward[1]), KeyValue::Float(forward[2])});
  io.Line("UDir", {KeyValue::Float(up[0]), KeyValue::Float(up[1]), KeyValue::Float(up[2])});
  io.Line("RDir", {KeyValue::Float(right[0]), KeyValue::Float(right[1]), KeyValue::Float(right[2])});
  io.Line("Pos", {KeyValue::Float(position[0]), KeyValue::Float(position[1]), KeyValue::Float(position[2])});
}

void SKeySetParent::Block(KeyBlockIO& io) {
  io.Int(parentType);
  io.Text(parentName, sizeof parentName);
  io.Text(partName, sizeof partName);
}
void SKeySetParent::Lines(KeyLineIO& io) {
  io.Line("ParentType", {KeyValue::ActorType(parentType)});
  io.Line("ParentName", {KeyValue::Word(parentName, sizeof parentName)});
  io.Line("Part", {KeyValue::Word(partName, sizeof partName)});
}

// The binary and text forms order these fields differently, so each form's order is fixed
// separately.
void SKeyTranslate::Block(KeyBlockIO& io) {
  io.Int(jump);
  io.Int(autoRotate);
  io.Int(rotateFrames);
  io.Floats(endPosition, 3);
}
void SKeyTranslate::Lines(KeyLineIO& io) {
  io.Line("AutoRotate", {KeyValue::Int(autoRotate)});
  io.Line("EndPosition",
          {KeyValue::Float(endPosition[0]), KeyValue::Float(endPosition[1]), KeyValue::Float(endPosition[2])});
  io.Line("Jump", {KeyValue::Int(jump)});
  io.Line("RotateFrameCount", {KeyValue::Int(rotateFrames)});
}

void SKeyChangePose::Block(KeyBlockIO& io) {
  io.Int(walkOut);
  io.Int(pose);
  io.Int(playType);
  io.Int(style);
  io.Int(from);
  io.Int(to);
  io.Int(followPose);
}
// PlayType and Style are written as words from their code tables; the other fields are plain
// numbers.
void SKeyChangePose::Lines(KeyLineIO& io) {
  io.Line("WalkOut", {KeyValue::Int(walkOut)});
  io.Line("Pose", {KeyValue::Int(pose)});
  io.Line("PlayType", {KeyValue::Coded(playType, kPlayTypeCodes)});
  io.Line("Style", {KeyValue::Coded(style, kStyleCodes)});
  io.Line("From", {KeyValue::Int(from)});
  io.Line("To", {KeyValue::Int(to)});
  io.Line("CPose", {KeyValue::Int(followPose)});
}

void SKeyCRotate::Block(KeyBlockIO& io) {
  io.Int(jump);
  io.Floats(matrix, 12);
}
void SKeyCRotate::Lines(KeyLineIO& io) {
  io.Line("Jump", {KeyValue::Int(jump)});
  io.Line("CRotate", {KeyValue::Float(matrix[0]), KeyValue::Float(matrix[1]), KeyValue::Float(matrix[2])});
  // The first row goes on the labelled line and rows 1 to 3 go on bare lines after it, with row r
  // taking entries 3r to 3r+2.
  for (int row = 1; row < 4; ++row)
    io.BareLine({KeyValue::Float(matrix[3 * row]), KeyValue::Float(matrix[3 * row + 1]),
                 KeyValue::Float(matrix[3 * row + 2])});
}

void SKeyWave::Block(KeyBlockIO& io) {
  io.Int(playMode);
  io.Int(loop);
}
void SKeyWave::Lines(KeyLineIO& io) {
  io.Line("PlayMode", {KeyValue::Int(playMode)});
  io.Line("Loop", {KeyValue::Int(loop)});
}

void SKeyMusic::Block(KeyBlockIO& io) {
  io.Int(mode);
  io.Int(track);
  io.Int(loop);
}
void SKeyMusic::Lines(KeyLineIO& io) {
  io.Line("PlayMode", {KeyValue::Coded(mode, kMusicModeCodes)});
  io.Line("Track", {KeyValue::Int(track)});
  io.Line("Loop", {KeyValue::Int(loop)});
}

void SKeyOpaque::Block(KeyBlockIO& io) {
  io.Int(jump);
  io.Float(opacity);
}
void SKeyOpaque::Lines(KeyLineIO& io) {
  io.Line("Jump", {KeyValue::Int(jump)});
  io.Line("OPValue", {KeyValue::Float(opacity)});
}

// Offset comes before jump here, unlike opacity, where jump comes first.
void SKeyTargetOffset::Block(KeyBlockIO& io) {
  io.Floats(offset, 3);
  io.Int(jump);
}
void SKeyTargetOffset::Lines(KeyLineIO& io) {
  io.Line("Offset", {KeyValue::Float(offset[0]), KeyValue::Float(offset[1]), KeyValue::Float(offset[2])});
  io.Line("Jump", {KeyValue::Int(jump)});
}

void SKeyLockTarget::Block(KeyBlockIO& io) {
  io.Text(targetName, sizeof targetName);
  io.Int(targetType);
  io.Int(jump);
}
void SKeyLockTarget::Lines(KeyLineIO& io) {
  io.Line("Name", {KeyValue::Word(targetName, sizeof targetName)});
  io.Line("ActorType", {KeyValue::ActorType(targetType)});
  io.Line("Jump", {KeyValue::Int(jump)});
}

void SKeyFOV::Block(KeyBlockIO& io) {
  io.Float(fieldOfView);
  io.Int(jump);
}
void SKeyFOV::Lines(KeyLineIO& io) {
  io.Line("Fov", {KeyValue::Float(fieldOfView)});
  io.Line("Jump", {KeyValue::Int(jump)});
}

void SKeyWavePlay::Block(KeyBlockIO& io) {
  io.Int(playFlag);
  io.Int(playMode);
}
// The text form puts PlayMode before PlayFlag, the reverse of the binary order.
void SKeyWavePlay::Lines(KeyLineIO& io) {
  io.Line("PlayMode", {KeyValue::Coded(playMode, kWavePlayModeCodes)});
  io.Line("PlayFlag", {KeyValue::Int(playFlag)});
}

void SKeyDialog::Block(KeyBlockIO& io) {
  io.Text(dialogId, sizeof dialogId);
  io.Int(type);
  io.Int(stopCount);
}
void SKeyDialog::Lines(KeyLineIO& io) {
  io.Line("Id", {KeyValue::Word(dialogId, sizeof dialogId)});
  io.Line("Type", {KeyValue::Coded(type, kDialogTypeCodes)});
  io.Line("StopCount", {KeyValue::Int(stopCount)});
}

void SKeyAdjustMaterialColor::Block(KeyBlockIO& io) {
  io.Floats(colour, 3);
  io.Int(jump);
}
// A key read from text keeps jump at its zero default, which the value tracks treat as a gradual
// change.
void SKeyAdjustMaterialColor::Lines(KeyLineIO& io) {
  io.Line("AdjustMColor", {KeyValue::Float(colour[0]), KeyValue::Float(colour[1]), KeyValue::Float(colour[2])});
}

void SKeyPosition2D::Block(KeyBlockIO& io) {
  io.Int(x);
  io.Int(y);
}
void SKeyPosition2D::Lines(KeyLineIO& io) { io.Line("Positon2D", {KeyValue::Int(x), KeyValue::Int(y)}); }

std::unique_ptr<SKey> CreateKeyFromKeyword(const char* keyword, int frame) {
  if (!keyword) return nullptr;
  for (const SceneKeyKind& kind : kSceneKeyKinds)
    if (std::strcmp(keyword, kind.keyword) == 0) return kind.make(frame);
  return nullptr;
}

// Runs the same linear search over the same table as the keyword factory.
std::unique_ptr<SKey> CreateKeyFromTypeId(int id, int frame) {
  for (const SceneKeyKind& kind : kSceneKeyKinds)
    if (kind.id == id) return kind.make(frame);
  return nullptr;
}

}  // namespace game
