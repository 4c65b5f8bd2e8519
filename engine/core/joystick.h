// Joysticks as the core reaches them. Internal to the engine.
#pragma once

// Sets up joysticks; 1 when the input system could be created (even with no joystick).
int QxJoystickInit();
// Re-acquires every joystick (the application was activated).
void QxJoystickAcquireAll();
// Polls every joystick.
void QxJoystickPollAll();
// Releases every joystick of the world.
void QxJoystickReleaseAll();
