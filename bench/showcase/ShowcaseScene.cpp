/*
 * Lays out a fixed clinic in a World from primitive meshes, world-space signs and screen panels.
 * Build drives it: services, light and camera first, then floor, world canvas, machines, desks,
 * remaining characters, extra signs, particles and screen panels. The helpers create objects
 * straight in the World, and several return raw pointers that callers use for finishing touches
 * such as rounding. Two things pass between Build's steps: the machine positions, by which walking
 * doctors are placed, and one running count shared by signs and bars. Places and colours follow
 * from loop indices, with no random numbers, so equal options give an equal layout.
 */
#include "bench/showcase/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/CharacterLook.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

using namespace eng;

namespace {

using widgets::AddImage;
using widgets::AddText;

Color Rgb(int r, int g, int b, int a = 255) {
    return Color::FromBytes(r, g, b, a);
}

// Scales the three colour channels and leaves alpha alone, so a see-through colour stays as
// see-through. Nothing is clamped: k below 1 darkens, k above 1 can push a channel past 1.
Color Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The position is local to the parent; desks and coins pass a null parent and give world
// positions. The size goes to the renderer, not into the transform's scale. The returned renderer
// is how callers set what has no parameter here: rounding, rotation, shadows.
MeshRenderer* Mesh(World& w, Transform* parent, const char* name, Primitive p, const Color& c,
                   glm::vec3 pos, glm::vec3 size, float specular = 0.2f) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform.SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>(p, Material::Of(c, specular));
    r->size = size;
    return r;
}

// The looks of one machine kind. The icon is an image name that signs over patients use as well,
// so a patient's sign matches a machine's colours by index.
struct Kind {
    const char* icon;
    Color body, trim, crop;
};

// The order is tied to the switch cases in Machine: row 0 gets the pill press top and capsule
// crops, row 4 the polisher and its boxes. The count 5 is written out wherever this table is
// indexed, so a new row needs those places and both switches changed too.
const Kind kKinds[] = {
    {"pill", Rgb(120, 214, 184), Rgb(246, 250, 250), Rgb(240, 96, 110)},
    {"flask", Rgb(178, 150, 236), Rgb(236, 228, 252), Rgb(150, 96, 220)},
    {"bandage", Rgb(255, 186, 130), Rgb(255, 240, 224), Rgb(255, 252, 246)},
    {"eye", Rgb(124, 184, 250), Rgb(226, 240, 255), Rgb(70, 150, 240)},
    {"tooth", Rgb(255, 214, 100), Rgb(255, 250, 232), Rgb(255, 255, 255)},
};

