// Data directories and package slots as the engine start reaches them.
#pragma once

// Each setter stores the folder with a trailing "\" (at most 127 characters).
void QxDirSetTexture(const char* folder);
void QxDirSetImage(const char* folder);
void QxDirSetModel(const char* folder);
void QxDirSetCreature(const char* folder);
void QxDirSetWaves(const char* folder);
void QxDirSetScenes(const char* folder);
void QxDirSetExtra(const char* folder);
void QxDirSetGeneral1(const char* folder);
void QxDirSetGeneral2(const char* folder);
void QxDirSetGeneral3(const char* folder);
const char* QxDirGetTexture();
const char* QxDirGetImage();
const char* QxDirGetWaves();
const char* QxDirGetExtra();  // the override folder (engine-internal: the wave loader looks there first)

// Marks all five package slots closed and empty without touching files (engine start).
void QxPackageResetAll();
// Closes every open package.
void QxPackageCloseAll();
