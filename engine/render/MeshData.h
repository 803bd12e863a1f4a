#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/Primitive.h"

namespace eng {

// The triangles of a primitive mesh on the CPU, before they go to the GPU. Vertices of rounded
// meshes (rounded box, capsule) also carry the corner of the inner box they belong to: the
// vertex shader places them at corner * (half size - radius) + normal * radius, so corners stay
// round whatever the stretch. Triangles wind counter-clockwise seen from outside.
struct MeshData {
    struct Vertex {
        glm::vec3 position;  // on the unit mesh (a rounded box with corner radius 0.1; a capsule is
                             // a ball)
        glm::vec3 normal;
        glm::vec3 corner;  // each component -1, 0 or +1; zero for plain meshes
    };

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    bool rounded = false;

    int triangleCount() const { return int(indices.size() / 3); }

    // Fine meshes for things seen large; coarse ones (a few steps around, one over a rounded
    // edge) for things small on the screen, where the difference does not show.
    enum class Detail { Fine, Coarse };
    static MeshData Build(Primitive primitive, Detail detail = Detail::Fine);
    static constexpr float kReferenceRadius = 0.1f;
};

}  // namespace eng