// A machine: a rounded base in the kind's colour, a top that differs per kind, and the crops
// growing on its pieces (one ripe, the others still growing).
GameObject* Machine(World& w, int kind, glm::vec3 pos) {
    // The modulo wraps large kinds (7 gives row 2), but a negative kind would index before the
    // table; callers pass 0 or more.
    const Kind& k = kKinds[kind % 5];
    GameObject* m = w.CreateObject("machine");
    m->transform.SetPosition(pos);
    Transform* t = &m->transform;
    // Heights stack from the floor up: the plinth fills y 0 to 0.12, and the base 0.10 to 0.80,
    // sunk 0.02 into it so that no gap shows. Tops and tray are placed against that 0.80.
    Mesh(w, t, "plinth", Primitive::RoundedBox, Shade(k.body, 0.85f), {0, 0.06f, 0},
         {1.7f, 0.12f, 1.25f})
        ->rounding = 0.06f;
    Mesh(w, t, "base", Primitive::RoundedBox, k.body, {0, 0.45f, 0}, {1.5f, 0.7f, 1.05f})
        ->rounding = 0.16f;
    switch (kind % 5) {
        case 0:  // pill press: a white hood and a red button
            Mesh(w, t, "hood", Primitive::RoundedBox, k.trim, {0, 0.9f, 0.28f},
                 {1.3f, 0.34f, 0.42f})
                ->rounding = 0.12f;
            Mesh(w, t, "button", Primitive::Cylinder, Rgb(240, 90, 100), {0.45f, 1.1f, 0.28f},
                 {0.18f, 0.08f, 0.18f});
            break;
        case 1:  // tonic tank: a glass dome on a collar
            Mesh(w, t, "collar", Primitive::Cylinder, k.trim, {0, 0.84f, 0.15f},
                 {0.8f, 0.1f, 0.8f});
            // The dome reaches from y 0.7 to 1.3, so its lowest part is hidden in the base. Alpha
            // 0.55 lets the collar show through, and the high specular value gives the glass its
            // shine.
            Mesh(w, t, "dome", Primitive::Sphere, Color(0.86f, 0.92f, 1.0f, 0.55f),
                 {0, 1.0f, 0.15f}, {0.72f, 0.6f, 0.72f}, 0.8f);
            break;
        case 2:  // bandage roller: two rollers on top
            // A cylinder stands along y, so the 90 degree turn about z lays its 1.2 length across
            // the machine. The centres are 0.24 apart and the rollers 0.2 thick, which leaves a
            // 0.04 gap.
            for (float z : {0.12f, 0.36f}) {
                Mesh(w, t, "roller", Primitive::Cylinder, k.trim, {0, 0.92f, z}, {0.2f, 1.2f, 0.2f})
                    ->rotation = {0, 0, 90};
            }
            break;
        case 3:  // eye scanner: a glowing screen at the back
            Mesh(w, t, "stand", Primitive::RoundedBox, k.trim, {0, 1.05f, 0.4f},
                 {1.1f, 0.75f, 0.14f})
                ->rounding = 0.06f;
            // The screen's front face is at z 0.30 and the stand's at 0.33, so it stands out 0.03
            // towards the camera and isn't buried. The material is replaced afterwards because
            // Mesh passes just colour and specular, not the third value used here.
            Mesh(w, t, "screen", Primitive::RoundedBox, Rgb(90, 230, 240), {0, 1.08f, 0.32f},
                 {0.9f, 0.55f, 0.04f})
                ->SetMaterial(Material::Of(Rgb(90, 230, 240), 0.4f, 0.6f));
            break;
        default:  // tooth polisher: a white cone with a ball on top
            Mesh(w, t, "cone", Primitive::Cone, k.trim, {0, 1.05f, 0.25f}, {0.7f, 0.6f, 0.7f});
            Mesh(w, t, "ball", Primitive::Sphere, Rgb(255, 150, 90), {0, 1.42f, 0.25f},
                 {0.22f, 0.22f, 0.22f});
            break;
    }
    // Crops on the front tray: full size when ripe, smaller while they grow.
    Mesh(w, t, "tray", Primitive::RoundedBox, k.trim, {0, 0.83f, -0.3f}, {1.2f, 0.06f, 0.36f})
        ->rounding = 0.03f;
    // Crops run left to right at x -0.38, 0 and 0.38, with sizes 1.3, 0.975 and 0.65 times the
    // base shape. Their starting height of 0.86 is the top of the tray, whose middle is at 0.83
    // and which is 0.06 thick.
    for (int i = 0; i < 3; ++i) {
        const float grow = 1.3f * (i == 0 ? 1.0f : (i == 1 ? 0.75f : 0.5f));
        const glm::vec3 at(-0.38f + 0.38f * float(i), 0.86f, -0.3f);
        switch (kind % 5) {
            case 0: {
                // The upward offset is half the crop's thickness times grow, so small and large
                // crops alike rest on the tray. Here the capsule lies on its side, so half its
                // 0.16 width counts: the ripe one is raised 0.104. The other kinds use half their
                // height in the same way.
                auto* pill = Mesh(w, t, "crop", Primitive::Capsule, k.crop,
                                  at + glm::vec3(0, 0.08f * grow, 0),
                                  glm::vec3(0.16f, 0.34f, 0.16f) * grow, 0.5f);
                pill->rotation = {0, 0, 90};
                break;
            }
            case 1:
                Mesh(w, t, "crop", Primitive::Sphere, k.crop, at + glm::vec3(0, 0.12f * grow, 0),
                     glm::vec3(0.24f) * grow, 0.6f);
                break;
            case 2:
                Mesh(w, t, "crop", Primitive::Cylinder, k.crop, at + glm::vec3(0, 0.1f * grow, 0),
                     glm::vec3(0.24f, 0.2f, 0.24f) * grow);
                break;
            case 3:
                Mesh(w, t, "crop", Primitive::Sphere, k.crop, at + glm::vec3(0, 0.11f * grow, 0),
                     glm::vec3(0.22f) * grow, 0.6f);
                break;
            default:
                Mesh(w, t, "crop", Primitive::RoundedBox, k.crop, at + glm::vec3(0, 0.1f * grow, 0),
                     glm::vec3(0.2f, 0.2f, 0.2f) * grow)
                    ->rounding = 0.07f;
                break;
        }
    }
    return m;
}

