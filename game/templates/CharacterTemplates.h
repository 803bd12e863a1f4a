#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/templates/MeshLook.h"

namespace eng {
class Assets;
class GameObject;
class World;
}  // namespace eng

// Registers the customer and worker templates ("customer_0", "worker_1", ...) built from
// content/templates/characters.json: a body and a head of primitive meshes that bob while they
// walk, a navigation agent, an animation controller, the hand anchor "holdpos" where carried
// crops stack, and the Customer or WokerAI component.
class CharacterTemplates {
public:
    struct Character {
        std::string name;
        bool worker = false;
        MeshLook look;
        eng::Vec3 hand{0.0f, 0.8f, 0.36f};
    };
    struct Agent {
        float radius = 0.25f;
        float acceleration = 8.0f;
    };
    struct Set {
        Agent agent;
        std::vector<Character> characters;
    };

    // Reads the file; throws eng::AssetError with every problem, each naming file and field.
    static Set Load(const eng::Assets& assets, std::string_view relpath = "templates/characters");
    // Loads the file and registers one template per character.
    static void Register(eng::World& world, std::string_view relpath = "templates/characters");
    static eng::GameObject* Build(eng::World& world, const Character& character,
                                  const Agent& agent);
};
