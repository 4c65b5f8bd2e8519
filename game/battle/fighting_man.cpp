/*
 * Implements the shared battle-participant base around a creature model that the fighter owns.
 * Attach or CreateModel installs that creature, then builds a hidden box mesh under its node and
 * loads the action table from the battle's action set for the soul. Tick does nothing while the
 * fighter is frozen. Otherwise it copies place and facing from the model node, counts timers down
 * and clears the status bits of expired ones, and refits the box to the body. PerformAction turns
 * a stored action record into a request on the creature, and the start kind depends on what the
 * creature is already playing. The distance, angle and range queries use the place and facing
 * cached by the last Tick.
 */
#include "game/battle/fighting_man.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_system.h"
#include "game/components/engine_helpers.h"
#include "game/components/mcb_model_data.h"
#include "game/components/vector_math.h"
#include "game/data/man_soul.h"
#include "game/effects/player_hero.h"

namespace game {
namespace {

constexpr char kFighterModelDirectory[] = "creature\\battle";
constexpr float kFighterBoxOpacity = 0.1f;
// Lower bound on the cosine between the action's direction and the direction to a target; with a
// unit direction it allows about 76 degrees either side.
constexpr float kFighterFacingDot = 0.24f;
// 180 / pi, turning acos radians into degrees.
constexpr double kFighterDegreesPerRadian = 57.29582574928754;

// The engine's world-box order of a box's corners: which end of each axis each takes (1 the high
// one).
constexpr int kFighterCornerEnds[8][3] = {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1},
                                          {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
// The twelve outward triangles of a box whose corners come in the engine's world-box order.
constexpr std::int32_t kFighterBoxTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 7, 6}, {4, 6, 5}, {0, 3, 7}, {0, 7, 4},
                                                      {1, 5, 6}, {1, 6, 2}, {0, 4, 5}, {0, 5, 1}, {3, 2, 6}, {3, 6, 7}};

// (x, y) turned by an action direction code: 2 half a turn, 4 a quarter turn left, 8 right.
void TurnByActionDirection(int code, float& x, float& y) {
  // The copies are needed because x is overwritten before y is computed. Any other code, 0
  // included, leaves the vector as it is; for example, facing (1, 0) with code 4 becomes (0, 1).
  const float ox = x, oy = y;
  if (code == CFightingMan::kDirectionBackward) {
    x = -ox;
    y = -oy;
  } else if (code == CFightingMan::kDirectionLeft) {
    x = -oy;
    y = ox;
  } else if (code == CFightingMan::kDirectionRight) {
    x = oy;
    y = -ox;
  }
}

}  // namespace

// Init runs while creature is still empty, so construction frees nothing.
CFightingMan::CFightingMan() { Init(); }

CFightingMan::~CFightingMan() {
  if (creature) FreeModel();
}

void CFightingMan::Init() {
  loaded = 0;
  fightClass = 0;
  statusFlags = 0;
  frozen = 0;
  holdState = 0;
  holdWords = {};
  position = {};
  facing = {};
  rangeValues = {};
  radius = 0.0f;
  hitSide = 0;
  // A held creature is freed through FreeModel, which also destroys the box mesh and resets the
  // see-through state.
  if (creature) FreeModel();
  soul = nullptr;
}

void CFightingMan::Release() {
  statusFlags = 0;
  RemoveTimers(-1);
}

int CFightingMan::Attach(CBattleSys* owner, std::unique_ptr<CGrenholt> model, CGDManSoul* record) {
  // Any earlier model is freed before battle and soul are replaced. LoadActionTable needs both,
  // plus the creature for placeholder resolution, so the order of the assignments matters.
  if (creature) FreeModel();
  battle = owner;
  creature = std::move(model);
  soul = record;
  LoadActionTable();
  BuildBoxMesh();
  return 1;
}

int CFightingMan::Load(CBattleSys* owner, int) {
  battle = owner;
  return 1;
}

