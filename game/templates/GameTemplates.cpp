/*
 * Runs the registration steps of the game's templates in a fixed order.
 */
#include "game/templates/GameTemplates.h"

#include "engine/assets/Assets.h"
#include "engine/scene/World.h"
#include "game/templates/CharacterTemplates.h"
#include "game/templates/EffectTemplates.h"
#include "game/templates/MaterialLibrary.h"
#include "game/templates/SignTemplates.h"
#include "game/templates/StationTemplates.h"
#include "game/templates/UnlockTemplates.h"
#include "game/ui/UIPanels.h"

void GameTemplates::Register(eng::World& world) {
    // The material library is installed and filled before any template file is read; an error
    // thrown here stops the steps below from running.
    world.Install<MaterialLibrary>().Load(world.Get<eng::Assets>());
    StationTemplates::Register(world);
    SignTemplates::Register(world);
    CharacterTemplates::Register(world);
    EffectTemplates::Register(world);
    UnlockTemplates::Register(world);
    UIPanels::RegisterTemplates(world);
}
