// Joysticks: up to eight, opened at engine start. Their two main axes and 32 buttons act
// as joystick codes 0-35 (0-31 buttons, 32 x negative, 33 x positive, 34 y negative,
// 35 y positive), each of which can drive a key record of the key table.
#pragma once

// Opens the attached joysticks (axes -1000..1000, dead zone 5000); 1 when the input system
// could be asked (even with no joystick), 0 without a world.
int QxJoystickInit();
// Reads one joystick and presses or releases the key records of its codes; a joystick that
// lost its input is acquired again instead.
void QxJoystickPoll(int index);
void QxJoystickPollAll();
// 1 when the joystick's input was acquired; 0 without a world or device, or when refused.
int QxJoystickAcquire(int index);
// Unacquires and releases the device.
void QxJoystickRelease(int index);
