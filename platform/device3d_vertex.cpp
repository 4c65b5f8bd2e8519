// The vertex stage: transforms, lighting and vertex fog.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/device3d_pipeline.h"
#include "platform/device3d_states.h"

namespace platform::detail {
namespace {

struct Vec {
  float x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(Vec a) { return std::sqrt(dot(a, a)); }
// A zero-length vector comes back unchanged, so a zero normal has a facing of 0 and takes no
// diffuse or specular light.
Vec normalised(Vec a) {
  const float l = length(a);
  return l > 0 ? a * (1.0f / l) : a;
}

// Row-major product a times b: element (r, c) sums a's row r against b's column c, so with row
// vectors a point goes through a first, then b.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(r * 4 + k)] * b[static_cast<std::size_t>(k * 4 + c)];
      m[static_cast<std::size_t>(r * 4 + c)] = sum;
    }
  return m;
}

// A point (w = 1) or a direction (w = 0) times a matrix, as a row vector.
Vec transformed(const Matrix4& m, Vec p, float w) {
  // m[12..14] is the translation, scaled by w: a direction (w = 0) ignores it, so (1, 0, 0) under
  // a pure translation stays (1, 0, 0).
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + w * m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + w * m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + w * m[14]};
}

struct Rgb3 {
  float r = 0, g = 0, b = 0;
};
Rgb3 rgbOf(const ColourValue& c) { return {c.r, c.g, c.b}; }

