// The numbers of the 3D device's render, light and texture-stage states and of their
// values, as the engine passes them (device3d.h stores them and draws by them). States
// that hold a distance (fog start and end) carry the bits of a float.
#pragma once

#include <cstdint>

namespace platform {

namespace render_state {
constexpr std::uint32_t Antialias = 2;
constexpr std::uint32_t TexturePerspective = 4;
constexpr std::uint32_t ZEnable = 7;
constexpr std::uint32_t FillMode = 8;
constexpr std::uint32_t ShadeMode = 9;
constexpr std::uint32_t ZWriteEnable = 14;
constexpr std::uint32_t AlphaTestEnable = 15;
constexpr std::uint32_t SourceBlend = 19;
constexpr std::uint32_t DestinationBlend = 20;
constexpr std::uint32_t TextureMapBlend = 21;
constexpr std::uint32_t CullMode = 22;
constexpr std::uint32_t ZFunction = 23;
constexpr std::uint32_t AlphaReference = 24;
constexpr std::uint32_t AlphaFunction = 25;
constexpr std::uint32_t DitherEnable = 26;
constexpr std::uint32_t AlphaBlendEnable = 27;
constexpr std::uint32_t FogEnable = 28;
constexpr std::uint32_t SpecularEnable = 29;
constexpr std::uint32_t FogColour = 34;
constexpr std::uint32_t FogTableMode = 35;
constexpr std::uint32_t FogStart = 36;
constexpr std::uint32_t FogEnd = 37;
constexpr std::uint32_t ColourKeyEnable = 41;
constexpr std::uint32_t RangeFogEnable = 48;
}  // namespace render_state

namespace light_state {
constexpr std::uint32_t Material = 1;
constexpr std::uint32_t Ambient = 2;
constexpr std::uint32_t FogMode = 4;
constexpr std::uint32_t FogStart = 5;
constexpr std::uint32_t FogEnd = 6;
}  // namespace light_state

namespace stage_state {
constexpr std::uint32_t ColourOperation = 1;
constexpr std::uint32_t ColourArgument1 = 2;
constexpr std::uint32_t ColourArgument2 = 3;
constexpr std::uint32_t AlphaOperation = 4;
constexpr std::uint32_t AlphaArgument1 = 5;
constexpr std::uint32_t AlphaArgument2 = 6;
constexpr std::uint32_t Address = 12;
constexpr std::uint32_t MagFilter = 16;
constexpr std::uint32_t MinFilter = 17;
}  // namespace stage_state

// Values.
namespace shade_mode { constexpr std::uint32_t Flat = 1, Gouraud = 2; }
namespace fill_mode { constexpr std::uint32_t Point = 1, Wireframe = 2, Solid = 3; }
namespace cull { constexpr std::uint32_t None = 1, Clockwise = 2, CounterClockwise = 3; }
namespace compare {
constexpr std::uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7,
                        Always = 8;
}
namespace blend {
constexpr std::uint32_t Zero = 1, One = 2, SourceColour = 3, InverseSourceColour = 4, SourceAlpha = 5,
                        InverseSourceAlpha = 6, DestinationAlpha = 7, InverseDestinationAlpha = 8,
                        DestinationColour = 9, InverseDestinationColour = 10;
}
namespace fog_mode { constexpr std::uint32_t None = 0, Linear = 3; }
namespace texture_blend { constexpr std::uint32_t Modulate = 4; }
namespace stage_operation {
constexpr std::uint32_t Disable = 1, SelectArgument1 = 2, SelectArgument2 = 3, Modulate = 4;
}
namespace stage_argument { constexpr std::uint32_t Diffuse = 0, Current = 1, Texture = 2; }
namespace texture_filter { constexpr std::uint32_t Point = 1, Linear = 2; }
namespace texture_address { constexpr std::uint32_t Wrap = 1, Mirror = 2, Clamp = 3; }

// The layouts of the 32-byte vertices a draw call passes (device3d.h has their records).
namespace vertex_format {
constexpr std::uint32_t Model = 0x112;   // position, normal, texture coordinates
constexpr std::uint32_t Lit = 0x1E2;     // position, reserved word, diffuse, specular, texture coordinates
constexpr std::uint32_t Screen = 0x1C4;  // screen x, y, z, 1/w, diffuse, specular, texture coordinates
}  // namespace vertex_format

namespace draw_flag {
constexpr std::uint32_t NoClip = 0x04;      // the caller vouches that every vertex lies in the view volume
constexpr std::uint32_t NoLighting = 0x10;  // model vertices take white and no specular instead of lighting
}  // namespace draw_flag

}  // namespace platform
