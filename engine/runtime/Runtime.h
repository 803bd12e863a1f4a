#pragma once

#include "engine/scene/World.h"

namespace eng {

// Wires the headless engine services into a world: input, taps and widgets, camera rig, tweens,
// navigation, light, the publisher kit, sound effects, and the commit of the save when due at the
// end of every frame (KeyValueStore::CommitDue) and in full before every scene load. The windowed
// program adds the renderer on top.
void InstallServices(World& world);

// Writes every pending save value now (on exit, on focus loss).
void CommitSave();

// The last commit before the program ends. False (after saying on stderr, with the program's
// name, what could not be saved where and why) when the save does not hold everything.
bool FinalCommit(const char* program);

}  // namespace eng