float stateFloat(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Bits 16..23, 8..15 and 0..7 become red, green and blue, kept in 0..255 rather than scaled:
// 0x00FF8000 gives 255, 128, 0.
void unpackInto(std::uint32_t packed, float& r, float& g, float& b) {
  r = static_cast<float>(packed >> 16 & 0xFF);
  g = static_cast<float>(packed >> 8 & 0xFF);
  b = static_cast<float>(packed & 0xFF);
}

// A light in view space.
struct ViewLight {
  LightDesc desc;
  Vec position, direction;  // direction: where the light travels, normalised
  // Cosines of half the inner (umbra) and outer (penumbra) cone angles, which spotFactor compares
  // against; only spot lights use them.
  float cosInner = 1, cosOuter = 1;
};

// Lighting of model vertices in view space: emissive, ambient, and each light's diffuse and
// (when on) specular part with distance attenuation, range and spot cone.
class Lighting {
 public:
  // Without a material the diffuse and ambient reflectances are white and the other fields keep
  // their defaults. Only active lights of the current viewport are kept, moved into view space
  // once here; with no viewport there are none.
  Lighting(const Device3D& device, const Matrix4& view, Vec objectOrigin) : objectOrigin_(objectOrigin) {
    const Material3D* material = findMaterial(device.lightState(light_state::Material));
    if (material) material_ = material->desc();
    else material_.diffuse = material_.ambient = ColourValue{1, 1, 1, 1};
    const std::uint32_t ambient = device.lightState(light_state::Ambient);
    ambient_ = {static_cast<float>(ambient >> 16 & 0xFF) / 255.0f, static_cast<float>(ambient >> 8 & 0xFF) / 255.0f,
                static_cast<float>(ambient & 0xFF) / 255.0f};
    specular_ = device.renderState(render_state::SpecularEnable) != 0;
    if (const Viewport3D* viewport = device.currentViewport())
      for (const auto& light : viewport->lights()) {
        if (!light->desc().active) continue;
        ViewLight v;
        v.desc = light->desc();
        const Vec position{v.desc.position.x, v.desc.position.y, v.desc.position.z};
        const Vec direction{v.desc.direction.x, v.desc.direction.y, v.desc.direction.z};
        v.position = transformed(view, position, 1);
        v.direction = normalised(transformed(view, direction, 0));
        v.cosInner = std::cos(v.desc.umbra / 2);
        v.cosOuter = std::cos(v.desc.penumbra / 2);
        lights_.push_back(v);
      }
  }

  // p is the vertex in view space and n its unit normal there; the diffuse and specular sums over
  // all lights are combined with the material into channel values of 0..255.
  void light(Vec p, Vec n, PipelineVertex& out) const {
    Rgb3 diffuse{}, specular{};
    for (const ViewLight& light : lights_) {
      Vec toLight;
      float strength = 1;
      switch (light.desc.type) {
        case LightType::Directional: toLight = light.direction * -1.0f; break;
        // One direction for the whole draw, taken from the model's origin in view space rather
        // than from each vertex.
        case LightType::ParallelPoint: toLight = normalised(light.position - objectOrigin_); break;
        case LightType::Point:
        case LightType::Spot: {
          const Vec offset = light.position - p;
          const float distance = length(offset);
          // A range of 0 or less means unlimited; a vertex beyond the range gets nothing from this
          // light.
          if (light.desc.range > 0 && distance > light.desc.range) continue;
          toLight = distance > 0 ? offset * (1.0f / distance) : Vec{0, 0, 1};
          // Strength is 1 / (a0 + a1 d + a2 d^2): with 1, 0.5, 0 at d = 2 it is 1 / 2 = 0.5; a
          // denominator of 0 or less leaves it at 1.
          const float denominator = light.desc.attenuation0 + light.desc.attenuation1 * distance +
                                    light.desc.attenuation2 * distance * distance;
          if (denominator > 0) strength = 1.0f / denominator;
          if (light.desc.type == LightType::Spot) strength *= spotFactor(light, toLight);
          break;
        }
      }
      const float facing = dot(n, toLight);
      if (facing <= 0 || strength <= 0) continue;
      const Rgb3 colour = rgbOf(light.desc.colour);
      diffuse.r += colour.r * facing * strength;
      diffuse.g += colour.g * facing * strength;
      diffuse.b += colour.b * facing * strength;
      if (specular_) {
        // The eye is the view-space origin, so -p points to it; the half vector between that and
        // the light direction sets the highlight.
        const Vec halfway = normalised(toLight + normalised(p * -1.0f));
        const float shine = std::pow(std::max(0.0f, dot(n, halfway)), material_.power) * strength;
        specular.r += colour.r * shine;
        specular.g += colour.g * shine;
        specular.b += colour.b * shine;
      }
    }
    const ColourValue& d = material_.diffuse;
    const ColourValue& a = material_.ambient;
    const ColourValue& e = material_.emissive;
    // Each channel is emissive + ambient light x material ambient + diffuse sum x material
    // diffuse, clamped: 0 + 0.2 x 1 + 0.5 x 1 gives 0.7 x 255 = 178.5, left unrounded. Alpha is
    // the material's diffuse alpha.
    out.r = channel(e.r + ambient_.r * a.r + diffuse.r * d.r);
    out.g = channel(e.g + ambient_.g * a.g + diffuse.g * d.g);
    out.b = channel(e.b + ambient_.b * a.b + diffuse.b * d.b);
    out.a = channel(d.a);
    out.sr = channel(specular.r * material_.specular.r);
    out.sg = channel(specular.g * material_.specular.g);
    out.sb = channel(specular.b * material_.specular.b);
  }

 private:
  static float channel(float value) { return std::clamp(value, 0.0f, 1.0f) * 255.0f; }
  // rho is the cosine between the light's travel direction and the way from light to vertex: 1
  // inside the inner cone, 0 outside the outer, else t = (rho - cosOuter) / (cosInner - cosOuter),
  // e.g. 0.9, 0.7, rho 0.8 gives 0.5, and falloff 2 makes it 0.25. Equal cosines are fully covered
  // by the first two tests, so the division never meets zero.
  static float spotFactor(const ViewLight& light, Vec toLight) {
    const float rho = dot(toLight * -1.0f, light.direction);
    if (rho > light.cosInner) return 1;
    if (rho <= light.cosOuter) return 0;
    const float t = (rho - light.cosOuter) / (light.cosInner - light.cosOuter);
    return light.desc.falloff == 1.0f ? t : std::pow(t, light.desc.falloff);
  }

  MaterialDesc material_;
  Rgb3 ambient_;
  bool specular_ = false;
  Vec objectOrigin_;
  std::vector<ViewLight> lights_;
};

// Linear vertex fog by the view-space distance along the view axis (or from the eye, with
// range fog): 1 at the start and nearer, 0 at the end and beyond.
class VertexFog {
 public:
  // Active only when fog is on, no table fog mode is set and the vertex fog mode is linear;
  // otherwise factor() is 1. Start and end are floats stored as the state's bits.
  explicit VertexFog(const Device3D& device) {
    on_ = device.renderState(render_state::FogEnable) != 0 &&
          device.renderState(render_state::FogTableMode) == fog_mode::None &&
          device.lightState(light_state::FogMode) == fog_mode::Linear;
    start_ = stateFloat(device.lightState(light_state::FogStart));
    end_ = stateFloat(device.lightState(light_state::FogEnd));
    range_ = device.renderState(render_state::RangeFogEnable) != 0;
  }
  float factor(Vec p) const {
    if (!on_) return 1;
    // Range fog measures the straight distance from the eye; otherwise only the depth along the
    // view axis, as |z|.
    const float distance = range_ ? length(p) : std::abs(p.z);
    // Equal start and end give a step at the end instead of a division by zero.
    if (end_ == start_) return distance < end_ ? 1.0f : 0.0f;
    // With start 10 and end 20, a distance of 15 gives (20 - 15) / 10 = 0.5.
    return std::clamp((end_ - distance) / (end_ - start_), 0.0f, 1.0f);
  }

 private:
  bool on_ = false, range_ = false;
  float start_ = 0, end_ = 0;
};

}  // namespace

