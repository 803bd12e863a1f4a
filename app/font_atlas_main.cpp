// idleward-font-atlas FILE: makes the UI's font atlas from the fonts the game draws with and
// writes it to FILE. The build runs it once, so that the game's first start reads the atlas
// instead of making its distance fields (see FontAtlas).
#include <cstdio>
#include <exception>

#include "engine/render/FontAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: idleward-font-atlas FILE\n");
        return 2;
    }
    try {
        const eng::FontAtlas atlas;
        if (!atlas.Save(argv[1])) {
            std::fprintf(stderr, "idleward-font-atlas: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idleward-font-atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
