#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/ParticleBurst.h"
#include "engine/graphics/Primitive.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlProgram.h"
#include "engine/render/PassClock.h"
#include "engine/render/RenderView.h"

namespace eng {

class GameObject;
class Light;
class World;

// Draws the 3D scene: every visible MeshRenderer, instanced per mesh (one draw call per mesh
// and pass, however many objects), lit by the world's Light with soft shadows from a shadow map,
// then see-through meshes back to front, then the particles of running bursts. Things outside
// the camera's view are not drawn, though they still cast their shadows into it.
class SceneRenderer {
public:
    // Tells whether a character root is walking or idle. By default the renderer reads the
    // "walk" and "idle" bools of the character's Animator (on its root or below it).
    using AnimationState = std::function<void(const GameObject& character, bool& walk, bool& idle)>;

    explicit SceneRenderer(int shadowMapSize = 2048);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void SetAnimationState(AnimationState state) { animationState_ = std::move(state); }

    // Draws into the bound frame buffer, which must be view.viewport large; clears it first.
    // With `clock` on, its laps time the shadow, clear, opaque and see-through passes (from the
    // end of the upload of the frame's instances).
    void Draw(World& world, const RenderView& view, FrameStats& stats);
    void Draw(World& world, const RenderView& view, FrameStats& stats, PassClock& clock);

    // The instance data of one mesh: model matrix (corner radius tucked into m[0][3]), colour,
    // and surface (specular, emissive).
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 surface;
    };

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
        GLsizei indexCount = 0;
        int triangles = 0;
        bool rounded = false;
        size_t capacity = 0;
    };
    struct Transparent {
        int mesh;
        Instance instance;
        float depth;
    };
    struct Sprite {
        glm::vec4 positionSize;
        glm::vec4 color;
        float style;
    };

    void Collect(World& world, const RenderView& view);
    void SortNearFirst();
    void Upload(GpuMesh& mesh, const Instance* data, size_t count);
    void DrawMeshes(const GlProgram& program, bool shadowPass, FrameStats& stats);
    void DrawTransparent(FrameStats& stats);
    void DrawParticles(const RenderView& view, FrameStats& stats);
    glm::mat4 FitShadow(const RenderView& view, const Light& light) const;
    void SetLightUniforms(const GlProgram& p, const RenderView& view, const Light& light) const;

    // Each primitive has a fine and a coarse mesh (slot 2 * primitive + coarse); things small
    // on the screen take the coarse one. Per mesh: the casters the light sees (mirrored first)
    // and the instances the camera sees (mirrored last), uploaded in that order; what neither
    // sees is skipped.
    static constexpr int kMeshCount = 2 * kPrimitiveCount;
    std::array<GpuMesh, kMeshCount> meshes_;
    std::array<std::array<std::vector<Instance>, 4>, kMeshCount> buckets_;
    // The opaque pass draws near things first, so that the depth test spares the pixels they
    // hide (most of them floor): each mesh's instances the camera sees go nearest first, by how
    // far back their bound reaches, and the meshes go in the order of their farthest instance
    // (the one holding the floor last).
    struct Reach {
        float depth;
        uint32_t index;
    };
    std::array<std::array<std::vector<Reach>, 2>, kMeshCount> reach_;
    std::array<int, kMeshCount> litOrder_{};
    std::vector<Instance> sorted_;
    std::array<std::vector<Instance>, kMeshCount> instances_;
    std::vector<Transparent> transparent_;
    std::vector<ParticleBurst::Particle> particles_;
    std::vector<Sprite> sprites_;
    GlProgram lit_, shadow_, sprite_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_;
    glm::mat4 lightViewProj_{1.0f};
    GLuint spriteVao_ = 0, spriteQuad_ = 0, spriteInstances_ = 0;
    size_t spriteCapacity_ = 0;
    AnimationState animationState_;
    bool viewMirrored_ = false;
};

}  // namespace eng