// A character: a body and a head (with hair or a cap) as child objects, on a root that bobs.
GameObject* Character(World& w, bool doctor, int variety, glm::vec3 pos, float yaw,
                      bool walking = false) {
    static const Color kClothes[] = {Rgb(255, 150, 120), Rgb(120, 180, 250), Rgb(255, 205, 90),
                                     Rgb(160, 220, 130), Rgb(240, 140, 200), Rgb(150, 130, 230)};
    static const Color kSkin[] = {Rgb(255, 214, 180), Rgb(236, 184, 140), Rgb(196, 140, 100),
                                  Rgb(255, 226, 200)};
    static const Color kHair[] = {Rgb(90, 60, 40), Rgb(40, 36, 40), Rgb(200, 150, 80),
                                  Rgb(150, 80, 50)};
    GameObject* c = w.CreateObject(doctor ? "doctor" : "patient");
    c->transform.SetPosition(pos);
    // Yaw 0 faces +z: the badge sits at positive z and the hair is shifted to negative z. A yaw of
    // 180 therefore turns a character towards the camera's side.
    c->transform.SetLocalEulerAngles({0, yaw, 0});
    c->AddComponent<CharacterLook>();
    // Sets one of the two animator flags, never both; the other is left as the Animator starts
    // with it.
    c->AddComponent<Animator>()->SetBool(walking ? "walk" : "idle", true);
    Transform* t = &c->transform;
    // Each table wraps variety by its own length, so any variety of 0 or more works. Skin and hair
    // both use modulo 4 and thus come in fixed pairs; with six clothes colours, patients start to
    // repeat after 12. Doctors take just the skin from variety.
    const Color body = doctor ? Rgb(250, 252, 255) : kClothes[variety % 6];
    Mesh(w, t, "body", Primitive::Capsule, body, {0, 0.48f, 0}, {0.56f, 0.92f, 0.46f}, 0.15f);
    Mesh(w, t, "head", Primitive::Sphere, kSkin[variety % 4], {0, 1.12f, 0}, {0.44f, 0.44f, 0.44f},
         0.1f);
    if (doctor) {
        Mesh(w, t, "cap", Primitive::Cylinder, Rgb(80, 200, 190), {0, 1.3f, 0},
             {0.4f, 0.12f, 0.4f});
        Mesh(w, t, "badge", Primitive::RoundedBox, Rgb(240, 80, 90), {0.12f, 0.72f, 0.21f},
             {0.1f, 0.1f, 0.04f})
            ->rounding = 0.02f;
    } else {
        // Slightly wider than the head (0.46 against 0.44) and moved 0.03 back, so it covers the
        // crown and leaves the face free.
        Mesh(w, t, "hair", Primitive::Sphere, kHair[variety % 4], {0, 1.2f, -0.03f},
             {0.46f, 0.3f, 0.46f}, 0.1f);
    }
    return c;
}