int CFightingMan::Tick(int ticks) {
  if (frozen) return 0;
  // Without a model node, the place and facing stay as they were.
  if (const QxNodeHandle node = ModelNode()) QxNodeGetWorldFrame(node, position.data(), facing.data(), nullptr);
  for (auto timer = timers.begin(); timer != timers.end();) {
    timer->ticks -= ticks;
    if (timer->ticks <= 0) {
      // Clears every bit of the expired key, even when another timer still counts a shared bit.
      // For example, {0x20, 5} after Tick(8) is at -3, so it is erased and bit 0x20 drops.
      statusFlags &= ~timer->key;
      timer = timers.erase(timer);
    } else {
      ++timer;
    }
  }
  RefreshBoxMesh();
  return 1;
}

int CFightingMan::PerformAction(int id) {
  const auto found = actions.find(id);
  if (found == actions.end() || !creature) return 0;
  const BattleActionWords& words = found->second;
  // The reference is read before the has-no-action test; it is compared only when an action
  // exists.
  const BattleAction& current = creature->CurrentAction();
  int startKind = words[kWordStartKind];
  const BattleActionTransition* link = nullptr;
  // Start kind: 2 when nothing plays, 4 when a transition from the current action to this one
  // exists (it travels as the link), 2 when the start frames differ, otherwise the record's word
  // 3.
  if (creature->HasNoAction()) {
    startKind = 2;
  } else if ((link = FindTransition(current.id, id)) != nullptr) {
    startKind = 4;
  } else if (current.startFrame != words[kWordStartFrame]) {
    startKind = 2;
  }
  creature->RequestAction(ToCreatureAction(words, startKind, link));
  return 1;
}

int CFightingMan::CreateModel(const std::string& name) {
  if (!battle) return 0;
  if (creature) FreeModel();
  auto model = std::make_unique<CGrenholt>(name.c_str(), 1, kFighterModelDirectory);
  // The old creature was already freed above, so a failed load leaves the fighter with no model.
  if (!model->Model()) return 0;
  creature = std::move(model);
  creature->AttachToSociety(battle->Society());
  creature->EnableShadow(1);
  creature->SetShadowKind(1);
  creature->SetActionId(BattleAgency::Instance()->GetModelFlags());
  BuildBoxMesh();
  LoadActionTable();
  return 1;
}

std::string CFightingMan::ModelPath(const std::string& file) {
  return std::string(kFighterModelDirectory) + "\\" + file;
}

bool CFightingMan::ModelFileReads(const std::string& file) {
  return McbModelData::ReadDescription(ModelPath(file)).has_value();
}

int CFightingMan::FreeModel() {
  DestroyBoxMesh();
  if (creature) {
    creature->DetachFromSociety();
    creature.reset();
  }
  seeThrough = {};
  return 1;
}

std::string CFightingMan::GetModelName() const {
  if (!creature) return {};
  const std::string& name = creature->ModelName();
  // "Slime.MCB" gives "Slime"; a name without a dot is returned whole.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int CFightingMan::ActionSetKey(int soulId, int form) {
  // Soul 1 in form 2 maps to set 3, soul 2 in form 4 to set 4, and any other pair to the soul id
  // (for example, (2, 2) gives 2).
  if (soulId == 1 && form == 2) return 3;
  if (soulId == 2 && form == 4) return 4;
  return soulId;
}

void CFightingMan::LoadActionTable() {
  // Cleared first, so a missing battle, set list, soul or set leaves both tables empty.
  transitions.clear();
  actions.clear();
  if (!battle || !battle->actionSets || !soul) return;
  const BattleActionSet* set = FindActionSet(*battle->actionSets, ActionSetKey(soul->id, soul->headValue));
  if (!set) return;
  transitions = set->transitions;
  // Keyed by word 0; emplace keeps the first record of a duplicated id.
  for (const BattleActionWords& record : set->actions) actions.emplace(record[0], record);
  for (auto& [id, words] : actions) ResolvePlaceholders(words);
}

