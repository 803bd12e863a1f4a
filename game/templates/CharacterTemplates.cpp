/*
 * Turns a JSON description of customers and workers into world templates. Load reads the file into
 * a Set and gathers its problems; Register gives each character a template that calls Build, which
 * puts the object together when the template is used. Load throws before Register reaches its
 * loop, so a file with errors registers nothing. One set of agent values serves all characters of
 * the file.
 */
#include "game/templates/CharacterTemplates.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/graphics/CharacterLook.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/World.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"

namespace {

void ReadGroup(eng::AssetReader group, bool worker, CharacterTemplates::Set& set) {
    if (!group.IsObject()) {
        group.Fail("expected an object of characters by template name");
        return;
    }
    if (group.Keys().empty()) group.Fail("needs at least one character");
    for (const std::string& name : group.Keys()) {
        eng::AssetReader c = group.Child(name);
        CharacterTemplates::Character character;
        character.name = name;
        character.worker = worker;
        character.hand = c.Opt<eng::Vec3>("hand", character.hand);
        character.look = MeshLook::Read(c.Child("look"));
        if (character.look.empty()) c.Fail("look", "needs at least one mesh part");
        // Without this check a misspelt "hand" would go unnoticed and the character would keep the
        // default position.
        for (const std::string& key : c.Keys()) {
            if (key != "hand" && key != "look") c.Fail(key, "unknown field");
        }
        set.characters.push_back(std::move(character));
    }
}

}  // namespace

CharacterTemplates::Set CharacterTemplates::Load(const eng::Assets& assets,
                                                 std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader root = asset.Reader();
    Set set;
    // The block may be left out; the defaults of Agent then stand.
    if (root.Has("agent")) {
        eng::AssetReader agent = root.Child("agent");
        set.agent.radius = agent.Float("radius", set.agent.radius);
        set.agent.acceleration = agent.Float("acceleration", set.agent.acceleration);
        if (set.agent.radius <= 0.0f) agent.Fail("radius", "must be above 0");
        if (set.agent.acceleration <= 0.0f) agent.Fail("acceleration", "must be above 0");
    }
    ReadGroup(root.Child("customers"), false, set);
    ReadGroup(root.Child("workers"), true, set);
    for (const std::string& key : root.Keys()) {
        // "about" is accepted here but not read, which leaves room for a note in the file.
        if (key != "about" && key != "agent" && key != "customers" && key != "workers")
            root.Fail(key, "unknown field");
    }
    // Thrown only after both groups and the keys have been read, so one load can report problems
    // from all over the file.
    root.ThrowIfErrors();
    return set;
}

void CharacterTemplates::Register(eng::World& world, std::string_view relpath) {
    const Set set = Load(world.Get<eng::Assets>(), relpath);
    for (const Character& character : set.characters) {
        // The set ends with this call while the template is used later, so the lambda needs a
        // character of its own. The shared pointer lets copies of the lambda use the same one.
        auto shared = std::make_shared<Character>(character);
        const Agent agent = set.agent;
        world.RegisterTemplate(character.name,
                               [shared, agent](eng::World& w) { return Build(w, *shared, agent); });
    }
}

eng::GameObject* CharacterTemplates::Build(eng::World& world, const Character& character,
                                           const Agent& agent) {
    eng::GameObject* root = world.CreateObject(character.name);
    root->AddComponent<eng::CharacterLook>();
    character.look.Build(world, *root);
    // A child of the root, so the holding point moves and turns with the character; character.hand
    // is measured from the root.
    eng::GameObject* hand = world.CreateObject("holdpos", &root->transform);
    hand->transform.SetLocalPosition(character.hand);
    eng::NavAgent* nav = root->AddComponent<eng::NavAgent>();
    nav->radius = agent.radius;
    nav->acceleration = agent.acceleration;
    root->AddComponent<eng::Animator>();
    // The behaviour comes last, when the look, the hand, the agent and the animator are already on
    // the object.
    if (character.worker) {
        root->AddComponent<WokerAI>()->m_holdpos = hand;
    } else {
        root->AddComponent<Customer>()->m_holdpos = hand;
    }
    return root;
}