// A sign over something in the world: a white panel with an icon and a short text.
void Sign(World& w, Transform* canvas, glm::vec3 where, const std::string& icon,
          const std::string& text, const Color& textColor, float scale = 1.0f) {
    // Sizes are in canvas units, and the world canvas is scaled by 0.01, so 176 by 70 becomes 1.76
    // by 0.7 world units, or about 1.41 by 0.56 at scale 0.8.
    GameObject* s = widgets::Rect(w, "sign", canvas, {.size = {176, 70}, .fromAnchor = true});
    // A world position, set after the rectangle is created so that it replaces the place the
    // layout gave it.
    s->transform.SetPosition(where);
    s->transform.SetLocalScale(glm::vec3(scale));
    AddImage(s, "panel", Rgb(255, 255, 255, 240));
    // The icon hangs from the left edge and the text from the right edge, each with its pivot on
    // that same edge, so the offsets 8 and -4 are plain margins. The text box is 112 wide, enough
    // for short texts such as "Lv 12".
    AddImage(widgets::Rect(w, "icon", &s->transform,
                           {.size = {54, 54},
                            .at = {8, 0},
                            .anchor = {0, 0.5f},
                            .pivot = {0, 0.5f},
                            .fromAnchor = true}),
             icon, Color::White());
    AddText(widgets::Rect(w, "text", &s->transform,
                          {.size = {112, 64},
                           .at = {-4, 0},
                           .anchor = {1, 0.5f},
                           .pivot = {1, 0.5f},
                           .fromAnchor = true}),
            text, 36, textColor, Alignment::MiddleCenter);
}

// A wait bar: a dark rounded track and a green fill.
void Bar(World& w, Transform* canvas, glm::vec3 where, float fill) {
    GameObject* s = widgets::Rect(w, "bar", canvas, {.size = {130, 24}, .fromAnchor = true});
    s->transform.SetPosition(where);
    AddImage(s, "rounded", Rgb(40, 50, 70, 200));
    // The fill is 8 units smaller than the track in both directions, which leaves a dark rim
    // visible even when the bar is full.
    GameObject* f =
        widgets::Rect(w, "fill", &s->transform, {.size = {122, 16}, .fromAnchor = true});
    // The fill keeps its full rectangle and shows a share of it, from 0 to 1; its size isn't
    // changed.
    AddImage(f, "rounded", Rgb(90, 220, 110))->SetFillAmount(fill);
}

// Shortens amounts from 1000 up to thousands with at most one decimal. Digits are cut, not
// rounded: 1975 gives "1.9K". There is no larger unit, so a million reads "1000K", and negative
// numbers come back unshortened.
std::string Money(int n) {
    if (n < 1000) return std::to_string(n);
    std::string text = std::to_string(n / 1000);
    // A zero tenth is left out, so 2050 gives "2K" and not "2.0K".
    if (const int tenths = (n % 1000) / 100) text.append(".").append(std::to_string(tenths));
    return text.append("K");
}

void Floor(World& w) {
    GameObject* floor = w.CreateObject("floor");
    // Indices are tile corners and the 0.5 added below gives the centres, so the 10 by 22 tiles
    // cover x -5 to 5 and z -9 to 13. The walls are placed against those edges.
    for (int x = -5; x < 5; ++x) {
        for (int z = -9; z < 13; ++z) {
            // The lowest bit gives the chessboard pattern for negative sums too: x -5 and z -9
            // make -14, which is even, so that tile is light.
            const bool light = ((x + z) & 1) == 0;
            auto* r = Mesh(w, &floor->transform, "tile", Primitive::Plane,
                           light ? Rgb(252, 246, 236) : Rgb(214, 238, 232),
                           {float(x) + 0.5f, 0, float(z) + 0.5f}, {1, 1, 1}, 0.05f);
            // The tiles lie flat at ground level with nothing beneath them to shade, so 220 shadow
            // casters are saved.
            r->castShadows = false;
        }
    }
    // The paths the patients walk, a soft blue strip, and low walls with rounded tops.
    Mesh(w, &floor->transform, "path", Primitive::RoundedBox, Rgb(196, 222, 250), {0, 0.01f, -4.3f},
         {9.4f, 0.02f, 1.6f})
        ->castShadows = false;
    // The side walls are 0.3 thick and centred at 5.15, so their inner faces meet the tiles at
    // 5.0. The back wall is 10.6 wide to close both corners. The camera's side has no wall, which
    // keeps the view open.
    const Color wall = Rgb(255, 196, 186);
    Mesh(w, &floor->transform, "wall", Primitive::RoundedBox, wall, {-5.15f, 0.35f, 2},
         {0.3f, 0.7f, 22})
        ->rounding = 0.12f;
    Mesh(w, &floor->transform, "wall", Primitive::RoundedBox, wall, {5.15f, 0.35f, 2},
         {0.3f, 0.7f, 22})
        ->rounding = 0.12f;
    Mesh(w, &floor->transform, "wall", Primitive::RoundedBox, wall, {0, 0.35f, 13.15f},
         {10.6f, 0.7f, 0.3f})
        ->rounding = 0.12f;
    for (float x : {-4.4f, 4.4f}) {
        Mesh(w, &floor->transform, "pot", Primitive::Cylinder, Rgb(240, 150, 110),
             {x, 0.25f, -8.2f}, {0.5f, 0.5f, 0.5f});
        Mesh(w, &floor->transform, "plant", Primitive::Sphere, Rgb(110, 200, 120),
             {x, 0.75f, -8.2f}, {0.8f, 0.7f, 0.8f});
    }
}

