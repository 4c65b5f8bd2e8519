/*
 * Models the 3D device interfaces in software. Direct3D looks up device hardware in the display
 * core's driver list and creates devices, viewports, lights and materials. Device3D stores render,
 * light and texture-stage states, three transforms, per-stage textures and a scene flag, and logs
 * each accepted set call while its log is recording. A viewport attaches to one device and clears
 * rectangles of that device's render target and depth buffer. Materials register in a process-wide
 * map so that findMaterial can resolve a handle. Several calls first ask takeDisplayFault, whose
 * non-Ok answer is returned before any change.
 */
#include "platform/device3d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/device3d_pipeline.h"
#include "platform/device3d_states.h"
#include "platform/display_core.h"

namespace platform {
namespace {

// Handles start at 1 and rise by one per material, so 0 is not handed out until the counter wraps.
std::atomic<std::uint32_t> nextMaterialHandle{1};

// Live materials by handle, for the light state that names the material to draw with.
struct MaterialRegistry {
  std::mutex mutex;
  // The map holds non-owning pointers; each stays valid because a material erases its own entry on
  // destruction.
  std::unordered_map<std::uint32_t, const Material3D*> materials;
};
MaterialRegistry& materialRegistry() {
  static MaterialRegistry registry;
  return registry;
}

// The result can be empty, with left past right or top past bottom, when the rectangles do not
// overlap; callers test empty().
Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The depth value a depth format stores for z in 0..1.
std::uint32_t depthValue(const PixelFormat& format, float z) {
  // Uses the format's redMask as the depth range. For example, a 16-bit mask of 0xFFFF and z=0.5
  // give 32767; z is clamped first, so 1.5 gives 65535.
  const double mask = static_cast<double>(format.redMask);
  return static_cast<std::uint32_t>(std::clamp(static_cast<double>(z), 0.0, 1.0) * mask);
}

}  // namespace

Matrix4 identityMatrix() { return Matrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Result Light3D::set(const LightDesc& desc) {
  // Stores the description as given, with no checks.
  desc_ = desc;
  return Result::Ok;
}

// Takes the next handle and registers this material under it for the rest of its life.
Material3D::Material3D() : handle_(nextMaterialHandle++) {
  MaterialRegistry& registry = materialRegistry();
  std::lock_guard lock(registry.mutex);
  registry.materials[handle_] = this;
}

Material3D::~Material3D() {
  MaterialRegistry& registry = materialRegistry();
  std::lock_guard lock(registry.mutex);
  registry.materials.erase(handle_);
}

namespace detail {
// Returns null for a handle never issued or whose material is gone.
const Material3D* findMaterial(std::uint32_t handle) {
  MaterialRegistry& registry = materialRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.materials.find(handle);
  return it == registry.materials.end() ? nullptr : it->second;
}
}  // namespace detail

Result Material3D::set(const MaterialDesc& desc) {
  desc_ = desc;
  return Result::Ok;
}

Result Viewport3D::setViewport(const ViewportDesc& desc) {
  // An injected fault wins even over a missing device. On any failure, desc_ keeps its previous
  // value.
  if (Result fault = takeDisplayFault(DisplayCall::SetViewport); fault != Result::Ok) return fault;
  if (!device_) return Result::Failed;
  if (desc.width <= 0 || desc.height <= 0) return Result::InvalidArgument;
  desc_ = desc;
  return Result::Ok;
}

Result Viewport3D::addLight(std::shared_ptr<Light3D> light) {
  if (!light) return Result::InvalidArgument;
  // A null light or one already held is rejected, so each light appears once.
  if (std::find(lights_.begin(), lights_.end(), light) != lights_.end()) return Result::InvalidArgument;
  lights_.push_back(std::move(light));
  return Result::Ok;
}

Result Viewport3D::deleteLight(const Light3D& light) {
  // Matches by address, so only the very object held is removed.
  auto it = std::find_if(lights_.begin(), lights_.end(), [&](const auto& held) { return held.get() == &light; });
  if (it == lights_.end()) return Result::InvalidArgument;
  lights_.erase(it);
  return Result::Ok;
}

Result Viewport3D::clear(std::span<const Rect> rects, std::uint32_t flags, std::uint32_t colour, float z) {
  if (!device_) return Result::Failed;
  Surface& target = device_->renderTarget();
  // The viewport's rectangle, clipped to the target, bounds every rectangle cleared.
  const Rect area = intersect(Rect{desc_.x, desc_.y, desc_.x + desc_.width, desc_.y + desc_.height}, target.bounds());
  // colour is 0xAARRGGBB: 0x80FF2010 gives red 0xFF, green 0x20, blue 0x10 and alpha 0x80.
  const Rgb rgb{static_cast<std::uint8_t>(colour >> 16 & 0xFF), static_cast<std::uint8_t>(colour >> 8 & 0xFF),
                static_cast<std::uint8_t>(colour & 0xFF)};
  const PixelFormat& format = target.format();
  // A palette target is cleared to the nearest palette index; other formats get the colour packed
  // together with its alpha byte.
  const std::uint32_t pixel = (format.flags & pixel_flag::PaletteIndexed8)
                                  ? nearestPaletteIndex(target.palette(), rgb)
                                  : packColour(format, rgb, static_cast<std::uint8_t>(colour >> 24));
  // Stops at the first failing fill, leaving the earlier rectangles already cleared.
  for (const Rect& rect : rects) {
    const Rect cut = intersect(rect, area);
    if (cut.empty()) continue;
    if (flags & clear_flag::Target)
      if (Result result = target.fill(&cut, pixel); result != Result::Ok) return result;
    // The depth clear is skipped silently when the target has no depth buffer.
    if ((flags & clear_flag::ZBuffer) && target.zBuffer()) {
      Surface& depth = *target.zBuffer();
      if (Result result = depth.fill(&cut, depthValue(depth.format(), z)); result != Result::Ok) return result;
    }
  }
  return Result::Ok;
}

// States start as a device of the time starts them: back faces (counter-clockwise on the
// screen) culled, depth on exactly when the target has a depth buffer, opaque drawing, stage 0
// modulating texture and diffuse colour, the other stages off.
Device3D::Device3D(const DeviceHardware& hardware, std::shared_ptr<Surface> target)
    : hardware_(hardware), target_(std::move(target)) {
  // All three transforms start as the identity.
  transforms_.fill(identityMatrix());
  namespace rs = render_state;
  // Depth starts on only when a depth buffer is attached at construction.
  const bool depth = target_->zBuffer() != nullptr;
  renderStates_[rs::TexturePerspective] = 1;
  renderStates_[rs::ZEnable] = depth ? 1 : 0;
  renderStates_[rs::FillMode] = fill_mode::Solid;
  renderStates_[rs::ShadeMode] = shade_mode::Gouraud;
  renderStates_[rs::ZWriteEnable] = 1;
  renderStates_[rs::SourceBlend] = blend::One;
  renderStates_[rs::DestinationBlend] = blend::Zero;
  renderStates_[rs::CullMode] = cull::CounterClockwise;
  renderStates_[rs::ZFunction] = compare::LessEqual;
  renderStates_[rs::AlphaFunction] = compare::Always;
  for (int stage = 0; stage < kStages; ++stage) {
    auto& states = stageStates_[static_cast<std::size_t>(stage)];
    // Only stage 0 is active; the other stages start disabled for colour and alpha but keep the
    // same arguments, addressing and filters.
    states[stage_state::ColourOperation] = stage == 0 ? stage_operation::Modulate : stage_operation::Disable;
    states[stage_state::ColourArgument1] = stage_argument::Texture;
    states[stage_state::ColourArgument2] = stage_argument::Current;
    states[stage_state::AlphaOperation] = stage == 0 ? stage_operation::SelectArgument1 : stage_operation::Disable;
    states[stage_state::AlphaArgument1] = stage_argument::Texture;
    states[stage_state::AlphaArgument2] = stage_argument::Current;
    states[stage_state::Address] = texture_address::Wrap;
    states[stage_state::MagFilter] = texture_filter::Point;
    states[stage_state::MinFilter] = texture_filter::Point;
  }
}

Device3D::~Device3D() {
  // Viewports are shared and can outlive the device; detaching them makes their later setViewport
  // and clear return Failed.
  for (auto& viewport : viewports_) viewport->device_ = nullptr;
}

Result Device3D::setRenderTarget(std::shared_ptr<Surface> target) {
  // Rejects a null target or one not usable for 3D. States such as ZEnable are not recomputed for
  // the new target.
  if (!target || !target->renderTarget3d()) return Result::InvalidArgument;
  target_ = std::move(target);
  return Result::Ok;
}

Result Device3D::addViewport(std::shared_ptr<Viewport3D> viewport) {
  if (Result fault = takeDisplayFault(DisplayCall::AddViewport); fault != Result::Ok) return fault;
  // A viewport belongs to at most one device at a time; one still attached anywhere is rejected.
  if (!viewport || viewport->device_) return Result::InvalidArgument;
  viewport->device_ = this;
  viewports_.push_back(std::move(viewport));
  return Result::Ok;
}

Result Device3D::deleteViewport(Viewport3D& viewport) {
  auto it = std::find_if(viewports_.begin(), viewports_.end(),
                         [&](const auto& held) { return held.get() == &viewport; });
  if (it == viewports_.end()) return Result::InvalidArgument;
  // Drops the current viewport if it is the one removed, so current_ never names a detached
  // viewport.
  if (current_ == &viewport) current_ = nullptr;
  viewport.device_ = nullptr;
  viewports_.erase(it);
  return Result::Ok;
}

Result Device3D::setCurrentViewport(Viewport3D& viewport) {
  // Only a viewport attached to this device can become current.
  if (viewport.device_ != this) return Result::InvalidArgument;
  current_ = &viewport;
  return Result::Ok;
}

void Device3D::record(DeviceCallKind kind, int stage, std::uint32_t state, std::uint32_t value) {
  // Builds a log entry only while the log records; stage, state and value carry whatever the
  // caller's kind uses.
  if (!log_.recording()) return;
  DeviceCall call;
  call.kind = kind;
  call.stage = stage;
  call.state = state;
  call.value = value;
  log_.add(std::move(call));
}

Result Device3D::setRenderState(std::uint32_t state, std::uint32_t value) {
  // Counts every call, including rejected ones; only accepted calls are logged and stored.
  ++stateCalls_;
  if (state >= renderStates_.size()) return Result::InvalidArgument;
  record(DeviceCallKind::RenderState, 0, state, value);
  renderStates_[state] = value;
  return Result::Ok;
}

std::uint32_t Device3D::renderState(std::uint32_t state) const {
  // An out-of-range state reads as 0.
  return state < renderStates_.size() ? renderStates_[state] : 0;
}

Result Device3D::setLightState(std::uint32_t state, std::uint32_t value) {
  ++stateCalls_;
  if (state >= lightStates_.size()) return Result::InvalidArgument;
  record(DeviceCallKind::LightState, 0, state, value);
  lightStates_[state] = value;
  return Result::Ok;
}

std::uint32_t Device3D::lightState(std::uint32_t state) const {
  return state < lightStates_.size() ? lightStates_[state] : 0;
}

Result Device3D::setTextureStageState(int stage, std::uint32_t state, std::uint32_t value) {
  ++stateCalls_;
  // All stages have the same number of states, so stage 0's size bounds the state index.
  if (stage < 0 || stage >= kStages || state >= stageStates_[0].size()) return Result::InvalidArgument;
  record(DeviceCallKind::StageState, stage, state, value);
  stageStates_[static_cast<std::size_t>(stage)][state] = value;
  return Result::Ok;
}

std::uint32_t Device3D::textureStageState(int stage, std::uint32_t state) const {
  if (stage < 0 || stage >= kStages || state >= stageStates_[0].size()) return 0;
  return stageStates_[static_cast<std::size_t>(stage)][state];
}

Result Device3D::setTransform(TransformKind kind, const Matrix4& matrix) {
  // TransformKind values 1 to 3 map to indices 0 to 2; for example, kind 2 is stored at index 1.
  const int index = static_cast<int>(kind) - 1;
  if (index < 0 || index >= 3) return Result::InvalidArgument;
  // Logs only the kind; the matrix itself is not recorded.
  record(DeviceCallKind::Transform, 0, static_cast<std::uint32_t>(kind), 0);
  transforms_[static_cast<std::size_t>(index)] = matrix;
  return Result::Ok;
}

Result Device3D::beginScene() {
  if (Result fault = takeDisplayFault(DisplayCall::BeginScene); fault != Result::Ok) return fault;
  // A second beginScene before endScene fails without logging.
  if (inScene_) return Result::Failed;
  record(DeviceCallKind::BeginScene, 0, 0, 0);
  inScene_ = true;
  return Result::Ok;
}

Result Device3D::endScene() {
  // Has no fault check; an endScene without a matching begin fails.
  if (!inScene_) return Result::Failed;
  record(DeviceCallKind::EndScene, 0, 0, 0);
  inScene_ = false;
  return Result::Ok;
}

Result Device3D::setTexture(int stage, std::shared_ptr<Texture3D> texture) {
  if (stage < 0 || stage >= kStages) return Result::InvalidArgument;
  // A null texture clears the stage and is logged with handle 0.
  record(DeviceCallKind::Texture, stage, 0, texture ? texture->handle() : 0);
  textures_[static_cast<std::size_t>(stage)] = std::move(texture);
  return Result::Ok;
}

const std::shared_ptr<Texture3D>& Device3D::texture(int stage) const {
  // An out-of-range stage yields a reference to this empty pointer.
  static const std::shared_ptr<Texture3D> none;
  if (stage < 0 || stage >= kStages) return none;
  return textures_[static_cast<std::size_t>(stage)];
}

const Matrix4& Device3D::transform(TransformKind kind) const {
  // Clamps instead of rejecting: kind 0 reads index 0, and any kind above 3 reads index 2.
  const int index = std::clamp(static_cast<int>(kind) - 1, 0, 2);
  return transforms_[static_cast<std::size_t>(index)];
}

Direct3D::Direct3D(std::shared_ptr<detail::DisplayCore> core) : core_(std::move(core)) {}

const DeviceHardware* Direct3D::find(const Guid& device) const {
  // Linear search by GUID over the driver's device list.
  for (const DeviceHardware& hardware : core_->driver.devices)
    if (hardware.info.guid == device) return &hardware;
  return nullptr;
}

std::vector<DeviceInfo> Direct3D::devices() const {
  std::vector<DeviceInfo> infos;
  for (const DeviceHardware& hardware : core_->driver.devices) infos.push_back(hardware.info);
  return infos;
}

std::vector<PixelFormat> Direct3D::zBufferFormats(const Guid& device) const {
  const DeviceHardware* hardware = find(device);
  return hardware ? hardware->zBufferFormats : std::vector<PixelFormat>{};
}

Result Direct3D::createDevice(const Guid& device, std::shared_ptr<Surface> target, std::shared_ptr<Device3D>& out) {
  // Resets out first, so every failure leaves it null. Checks run in order: the injected fault,
  // then an unknown device (Unsupported), then an unusable target (InvalidArgument).
  out.reset();
  if (Result fault = takeDisplayFault(DisplayCall::CreateDevice); fault != Result::Ok) return fault;
  const DeviceHardware* hardware = find(device);
  if (!hardware) return Result::Unsupported;
  if (!target || !target->renderTarget3d()) return Result::InvalidArgument;
  out = std::make_shared<Device3D>(*hardware, std::move(target));
  return Result::Ok;
}

Result Direct3D::createViewport(std::shared_ptr<Viewport3D>& out) {
  out.reset();
  // Only an injected fault can stop creation; the new viewport is attached to no device.
  if (Result fault = takeDisplayFault(DisplayCall::CreateViewport); fault != Result::Ok) return fault;
  out = std::make_shared<Viewport3D>();
  return Result::Ok;
}

Result Direct3D::createLight(std::shared_ptr<Light3D>& out) {
  out.reset();
  // Only an injected fault can stop creation.
  if (Result fault = takeDisplayFault(DisplayCall::CreateLight); fault != Result::Ok) return fault;
  out = std::make_shared<Light3D>();
  return Result::Ok;
}

Result Direct3D::createMaterial(std::shared_ptr<Material3D>& out) {
  out.reset();
  // Creation also registers the new material's handle.
  if (Result fault = takeDisplayFault(DisplayCall::CreateMaterial); fault != Result::Ok) return fault;
  out = std::make_shared<Material3D>();
  return Result::Ok;
}

}  // namespace platform