void CFightingMan::ResolvePlaceholders(BattleActionWords& words) const {
  if (!creature || !creature->Model()) return;
  const auto& rows = creature->Model()->Tables().actions;
  const std::int32_t row = words[kWordAnimationRow];
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  const McbAction& frames = rows[static_cast<std::size_t>(row)];
  const int a1 = frames.first, a2 = frames.last, a4 = frames.LoopStart(), a5 = frames.LoopEnd();
  // Columns: placeholder 0, -1, -2.
  const int resolved[4][3] = {{a1, a1, a5}, {a2, a5, a2}, {a4, a1, a5}, {a5, a5, a2}};
  for (std::size_t word = kWordFirstPlaceholder; word <= kWordLastPlaceholder; ++word) {
    const std::int32_t value = words[word];
    // Only 0, -1 and -2 are placeholders. Word 11 holding -1 becomes the row's loop end, and word
    // 10 holding 0 its first frame; word 13 is also the first key-frame word.
    if (value > 0 || value < -2) continue;
    words[word] = resolved[word - kWordFirstPlaceholder][-value];
  }
}

int CFightingMan::SetTimer(int key, int ticks, int mode) {
  if (key == 0) return 0;
  for (Timer& timer : timers) {
    if ((timer.key & key) == 0) continue;
    // A mode other than 1 or 2 leaves the matching entries alone. The status word is not touched.
    if (mode == 1) timer.ticks = ticks;
    else if (mode == 2) timer.ticks += ticks;
  }
  // Appended even when entries matched. For example, with {0x20, 10} present, SetTimer(0x20, 5, 2)
  // makes it 15 and adds {0x20, 5}, and GetTimer(0x20) then reports 15.
  timers.push_back({key, ticks});
  return 1;
}

int CFightingMan::RemoveTimers(int mask) {
  if (mask == 0) return 0;
  // Only the list changes: the removed keys' status bits stay set. Mask -1 shares a bit with every
  // key.
  std::erase_if(timers, [mask](const Timer& timer) { return (timer.key & mask) != 0; });
  return 1;
}

int CFightingMan::GetTimer(int key) const {
  if (key == 0) return -1;
  for (const Timer& timer : timers)
    if (timer.key == key) return timer.ticks;
  return -1;
}

void CFightingMan::SetActive(int flag) {
  frozen = !flag;
  if (creature) creature->SetFrozen(!flag);
}

int CFightingMan::GetActionDirection(int id) const {
  const auto found = actions.find(id);
  return found == actions.end() ? 0 : found->second[kWordDirection];
}

int CFightingMan::ActionFrameCount() const {
  if (!creature) return 0;
  const BattleAction& current = creature->CurrentAction();
  // Inclusive: frames 10 to 19 count 10.
  return current.endFrame - current.startFrame + 1;
}

int CFightingMan::FramesLeft() const {
  if (!creature) return 0;
  return creature->CurrentAction().endFrame - creature->GetFrame();
}

int CFightingMan::IsActing() const {
  // Those status bits win over whatever the creature is still playing.
  if (statusFlags & (kOutOfFight | kParalysed)) return 0;
  return creature ? creature->IsActionPlaying() : 0;
}

void CFightingMan::DirectionOfAction(float* out) const {
  out[0] = facing[0];
  out[1] = facing[1];
  out[2] = 0.0f;
  // The creature's direction code is field3, which ToCreatureAction fills from word 2, the
  // direction word.
  if (creature) TurnByActionDirection(creature->CurrentAction().field3, out[0], out[1]);
}

int CFightingMan::InAttackRange(const CFightingMan& other) const {
  if (!creature || creature->HasNoAction()) return 0;
  const float dx = other.position[0] - position[0], dy = other.position[1] - position[1],
              dz = other.position[2] - position[2];
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Both radii are summed: 20 + 20 allows distances below 40. Coincident fighters are refused
  // because the division below needs a distance.
  if (distance >= radius + other.radius || distance < 1e-6f) return 0;
  float direction[3];
  DirectionOfAction(direction);
  // The dot product over the distance; a target 30 straight along the direction gives 1, above
  // 0.24.
  return (direction[0] * dx + direction[1] * dy + direction[2] * dz) / distance > kFighterFacingDot ? 1 : 0;
}

bool CFightingMan::BodyBox(float* low, float* high) const { return NodesWorldBox(PartMeshes(), low, high); }

