// One visual effect authored as a timeline: an effect set file (".\Data\Efficacy\<name>.efc")
// read into effect objects of six kinds (section models, trails, particle emitters, lights,
// cameras, creature objects) and sounds, each with its keys. Its owner shows it, steps it once
// per tick and hides or clears it; every step plays one frame, letting each object's current
// key act on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/effects/a_lighting_model.h"
#include "game/effects/a_mc_object.h"
#include "game/effects/a_particle.h"
#include "game/effects/a_sectional_model.h"
#include "game/effects/efficacy_records.h"

namespace game {

class EfficacySet {
 public:
  static constexpr std::size_t kNameMax = 11;

  EfficacySet();
  ~EfficacySet();
  EfficacySet(const EfficacySet&) = delete;
  EfficacySet& operator=(const EfficacySet&) = delete;

  // Binds the set's own creature object to the owner, then loads with it as owner object.
  int LoadForOwner(const char* name, int ignored, QxNodeHandle cameraNode, CMPelthorn* owner, int cameraFollow);
  // Clears the set and reads ".\Data\Efficacy\<name>.efc"; 1 when the file was read, 0 when it
  // is missing or damaged (the set then stays empty, and the file is told: a missing one only
  // when files are not optional). With a camera node and cameraFollow one of the set's cameras
  // drives that node.
  int Load(const char* name, int ignored, QxNodeHandle cameraNode, A_MCObject* ownerObject, int cameraFollow);
  // Destroys every object and sound; the frame count becomes 0.
  void Clear();
  // Shows or hides the objects; showing a set that was not running rebuilds it. Frame 0.
  void Show(int on);
  // One frame; 1 while the timeline goes on, 0 at its end (the set is then cleared, or
  // rebuilt at frame 0 when it loops) or when there is nothing to play.
  int Update();
  void SetLoop(int loop) { loop_ = loop; }
  // Places every object again relative to the owner and restarts trails and creatures.
  void Rebuild();
  // The object a reference name stands for: an object of the kind its prefix names whose
  // whole name equals it, else the owner; null without owner.
  ModelVirtualClass* FindObject(const std::string& reference);

  int FrameCount() const { return frameCount_; }
  int Frame() const { return frame_; }
  int IsRunning() const { return running_; }
  int Loop() const { return loop_; }
  const std::string& Name() const { return name_; }
  std::int32_t HeaderWord() const { return headerWord_; }
  A_MCObject& OwnCreature() { return ownCreature_; }

  template <typename Record, typename Object>
  struct Entry {
    Record record;
    std::unique_ptr<Object> object;
  };
  struct SoundEntry {
    EfcSoundRecord record;
    QxHandle wave = 0;
  };
  const std::vector<Entry<EfcSectionRecord, A_SectionalModel>>& Sections() const { return sections_; }
  const std::vector<Entry<EfcTrailRecord, A_TractionEfficacy>>& Trails() const { return trails_; }
  const std::vector<Entry<EfcParticleRecord, A_Particle>>& Particles() const { return particles_; }
  const std::vector<Entry<EfcLightRecord, A_LightingModel>>& Lights() const { return lights_; }
  const std::vector<Entry<EfcCameraRecord, A_Camera>>& Cameras() const { return cameras_; }
  const std::vector<Entry<EfcCreatureRecord, A_MCObject>>& Creatures() const { return creatures_; }
  const std::vector<SoundEntry>& Sounds() const { return sounds_; }

 private:
  int LoadFile(const std::string& path);
  void Build(EfcFile& file);
  void BuildSection(Entry<EfcSectionRecord, A_SectionalModel>& entry);
  void BuildParticle(Entry<EfcParticleRecord, A_Particle>& entry);
  void BuildCameras();
  void BuildSounds();
  void RebuildPass(bool relativeToObjects);
  void RebuildTrail(Entry<EfcTrailRecord, A_TractionEfficacy>& entry);
  void RebuildCameras();
  void ReadTrailPoints(EfcTrailRecord& record);

  // Playback (efficacy_set_keys.cpp).
  template <typename Key>
  int FindKey(ModelVirtualClass& object, const EfcObjectHeader& header, const std::vector<Key>& keys);
  void ApplyModelKeys(ModelVirtualClass& object, EfcObjectHeader& header, const std::vector<EfcModelKey>& keys);
  void ApplyParticleKeys(A_Particle& particle, const EfcParticleRecord& record);
  void ApplyLightKeys(A_LightingModel& light, const EfcLightRecord& record);
  void ApplyCameraKeys(A_Camera& camera, EfcCameraRecord& record);
  void ApplyCreatureKeys(A_MCObject& creature, EfcCreatureRecord& record);
  void ApplySoundKeys(const SoundEntry& sound);
  void MoveByKey(ModelVirtualClass& object, QxNodeHandle frameNode, float speed, const float* rotationStep);
  void ScaleByKey(ModelVirtualClass& object, EfcObjectHeader& header, const float* scaleStep);
  void PlaceObject(ModelVirtualClass& object, const EfcObjectHeader& header);
  void AlignToReference(ModelVirtualClass& object, const EfcObjectHeader& header, ModelVirtualClass& reference);
  void AlignToParts(ModelVirtualClass& object, const EfcObjectHeader& header, ModelVirtualClass& reference);

  int running_ = 0;
  int cameraFollow_ = 1;
  std::string name_;
  int trailFlag_ = 1;
  int loop_ = 0;
  QxNodeHandle cameraNode_ = 0;
  A_MCObject* ownerObject_ = nullptr;
  A_MCObject ownCreature_;
  int frameCount_ = 0;
  int frame_ = 0;
  std::int32_t headerWord_ = 0;
  std::vector<Entry<EfcSectionRecord, A_SectionalModel>> sections_;
  std::vector<Entry<EfcTrailRecord, A_TractionEfficacy>> trails_;
  std::vector<Entry<EfcParticleRecord, A_Particle>> particles_;
  std::vector<Entry<EfcLightRecord, A_LightingModel>> lights_;
  std::vector<Entry<EfcCameraRecord, A_Camera>> cameras_;
  std::vector<Entry<EfcCreatureRecord, A_MCObject>> creatures_;
  std::vector<SoundEntry> sounds_;
};

}  // namespace game