void ScreenUi(World& w) {
    GameObject* root = w.CreateObject("ScreenCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    // The sizes and offsets below are in units of this 1080 by 1920 portrait screen. A 540 by 960
    // window is half of it both ways, so the 110 high money panel takes 55 pixels there.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    Transform* c = &root->transform;
    // Money and gems at the top.
    GameObject* money = widgets::Rect(w, "money", c,
                                      {.size = {380, 110},
                                       .at = {36, -40},
                                       .anchor = {0, 1},
                                       .pivot = {0, 1},
                                       .fromAnchor = true});
    AddImage(money, "panel", Rgb(255, 255, 255, 235));
    AddImage(widgets::Rect(w, "coin", &money->transform,
                           {.size = {84, 84},
                            .at = {14, 0},
                            .anchor = {0, 0.5f},
                            .pivot = {0, 0.5f},
                            .fromAnchor = true}),
             "coin", Color::White());
    AddText(widgets::Rect(w, "amount", &money->transform,
                          {.size = {260, 100},
                           .at = {-16, 0},
                           .anchor = {1, 0.5f},
                           .pivot = {1, 0.5f},
                           .fromAnchor = true}),
            "12.5K", 64, Rgb(60, 64, 80), Alignment::MiddleCenter);
    // Mirrors the money panel: anchor and pivot are both the top right corner, so the offsets are
    // negative to move left and down. The two panels end 150 below the top edge, and the task
    // panel starts at 176.
    GameObject* gems = widgets::Rect(w, "gems", c,
                                     {.size = {260, 110},
                                      .at = {-36, -40},
                                      .anchor = {1, 1},
                                      .pivot = {1, 1},
                                      .fromAnchor = true});
    AddImage(gems, "panel", Rgb(255, 255, 255, 235));
    AddImage(widgets::Rect(w, "gem", &gems->transform,
                           {.size = {76, 76},
                            .at = {16, 0},
                            .anchor = {0, 0.5f},
                            .pivot = {0, 0.5f},
                            .fromAnchor = true}),
             "gem", Color::White());
    AddText(widgets::Rect(w, "amount", &gems->transform,
                          {.size = {150, 100},
                           .at = {-16, 0},
                           .anchor = {1, 0.5f},
                           .pivot = {1, 0.5f},
                           .fromAnchor = true}),
            "36", 64, Rgb(60, 64, 80), Alignment::MiddleCenter);
    // A task with its progress bar, and the upgrade button at the bottom.
    GameObject* task = widgets::Rect(w, "task", c,
                                     {.size = {1000, 170},
                                      .at = {0, -176},
                                      .anchor = {0.5f, 1},
                                      .pivot = {0.5f, 1},
                                      .fromAnchor = true});
    AddImage(task, "panel", Rgb(255, 255, 255, 240));
    AddImage(widgets::Rect(w, "icon", &task->transform,
                           {.size = {100, 100},
                            .at = {24, 0},
                            .anchor = {0, 0.5f},
                            .pivot = {0, 0.5f},
                            .fromAnchor = true}),
             "heart", Color::White());
    AddText(widgets::Rect(w, "title", &task->transform,
                          {.size = {560, 70},
                           .at = {146, -18},
                           .anchor = {0, 1},
                           .pivot = {0, 1},
                           .fromAnchor = true}),
            "Treat 10 patients", 46, Rgb(60, 64, 80), Alignment::MiddleLeft);
    GameObject* track = widgets::Rect(w, "track", &task->transform,
                                      {.size = {540, 38},
                                       .at = {150, 34},
                                       .anchor = {0, 0},
                                       .pivot = {0, 0},
                                       .fromAnchor = true});
    AddImage(track, "rounded", Rgb(226, 230, 240));
    // Same size and corner as the track, so the fill amount alone sets the visible length. The 0.6
    // has to agree with the "6/10" text beside it, as nothing computes one from the other.
    AddImage(
        widgets::Rect(w, "fill", &track->transform,
                      {.size = {540, 38}, .anchor = {0, 0}, .pivot = {0, 0}, .fromAnchor = true}),
        "rounded", Rgb(110, 200, 120))
        ->SetFillAmount(0.6f);
    AddText(widgets::Rect(w, "count", &task->transform,
                          {.size = {120, 60},
                           .at = {700, 24},
                           .anchor = {0, 0},
                           .pivot = {0, 0},
                           .fromAnchor = true}),
            "6/10", 40, Rgb(90, 96, 120), Alignment::MiddleLeft);
    GameObject* go = widgets::Rect(w, "claim", &task->transform,
                                   {.size = {170, 100},
                                    .at = {-24, 0},
                                    .anchor = {1, 0.5f},
                                    .pivot = {1, 0.5f},
                                    .fromAnchor = true});
    AddImage(go, "rounded", Rgb(255, 180, 60), true);
    // The text goes on the button object itself, not on a child, so it is centred over the whole
    // button.
    AddText(go, "GO", 50, Color::White(), Alignment::MiddleCenter);

    GameObject* upgrade = widgets::Rect(w, "upgrade", c,
                                        {.size = {480, 130},
                                         .at = {0, 50},
                                         .anchor = {0.5f, 0},
                                         .pivot = {0.5f, 0},
                                         .fromAnchor = true});
    AddImage(upgrade, "rounded", Rgb(80, 190, 120), true);
    AddImage(widgets::Rect(w, "arrow", &upgrade->transform,
                           {.size = {74, 74},
                            .at = {40, 0},
                            .anchor = {0, 0.5f},
                            .pivot = {0, 0.5f},
                            .fromAnchor = true}),
             "arrow-up", Color::White());
    // The label box starts at x 120 (480 less 30 less 330), just past the arrow, which ends at
    // 114. A wider label box would run into the arrow.
    AddText(widgets::Rect(w, "label", &upgrade->transform,
                          {.size = {330, 110},
                           .at = {-30, 0},
                           .anchor = {1, 0.5f},
                           .pivot = {1, 0.5f},
                           .fromAnchor = true}),
            "Upgrade", 54, Color::White(), Alignment::MiddleCenter);
}

}  // namespace

