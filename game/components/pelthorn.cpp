// The fighter's life, its move file, placements and combo tracking.
#include "game/components/pelthorn.h"

namespace game {

namespace {
// Used by both constructors as the afterimage timer's starting rate.
constexpr double kPelthornAfterimagesPerSecond = 2.0;
}  // namespace

CMPelthorn::CMPelthorn() { afterimageTimer_.SetRate(kPelthornAfterimagesPerSecond); }

CMPelthorn::CMPelthorn(const char* name, int flags, const char* directory) : CGCBMixCreature(name, flags, directory) {
  afterimageTimer_.SetRate(kPelthornAfterimagesPerSecond);
  loadMoves(name, directory);
}

// A running move is ended first, so that what it put in place is undone.
CMPelthorn::~CMPelthorn() {
  EndMove();
  QxNodeDestroy(helperNode_);
}

int CMPelthorn::Load(const char* name, const char* directory) {
  if (!CGCBMixCreature::Load(name, directory)) return 0;
  // The move file is read only when the model loaded; 1 needs both.
  return loadMoves(name, directory) ? 1 : 0;
}

bool CMPelthorn::loadMoves(const char* name, const char* directory) {
  // Everything tied to the old move set is dropped first, backups included, since they are copies
  // of its trees.
  EndMove();
  ClearCombo();
  nextComboNode_ = nullptr;
  table_ = 0;
  backupTrees_.clear();
  auto set = LoadFenceMoves(directory ? directory : "", name ? name : "");
  // A missing or refused move file leaves moves_ null, so HasMoves is false and FindMoveIndex
  // returns -1.
  moves_ = set ? std::make_shared<FenceMoveSet>(std::move(*set)) : nullptr;
  // Taking the new set's generation makes comboCurrent hold for it.
  comboGeneration_ = moves_ ? moves_->treeGeneration : 0;
  return moves_ != nullptr;
}

CMPelthorn::MovePlacement CMPelthorn::rootPlacement() const {
  MovePlacement placement;
  QxNodeGetWorldFrame(BaseNode(), placement.position, placement.direction, placement.up);
  return placement;
}

void CMPelthorn::placeRoot(const MovePlacement& placement) {
  QxNodeMatrixFromPlacement(BaseNode(), placement.position, placement.direction, placement.up);
}

int CMPelthorn::SetMoveOrigin(const float* position, const float* direction) {
  if (!position) return 0;
  std::copy(position, position + 3, origin_.position);
  if (direction) std::copy(direction, direction + 3, origin_.direction);
  return 1;
}

void CMPelthorn::ResetMoveOrigin() { origin_ = rootPlacement(); }

void CMPelthorn::ReturnToHome() { placeRoot(home_); }

int CMPelthorn::FindMoveIndex(std::int32_t id) const { return moves_ ? FindFenceMove(currentTable(), id) : -1; }

CFenceTree* CMPelthorn::NextComboStep() {
  comboFollow_ = false;
  if (!moves_) return nextComboNode_ = nullptr;
  // A node kept from trees that have since been replaced is dropped before it is read.
  if (!comboCurrent()) ClearCombo();
  comboGeneration_ = moves_->treeGeneration;
  // The combo goes on into the current node's child with the queued move's key; without such a
  // child it starts again at the queued move's root.
  CFenceTree* root = moves_->trees[static_cast<std::size_t>(queuedIndex_)].get();
  if (comboNode_)
    for (int i = 0; i < comboNode_->ChildCount(); ++i)
      if (comboNode_->Child(i)->MoveKey() == root->MoveKey()) {
        comboFollow_ = true;
        return nextComboNode_ = comboNode_->Child(i);
      }
  return nextComboNode_ = root;
}

int CMPelthorn::IsComboInput(int index) const {
  if (!comboNode_ || !comboCurrent() || index < 0 || index >= MoveCount()) return 0;
  const std::int32_t key = moves_->trees[static_cast<std::size_t>(index)]->MoveKey();
  for (int i = 0; i < comboNode_->ChildCount(); ++i)
    if (comboNode_->Child(i)->MoveKey() == key) return 1;
  return 0;
}

std::int32_t CMPelthorn::GetComboId() const {
  return running_ && comboNode_ && comboCurrent() ? comboNode_->ComboId() : -1;
}

void CMPelthorn::ClearCombo() {
  comboNode_ = nullptr;
  comboFollow_ = false;
}

void CMPelthorn::treesChanged() {
  // Raising the shared generation makes every creature sharing this move set see its combo nodes
  // as out of date.
  ++moves_->treeGeneration;
  ClearCombo();
  nextComboNode_ = nullptr;
}

int CMPelthorn::SaveFenceTrees() {
  if (!moves_ || moves_->trees.empty()) return 0;
  // A deep copy, so later pruning of the live trees does not reach the backup.
  backupTrees_ = CloneFenceTrees(moves_->trees);
  return 1;
}

int CMPelthorn::RestoreFenceTrees() {
  // A backup is restored only while it has exactly as many trees as the live set.
  if (!moves_ || backupTrees_.empty() || backupTrees_.size() != moves_->trees.size()) return 0;
  moves_->trees = CloneFenceTrees(backupTrees_);
  treesChanged();
  return 1;
}

bool CMPelthorn::FilterFenceTree(CFenceTree* tree) { return tree && game::FilterFenceTree(*tree); }

int CMPelthorn::FilterFenceTrees() {
  if (!moves_) return 0;
  for (const auto& root : moves_->trees) FilterFenceTree(root.get());
  treesChanged();
  return 1;
}

}  // namespace game