// Each vertex is 32 bytes copied out with memcpy, so the input needs no alignment; outcodes starts
// at 0 for every vertex.
void processVertices(const Device3D& device, std::uint32_t vertexFormat, const void* vertices, int count,
                     std::uint32_t flags, std::vector<PipelineVertex>& out, std::vector<std::uint8_t>& outcodes) {
  out.resize(static_cast<std::size_t>(count));
  outcodes.assign(static_cast<std::size_t>(count), 0);
  const auto* bytes = static_cast<const std::uint8_t*>(vertices);

  // Screen vertices pass position and rhw through unchanged, take alpha from the top byte of
  // diffuse, and keep outcode 0 with no fog factor computed.
  if (vertexFormat == vertex_format::Screen) {
    for (int i = 0; i < count; ++i) {
      ScreenVertex s;
      std::memcpy(&s, bytes + static_cast<std::size_t>(i) * 32, 32);
      PipelineVertex& v = out[static_cast<std::size_t>(i)];
      v = PipelineVertex{s.x, s.y, s.z, s.rhw};
      unpackInto(s.diffuse, v.r, v.g, v.b);
      v.a = static_cast<float>(s.diffuse >> 24);
      unpackInto(s.specular, v.sr, v.sg, v.sb);
      v.u = s.u;
      v.v = s.v;
    }
    return;
  }

  const Matrix4& world = device.transform(TransformKind::World);
  const Matrix4& view = device.transform(TransformKind::View);
  const Matrix4 worldView = multiply(world, view);
  const Matrix4 clip = multiply(worldView, device.transform(TransformKind::Projection));
  const ClipVolume volume(device.currentViewport()->viewport());
  const VertexFog fog(device);
  // Only model vertices are lit, and not when the draw asks for no lighting; the model origin in
  // view space serves parallel-point lights.
  const bool lit = vertexFormat == vertex_format::Model && !(flags & draw_flag::NoLighting);
  std::optional<Lighting> lighting;
  if (lit) lighting.emplace(device, view, transformed(worldView, Vec{}, 1));

  for (int i = 0; i < count; ++i) {
    // Words 0..2 hold the position and 6..7 the texture coordinates; model vertices keep the
    // normal in 3..5, while lit vertices pack diffuse and specular colours into 4 and 5.
    float words[8];
    std::memcpy(words, bytes + static_cast<std::size_t>(i) * 32, 32);
    const Vec p{words[0], words[1], words[2]};
    PipelineVertex& v = out[static_cast<std::size_t>(i)];
    v = PipelineVertex{};
    v.x = p.x * clip[0] + p.y * clip[4] + p.z * clip[8] + clip[12];
    v.y = p.x * clip[1] + p.y * clip[5] + p.z * clip[9] + clip[13];
    v.z = p.x * clip[2] + p.y * clip[6] + p.z * clip[10] + clip[14];
    v.w = p.x * clip[3] + p.y * clip[7] + p.z * clip[11] + clip[15];
    v.u = words[6];
    v.v = words[7];
    const Vec inView = transformed(worldView, p, 1);
    if (vertexFormat == vertex_format::Lit) {
      std::uint32_t diffuse, specular;
      std::memcpy(&diffuse, &words[4], 4);
      std::memcpy(&specular, &words[5], 4);
      unpackInto(diffuse, v.r, v.g, v.b);
      v.a = static_cast<float>(diffuse >> 24);
      unpackInto(specular, v.sr, v.sg, v.sb);
    } else if (lighting) {
      lighting->light(inView, normalised(transformed(worldView, Vec{words[3], words[4], words[5]}, 0)), v);
    }
    v.fog = fog.factor(inView);
    outcodes[static_cast<std::size_t>(i)] = outcodeOf(v, volume);
  }
}

}  // namespace platform::detail
