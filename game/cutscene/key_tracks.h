// The 28 key tracks, one per key kind, over the three rules they share: acting on the key found
// at the frame, acting on the key headed for (event tracks, some re-targeting only on the
// frame before their next key) and moving a value from key to key (value tracks).
#pragma once

#include <cstdint>
#include <memory>

#include "game/cutscene/key_manager.h"

namespace game {

class SVisual;

// Acts on the key stored exactly at the frame being entered.
class SKeyAtFrameTrack : public SKeyManager {
 public:
  using SKeyManager::SKeyManager;
  int Apply() override;
  int Advance() override;

 protected:
  virtual void Act(const SKey& key) = 0;
};

// Acts on the key headed for when the scene enters its frame.
class SKeyEventTrack : public SKeyManager {
 public:
  // guarded: looks for the next key only on the frame before the one headed for.
  SKeyEventTrack(std::unique_ptr<SKey> first, bool guarded) : SKeyManager(std::move(first)), guarded_(guarded) {}
  int Apply() override;
  int Advance() override;
  int Reset() override;

 protected:
  virtual void Act(const SKey& key) = 0;

 private:
  SKey* target_ = nullptr;
  bool guarded_;
};

// Moves a value from key to key: a hold and a jump on the key's frame, or an even step per
// frame over the stretch, as the jump flag of the kind's chosen key says.
class SKeyValueTrack : public SKeyManager {
 public:
  struct Rule {
    int stopOffset;       // stops once the current frame is past the last key frame - this
    int waitOffset;       // re-targets once the current frame reaches the next key frame - this
    bool jumpFromTarget;  // the jump flag of the key headed for, else of the stretch's start
  };
  SKeyValueTrack(std::unique_ptr<SKey> first, Rule rule) : SKeyManager(std::move(first)), rule_(rule) {}
  int Apply() override;
  int Advance() override;
  int Reset() override;

 protected:
  virtual int KeyJump(const SKey& key) const = 0;
  // Reads the actor's present value and sets the step toward the key's value: the whole
  // difference, or divided by the frames when divide is set.
  virtual void Aim(const SKey& key, std::int64_t frames, bool divide) = 0;
  // Moves the actor's value by the step.
  virtual void Move() = 0;

  SKey* target_ = nullptr;
  SKey* previous_ = nullptr;
  int jump_ = 1;
  std::int64_t remaining_ = 0;

 private:
  Rule rule_;
};

class SKMShow final : public SKeyAtFrameTrack {
 public:
  using SKeyAtFrameTrack::SKeyAtFrameTrack;

 protected:
  void Act(const SKey& key) override;
};

class SKMPause final : public SKeyAtFrameTrack {
 public:
  using SKeyAtFrameTrack::SKeyAtFrameTrack;

 protected:
  void Act(const SKey& key) override;
};
class SKMOnTerrain final : public SKeyEventTrack {
 public:
  explicit SKMOnTerrain(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), false) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMChangePose final : public SKeyEventTrack {
 public:
  explicit SKMChangePose(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), false) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMMusic final : public SKeyEventTrack {
 public:
  explicit SKMMusic(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), false) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMPoseSpeed final : public SKeyEventTrack {
 public:
  explicit SKMPoseSpeed(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), false) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMWave final : public SKeyEventTrack {
 public:
  explicit SKMWave(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}
  int Reset() override;

 protected:
  void Act(const SKey& key) override;
};
class SKMWavePlay final : public SKeyEventTrack {
 public:
  explicit SKMWavePlay(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMDialog final : public SKeyEventTrack {
 public:
  explicit SKMDialog(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMROSrcBlend final : public SKeyEventTrack {
 public:
  explicit SKMROSrcBlend(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMRODestBlend final : public SKeyEventTrack {
 public:
  explicit SKMRODestBlend(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMROUseRGBAsOpaque final : public SKeyEventTrack {
 public:
  explicit SKMROUseRGBAsOpaque(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMRGB final : public SKeyEventTrack {
 public:
  explicit SKMRGB(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMShadow final : public SKeyEventTrack {
 public:
  explicit SKMShadow(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMChangePage final : public SKeyEventTrack {
 public:
  explicit SKMChangePage(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMShowBG final : public SKeyEventTrack {
 public:
  explicit SKMShowBG(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMPosition2D final : public SKeyEventTrack {
 public:
  explicit SKMPosition2D(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMTextColor final : public SKeyEventTrack {
 public:
  explicit SKMTextColor(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMTextBColor final : public SKeyEventTrack {
 public:
  explicit SKMTextBColor(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
};
class SKMSetParent final : public SKeyEventTrack {
 public:
  explicit SKMSetParent(std::unique_ptr<SKey> first) : SKeyEventTrack(std::move(first), true) {}

 protected:
  void Act(const SKey& key) override;
 private:
  SVisual* parent_ = nullptr;

};
class SKMOpaque final : public SKeyValueTrack {
 public:
  explicit SKMOpaque(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {0, 1, false}) {}

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override;

 private:
  float step_ = 0.0f;
};

class SKMFOV final : public SKeyValueTrack {
 public:
  explicit SKMFOV(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {1, 1, true}) {}

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override;

 private:
  float step_ = 0.0f;
};

class SKMAdjustMaterialColor final : public SKeyValueTrack {
 public:
  explicit SKMAdjustMaterialColor(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {1, 1, true}) {}

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override;

 private:
  float colour_[3] = {};
  float step_[3] = {};
};

class SKMTargetOffset final : public SKeyValueTrack {
 public:
  explicit SKMTargetOffset(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {1, 1, true}) {}

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override;

 private:
  float step_[3] = {};
};

class SKMLockTarget final : public SKeyValueTrack {
 public:
  explicit SKMLockTarget(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {1, 1, true}) {}
  int Apply() override;
  int Reset() override;

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override {}

 private:
  SVisual* Lookup(const SKey& key) const;

  SVisual* found_ = nullptr;
};

class SKMRotate final : public SKeyValueTrack {
 public:
  explicit SKMRotate(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {0, 1, false}) {}

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override;

 private:
  float step_ = 0.0f;
};

class SKMCRotate final : public SKeyValueTrack {
 public:
  explicit SKMCRotate(std::unique_ptr<SKey> first) : SKeyValueTrack(std::move(first), {0, 0, false}) {}

 protected:
  int KeyJump(const SKey& key) const override;
  void Aim(const SKey& key, std::int64_t frames, bool divide) override;
  void Move() override;

 private:
  float angle_ = 0.0f;
  float quaternion_[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

class SKMTranslate final : public SKeyManager {
 public:
  using SKeyManager::SKeyManager;
  int Apply() override;
  int Advance() override;
  int Reset() override;

 private:
  void Turn(float degrees);

  SKey* target_ = nullptr;
  SKey* previous_ = nullptr;
  int jump_ = 1;
  int autoRotate_ = 0;
  std::int64_t remaining_ = 0;
  std::int64_t turnFrames_ = 0;
  float step_[3] = {};
  float turnStep_ = 0.0f;
};

// The signed angle in degrees that turns the present direction toward the wanted one about the
// vertical: arccos of their (clamped) dot product, negative when the z of their cross product
// is below 0.
float SignedFacingAngle(const float* present, const float* wanted);

}  // namespace game