std::optional<std::array<float, 3>> CFightingMan::BodyMiddle() const {
  float low[3], high[3];
  if (!BodyBox(low, high)) return std::nullopt;
  return std::array<float, 3>{(low[0] + high[0]) / 2.0f, (low[1] + high[1]) / 2.0f, (low[2] + high[2]) / 2.0f};
}

void CFightingMan::PointAhead(float* out, float* outForward, float distance) const {
  for (int i = 0; i < 3; ++i) out[i] = position[i] + distance * facing[i];
  // Without a body box the height stays position z plus distance times facing z.
  if (const auto middle = BodyMiddle()) out[2] = (*middle)[2];
  if (outForward)
    for (int i = 0; i < 3; ++i) outForward[i] = -facing[i];
}

void CFightingMan::SetRanges(float bodyRadius, float r1, float r2, float r3) {
  radius = bodyRadius;
  rangeValues = {r1, r2, r3};
}

int CFightingMan::KeyFrameOf(int action, int index) const {
  const auto found = actions.find(action);
  if (found == actions.end() || index < 0 || index >= BattleAction::kMaxKeyFrames) return -1;
  return found->second[kWordFirstKeyFrame + static_cast<std::size_t>(index)];
}

int CFightingMan::ActionWord(int action) const {
  const auto found = actions.find(action);
  // Word 2 is the same word GetActionDirection reads.
  return found == actions.end() ? 0 : found->second[2];
}

void CFightingMan::StartMoveEffect() {
  if (!creature) return;
  char name[96];
  // Model "Slime" with effect 7 gives "Slimee007"; snprintf cuts longer names at 95 characters.
  std::snprintf(name, sizeof name, "%se%03d", GetModelName().c_str(), creature->CurrentAction().modelAction);
  creature->StartEffect(name, 0, 0, 0, 0);
}

void CFightingMan::GetHP(int* hp, int* maxHp) const {
  if (hp) *hp = soul ? soul->GetAttribute(6) : 0;
  if (maxHp) *maxHp = soul ? soul->GetAttribute(5) : 0;
}

bool CFightingMan::IsWeak() const {
  int hp = 0, maxHp = 0;
  GetHP(&hp, &maxHp);
  // Integer percentage: with max 50 the limit is 30, so 30 is weak and 31 is not. Zero hit points
  // is never weak.
  return hp > 0 && hp <= maxHp * 60 / 100;
}

bool CFightingMan::IsParalysed() const {
  int hp = 0;
  GetHP(&hp, nullptr);
  return hp > 0 && (statusFlags & kParalysed) != 0;
}

