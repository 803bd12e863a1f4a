#pragma once

namespace eng {
class World;
}

// A small clinic built from engine parts only, for the frame benchmark and the windowed
// program's --showcase: pastel floor tiles and low walls, machines
// of five kinds with their crops, doctors and patients, signs and bars over them in a world
// canvas, a money bar and a task panel on the screen, a puff and sparkles.
class ShowcaseScene {
public:
    struct Options {
        int machines = 9;
        int characters = 9;  // doctors and patients
        int worldSigns = 0;  // 0: one per machine and patient, as the clinic would show them
        bool particles = true;
    };

    // Installs the engine services (input, widgets, camera, light) and builds the clinic.
    static void Build(eng::World& world, const Options& options);
    static void Build(eng::World& world) { Build(world, Options{}); }
};
