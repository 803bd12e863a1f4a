#pragma once

namespace eng {

// GLSL sources of the 3D passes. A mesh vertex is placed by Place(): plain meshes by their model
// matrix, rounded ones (rounded box, capsule) from their inner-box corner and radius so their
// corners stay round however they are stretched.
struct SceneShaders {
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    static const char* const kSpriteVertex;
    static const char* const kSpriteFragment;
};

}  // namespace eng