float CFightingMan::DistanceTo(const CFightingMan& other) const {
  const float dx = other.position[0] - position[0], dy = other.position[1] - position[1],
              dz = other.position[2] - position[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float CFightingMan::AngleTo(const CFightingMan& other) const {
  const float distance = DistanceTo(other);
  if (distance < 1e-6f) return 0.0f;
  float toward[3];
  for (int i = 0; i < 3; ++i) toward[i] = (other.position[i] - position[i]) / distance;
  // The clamp keeps rounding from pushing acos outside its domain.
  const double dot = std::clamp(static_cast<double>(facing[0] * toward[0] + facing[1] * toward[1] + facing[2] * toward[2]),
                                -1.0, 1.0);
  const double degrees = std::acos(dot) * kFighterDegreesPerRadian;
  // Positive when the other lies counter-clockwise of the facing seen from +z: facing (1, 0, 0)
  // toward (0, 1, 0) gives +90.
  const float crossZ = facing[0] * toward[1] - facing[1] * toward[0];
  return static_cast<float>(crossZ < 0.0f ? -degrees : degrees);
}

bool CFightingMan::IsWithin(const CFightingMan& other, const float* maxDistance, const float* maxAngle) const {
  if (maxDistance && DistanceTo(other) > *maxDistance) return false;
  // Only an upper bound applies to the signed angle, so any negative angle passes.
  if (maxAngle && AngleTo(other) > *maxAngle) return false;
  return true;
}

QxNodeHandle CFightingMan::ModelNode() const { return creature ? creature->BaseNode() : 0; }

std::vector<QxNodeHandle> CFightingMan::PartMeshes() const {
  if (!creature) return {};
  std::vector<QxNodeHandle> meshes(creature->RigidNodes());
  // Rigid parts come first, then morphing ones.
  meshes.insert(meshes.end(), creature->MorphNodes().begin(), creature->MorphNodes().end());
  return meshes;
}

void CFightingMan::BuildBoxMesh() {
  DestroyBoxMesh();
  const QxNodeHandle node = ModelNode();
  if (!node) return;
  static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const QxHandle material = QxMaterialCreate(kWhite, kWhite, kWhite, nullptr, 20.0f, nullptr, 0, 0, 0, 0, 0);
  // All corners start at zero; RefreshBoxMesh fills them from the body box once the mesh exists.
  float vertices[8 * kMeshVertexFloats] = {};
  std::vector<std::int32_t> words;
  for (const auto& triangle : kFighterBoxTriangles)
    words.insert(words.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(material), 0, triangle[0], triangle[1],
                               triangle[2]});
  QxNodeBegin(QX_NODE_MESH);
  QxMeshAppendGeometry(0, vertices, 8, words.data(), static_cast<int>(words.size()), 12, 1);
  boxMesh = QxNodeCreate(0);
  boxMeshWord = 0;
  if (!boxMesh) return;
  // Parented to the model node so it follows the creature. Without a mesh the function stops after
  // boxMeshWord is reset.
  QxNodeSetParent(boxMesh, node);
  QxNodeSetAlpha(boxMesh, kFighterBoxOpacity);
  QxNodeSetVisible(boxMesh, 0);
  RefreshBoxMesh();
}

void CFightingMan::DestroyBoxMesh() {
  if (!boxMesh) return;
  // Unparented before it is destroyed.
  QxNodeSetParent(boxMesh, 0);
  QxNodeDestroy(boxMesh);
  boxMesh = 0;
  boxMeshWord = 0;
}

void CFightingMan::RefreshBoxMesh() {
  const QxNodeHandle node = ModelNode();
  if (!boxMesh || !node) return;
  int count = 0, stride = 0;
  float* vertices = QxMeshGetVertices(boxMesh, &count, nullptr, &stride);
  if (!vertices || count < 8) return;
  float low[3], high[3], origin[3];
  if (!BodyBox(low, high)) return;
  QxNodeGetWorldFrame(node, origin, nullptr, nullptr);
  for (int corner = 0; corner < 8; ++corner)
    for (int axis = 0; axis < 3; ++axis)
      vertices[corner * stride + axis] = (kFighterCornerEnds[corner][axis] ? high[axis] : low[axis]) - origin[axis];
  QxMeshUpdateBounds(boxMesh);
}

BattleAction CFightingMan::ToCreatureAction(const BattleActionWords& words, int startKind,
                                            const BattleActionTransition* link) {
  BattleAction action;
  action.id = words[0];
  action.actionFlag = words[1];
  action.field3 = words[2];
  // Word 3 is replaced by the chosen start kind rather than copied.
  action.kind = startKind;
  action.modelAction = words[4];
  action.startFrame = words[5];
  action.endFrame = words[6];
  action.travelStart = words[7];
  action.travelEnd = words[8];
  action.rootMotion = words[9];
  action.travel = words[10];
  // Words 11 and 12 hold float bit patterns, reinterpreted rather than converted.
  action.sidewaysDistance = std::bit_cast<float>(words[11]);
  action.forwardDistance = std::bit_cast<float>(words[12]);
  for (int i = 0; i < BattleAction::kMaxKeyFrames; ++i) action.keyFrames[i] = words[kWordFirstKeyFrame + static_cast<std::size_t>(i)];
  action.keyFrameCount = words[kWordKeyFrameCount];
  action.field23 = words[22];
  action.link = link;
  return action;
}

const BattleActionTransition* CFightingMan::FindTransition(int from, int to) const {
  for (const BattleActionTransition& entry : transitions)
    if (entry[0] == from && entry[1] == to) return &entry;
  return nullptr;
}

}  // namespace game
