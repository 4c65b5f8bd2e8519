/*
 * Stores fog and ambient light settings in the global world, and does nothing when no world
 * exists. The fog range, colour and intensity setters then push the fog state through applyFog,
 * which reaches the display only on the hardware path. Ambient light goes to the display straight
 * away.
 */
#include "engine/core/display.h"
#include "engine/core/world.h"
#include "engine/render/hw_fog.h"
#include "engine/scene/qx_scene.h"

namespace {
// Fog takes effect on the Direct3D path only; the software path draws none.
void applyFog() {
  if (g_qx.hardwareRendering) QxHwApplyFog(g_world->currentViewport, g_world->fogOn);
}
}  // namespace

void QxWorldSetFogRange(float start, float end) {
  if (!QxEngineHasWorld()) return;
  g_world->fogStart = start;
  g_world->fogEnd = end;
  applyFog();
}

void QxWorldSetFogColor(float r, float g, float b) {
  if (!QxEngineHasWorld()) return;
  g_world->fogColour[0] = r;
  g_world->fogColour[1] = g;
  g_world->fogColour[2] = b;
  applyFog();
}

void QxWorldSetFogIntensity(float factor) {
  if (!QxEngineHasWorld()) return;
  g_world->fogFactor = factor;
  applyFog();
}

void QxWorldEnableFog(int on) {
  // Only the flag is stored here; it reaches the display when a later fog setter calls applyFog.
  if (QxEngineHasWorld()) g_world->fogOn = on;
}

void QxWorldSetAmbientLight(float r, float g, float b) {
  if (!QxEngineHasWorld()) return;
  g_world->ambient[0] = r;
  g_world->ambient[1] = g;
  g_world->ambient[2] = b;
  // The same r, g, b goes to the hardware path as a colour and to the software path as a
  // luminance.
  if (g_qx.hardwareRendering)
    QxDisplaySetAmbientColor(r, g, b);
  else
    QxDisplaySetAmbientLuminance(r, g, b);
}
