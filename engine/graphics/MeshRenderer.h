#pragma once

#include <glm/glm.hpp>

#include "engine/graphics/Material.h"
#include "engine/graphics/Primitive.h"
#include "engine/scene/Component.h"

namespace eng {

// Draws one primitive mesh at its object with one material. The mesh may sit off the object's
// origin and be stretched (offset, size, rotation are in the object's local space), so one
// object can carry a mesh whose pivot is elsewhere, e.g. a machine whose origin is on the floor.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Primitive primitive, const Material& m = {})
        : mesh(primitive), material_(m) {}

    Primitive mesh = Primitive::Box;
    glm::vec3 offset{0.0f};    // centre of the mesh in the object's local space
    glm::vec3 size{1.0f};      // extents of the mesh in the object's local space
    glm::vec3 rotation{0.0f};  // Euler angles (degrees) of the mesh in the object's local space
    float rounding = 0.12f;    // corner radius of a RoundedBox, in local units
    bool castShadows = true;

    const Material& material() const { return material_; }
    void SetMaterial(const Material& m) { material_ = m; }
    void SetColor(const Color& c) { material_.color = c; }

    // Maps the unit mesh to world space: the object's transform, then offset, rotation, size.
    glm::mat4 MeshToWorld() const;
    // The corner radius in world units (rounding times the smallest scale of the object).
    float WorldRounding() const;
    // True when the renderer should draw it this frame.
    bool visible() const { return enabled && alive() && material_.color.a > 0.0f && IsShown(); }

private:
    bool IsShown() const;
    Material material_;
};

}  // namespace eng
