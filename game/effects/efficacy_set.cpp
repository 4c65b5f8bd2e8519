// Loading an effect set and placing its objects relative to the owner.
#include "game/effects/efficacy_set.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/assets/qx_assets.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/qx_unloadable.h"
#include "engine/math/qx_math.h"
#include "game/components/data_file_bytes.h"
#include "game/effects/effect_math.h"
#include "platform/random.h"

namespace game {

namespace {

// Load builds the path from this directory, the set name and .efc; a name fire gives
// .\Data\Efficacy\fire.efc.
const char* const kEfcDirectory = ".\\Data\\Efficacy\\";
const char* const kEfcTextureDirectory = ".\\data\\Efficacy\\Texture";

// Kind prefixes of reference names (Big5 bytes, "#" and four characters).
constexpr std::size_t kEfcPrefixBytes = 9;
// FindObject compares the first kEfcPrefixBytes bytes of a reference with these to choose which
// kind of object it names.
const char kEfcSectionPrefix[] = "#\xB8\x60\xA7\xCE\xAA\xAB\xA5\xF3";
const char kEfcParticlePrefix[] = "#\xB2\xC9\xA4\x6C\xAA\xAB\xA5\xF3";
const char kEfcLightPrefix[] = "#\xA5\xFA\xB7\xBD\xAA\xAB\xA5\xF3";
const char kEfcCreaturePrefix[] = "#\xC5\xDC\xA7\xCE\xAA\xAB\xA5\xF3";

// Sets the engine's texture directory to the effects' textures and puts back exactly what was
// there. An effect draws without a texture it lacks: one missing is not told.
class EfcTextureDirectory {
 public:
  // saved_ is initialised before the directory changes, and the destructor puts it back, so one of
  // these held in a scope brackets every texture load inside it.
  EfcTextureDirectory() : saved_(QxDirGetTexture()) { QxDirSetTexture(kEfcTextureDirectory); }
  ~EfcTextureDirectory() { QxDirSetTexture(saved_.c_str()); }
  EfcTextureDirectory(const EfcTextureDirectory&) = delete;
  EfcTextureDirectory& operator=(const EfcTextureDirectory&) = delete;

