// The numbers of the 3D device's render, light and texture-stage states and of their
// values, as the engine passes them (device3d.h stores them).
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
namespace compare { constexpr std::uint32_t LessEqual = 4, GreaterEqual = 7; }
namespace blend {
constexpr std::uint32_t Zero = 1, One = 2, SourceColour = 3, SourceAlpha = 5, InverseSourceAlpha = 6;
}
namespace texture_blend { constexpr std::uint32_t Modulate = 4; }
namespace stage_operation { constexpr std::uint32_t Disable = 1, SelectArgument1 = 2, Modulate = 4; }
namespace stage_argument { constexpr std::uint32_t Diffuse = 0, Texture = 2; }
namespace texture_filter { constexpr std::uint32_t Point = 1, Linear = 2; }
namespace texture_address { constexpr std::uint32_t Wrap = 1, Clamp = 3; }

}  // namespace platform
