/*
 * Draws a world's meshes, see-through parts and particles for one eye, lit by one light with a
 * shadow map. Draw runs the sequence: FitShadow makes the light's matrix, Collect culls and sorts
 * instances into buckets, and Upload sends them to the meshes' buffers. The shadow and opaque
 * passes then draw runs of those buffers, and see-through parts and particles go on top. Order
 * matters because the steps share state: culling reads the light's matrix, and DrawTransparent
 * relies on the lit program still being bound and overwrites instance buffers.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/graphics/CharacterLook.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/MeshData.h"
#include "engine/render/SceneShaders.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Per mesh, one instance buffer holds the shadow casters the light sees (mirrored ones first),
// then the instances the camera sees (mirrored ones last): each pass draws a contiguous run.
enum Bucket { kShadowMirrored, kShadow, kLit, kLitMirrored };

// The six planes of a view's frustum, to skip what it cannot see.
class Frustum {
public:
    // Takes the planes straight from the combined matrix: a point is inside when -w <= x, y, z <=
    // w in clip space, and each of those six tests is the last row plus or minus another row. The
    // normals point inwards. Dividing by the normal's length turns the plane test into a distance
    // in world units, which Sees needs to compare it with a radius; the tiny minimum guards the
    // division.
    explicit Frustum(const glm::mat4& m) {
        const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        for (int i = 0; i < 3; ++i) {
            planes_[2 * i] = row(3) + row(i);
            planes_[2 * i + 1] = row(3) - row(i);
        }
        for (glm::vec4& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    }
    // A sphere is dropped once it lies wholly behind one plane: with radius 0.5, a centre 0.4
    // outside is kept and one 0.6 outside is not. Near the frustum's corners a sphere can pass all
    // six tests and still be out of view, which costs a little drawing but loses nothing visible.
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes_) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }

private:
    // Pairs for x, y and z, as (a, b, c, d) with a unit normal pointing into the view.
    glm::vec4 planes_[6];
};

// A curve (rounded edge, ball, cylinder) smaller than this on the screen takes the coarse mesh.
constexpr float kCoarseBelowPixels = 9.0f;

glm::vec3 ToVec3(const Color& c) {
    return {c.r, c.g, c.b};
}

// Points attributes 3 to 8 at the six vec4s of an instance, starting at the given one. The start
// goes into the pointers because WebGL2 has no draw call with a base instance. At 96 bytes an
// instance, a run that starts at instance 7 begins at byte 672. The vertex array and the instance
// buffer must both be bound before the call, since the pointers are recorded from those bindings.
void SetInstanceAttributes(size_t firstInstance) {
    const GLsizei stride = GLsizei(sizeof(SceneRenderer::Instance));
    const size_t base = firstInstance * sizeof(SceneRenderer::Instance);
    for (int i = 0; i < 6; ++i) {
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + size_t(i) * sizeof(glm::vec4)));
    }
}

}  // namespace

SceneRenderer::SceneRenderer(int shadowMapSize)
    : lit_("lit", SceneShaders::kLitVertex, SceneShaders::kLitFragment),
      shadow_("shadow", SceneShaders::kShadowVertex, SceneShaders::kShadowFragment),
      sprite_("sprite", SceneShaders::kSpriteVertex, SceneShaders::kSpriteFragment),
      shadowSize_(shadowMapSize) {
    // Even slots hold the fine mesh of a primitive and odd slots the coarse one: slot 5 is the
    // coarse mesh of primitive 2. Collect computes its slots the same way and DrawMeshes steps
    // from a fine slot to the next for shadows, so the three must change together.
    for (int slot = 0; slot < kMeshCount; ++slot) {
        const MeshData data = MeshData::Build(
            Primitive(slot / 2), slot % 2 ? MeshData::Detail::Coarse : MeshData::Detail::Fine);
        GpuMesh& m = meshes_[size_t(slot)];
        m.indexCount = GLsizei(data.indices.size());
        m.triangles = data.triangleCount();
        m.rounded = data.rounded;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = GLsizei(sizeof(MeshData::Vertex));
        for (int a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(GLuint(a));
            glVertexAttribPointer(GLuint(a), 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(size_t(a) * sizeof(glm::vec3)));
        }
        glGenBuffers(1, &m.ibo);
        // The index buffer's binding is stored in the vertex array, so it has to be bound while
        // this mesh's array is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        for (int i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(GLuint(3 + i));
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(GLuint(3 + i), 1);
        }
        SetInstanceAttributes(0);
    }

    // Particles: one quad, instanced.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glGenBuffers(1, &spriteQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &spriteInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
    const GLsizei stride = GLsizei(sizeof(Sprite));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Sprite, positionSize)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Sprite, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Sprite, style)));
    // Attribute 0, the quad's corner, keeps advancing per vertex; the other three advance per
    // particle.
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);

    // The shadow map: a depth texture compared in the shader (bilinear comparison in hardware).
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef __EMSCRIPTEN__
    // WebGL2 has no border colour: the map's edge texels stand for what lies outside it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
    // Outside the map everything is lit: the border is as far as depth goes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth and no colour, so colour output and reading are switched off; some
    // OpenGL versions treat it as incomplete otherwise.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &spriteQuad_);
    glDeleteBuffers(1, &spriteInstances_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
}

// Fills the buckets, the see-through list and the particles for this frame. The light's matrix
// must be set already, as shadow casters are culled against it. Characters are advanced by the
// clock's delta here, so drawing the same world twice in a frame advances their poses twice.
void SceneRenderer::Collect(World& world, const RenderView& view) {
    auto& lists = buckets_;
    for (auto& mesh : lists) {
        for (auto& bucket : mesh) bucket.clear();
    }
    for (auto& mesh : reach_) {
        for (auto& side : mesh) side.clear();
    }
    transparent_.clear();

    // Characters bob and sway in the picture only: their pose multiplies what is drawn.
    const float dt = world.clock().deltaTime();
    std::unordered_map<const Transform*, glm::mat4> poses;
    for (CharacterLook* c : world.FindObjectsOfType<CharacterLook>()) {
        // If a state callback is set, it decides walk and idle and the pose keeps running.
        // Otherwise a child Animator decides, and a disabled one freezes the pose. With neither,
        // the pose still advances, with both flags false.
        bool walk = false, idle = false, running = true;
        if (animationState_) {
            animationState_(c->gameObject(), walk, idle);
        } else if (const Animator* a = c->gameObject().GetComponentInChildren<Animator>(true)) {
            running = a->enabled;
            walk = a->GetBool("walk");
            idle = a->GetBool("idle");
        }
        if (running) c->Advance(dt, walk, idle);
        const glm::mat4 w = c->transform().localToWorldMatrix();
        // Wraps the character's local pose as a world-space matrix: into the character's space,
        // pose, and back out. It can then be multiplied onto the world matrix of a mesh anywhere
        // below the character.
        poses[&c->transform()] = w * c->Pose() * glm::inverse(w);
    }

    const glm::mat4 viewMatrix = view.view;
    // Pixels per world unit at view depth 1 (perspective) or anywhere (orthographic).
    const bool perspective = view.projection[2][3] != 0.0f;
    // Example: a picture 720 pixels high with a projection scale of 2 gives 720 pixels per unit at
    // depth 1, hence 18 at depth 40.
    const float pixelsPerUnit = 0.5f * float(view.viewport.y) * view.projection[1][1];
    const Frustum camera(view.viewProjection()), sun(lightViewProj_);
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->visible()) continue;
        glm::mat4 m = r->MeshToWorld();
        if (!poses.empty()) {
            // Climbs from the mesh towards the root and stops at the first posed character, so a
            // character nested in another takes its own pose and not the outer one as well.
            for (const Transform* t = &r->transform(); t; t = t->parent()) {
                if (auto it = poses.find(t); it != poses.end()) {
                    m = it->second * m;
                    break;
                }
            }
        }
        // The lengths of the matrix columns are the mesh's world sizes along its own axes,
        // whatever its rotation.
        const glm::vec3 e(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2])));
        if (std::max({e.x, e.y, e.z}) < 1e-5f) continue;  // scaled away (popping in or out)
        const glm::vec3 centre(m[3]);
        // Half the diagonal of the box with these sizes, so the sphere encloses it at any
        // rotation: sizes 2, 1 and 2 have a diagonal of 3 and a bound of 1.5.
        const float bound = 0.5f * glm::length(e);
        const bool seen = camera.Sees(centre, bound);
        // Casting is tested apart from being seen, because something outside the picture can still
        // throw a shadow into it. See-through materials cast none.
        const bool casts =
            r->castShadows && !r->material().transparent() && sun.Sees(centre, bound);
        if (!seen && !casts) continue;
        // Rounding is capped at half the shortest side, beyond which opposite edges would overlap:
        // on a box of 2 by 0.4 by 1, a rounding of 0.5 becomes 0.2.
        float radius = 0.0f;
        if (r->mesh == Primitive::RoundedBox)
            radius = std::min(r->WorldRounding(), 0.5f * std::min({e.x, e.y, e.z}));
        if (r->mesh == Primitive::Capsule) radius = 0.5f * std::min(e.x, e.z);
        // The radius travels in the w of the matrix's first column, which is 0 in an affine
        // transform, and so needs no attribute of its own. From here on the matrix must not be
        // used as a plain 4x4 transform; the code below reads just its 3x3 part and its position.
        m[0][3] = radius;
        // How round it looks on the screen decides between the fine and the coarse mesh.
        const float curve = r->mesh == Primitive::RoundedBox ? radius
                            : r->mesh == Primitive::Sphere   ? 0.5f * std::max({e.x, e.y, e.z})
                                                             : 0.5f * std::max(e.x, e.z);
        const float depth = -(viewMatrix * glm::vec4(glm::vec3(m[3]), 1.0f)).z;
        // Depth is held to at least 0.1, so something at or behind the eye neither divides by zero
        // nor turns negative. At 720 pixels per unit, a ball of radius 0.5 covers 9 pixels at
        // depth 40 and stays fine; at 45 it covers 8 and turns coarse.
        const float curvePixels =
            curve * pixelsPerUnit / (perspective ? std::max(depth, 0.1f) : 1.0f);
        const bool coarse = r->mesh != Primitive::Box && r->mesh != Primitive::Plane &&
                            curvePixels < kCoarseBelowPixels;
        const int slot = 2 * int(r->mesh) + (coarse ? 1 : 0);
        const Material& mat = r->material();
        Instance inst{m,
                      {mat.color.r, mat.color.g, mat.color.b, mat.color.a},
                      {mat.specular, mat.emissive, 0, 0}};
        // A see-through part that gets this far is in view, since it cannot have passed as a
        // caster. It is stored with its view-space z, the negated depth, for the sort below.
        if (mat.transparent()) {
            transparent_.push_back({slot, inst, -depth});
            continue;
        }
        // A negative determinant means an odd number of mirrored axes, such as a scale of (-1, 1,
        // 1). That reverses the triangles' winding, so these instances are kept apart and drawn
        // with the opposite front face.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        if (casts) lists[size_t(slot)][mirrored ? kShadowMirrored : kShadow].push_back(inst);
        if (seen) {
            auto& bucket = lists[size_t(slot)][mirrored ? kLitMirrored : kLit];
            // Remembers the far side of the instance and the place it is about to take in the
            // bucket; the size must therefore be read before the push.
            reach_[size_t(slot)][mirrored ? 1 : 0].push_back(
                {depth + bound, uint32_t(bucket.size())});
            bucket.push_back(inst);
        }
    }
    // Has to come before the buckets are joined, because the joined order is what gets uploaded
    // and drawn.
    SortNearFirst();
    for (int slot = 0; slot < kMeshCount; ++slot) {
        auto& all = instances_[size_t(slot)];
        all.clear();
        // Joined in the order of the Bucket values, which DrawMeshes relies on to work out where
        // its runs start. An instance that is both seen and casting appears twice.
        for (auto& bucket : lists[size_t(slot)])
            all.insert(all.end(), bucket.begin(), bucket.end());
    }
    // Farthest first (view space looks down -z).
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) { return a.depth < b.depth; });

    particles_.clear();
    const int64_t ticks = world.clock().now();
    for (ParticleBurst* burst : world.FindObjectsOfType<ParticleBurst>())
        burst->Particles(ticks, particles_);
}

// Puts near instances first within a lit bucket, and meshes with the nearest far end first in
// litOrder_, so that the depth test can reject more of what lies behind before it is shaded. If
// one mesh reaches to depths 5 and 30 and another to 12, the second is drawn first. Meshes with
// nothing in view keep -1e30 and sort to the front.
void SceneRenderer::SortNearFirst() {
    std::array<float, kMeshCount> farthest{};
    for (int slot = 0; slot < kMeshCount; ++slot) {
        farthest[size_t(slot)] = -1e30f;
        for (int side = 0; side < 2; ++side) {
            auto& reach = reach_[size_t(slot)][size_t(side)];
            if (reach.empty()) continue;
            std::stable_sort(reach.begin(), reach.end(),
                             [](const Reach& a, const Reach& b) { return a.depth < b.depth; });
            farthest[size_t(slot)] = std::max(farthest[size_t(slot)], reach.back().depth);
            auto& bucket = buckets_[size_t(slot)][side ? kLitMirrored : kLit];
            sorted_.clear();
            // The indices in reach_ refer to the bucket's old order, so the sorted copy is built
            // aside and swapped in once complete.
            for (const Reach& r : reach) sorted_.push_back(bucket[r.index]);
            bucket.swap(sorted_);
        }
        litOrder_[size_t(slot)] = slot;
    }
    std::stable_sort(litOrder_.begin(), litOrder_.end(),
                     [&](int a, int b) { return farthest[size_t(a)] < farthest[size_t(b)]; });
}

// Gives the buffer new storage on each upload, so the driver need not wait for earlier draws that
// still read the old contents. Capacity at least doubles when it grows: from 100, a count of 120
// makes it 200 and a count of 500 makes it 500. The buffer stays bound afterwards, which
// SetInstanceAttributes depends on.
void SceneRenderer::Upload(GpuMesh& mesh, const Instance* data, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    const size_t bytes = count * sizeof(Instance);
    if (count > mesh.capacity) {
        mesh.capacity = std::max(count, mesh.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// Draws the casters or the lit instances from the uploaded buffers. The program must be in use
// already, as uRounded is set on the current one, and the buckets must be unchanged since the
// upload, as their sizes give the offsets.
void SceneRenderer::DrawMeshes(const GlProgram& program, bool shadowPass, FrameStats& stats) {
    const GLint rounded = program.Uniform("uRounded");
    auto& lists = buckets_;
    // A view that mirrors (the engine's camera looks along +z with +x to the right) turns the
    // winding round on screen, as does a mirrored instance. The light's view does not mirror.
    const bool flip = !shadowPass && viewMirrored_;
    const GLenum front = flip ? GL_CW : GL_CCW, back = flip ? GL_CCW : GL_CW;
    for (int i = 0; i < kMeshCount; ++i) {
        const int slot = shadowPass ? i : litOrder_[size_t(i)];
        // Shadows are soft and seen from afar: casters always cast with the coarse mesh of
        // their primitive (the same instances, far fewer triangles to place).
        const GpuMesh& own = meshes_[size_t(slot)];
        const GpuMesh& mesh = shadowPass && slot % 2 == 0 ? meshes_[size_t(slot + 1)] : own;
        const auto& b = lists[size_t(slot)];
        if (instances_[size_t(slot)].empty()) continue;
        glBindVertexArray(mesh.vao);
        // In the shadow pass the vertex array may belong to the coarse mesh while the instances
        // stay in the fine mesh's buffer. That redirects the coarse array's instance pointers,
        // which does no harm because draw sets them again before drawing.
        glBindBuffer(GL_ARRAY_BUFFER, own.instances);
        glUniform1i(rounded, mesh.rounded ? 1 : 0);
        const auto draw = [&](size_t first, size_t count) {
            if (count == 0) return;
            SetInstanceAttributes(first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(count));
            ++stats.drawCalls;
            stats.triangles += (long long)mesh.triangles * (long long)count;
        };
        // With 2, 5, 4 and 1 instances in bucket order, the casters start at 0 and 2, the lit ones
        // at 7 and the mirrored lit one at 11.
        const size_t sm = b[kShadowMirrored].size(), sh = b[kShadow].size(), lit = b[kLit].size(),
                     lm = b[kLitMirrored].size();
        if (shadowPass) {
            glFrontFace(back);
            draw(0, sm);
            glFrontFace(front);
            draw(sm, sh);
            continue;
        }
        glFrontFace(front);
        draw(sm + sh, lit);
        glFrontFace(back);
        draw(sm + sh + lit, lm);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Blends the parts far to near over the opaque scene. The depth test stays on, so opaque things
// hide them, but depth writes are off, so they do not hide one another. Culling is off, which
// shows back faces too and makes mirrored winding irrelevant.
void SceneRenderer::DrawTransparent(FrameStats& stats) {
    if (transparent_.empty()) return;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: a part with alpha 0.5 over
    // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const GLint rounded = lit_.Uniform("uRounded");
    std::vector<Instance> run;
    for (size_t i = 0; i < transparent_.size();) {
        const int slot = transparent_[i].mesh;
        run.clear();
        // Joins just neighbours with the same mesh, since gathering others would break the
        // far-to-near order: meshes A, A, B, A take three draws.
        for (; i < transparent_.size() && transparent_[i].mesh == slot; ++i)
            run.push_back(transparent_[i].instance);
        GpuMesh& mesh = meshes_[size_t(slot)];
        glBindVertexArray(mesh.vao);
        // Replaces the mesh's opaque instances, so both DrawMeshes passes must have been issued by
        // now.
        Upload(mesh, run.data(), run.size());
        SetInstanceAttributes(0);
        glUniform1i(rounded, mesh.rounded ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(run.size()));
        ++stats.drawCalls;
        stats.triangles += (long long)mesh.triangles * (long long)run.size();
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Draws the particles as camera-facing quads in a single instanced call, in the order they were
// collected. The count is stored before the early return so that an empty frame reports 0.
void SceneRenderer::DrawParticles(const RenderView& view, FrameStats& stats) {
    stats.particles = int(particles_.size());
    if (particles_.empty()) return;
    sprites_.clear();
    for (const auto& p : particles_) {
        sprites_.push_back({glm::vec4(p.position, p.size),
                            glm::vec4(p.color.r, p.color.g, p.color.b, p.color.a),
                            p.style == ParticleBurst::Style::Puff ? 0.0f : 1.0f});
    }
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
    if (sprites_.size() > spriteCapacity_)
        spriteCapacity_ = std::max(sprites_.size(), spriteCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spriteCapacity_ * sizeof(Sprite)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sprites_.size() * sizeof(Sprite)),
                    sprites_.data());
    sprite_.Use();
    // The first two columns of the inverse view are the camera's right and up axes in world space,
    // along which the quads are spread.
    const glm::mat4 inv = glm::inverse(view.view);
    glUniformMatrix4fv(sprite_.Uniform("uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection()));
    glUniform3fv(sprite_.Uniform("uRight"), 1, glm::value_ptr(glm::vec3(inv[0])));
    glUniform3fv(sprite_.Uniform("uUp"), 1, glm::value_ptr(glm::vec3(inv[1])));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(sprites_.size()));
    ++stats.drawCalls;
    stats.triangles += 2 * (long long)sprites_.size();
    // Culling is left off because Draw switches it off next anyway.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Returns the light's view and projection around what the camera sees between two heights. The
// result decides both what the shadow map covers and which casters Collect keeps.
glm::mat4 SceneRenderer::FitShadow(const RenderView& view, const Light& light) const {
    // The part of the ground the camera sees (from just below the floor to the top of tall
    // machines), seen from the light.
    const glm::mat4 inv = glm::inverse(view.viewProjection());
    std::vector<glm::vec3> points;
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            glm::vec4 n = inv * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 f = inv * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(n) / n.w;
            glm::vec3 dir = glm::vec3(f) / f.w - a;
            const float len = glm::length(dir);
            dir /= len;
            for (float h : {-0.5f, 3.0f}) {
                // Distance along the corner's ray to the given height: from a height of 15 with
                // dir.y at -0.6, the height 3 is reached after 20 units and -0.5 after about 25.8.
                // A ray that runs level, meets the height behind its start or goes beyond 60 units
                // takes the far end, at most 60 away, which keeps a view of the horizon from
                // stretching the map.
                float t = std::fabs(dir.y) > 1e-4f ? (h - a.y) / dir.y : -1.0f;
                if (t < 0.0f || t > 60.0f) t = std::min(len, 60.0f);
                points.push_back(a + dir * t);
            }
        }
    }
    const glm::vec3 l = light.unitDirection();
    glm::vec3 centre(0.0f);
    for (const auto& p : points) centre += p;
    centre /= float(points.size());
    // A nearly vertical light would be parallel to the y axis and leave lookAt without a sideways
    // direction, so z serves as up instead.
    const glm::vec3 up = std::fabs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(centre - l * 40.0f, centre, up);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& p : points) {
        const glm::vec3 q = glm::vec3(lightView * glm::vec4(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Whole texels, so that shadow edges do not crawl while the camera pans.
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(shadowSize_);
    // The longer side sets the texel for both axes, which makes the box square: an extent of 30 by
    // 20 on a 1024 map gives texels of about 0.029 and a box 30 wide each way. Points without
    // extent skip this, as the texel would be a zero divisor.
    if (texel > 0.0f) {
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = lo.x + texel * float(shadowSize_);
        hi.y = lo.y + texel * float(shadowSize_);
    }
    // The light looks down -z, so distances are negated z values: points from z -44 to -36 give a
    // range of 16 to 49. The 20 extra units towards the light take in casters standing outside the
    // fitted points.
    const glm::mat4 proj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 20.0f, -lo.z + 5.0f);
    return proj * lightView;
}

void SceneRenderer::SetLightUniforms(const GlProgram& p, const RenderView& view,
                                     const Light& light) const {
    const glm::vec3 l = light.unitDirection();
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(l));
    glUniform3fv(p.Uniform("uLightColor"), 1,
                 glm::value_ptr(ToVec3(light.color) * light.intensity));
    glUniform3fv(p.Uniform("uSky"), 1, glm::value_ptr(ToVec3(light.skyAmbient)));
    glUniform3fv(p.Uniform("uGround"), 1, glm::value_ptr(ToVec3(light.groundAmbient)));
    glUniform3fv(p.Uniform("uEye"), 1, glm::value_ptr(view.position));
    glUniform1f(p.Uniform("uShadowStrength"), std::clamp(light.shadowStrength, 0.0f, 1.0f));
    // World size of a shadow texel: offsets along the normal by about one texel.
    const glm::vec4 c0 = glm::inverse(lightViewProj_) * glm::vec4(-1, 0, 0, 1);
    const glm::vec4 c1 = glm::inverse(lightViewProj_) * glm::vec4(1, 0, 0, 1);
    const float texelWorld =
        glm::length(glm::vec3(c1) / c1.w - glm::vec3(c0) / c0.w) / float(shadowSize_);
    glUniform1f(p.Uniform("uNormalOffset"), texelWorld * 1.5f);
    // Texture unit 0, where Draw binds the shadow map before the lit meshes are drawn.
    glUniform1i(p.Uniform("uShadow"), 0);
}

void SceneRenderer::Draw(World& world, const RenderView& view, FrameStats& stats) {
    PassClock off;
    Draw(world, view, stats, off);
}

// Draws into whichever framebuffer the caller has bound. The light's matrix comes before Collect,
// which culls with it, and uploads come before the passes. A world without a Light gets a default
// one.
void SceneRenderer::Draw(World& world, const RenderView& view, FrameStats& stats,
                         PassClock& clock) {
    static const Light kDefaultLight;
    const Light* found = world.Find<Light>();
    const Light& light = found ? *found : kDefaultLight;

    lightViewProj_ = FitShadow(view, light);
    Collect(world, view);
    viewMirrored_ = glm::determinant(glm::mat3(view.view)) < 0.0f;
    // Counts what is in view; casters outside the picture are left out.
    for (const auto& mesh : buckets_)
        stats.objects += int(mesh[kLit].size() + mesh[kLitMirrored].size());
    stats.objects += int(transparent_.size());
    for (int slot = 0; slot < kMeshCount; ++slot) {
        if (!instances_[size_t(slot)].empty()) {
            Upload(meshes_[size_t(slot)], instances_[size_t(slot)].data(),
                   instances_[size_t(slot)].size());
        }
    }

    GLint target = 0;
    // The shadow pass binds its own framebuffer, so the caller's is remembered here and bound
    // again for the lit pass.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Started after collecting, so that culling and sorting do not count towards the shadow pass.
    clock.Start();

    // Shadow pass: depth of the faces turned to the light, pushed back a little.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    // Clearing depth obeys the depth mask, so writes must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on slanted faces, so that surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj_));
    DrawMeshes(shadow_, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    clock.Lap(stats, FrameStats::kShadowPass);

    // Lit pass.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, view.viewport.x, view.viewport.y);
    glClearColor(light.background.r, light.background.g, light.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    clock.Lap(stats, FrameStats::kClearPass);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    lit_.Use();
    SetLightUniforms(lit_, view, light);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    DrawMeshes(lit_, false, stats);
    clock.Lap(stats, FrameStats::kOpaquePass);
    DrawTransparent(stats);
    DrawParticles(view, stats);
    clock.Lap(stats, FrameStats::kSeeThroughPass);
    // Culling and depth testing are left off for the flat drawing that follows the scene.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace eng
