#pragma once

#include "engine/scene/World.h"

namespace eng {

// Wires the headless engine services into a world, each in its frame phase: input, taps and
// widgets, screen, camera rig, tweens, navigation, light, the publisher kit, sound effects, the
// bridge to the operating system, and the commit of the save (a KeyValueStore installed by the
// game) when due at the end of every frame (KeyValueStore::CommitDue) and in full before every
// scene load. The windowed program adds the renderer on top.
void InstallServices(World& world);

// Writes every pending value of the world's save now (on exit, on focus loss); nothing when the
// world has no save.
void CommitSave(World& world);

// The last commit of the world's save before the program ends. False (after saying on stderr,
// with the program's name, what could not be saved where and why) when the save does not hold
// everything; true when the world has no save.
bool FinalCommit(World& world, const char* program);

}  // namespace eng
