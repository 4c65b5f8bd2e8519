// The mixed creature's life: loading its model, the copies that share or duplicate it, and
// what the creature interface asks of it.
#include "game/components/mix_creature.h"

#include <algorithm>
#include <strings.h>

namespace game {

CGCBMixCreature::CGCBMixCreature() = default;

// The model loads first because LoadFaceTextures finds its face part among the model's parts.
// Action 0 then starts at once in loop mode.
CGCBMixCreature::CGCBMixCreature(const char* name, int flags, const char* directory) {
  LoadModel(name, flags, directory);
  LoadFaceTextures(name, nullptr);
  StartAction(0, 1, kStartNow);
}

// Face materials come off before the model goes. Putting a part's own material back needs the part
// node, and ReleaseModel may destroy it.
CGCBMixCreature::~CGCBMixCreature() {
  ReleaseFaceTextures();
  ReleaseModel();
}

// For example, name "Dog" with directory "Data" reads "Data\Dog.MCB", while "dog.x" with no
// directory reads "dog.x". modelName_ keeps the name as given, without the added extension. The
// result is 1 whatever the load does.
int CGCBMixCreature::LoadModel(const char* name, int flags, const char* directory) {
  std::string file = name ? name : "";
  if (file.find('.') == std::string::npos) file += ".MCB";
  const std::string folder = directory ? directory : "";
  const std::string path = folder.empty() ? file : folder + "\\" + file;
  // The old face materials and model go before the new model is attached, and ReleaseModel also
  // resets the playing state.
  ReleaseFaceTextures();
  ReleaseModel();
  AttachModel(std::make_unique<McbModelData>(path), flags);
  modelName_ = name ? name : "";
  modelDirectory_ = folder;
  QxNodeSetVisible(baseNode_, 0);
  ShowMarkedParts(0);
  if (frameCount() > 1 && !morphNodes_.empty()) SetPartsCulling(0);
  return 1;
}

void CGCBMixCreature::AttachModel(std::unique_ptr<McbModelData> model, int prepareAll) {
  // The new SharedModel has no other holders yet. shared_ must point at it before tables() is read
  // below.
  shared_ = new SharedModel();
  shared_->model = std::move(model);
  const McbModelTables& loaded = tables();
  // There is one prepared flag per action, all set when prepareAll is non-zero and all clear
  // otherwise.
  shared_->prepared.assign(loaded.actions.size(), prepareAll ? 1 : 0);
  for (const VAPart& part : loaded.morph) {
    int count = 0;
    const float* vertices = QxMeshGetVertices(part.node, &count, nullptr, nullptr);
    // Each morph part gets a scratch array of vertexCount mesh vertices. It is seeded from the
    // mesh only when the mesh's vertex count matches the part's, and stays zeroed otherwise.
    std::vector<float>& scratch = shared_->scratch.emplace_back(static_cast<std::size_t>(part.vertexCount) * kQxVertexFloats);
    if (vertices && count == part.vertexCount) std::copy_n(vertices, scratch.size(), scratch.begin());
  }
  // Frame boxes start empty and are filled lazily by ComputeFrameBox.
  shared_->boxes.assign(static_cast<std::size_t>(loaded.frameCount), McbFrameBox{});
  shared_->boxReady.assign(static_cast<std::size_t>(loaded.frameCount), false);
  const McbNodeSet nodes = shared_->model->Nodes();
  baseNode_ = nodes.base;
  rigidNodes_ = nodes.rigid;
  morphNodes_ = nodes.morph;
  // These nodes belong to the model, so ReleaseModel never destroys them.
  ownsNodes_ = false;
}

void CGCBMixCreature::ReleaseModel() {
  if (!shared_) return;
  // Whether this is the last holder must be read before LeaveOwners below changes the owner count.
  const bool last = SharedOwners().IsSoleHolder();
  std::vector<QxNodeHandle> nodes = rigidNodes_;
  nodes.insert(nodes.end(), morphNodes_.begin(), morphNodes_.end());
  // A copy's own nodes are destroyed. The model's nodes are left as they are when this creature is
  // the last holder, since the model is deleted with shared_.
  if (ownsNodes_) {
    for (QxNodeHandle node : nodes) QxNodeDestroy(node);
    QxNodeDestroy(baseNode_);
  } else if (!last) {
    // The model's own nodes stay with the model for the copies that still share it.
    for (QxNodeHandle node : nodes) QxNodeSetVisible(node, 0);
    QxNodeSetVisible(baseNode_, 0);
    QxNodeSetParent(baseNode_, 0);
  }
  if (last) delete shared_;
  shared_ = nullptr;
  SharedOwners().LeaveOwners();
  baseNode_ = 0;
  rigidNodes_.clear();
  morphNodes_.clear();
  ownsNodes_ = false;
  // Frames and actions of the model let go of mean nothing to the next one.
  range_ = McbAction();
  currentAction_ = currentFrame_ = 0;
  framePosition_ = 0.0f;
  queuedAction_ = -1;
  blendWeight_ = 0.0f;
}

// ---- Copies ----

void CGCBMixCreature::CopyNodesInto(CGCBMixCreature& other) const {
  // shared_ must be set. CopySharedInto calls this only after checking it.
  McbNodeSet from;
  from.base = baseNode_;
  from.rigid = rigidNodes_;
  from.morph = morphNodes_;
  const McbNodeSet copy = shared_->model->CopyNodes(from);
  other.baseNode_ = copy.base;
  other.rigidNodes_ = copy.rigid;
  other.morphNodes_ = copy.morph;
  // The copy owns these nodes, so its ReleaseModel destroys them instead of hiding them.
  other.ownsNodes_ = true;
}

void CGCBMixCreature::CopySharedInto(CGCBMixCreature& other) {
  // Copying into itself would release this creature's own model first, so it is refused.
  if (&other == this) return;
  other.ReleaseFaceTextures();
  other.ReleaseModel();
  // When this creature has no model, other is left emptied.
  if (!shared_) return;
  other.shared_ = shared_;
  // other joins this creature's owner group, so the shared model lives until the last of them
  // releases it.
  other.SharedOwners().JoinOwnersOf(SharedOwners());
  CopyNodesInto(other);
  other.modelName_ = modelName_;
  other.modelDirectory_ = modelDirectory_;
  other.SetName(Name().c_str());
  other.shadowMode_ = shadowMode_;
  // Face textures and the shadow on-switch are not copied. other sits at frame 0 of the copied
  // range.
  other.range_ = range_;
}

void CGCBMixCreature::CopyDeepInto(CGCBMixCreature& other) {
  if (&other == this) return;
  other.ReleaseFaceTextures();
  other.ReleaseModel();
  if (!shared_) return;
  // The clone gets a SharedModel of its own with no other holders, and it uses the cloned model's
  // nodes rather than copies of them.
  other.AttachModel(shared_->model->Clone(), 0);
  // The prepared flags are copied over the cleared ones that AttachModel made with prepareAll 0.
  other.shared_->prepared = shared_->prepared;
  other.modelName_ = modelName_;
  other.modelDirectory_ = modelDirectory_;
  other.SetName(Name().c_str());
  other.range_ = range_;
  other.rootHeight_ = rootHeight_;
  // The copy hangs under the same parent and takes this creature's visibility.
  QxNodeSetParent(other.baseNode_, QxNodeGetParent(baseNode_));
  other.Show(visible_);
}

CGCBMixCreature* CGCBMixCreature::CloneShared() {
  auto* copy = new CGCBMixCreature();
  CopySharedInto(*copy);
  if (Society()) copy->AttachToSociety(Society());
  return copy;
}

CGCBMixCreature* CGCBMixCreature::CloneDeep() {
  auto* copy = new CGCBMixCreature();
  CopyDeepInto(*copy);
  if (Society()) copy->AttachToSociety(Society());
  // Unlike the shared copy, the deep copy gets one Update with zero ticks before it is returned.
  copy->Update(0);
  return copy;
}

IBsCreature* CGCBMixCreature::CloneDeepInto(IBsCreature* creature) {
  // A null target makes a new creature. A target of another type gets nothing copied and yields
  // null.
  if (!creature) return CloneDeep();
  auto* target = dynamic_cast<CGCBMixCreature*>(creature);
  if (target) CopyDeepInto(*target);
  return target;
}

IBsCreature* CGCBMixCreature::CloneSharedInto(IBsCreature* creature) {
  if (!creature) return CloneShared();
  auto* target = dynamic_cast<CGCBMixCreature*>(creature);
  if (target) CopySharedInto(*target);
  return target;
}

// ---- Creature interface ----

void CGCBMixCreature::GetRootTransform(float* position, float* forward, float* up) {
  QxNodeGetWorldFrame(baseNode_, position, forward, up);
}

QxNodeHandle CGCBMixCreature::FindPart(const char* name) {
  // A null name asks for the base node. Names compare without letter case, rigid parts before
  // morph parts, so a rigid part wins a name both tables hold. Table index i matches node index i.
  if (!name) return baseNode_;
  if (!shared_) return 0;
  const McbModelTables& model = tables();
  for (std::size_t i = 0; i < model.rigid.size(); ++i)
    if (strcasecmp(model.rigid[i].name.c_str(), name) == 0) return rigidNodes_[i];
  for (std::size_t i = 0; i < model.morph.size(); ++i)
    if (strcasecmp(model.morph[i].name.c_str(), name) == 0) return morphNodes_[i];
  return 0;
}

int CGCBMixCreature::CollectPartData(std::vector<QxNodeHandle>* nodes, std::vector<std::string>* names) {
  if (nodes) nodes->clear();
  if (names) names->clear();
  // Both lists come back empty without a model. Either list may be null and the count is returned
  // anyway. Parts come rigid first, then morph, the order FindPart searches.
  if (!shared_) return 0;
  const McbModelTables& model = tables();
  for (std::size_t i = 0; i < model.rigid.size(); ++i) {
    if (nodes) nodes->push_back(rigidNodes_[i]);
    if (names) names->push_back(model.rigid[i].name);
  }
  for (std::size_t i = 0; i < model.morph.size(); ++i) {
    if (nodes) nodes->push_back(morphNodes_[i]);
    if (names) names->push_back(model.morph[i].name);
  }
  return static_cast<int>(model.rigid.size() + model.morph.size());
}

int CGCBMixCreature::AttachCreature(IBsCreature* other) {
  if (!other) return 0;
  std::vector<QxNodeHandle> nodes;
  std::vector<std::string> names;
  other->CollectPartData(&nodes, &names);
  // Each part of other is hung under the part of this creature with the same name, or under the
  // base node when none matches.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const QxNodeHandle part = FindPart(names[i].c_str());
    QxNodeSetParent(nodes[i], part ? part : baseNode_);
  }
  return 1;
}

int CGCBMixCreature::Tick() {
  // The visual update is recorded, the frame advances, then fades and the shadow run, all by one
  // tick.
  UpdateFrame(1);
  Update(1);
  UpdateAlways(1);
  return 1;
}

}  // namespace game