 private:
  std::string saved_;
  QxOptionalFiles texturesOptional_;
};

// Only relative names pass: empty names, any "..", a leading slash or backslash, or a colon are
// refused, e.g. C:\a.wav for its colon and ..\a.wav for its parent step.
bool EfcWaveNameAllowed(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return name[0] != '\\' && name[0] != '/' && name.find(':') == std::string::npos;
}

// Linear search by full object name; with duplicate names the first entry wins. The pointer stays
// owned by the entry.
template <typename Entries>
ModelVirtualClass* EfcFindByName(Entries& entries, const std::string& name) {
  for (auto& entry : entries)
    if (entry.record.header.name == name) return entry.object.get();
  return nullptr;
}

}  // namespace

EfficacySet::EfficacySet() = default;

EfficacySet::~EfficacySet() { Clear(); }

// Binds the owner into the set's own creature wrapper and loads with that wrapper as owner object;
// the ignored argument is passed on unused.
int EfficacySet::LoadForOwner(const char* name, int ignored, QxNodeHandle cameraNode, CMPelthorn* owner,
                              int cameraFollow) {
  ownCreature_.BindOwner(owner);
  return Load(name, ignored, cameraNode, &ownCreature_, cameraFollow);
}

// The owner, camera node and follow flag are stored before Clear, which does not touch them, so
// Build can use them. Names are cut to kNameMax characters, and a null name becomes empty, before
// the path is built.
int EfficacySet::Load(const char* name, int, QxNodeHandle cameraNode, A_MCObject* ownerObject, int cameraFollow) {
  ownerObject_ = ownerObject;
  cameraNode_ = cameraNode;
  cameraFollow_ = cameraFollow;
  Clear();
  name_ = std::string(name ? name : "").substr(0, kNameMax);
  running_ = 1;
  return LoadFile(kEfcDirectory + name_ + ".efc");
}

int EfficacySet::LoadFile(const std::string& path) {
  // A set that is not there is told unless its caller can do without it; one that is there and
  // cannot be read is told always. The set then stays empty, and nothing waits on it.
  const std::optional<std::vector<std::uint8_t>> bytes = ReadDataFileBytes(path);
  if (!bytes) {
    QxTellMissingFileOnce(path);
    return 0;
  }
  EfcFile file;
  if (!ReadEfcFile(*bytes, file)) {
    QxTellUnloadableFileOnce(path);
    return 0;
  }
  // Only a wholly read file reaches Build, so a damaged one creates no objects.
  Build(file);
  return 1;
}

// Records are moved into entries, leaving the file's vectors holding moved-from records. Every
// kind except creatures and sounds is created while the effect texture directory is set; creature
// models load under the engine's own directory. Placement relative to the owner happens only when
// an owner object is set.
void EfficacySet::Build(EfcFile& file) {
  headerWord_ = file.headerWord;
  frameCount_ = file.frameCount;
  {
    const EfcTextureDirectory textures;
    for (EfcSectionRecord& record : file.sections) {
      // The entry is pushed first and built through back(), so the model is configured in its
      // final place in sections_.
      sections_.push_back({std::move(record), std::make_unique<A_SectionalModel>()});
      BuildSection(sections_.back());
    }
    for (EfcTrailRecord& record : file.trails) {
      auto trail = std::make_unique<A_TractionEfficacy>();
      trail->SetTrailFlag(trailFlag_);
      trail->SetName(record.header.name.c_str());
      trail->SetTransparency(1, 0.2f);
      trails_.push_back({std::move(record), std::move(trail)});
    }
    for (EfcParticleRecord& record : file.particles) {
      particles_.push_back({std::move(record), std::make_unique<A_Particle>()});
      BuildParticle(particles_.back());
    }
    for (EfcLightRecord& record : file.lights) {
      auto light = std::make_unique<A_LightingModel>();
      light->SetName(record.header.name.c_str());
      light->CreateLight(2, 1.0f, 1.0f, 1.0f, 1.0f);
      lights_.push_back({std::move(record), std::move(light)});
    }
    for (EfcCameraRecord& record : file.cameras) cameras_.push_back({std::move(record), std::make_unique<A_Camera>()});
    // Called once after every camera entry exists, since it picks one of them at random.
    BuildCameras();
  }
  for (EfcCreatureRecord& record : file.creatures) {
    auto creature = std::make_unique<A_MCObject>();
    creature->LoadModel(record.modelName.c_str());
    creature->SetName(record.header.name.c_str());
    creature->PlayAction(0, -1, -1, 0);
    creatures_.push_back({std::move(record), std::move(creature)});
  }
  for (EfcSoundRecord& record : file.sounds) sounds_.push_back({std::move(record), 0});
  BuildSounds();
  if (ownerObject_) Rebuild();
}

// Builds the strip, then positions its sections by shape: 1 turns the first pair of points about
// one axis step by step, 2 steps them along a direction, and any other shape keeps the strip's
// built positions. Smooth runs last, after every section is set.
void EfficacySet::BuildSection(Entry<EfcSectionRecord, A_SectionalModel>& entry) {
  const EfcSectionParameters& block = entry.record.parameters;
  A_SectionalModel& model = *entry.object;
  model.SetTrailFlag(trailFlag_);
  model.BuildStrip(block.textureName.c_str(), block.frameCount, block.length, block.width, block.sections,
                   block.repeatTexture ? 2 : 1);
  model.SetTransparency(1, 0.2f);
  model.SetFacing(block.facing);
  model.SetTextureSpan(block.uStart, block.vFirst, block.uEnd, block.vSecond);
  float a[3] = {block.first[0], block.first[1], block.first[2]};
  float b[3] = {block.second[0], block.second[1], block.second[2]};
  if (block.shape == 1) {
    float turn[16];
    EffectRotationAbout(block.turnAxis, block.turnAngle, turn);
    // Each section takes the current pair and then the pair is turned once more, so section i sits
    // at i turns.
    for (int i = 0; i < model.SectionCount(); ++i) {
      model.SetSection(i, a, b);
      EffectTransformPoint(a, turn, a);
      EffectTransformPoint(b, turn, b);
    }
    // A full turn closes the ring without a seam.
    float first[6];
    // GetSection yields six floats, the two points one after the other.
    model.GetSection(0, first);
    model.SetSection(model.SectionCount() - 1, first, first + 3);
  } else if (block.shape == 2) {
    for (int i = 0; i < model.SectionCount(); ++i) {
      model.SetSection(i, a, b);
      for (int c = 0; c < 3; ++c) {
        // Both points move by the same step; e.g. direction (1,0,0) and length 2 put section i at
        // a + (2i,0,0).
        a[c] += block.stepDirection[c] * block.stepLength;
        b[c] += block.stepDirection[c] * block.stepLength;
      }
    }
  }
  model.Smooth();
  model.SetName(entry.record.header.name.c_str());
}

void EfficacySet::BuildParticle(Entry<EfcParticleRecord, A_Particle>& entry) {
  const EfcParticleParameters& block = entry.record.parameters;
  A_Particle& particle = *entry.object;
  particle.SetName(entry.record.header.name.c_str());
  particle.CreateBillboard(block.textureName.c_str(), block.frameCount, block.width, block.height);
  // A second billboard for the particles is made only with both a texture name and a non-zero
  // frame count; otherwise the particles share the main billboard.
  if (!block.particleTextureName.empty() && block.particleFrameCount != 0)
    particle.CreateParticleBillboard(block.particleTextureName.c_str(), block.particleFrameCount,
                                     block.particleWidth, block.particleHeight);
  else
    particle.ShareBillboard();
  particle.SetEmitter(block.emitter);
}

void EfficacySet::BuildCameras() {
  // The shared camera node is driven only with a node, the follow flag and at least one camera;
  // the last condition also keeps the modulo below from dividing by zero.
  const bool drive = cameraNode_ && cameraFollow_ && !cameras_.empty();
  if (drive) {
    QxNodeRotate(cameraNode_, 0, 0.0f, 0);
    QxNodeTranslate(cameraNode_, 0.0f, 0.0f, 0.0f, 0);
  }
  for (auto& entry : cameras_) entry.object->SetName(entry.record.header.name.c_str());
  if (drive) {
    // One camera, picked at random, borrows the node; Clear has every camera return it.
    const std::size_t chosen = static_cast<std::size_t>(platform::rand()) % cameras_.size();
    cameras_[chosen].object->LendNode(cameraNode_);
  }
}

void EfficacySet::BuildSounds() {
  // A wave already loaded by an earlier entry with the same name, compared without case, is cloned
  // instead of loaded again; only entries before i are searched, so the first entry of a name is
  // the one loaded. Entries whose name is refused keep a null wave.
  for (std::size_t i = 0; i < sounds_.size(); ++i) {
    SoundEntry& sound = sounds_[i];
    if (!EfcWaveNameAllowed(sound.record.waveName)) continue;
    for (std::size_t j = 0; j < i && !sound.wave; ++j)
      if (sounds_[j].wave && strcasecmp(sounds_[j].record.waveName.c_str(), sound.record.waveName.c_str()) == 0)
        sound.wave = QxWaveClone(sounds_[j].wave);
    if (!sound.wave) sound.wave = QxWaveLoad(sound.record.waveName.c_str());
    // Waves are stopped as soon as they are loaded, so nothing plays until the effect starts them.
    if (sound.wave) QxWaveStop(sound.wave);
  }
}

void EfficacySet::Clear() {
  sections_.clear();
  trails_.clear();
  particles_.clear();
  lights_.clear();
  // Cameras give back a lent node before they are destroyed.
  for (auto& entry : cameras_) entry.object->ReturnNode();
  cameras_.clear();
  creatures_.clear();
  // Waves are raw handles in the entries, so they are freed here before the entries go.
  for (SoundEntry& sound : sounds_)
    if (sound.wave) QxWaveFree(sound.wave);
  sounds_.clear();
  frameCount_ = 0;
  frame_ = 0;
}

// A reference of at least nine bytes starting with '#' names an object of the kind its prefix
// gives and is looked up by its whole name in that kind. Anything else, or a name not found,
// resolves to the owner object, so the result is null only when the owner is.
ModelVirtualClass* EfficacySet::FindObject(const std::string& reference) {
  ModelVirtualClass* found = nullptr;
  if (reference.size() >= kEfcPrefixBytes && reference[0] == '#') {
    const auto prefixed = [&reference](const char* prefix) {
      return std::memcmp(reference.data(), prefix, kEfcPrefixBytes) == 0;
    };
    if (prefixed(kEfcSectionPrefix))
      found = EfcFindByName(sections_, reference);
    else if (prefixed(kEfcParticlePrefix))
      found = EfcFindByName(particles_, reference);
    else if (prefixed(kEfcLightPrefix))
      found = EfcFindByName(lights_, reference);
    else if (prefixed(kEfcCreaturePrefix))
      found = EfcFindByName(creatures_, reference);
  }
  return found ? found : ownerObject_;
}

// Objects placed relative to the owner go first, then those that reference other effect objects;
// lights are then reset to full white intensity and the cameras are re-aimed.
void EfficacySet::Rebuild() {
  if (!ownerObject_) return;
  RebuildPass(false);
  RebuildPass(true);
  for (auto& entry : lights_) {
    entry.object->SetIntensity(1.0f);
    entry.object->SetColor(1.0f, 1.0f, 1.0f);
  }
  RebuildCameras();
}

void EfficacySet::RebuildPass(bool relativeToObjects) {
  const auto inPass = [relativeToObjects](const EfcObjectHeader& header) {
    // A header belongs to the object pass when its reference begins with '#'; empty references
    // belong to the owner pass.
    return (!header.reference.empty() && header.reference[0] == '#') == relativeToObjects;
  };
  // For sections, trails and creatures the scale in the header is overwritten with 1 on each
  // rebuild.
  const auto resetScale = [](EfcObjectHeader& header) { header.scale[0] = header.scale[1] = header.scale[2] = 1.0f; };
  for (auto& entry : sections_) {
    if (!inPass(entry.record.header)) continue;
    float identity[16];
    EffectIdentity4(identity);
    entry.object->Scale(1.0f, 1.0f, 1.0f, 0);
    // Clears earlier placement so PlaceObject starts from identity on each rebuild.
    entry.object->SetMatrix(identity, 0);
    entry.object->SetMaterialColor(4, 1.0f, 1.0f, 1.0f);
    entry.object->SetMaterialColor(3, 1.0f, 1.0f, 1.0f);
    resetScale(entry.record.header);
    PlaceObject(*entry.object, entry.record.header);
  }
  {
    // Trails rebuild under the effect texture directory, which is restored when this block ends.
    const EfcTextureDirectory textures;
    for (auto& entry : trails_) {
      if (!inPass(entry.record.header)) continue;
      entry.object->SetMaterialColor(4, 1.0f, 1.0f, 1.0f);
      resetScale(entry.record.header);
      RebuildTrail(entry);
    }
  }
  for (auto& entry : particles_)
    if (inPass(entry.record.header)) PlaceObject(*entry.object, entry.record.header);
  for (auto& entry : lights_)
    if (inPass(entry.record.header)) PlaceObject(*entry.object, entry.record.header);
  for (auto& entry : creatures_) {
    if (!inPass(entry.record.header)) continue;
    entry.object->SetMaterialColor(4, 1.0f, 1.0f, 1.0f);
    resetScale(entry.record.header);
    entry.object->PlayAction(0, -1, -1, 0);
    PlaceObject(*entry.object, entry.record.header);
  }
}

// Reads the positions of the two parts named in the header from the referenced object into the
// trail's two points; nothing is read when no reference resolves.
void EfficacySet::ReadTrailPoints(EfcTrailRecord& record) {
  ModelVirtualClass* reference = FindObject(record.header.reference);
  if (!reference) return;
  reference->GetFrame(reference->GetNode(record.header.partName.c_str()), record.trail.firstPoint, nullptr, nullptr);
  reference->GetFrame(reference->GetNode(record.header.secondPartName.c_str()), record.trail.secondPoint, nullptr,
                      nullptr);
}

void EfficacySet::RebuildTrail(Entry<EfcTrailRecord, A_TractionEfficacy>& entry) {
  ReadTrailPoints(entry.record);
  entry.object->Attach(&entry.record.trail);
  entry.object->Start(-1, 0.0f);
}

// Turns every camera key's authored points by the owner's heading about Y and moves eye and target
// to the owner's position, so the same keys follow wherever the owner stands and faces.
void EfficacySet::RebuildCameras() {
  float position[3] = {}, forward[3] = {};
  ownerObject_->GetPosition(position);
  ownerObject_->GetFrame(ownerObject_->GetNode(nullptr), nullptr, forward, nullptr);
  // Forward's x and z are laid flat into a 2D vector for the heading. E.g. forward (1,0,0) gives
  // flat (1,0,0), acos(0) = pi/2, kept positive since flat x > 0, while (0,0,-1) gives heading 0.
  float flat[3] = {forward[0], forward[2], 0.0f};
  QxVectorNormalize(flat);
  // Clamped so acos stays defined after normalising rounding.
  float heading = std::acos(std::fmax(-1.0f, std::fmin(1.0f, -flat[1])));
  if (!(flat[0] > 0.0f)) heading = -heading;
  float turn[16];
  EffectRotationY(heading, turn);
  for (auto& entry : cameras_) {
    PlaceObject(*entry.object, entry.record.header);
    for (EfcCameraKey& key : entry.record.keys) {
      // Always from the authored copies, so repeated rebuilds do not accumulate turns.
      EffectTransformPoint(key.authoredEye, turn, key.eye);
      EffectTransformPoint(key.authoredTarget, turn, key.target);
      EffectTransformPoint(key.authoredTranslation, turn, key.translation);
      EffectTransformPoint(key.authoredOrbitAxis, turn, key.orbitAxis);
      for (int c = 0; c < 3; ++c) {
        // Only eye and target are offset; translation and orbit axis are only turned.
        key.eye[c] += position[c];
        key.target[c] += position[c];
      }
      // The part node is looked up afresh on each rebuild; 0 when the key names no part.
      key.partNode = key.partName.empty() ? 0 : ownerObject_->GetNode(key.partName.c_str());
    }
  }
}

// Detaches the object, applies the header rotation about Y, then X, then Z, and its position, then
// attaches it: kind 1 parents it to the named part of the reference, kind 2 aligns it to two
// parts, and other kinds stay where placed.
void EfficacySet::PlaceObject(ModelVirtualClass& object, const EfcObjectHeader& header) {
  object.SetParent(0);
  object.Rotate(1, header.rotation[1], 0);
  object.Rotate(0, header.rotation[0], 1);
  object.Rotate(2, header.rotation[2], 1);
  object.MoveTo(header.position[0], header.position[1], header.position[2]);
  object.SetCameraNode(cameraNode_);
  ModelVirtualClass* reference = FindObject(header.reference);
  if (!reference) return;
  if (header.attachKind == kEfcAttachToPart)
    object.SetParent(reference->GetNode(header.partName.c_str()));
  else if (header.attachKind == kEfcAlignToPart)
    AlignToParts(object, header, *reference);
}

// The first part's forward vector is the aim, changed by the drop flags when at most one is set:
// flag 0 zeroes x, flag 1 zeroes y, flag 2 takes the part's up in x and y with z zero, and no flag
// aims at (0,0,-1). The object's -z axis, or +y with flag 2, is turned onto that aim, then moved
// to the second part's position with unused components zeroed.
void EfficacySet::AlignToParts(ModelVirtualClass& object, const EfcObjectHeader& header,
                               ModelVirtualClass& reference) {
  float forward[3] = {}, up[3] = {};
  reference.GetFrame(reference.GetNode(header.partName.c_str()), nullptr, forward, up);
  const int* drop = header.dropFlags;
  float direction[3] = {forward[0], forward[1], forward[2]};
  // Summed in 64 bits so three large flag values cannot overflow an int.
  if (static_cast<long long>(drop[0]) + drop[1] + drop[2] <= 1) {
    if (drop[0]) {
      direction[0] = 0.0f;
    } else if (drop[1]) {
      direction[1] = 0.0f;
    } else if (drop[2]) {
      direction[0] = up[0], direction[1] = up[1], direction[2] = 0.0f;
    } else {
      direction[0] = 0.0f, direction[1] = 0.0f, direction[2] = -1.0f;
    }
    QxVectorNormalize(direction);
  }
  const float towards[3] = {0.0f, 0.0f, -1.0f}, upward[3] = {0.0f, 1.0f, 0.0f};
  float rotation[16];
  // With flag 2 the two reference vectors swap roles; the one not turned serves as the fallback
  // axis for exactly opposite directions.
  EffectRotationBetween(drop[2] ? upward : towards, direction, drop[2] ? towards : upward, rotation);
  object.SetMatrix(rotation, 2);
  float position[3] = {};
  reference.GetFrame(reference.GetNode(header.secondPartName.c_str()), position, nullptr, nullptr);
  for (int c = 0; c < 3; ++c)
    if (!header.useComponent[c]) position[c] = 0.0f;
  object.Translate(position[0], position[1], position[2], 2);
}

// Resets the object's matrix and reapplies the header's rotation and position before aligning, so
// placement does not build on any earlier one.
void EfficacySet::AlignToReference(ModelVirtualClass& object, const EfcObjectHeader& header,
                                   ModelVirtualClass& reference) {
  float identity[16];
  EffectIdentity4(identity);
  object.SetMatrix(identity, 0);
  object.Rotate(1, header.rotation[1], 0);
  object.Rotate(0, header.rotation[0], 1);
  object.Rotate(2, header.rotation[2], 1);
  object.MoveTo(header.position[0], header.position[1], header.position[2]);
  AlignToParts(object, header, reference);
}

}  // namespace game