void ShowcaseScene::Build(World& world, const Options& options) {
    // Comes before the Light is fetched, since the services include it. A caller may have
    // installed them already, as showcase_main does, and then this is a second call on the same
    // World.
    InstallServices(world);
    Light& light = world.Get<Light>();
    // Points down, to +x and to -z, so shadows fall to the right and towards the camera.
    light.direction = {0.45f, -1.0f, -0.3f};

    GameObject* cam = world.CreateObject("Main Camera");
    // The camera stands in front at z -12 and looks to +z, so a larger z is further back in the
    // picture. The position is set before LookAt, which needs it to work out the direction.
    cam->transform.SetPosition({0, 19.0f, -12.0f});
    cam->transform.LookAt({0, 0, 3.0f});
    cam->AddComponent<Camera>()->fieldOfView = 44.0f;

    Floor(world);

    GameObject* canvasObject = world.CreateObject("WorldCanvas");
    auto* worldCanvas = canvasObject->AddComponent<Canvas>();
    worldCanvas->renderMode = Canvas::RenderMode::WorldSpace;
    worldCanvas->faceCamera = true;
    // 100 canvas units make one world unit. The scale is set before any sign is placed, because
    // changing a parent's scale later would move children that already have their world position.
    canvasObject->transform.SetLocalScale(glm::vec3(0.01f));
    Transform* signs = &canvasObject->transform;
    int signCount = 0;
    // A positive worldSigns is an upper limit for signs and bars together, and the loop near the
    // end tops up to it, so the final count is exact. Zero means no practical limit and no topping
    // up; the default options then give 16: 9 machines, 3 desks, one queue sign, one bar, the lock
    // and the payment.
    const int maxSigns = options.worldSigns > 0 ? options.worldSigns : 1 << 30;

    // Machines in rows at the back (three to a row, five when there are many), each with its
    // upgrade sign.
    std::vector<glm::vec3> machineAt;
    // Nine machines make three rows of three, ten make two rows of five. At five columns the outer
    // centres are at x -3.9 and 3.9, and a plinth 1.7 wide still ends at 4.75, inside the walls at
    // 5.
    const int columns = options.machines > 9 ? 5 : 3;
    const float spacing = columns == 5 ? 1.95f : 3.2f;
    for (int i = 0; i < options.machines; ++i) {
        const int row = i / columns, col = i % columns;
        // Columns are centred on x 0, for example -3.2, 0 and 3.2. Row 0 is the furthest back at z
        // 11, and further rows come forward to 8.1 and 5.2.
        const glm::vec3 at(spacing * (float(col) - 0.5f * float(columns - 1)), 0,
                           11.0f - 2.9f * float(row));
        machineAt.push_back(at);
        // Adding the row shifts the kinds sideways. Without it, five columns would show the same
        // kind all the way down a column, since i % 5 is then the column.
        Machine(world, (i + row) % 5, at);
        if (signCount < maxSigns) {
            // The factor 7 shares no divisor with 12, so the first twelve machines get different
            // levels: 1, 8, 3, 10 and so on.
            Sign(world, signs, at + glm::vec3(0.0f, 2.0f, 0.5f), "arrow-up",
                 "Lv " + std::to_string(1 + (i * 7) % 12), Rgb(60, 150, 80), 0.8f);
            ++signCount;
        }
    }

    // Service desks with a doctor behind and a patient in front; a queue near the entrance.
    const int pairs = std::max(1, std::min(3, options.characters / 2));
    // Counts the characters placed at desks. There is at least one pair even when fewer than two
    // characters are asked for, and at most three: 9 characters make three pairs and leave 3 for
    // the loop after this one.
    int made = 0;
    for (int p = 0; p < pairs; ++p) {
        const float x = -3.2f + 3.2f * float(p);
        Mesh(world, nullptr, "desk", Primitive::RoundedBox, Rgb(255, 255, 255), {x, 0.4f, -0.8f},
             {1.9f, 0.8f, 0.7f})
            ->rounding = 0.14f;
        Mesh(world, nullptr, "desk top", Primitive::RoundedBox, Rgb(120, 200, 220),
             {x, 0.82f, -0.8f}, {2.0f, 0.08f, 0.8f})
            ->rounding = 0.04f;
        Mesh(world, nullptr, "mat", Primitive::Cylinder, Rgb(255, 226, 150), {x, 0.015f, -2.1f},
             {1.1f, 0.03f, 1.1f})
            ->castShadows = false;
        // Doctor and patient face each other across the desk at z -0.8: the doctor turned to -z,
        // the patient to +z.
        Character(world, true, p, {x, 0, 0.2f}, 180);
        Character(world, false, p, {x, 0, -2.1f}, 0);
        made += 2;
        // Coins paid onto the desk.
        for (int k = 0; k < 3; ++k) {
            // The desk top ends at y 0.86, and the first coin, 0.06 thick and centred at 0.9 in
            // height, clears it. The step of 0.07 leaves a thin gap, so the coins read as
            // separate.
            Mesh(world, nullptr, "coin", Primitive::Cylinder, Rgb(255, 200, 60),
                 {x + 0.6f, 0.9f + 0.07f * float(k), -0.8f}, {0.3f, 0.06f, 0.3f}, 0.7f);
        }
        if (signCount < maxSigns) {
            Sign(world, signs, {x, 2.3f, -2.1f}, kKinds[p % 5].icon,
                 std::string("X").append(std::to_string(1 + p % 3)), Rgb(60, 64, 80));
            ++signCount;
        }
    }
    // The rest: patients queueing and doctors walking to the machines.
    for (int i = made; i < options.characters; ++i) {
        // Numbers the remaining characters from 0, so their pattern doesn't depend on how many
        // pairs there are.
        const int k = i - made;
        // Every third one becomes a walking doctor, but with no machines it joins the queue, which
        // also avoids a modulo by zero. With nine machines, k 2 goes to index 8 and k 5 to index
        // 5.
        if (k % 3 == 2 && !machineAt.empty()) {
            const glm::vec3 m = machineAt[size_t(2 * k + 4) % machineAt.size()];
            Character(world, true, k, m + glm::vec3(0.2f, 0, -1.2f), 20, true);
            if (signCount < maxSigns) {
                // Hangs above the machine's own sign, 2.45 against 2.0, so both can be read. The
                // fill runs from 0.35 to 0.75 with k; k 2 gives 0.55.
                Bar(world, signs, m + glm::vec3(0, 2.45f, -0.6f), 0.35f + 0.1f * float(k % 5));
                ++signCount;
            }
        } else {
            // A grid of five places across and three rows back, from z -4.1 to -6.7. Numbers taken
            // by walking doctors leave their place empty, and the places repeat after 15.
            const float x = -2.4f + 1.15f * float(k % 5);
            const float z = -4.1f - 1.3f * float((k / 5) % 3);
            // The added 3 continues after the varieties 0 to 2 used at the desks, so the first in
            // the queue look different from those patients.
            Character(world, false, k + 3, {x, 0, z}, 10.0f * float(k % 3) - 10.0f);
            if (signCount < maxSigns && k % 2 == 0) {
                Sign(world, signs, {x, 2.3f, z}, kKinds[k % 5].icon,
                     std::string("X").append(std::to_string(1 + k % 3)), Rgb(60, 64, 80));
                ++signCount;
            }
        }
    }

    // A locked area: a see-through floor patch with its price sign and a puff.
    Mesh(world, nullptr, "locked", Primitive::RoundedBox, Color(0.55f, 0.6f, 0.75f, 0.35f),
         {3.2f, 0.05f, 2.6f}, {2.6f, 0.1f, 2.0f}, 0.0f)
        ->castShadows = false;
    if (signCount < maxSigns) {
        Sign(world, signs, {3.2f, 1.3f, 2.6f}, "lock", "2.5K", Rgb(200, 120, 20));
        ++signCount;
    }
    // The money just paid over the first patient.
    if (signCount < maxSigns) {
        Sign(world, signs, {-3.2f, 3.5f, -1.4f}, "coin", std::string("+").append(Money(250)),
             Rgb(220, 150, 20));
        ++signCount;
    }
    // Extra signs when a count was asked for (the benchmark's crowd of signs).
    for (int i = 0; signCount < options.worldSigns; ++i, ++signCount) {
        // i starts at 0 whatever signCount is, so the grid fills from its first place: x -4 to 4
        // in fives, twelve rows from z -6 to 10.5, then over again. With 60 signs asked for and
        // the other options at their defaults, this adds 44.
        const float x = -4.0f + 2.0f * float(i % 5), z = -6.0f + 1.5f * float((i / 5) % 12);
        Sign(world, signs, {x, 2.6f, z}, kKinds[i % 5].icon, Money(100 + 375 * i), Rgb(60, 64, 80));
    }

    if (options.particles) {
        GameObject* puff = world.CreateObject("unlock puff");
        // Same x and z as the locked patch, so the puff rises from its middle.
        puff->transform.SetPosition({3.2f, 0.2f, 2.6f});
        auto* p =
            puff->AddComponent<ParticleBurst>(ParticleBurst::Style::Puff, Rgb(255, 250, 235), 22);
        p->duration = 1.0f;
        p->size = 0.7f;
        // Started after duration and size are set, so the burst begins with these values and not
        // its defaults.
        p->Play();
        GameObject* sparkle = world.CreateObject("paid sparkles");
        // At x 3.8 and z -0.8, the coin pile on the third desk (3.2 plus 0.6). The place is fixed
        // and doesn't follow the number of desks.
        sparkle->transform.SetPosition({3.8f, 1.0f, -0.8f});
        auto* s = sparkle->AddComponent<ParticleBurst>(ParticleBurst::Style::Sparkle,
                                                       Rgb(255, 220, 80), 14);
        s->duration = 1.2f;
        s->speed = 3.0f;
        s->size = 0.28f;
        s->Play();
    }
    ScreenUi(world);
}
