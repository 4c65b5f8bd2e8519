// Creature ground shadows. Blob shadows lay one textured patch per light that reaches the
// creature over the ground triangles under it, stretched away from the light; a texture
// shadow draws the creature's parts as a silhouette from the strongest light into a texture
// projected onto the ground under it.
//
// The shadow textures come from a pool shared by every creature, together with the shadow
// camera and the count of creatures: one object that the first creature creates and the last
// one destroys. Entries are handed out, given back and handed out again; the pool only grows.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/qx_scene.h"

namespace game {

class CSceneLightBase;

// A shadow patch's opacity while its creature is opaque: nearly so.
constexpr float kShadowPatchAlpha = 0.99f;

// A ground patch (5 x 5 vertices over 20 x 20 units) for shadows: the "shadow1" texture
// without renderTarget, else a render-target texture of size named textureName ("shadow2"
// when null); drawn unculled, nearly opaque, blended as shadows are (its black keyed out on the
// software path, which does not blend), its texture clamped at its edges, not repeated.
QxNodeHandle CreateShadowNode(int renderTarget, const char* textureName, int size = 128);

struct ShadowTextureEntry {
  int index = 0;
  QxNodeHandle node = 0;   // the ground patch showing the texture
  QxHandle material = 0;   // its render texture, 0 when none could be made or prepared
  bool inUse = false;
};

class ShadowTexturePool {
 public:
  static constexpr int kFirstSize = 256;
  static constexpr int kOtherSize = 128;

  ShadowTexturePool() = default;
  ~ShadowTexturePool();
  ShadowTexturePool(const ShadowTexturePool&) = delete;
  ShadowTexturePool& operator=(const ShadowTexturePool&) = delete;

  // The first free entry, or a new one ("_ShadowRT%03d", 256 pixels for entry 0, else 128).
  ShadowTextureEntry* Acquire();
  // Gives the entry back and hides its patch; it keeps its texture for the next creature.
  void Release(ShadowTextureEntry* entry);
  int Size() const { return static_cast<int>(entries_.size()); }
  const ShadowTextureEntry* At(int index) const {
    return index >= 0 && index < Size() ? entries_[static_cast<std::size_t>(index)].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<ShadowTextureEntry>> entries_;
};

// What every creature's shadow shares; lives from the first creature to the last.
struct ShadowShared {
  ~ShadowShared();
  int creatureCount = 0;
  QxNodeHandle camera = 0;  // made when first needed
  ShadowTexturePool pool;

  // The shared object with this creature counted in (made for the first); *sequence receives
  // the creature's number, the count before it joined.
  static ShadowShared& Join(int* sequence);
  // Counts a creature out; the last one frees the shared object.
  static void Leave();
  // Null while no creature exists.
  static ShadowShared* Current();
};

// One creature's shadow state and drawing.
class CreatureShadow {
 public:
  static constexpr float kBlobHalfSize = 30.0f;
  static constexpr float kGroundLift = 0.8f;

  CreatureShadow();
  ~CreatureShadow();
  CreatureShadow(const CreatureShadow&) = delete;
  CreatureShadow& operator=(const CreatureShadow&) = delete;

  // What one update needs of the creature.
  struct Frame {
    QxNodeHandle baseNode = 0;
    std::array<float, 3> position{};          // the base node's world position
    std::vector<CSceneLightBase*> lights;     // strongest first
    int lightLimit = 3;
    int mode = 2;
    int kind = 0;
    bool moved = false;
    const std::vector<QxNodeHandle>* parts = nullptr;
  };
  // Lays the blobs or renders and projects the shadow texture; 0 when a texture shadow has
  // failed or has nothing to draw.
  int Update(const Frame& frame);
  // Shows the shadow of the mode or hides it (and gives the texture back).
  void Enable(bool on, int mode);
  // The mode changed: failures are forgotten and, while the shadow is on, the new kind of
  // shadow shown.
  void ModeChanged(int mode, bool on);
  // Gives the texture back and hides the blobs (the creature was hidden).
  void Hide();
  // The creature's transparency reaches its patches: alpha below 1, else kShadowPatchAlpha.
  void SetOpacity(float alpha);
  float Opacity() const { return opacity_; }

  const std::vector<QxNodeHandle>& Blobs() const { return blobs_; }
  const ShadowTextureEntry* Entry() const { return entry_; }
  bool Failed() const { return failed_; }
  int Sequence() const { return sequence_; }
  // How many times the shadow texture was drawn.
  int Renders() const { return renders_; }

  // Lays a patch over the ground triangles under the base node for one light (null: straight
  // above), with the colour (or none) divided by the stretch; 0 over no ground triangle.
  static int ProjectBlobShadow(QxNodeHandle baseNode, QxNodeHandle patch, float halfSize, CSceneLightBase* light,
                               const float* colour);

 private:
  static bool IsTextureMode(int mode) { return (mode & 0xF0) == 0x10; }
  int UpdateBlobs(const Frame& frame);
  int UpdateTexture(const Frame& frame);
  void EnsureFirstBlob();
  void ShowBlobs(int visible);
  void ReleaseEntry();
  void RenderShadowTexture(const Frame& frame, CSceneLightBase* light);
  int ProjectShadowTexture(QxNodeHandle baseNode);

  int sequence_ = 0;
  std::vector<QxNodeHandle> blobs_;
  ShadowTextureEntry* entry_ = nullptr;
  int phase_ = 1;
  int step_ = 1;
  int counter_ = 0;
  bool dirty_ = true;
  bool failed_ = false;
  float opacity_ = kShadowPatchAlpha;
  int renders_ = 0;
  std::array<float, 16> projection_{};  // view x projection of the last render
};

}  // namespace game
