#pragma once

namespace eng {
class World;
class Transform;
}  // namespace eng
class UIManager;

// Builds the screen controls of the UI manager under the screen canvas: the two heads-up
// controls "hud-levels" and "hud-tasks" with their red markers, the upgrade panel ("upgrade"),
// the next-level panel ("next-level", "close") and the task panel ("close"; its rows carry
// "task-0", "task-1", ... in list order), and registers the task row template "taskrow" and the
// star template "star". Sizes are reference pixels of the 1080 x 1920 screen canvas, big
// enough for a thumb on a phone.
class UIPanels {
public:
    static void RegisterTemplates(eng::World& world);
    // The heads-up controls, then (once every other heads-up control is made, so that the
    // panels draw over them all) the panels.
    static void BuildHud(eng::World& world, UIManager& ui, eng::Transform& screen);
    static void BuildPanels(eng::World& world, UIManager& ui, eng::Transform& screen);
};
