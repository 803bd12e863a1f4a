// Draws small known scenes through the real renderer (SDL's offscreen driver when there is no
// display) and checks the colours of chosen pixels of the resolved picture.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/graphics/CharacterLook.h"
#include "engine/graphics/Icons.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// The window is made with exactly this many pixels, and several checks read fixed columns and
// rows. A different width moves widgets anchored on the right, such as the label whose middle is
// expected at column 420, so the two must be changed together.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kRows = kHeight;

using Pixel = std::array<uint8_t, 4>;

// The renderer's lighting for a surface facing up, seen from above, without highlight:
// colour^2 * (sky ambient + light * cos(angle) * (shadowed ? 1 - strength : 1)), then the root.
int ExpectedChannel(float base, const eng::Light& light, bool shadowed) {
    // The normal of a surface facing up is (0, 1, 0), so its dot product with the direction
    // towards the light is just l.y. A light from below gives a negative value, which is cut to
    // zero so that it adds nothing.
    const glm::vec3 l = -light.unitDirection();
    const float ndl = std::max(l.y, 0.0f);
    const float direct = light.intensity * ndl * (shadowed ? 1.0f - light.shadowStrength : 1.0f);
    // Only the red part of the sky ambient is read and the light's colour is left out, so the
    // result holds for grey ambient under white light. Example: direction (0.5, -1, 0) gives ndl
    // 0.894, and with intensity 0.8, ambient 0.5 and base 0.8 the lit value is sqrt(0.64 * 1.216)
    // * 255, about 225. With shadow strength 0.6 it is about 181.
    const float linear = base * base * (light.skyAmbient.r + direct);
    // Nothing is clamped here: a bright base can give more than 255, which no pixel can reach.
    // Under the first test's light, 0.9 gives 253 and still fits, while 1.0 would give 281.
    return int(std::lround(std::sqrt(linear) * 255.0f));
}

// Compares red, green and blue and leaves alpha out. The checks are not fatal, so one run reports
// each wrong channel and the test goes on to its next pixel.
void ExpectColor(const Pixel& p, int r, int g, int b, int tolerance, const char* what) {
    EXPECT_NEAR(p[0], r, tolerance) << what;
    EXPECT_NEAR(p[1], g, tolerance) << what;
    EXPECT_NEAR(p[2], b, tolerance) << what;
}

// One window and one renderer serve the whole suite, while googletest builds a new fixture object,
// and so a new world, for each test. Scene objects therefore never leak from one test to the next,
// but renderer state such as the overlay does unless the test puts it back.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::Window::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.resizable = false;
        window_ = std::make_unique<eng::Window>(o);
        renderer_ = std::make_unique<eng::Renderer>(*window_);
    }
    static void TearDownTestSuite() {
        // The renderer was built on a reference to the window, so it has to go first.
        renderer_.reset();
        window_.reset();
    }

    void SetUp() override {
        // Pixel positions are computed from kWidth and kHeight, so a scaled drawable would make
        // the tests read the wrong places. A fatal failure in SetUp makes googletest skip the test
        // body.
        ASSERT_EQ(window_->drawableSize(), glm::ivec2(kWidth, kHeight))
            << "the test needs a 1:1 pixel window";
        // The store is installed and opened before the services, the same order the runtime test
        // uses. Each test opens its own, so no saved value carries over to the next one.
        world.Install<eng::KeyValueStore>().Open(eng::KeyValueStore::kInMemory);
        eng::InstallServices(world);
        world.Install<eng::Screen>().SetSize(kWidth, kHeight);
    }

    // A camera 10 m above the origin looking straight down: screen up is +z, right is +x.
    eng::Camera* TopCamera() {
        // With a vertical field of 40 degrees the floor at y = 0 is seen about 3.64 m up and down
        // from the centre (10 * tan 20) and, at 540:960, about 2.05 m left and right. Test objects
        // meant to be in view must stay within that.
        eng::GameObject* cam = world.CreateObject("camera");
        cam->transform.SetPosition({0, 10, 0});
        cam->transform.SetLocalEulerAngles({90, 0, 0});
        auto* c = cam->AddComponent<eng::Camera>();
        c->fieldOfView = 40.0f;
        return c;
    }

    // The dimensions go into the renderer's own size and leave the transform's scale alone, so a
    // test can change either one by itself. The object belongs to the world and the caller must
    // not delete it.
    eng::MeshRenderer* Add(eng::Primitive p, const eng::Color& c, glm::vec3 pos, glm::vec3 size) {
        eng::GameObject* o = world.CreateObject("thing");
        o->transform.SetPosition(pos);
        auto* r = o->AddComponent<eng::MeshRenderer>(p, eng::Material::Of(c, 0.0f));
        r->size = size;
        return r;
    }

    eng::GameObject* ScreenCanvas() {
        eng::GameObject* root = world.CreateObject("screen");
        auto* canvas = root->AddComponent<eng::Canvas>();
        // The reference equals the real screen, so widget sizes and offsets can be read directly
        // as pixels in the checks.
        canvas->referenceResolution = {float(kWidth), float(kHeight)};
        canvas->matchWidthOrHeight = 0.0f;  // one canvas unit is one pixel at this width
        return root;
    }

    // A widget at the top-left (anchor (0,1)) or top-right (anchor (1,1)) corner.
    eng::GameObject* Widget(eng::Transform* parent, glm::vec2 anchor, glm::vec2 at,
                            glm::vec2 size) {
        eng::GameObject* o = world.CreateObject("widget", parent);
        auto* r = o->AddComponent<eng::RectTransform>();
        // Anchors and pivot share one point, so the offset runs from the parent's corner to the
        // same corner of the widget. Canvas y points up: at the top-left, offset (20, -20) with
        // size (200, 100) covers columns 20 to 220 and rows 20 to 120 of the picture.
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        r->sizeDelta = size;
        r->SetAnchoredPosition(at);
        return o;
    }

    eng::Bitmap Draw(int frames = 1) {
        // All the frames are simulated first and only the last state is rendered, so the picture
        // and the renderer's stats describe that one moment. Draw(12) is twelve steps but a single
        // picture.
        world.RunFrames(frames);
        renderer_->Render(world);
        eng::Bitmap img = renderer_->Screenshot();
        // IDLEWARD_TEST_PICTURES=folder keeps the pictures for a look.
        if (const char* dir = std::getenv("IDLEWARD_TEST_PICTURES")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The file is named after the test alone, so a test that draws several times keeps
            // only its last picture.
            img.WritePng(std::string(dir) + "/" + info->name() + ".png");
        }
        return img;
    }

    // The picture's pixel (column, row from the top) where a world point is seen.
    static glm::ivec2 PixelOf(const eng::Camera& cam, glm::vec3 p) {
        const glm::vec3 s = cam.WorldToScreenPoint(p);
        // Screen points count up from the bottom and picture rows count down from the top, hence
        // the flip. The origin under TopCamera is at screen (270, 480) and lands on column 270,
        // row 479.
        return {int(std::floor(s.x)), kHeight - 1 - int(std::floor(s.y))};
    }
    static Pixel At(const eng::Bitmap& img, glm::ivec2 p) { return img.At(p.x, p.y); }

    static std::unique_ptr<eng::Window> window_;
    static std::unique_ptr<eng::Renderer> renderer_;
    eng::World world;
};

std::unique_ptr<eng::Window> RenderTest::window_;
std::unique_ptr<eng::Renderer> RenderTest::renderer_;

TEST_F(RenderTest, KnownScenePixels) {
    eng::Light& light = world.Install<eng::Light>();
    // The light moves 0.5 m sideways for each metre it falls, so the top of the 1 m box throws its
    // shadow half a metre beyond the box's side.
    light.direction = {0.5f, -1.0f, 0.0f};  // the shadow falls towards +x
    light.color = eng::Color::White();
    light.intensity = 0.8f;
    light.skyAmbient = light.groundAmbient = {0.5f, 0.5f, 0.5f, 1.0f};
    light.shadowStrength = 0.6f;
    eng::Camera* cam = TopCamera();

    // The floor only receives shadows here.
    Add(eng::Primitive::Plane, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {20, 1, 20})->castShadows = false;
    eng::MeshRenderer* box = Add(eng::Primitive::Box, {0.9f, 0.1f, 0.1f}, {0, 0.5f, 0}, {1, 1, 1});
    box->transform().SetLocalEulerAngles({0, 30, 0});  // slanted edges show the smoothing

    // A small green world widget inside the box: world UI is drawn over the 3D scene.
    eng::GameObject* wc = world.CreateObject("world canvas");
    wc->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::WorldSpace;
    wc->transform.SetLocalScale(glm::vec3(0.01f));
    eng::GameObject* sign = Widget(&wc->transform, {0.5f, 0.5f}, {0, 0}, {30, 30});
    sign->AddComponent<eng::Image>()->color = {0.1f, 0.8f, 0.2f, 1.0f};
    // This world position replaces the anchored one given to Widget. At canvas scale 0.01 the 30
    // unit square is 0.3 m wide and sits in the middle of the box, where a depth test would hide
    // it.
    sign->transform.SetPosition({0, 0.5f, 0});
    sign->transform.SetLocalEulerAngles({90, 0, 0});  // facing the camera above

    // A blue panel at the top-left and a big dark "I" at the top-right of the screen.
    eng::GameObject* screen = ScreenCanvas();
    eng::GameObject* panel = Widget(&screen->transform, {0, 1}, {20, -20}, {200, 100});
    auto* panelImage = panel->AddComponent<eng::Image>();
    panelImage->icon = "panel";
    panelImage->color = {0.2f, 0.4f, 0.9f, 1.0f};
    eng::GameObject* label = Widget(&screen->transform, {1, 1}, {-20, -20}, {200, 200});
    auto* text = label->AddComponent<eng::Text>();
    text->text = "I";
    text->fontSize = 160;
    text->alignment = eng::Alignment::MiddleCenter;
    text->color = {0.1f, 0.1f, 0.1f, 1.0f};

    const eng::Bitmap img = Draw();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    const int litFloor = ExpectedChannel(0.8f, light, false);
    const int shadowFloor = ExpectedChannel(0.8f, light, true);
    // The point lies low in the picture, at about column 72 and row 743, clear of both the panel
    // and the label at the top.
    ExpectColor(At(img, PixelOf(*cam, {-1.5f, 0, -2.0f})), litFloor, litFloor, litFloor, 6,
                "lit floor");
    // At z = 0 the turned box ends at x = 0.5 / cos 30, about 0.58, and its shadow reaches about
    // 1.08. From above, the box's top edge hides the floor up to about 0.64, so 0.75 is both
    // visible and in shadow.
    ExpectColor(At(img, PixelOf(*cam, {0.75f, 0, 0})), shadowFloor, shadowFloor, shadowFloor, 6,
                "floor in the box's shadow");
    // The other side of the box is not in its shadow.
    ExpectColor(At(img, PixelOf(*cam, {-0.75f, 0, 0})), litFloor, litFloor, litFloor, 6,
                "floor on the lit side");
    // The sample is off centre because the world widget covers about 0.15 m on each side of the
    // middle. The top faces up like the floor, so the same formula applies.
    ExpectColor(At(img, PixelOf(*cam, {-0.25f, 1.0f, -0.25f})), ExpectedChannel(0.9f, light, false),
                ExpectedChannel(0.1f, light, false), ExpectedChannel(0.1f, light, false), 6,
                "top of the box");
    // Widgets are not lit, so the expected bytes are the plain colour times 255: 0.1, 0.8 and 0.2
    // give 26, 204 and 51.
    ExpectColor(At(img, PixelOf(*cam, {0, 0.5f, 0})), 26, 204, 51, 3, "world widget over the box");

    // Panel: its colour inside, a rounded (empty) corner, its soft shadow just below it.
    ExpectColor(img.At(120, 70), 51, 102, 230, 2, "panel centre");
    // One pixel inside the panel's rectangle, which starts at (20, 20): a square corner would show
    // the panel's blue here.
    const Pixel corner = img.At(21, 21);
    EXPECT_FALSE(std::abs(corner[2] - 230) < 10 && std::abs(corner[0] - 51) < 10)
        << "panel corner is rounded";
    // The panel ends at row 120, so this is a few pixels below it. The floor must be clearly
    // darker than its lit value yet far from black.
    const Pixel belowPanel = img.At(120, 124);
    EXPECT_LT(belowPanel[0], litFloor - 8) << "panel shadow";
    EXPECT_GT(belowPanel[0], 100) << "panel shadow is soft";

    // Text: the stem of the I is dark, the box beside it shows the floor.
    ExpectColor(img.At(420, 120), 26, 26, 26, 4, "glyph stem");
    // Column 360 is still inside the label's rectangle, which spans 320 to 520, so this also shows
    // that a text draws no background.
    ExpectColor(img.At(360, 120), litFloor, litFloor, litFloor, 6, "beside the glyph");

    // Multisampling: the box's slanted edges blend into the floor.
    const int row = PixelOf(*cam, {0, 1.0f, 0.3f}).y;
    int blended = 0;
    for (int x = 0; x < kWidth; ++x) {
        const Pixel p = img.At(x, row);
        // The plain box has green near 28 and the lit floor near 225, so the green range picks out
        // mixtures of the two. Asking for more red than green drops the greys of floor and shadow.
        if (p[1] > 60 && p[1] < 180 && p[0] > p[1] + 20) ++blended;
    }
    EXPECT_GE(blended, 2) << "smooth edges on row " << row;
}

TEST_F(RenderTest, IconsShowTheirPicturesAtFullSizeAndShrunk) {
    // A coin of two golds, its centre as painted, and the coin drawn at its own size and at a
    // quarter.
    eng::Icons& icons = world.Install<eng::Icons>();
    icons.Add("coin", [](eng::IconCanvas& c) {
        c.Fill(
            [](glm::vec2 p) {
                return eng::sdf::Circle(p, {0, 0}, 0.84f);
            },
            {0.91f, 0.63f, 0.14f, 1.0f});
        c.Fill(
            [](glm::vec2 p) {
                return eng::sdf::Circle(p, {0, 0.04f}, 0.74f);
            },
            {1.0f, 0.81f, 0.25f, 1.0f});
    });
    const int n = eng::Icons::kCell;
    std::vector<uint8_t> painted(size_t(n) * size_t(n) * 4);
    ASSERT_TRUE(icons.Paint("coin", painted.data(), n * 4));
    // The expected colour is read from the painted cell and not written as constants. The middle
    // of the cell lies inside both circles, so it shows the lighter gold that was filled last.
    const uint8_t* centre = &painted[(size_t(n / 2) * size_t(n) + size_t(n / 2)) * 4];
    eng::GameObject* screen = ScreenCanvas();
    struct Case {
        float size;
        glm::vec2 at;
    };
    const Case cases[] = {{float(n), {100, -100}}, {float(n) / 4.0f, {300, -100}}};
    for (const Case& c : cases) {
        eng::GameObject* o = Widget(&screen->transform, {0, 1}, c.at, {c.size, c.size});
        o->AddComponent<eng::Image>()->icon = "coin";
    }
    const eng::Bitmap img = Draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The widget's pivot is its top-left corner; its centre is half its size further in.
        const Pixel p = img.At(int(c.at.x + c.size / 2), int(-c.at.y + c.size / 2));
        ExpectColor(p, centre[0], centre[1], centre[2], 12, "coin centre");
    }
}

TEST_F(RenderTest, DrawCallsDoNotGrowWithTheNumberOfObjects) {
    TopCamera();
    // Each step adds three drawn meshes: a box, a body and a head. Positions fill rows of ten from
    // x = -2 to 1.6, and the colours vary so that the draw call check also covers objects of
    // different colours.
    const auto populate = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const glm::vec3 at(float(i % 10) * 0.4f - 2.0f, 0.2f, float(i / 10) * 0.4f - 2.0f);
            Add(eng::Primitive::RoundedBox, {0.2f + 0.01f * float(i % 50), 0.5f, 0.8f}, at,
                {0.3f, 0.3f, 0.3f});
            eng::GameObject* ch = world.CreateObject("character");
            ch->transform.SetPosition(at + glm::vec3(0.1f, 0, 0.1f));
            ch->AddComponent<eng::CharacterLook>();
            auto* body = world.CreateObject("body", &ch->transform)
                             ->AddComponent<eng::MeshRenderer>(eng::Primitive::Capsule);
            body->size = {0.1f, 0.3f, 0.1f};
            world.CreateObject("head", &ch->transform)
                ->AddComponent<eng::MeshRenderer>(eng::Primitive::Sphere)
                ->size = glm::vec3(0.1f);
        }
    };
    populate(4);
    Draw();
    const eng::FrameStats few = renderer_->stats();
    // These are added to the first 4, making 80 groups and 240 meshes, twenty times the first
    // picture. The first four of them stand exactly on the earlier ones and still count.
    populate(76);
    Draw();
    const eng::FrameStats many = renderer_->stats();
    EXPECT_EQ(few.objects, 12);
    EXPECT_EQ(many.objects, 240);
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    // An exact factor needs every copy to take the same mesh detail in both pictures, which is why
    // all groups have the same sizes.
    EXPECT_EQ(many.triangles, few.triangles * 20);
}

TEST_F(RenderTest, ThingsOutOfViewAreSkippedButStillCastShadowsIntoIt) {
    eng::Light& light = world.Install<eng::Light>();
    light.direction = {1.0f, -1.0f, 0.0f};
    light.color = eng::Color::White();
    light.intensity = 0.8f;
    light.skyAmbient = light.groundAmbient = {0.5f, 0.5f, 0.5f, 1.0f};
    light.shadowStrength = 0.6f;
    eng::Camera* cam = TopCamera();
    Add(eng::Primitive::Plane, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {40, 1, 40})->castShadows = false;
    // Far to the left of the view, 3 m up: its shadow falls at x = -1.5.
    Add(eng::Primitive::Sphere, {0.9f, 0.1f, 0.1f}, {-4.5f, 3.0f, 0}, glm::vec3(1.0f));
    const eng::Bitmap img = Draw();
    // The count covers what the camera draws; the ball is drawn for the shadow and is not
    // included.
    EXPECT_EQ(renderer_->stats().objects, 1) << "only the floor is in view";
    const int shadowFloor = ExpectedChannel(0.8f, light, true);
    const int litFloor = ExpectedChannel(0.8f, light, false);
    ExpectColor(At(img, PixelOf(*cam, {-1.5f, 0, 0})), shadowFloor, shadowFloor, shadowFloor, 6,
                "the shadow of the ball out of view");
    ExpectColor(At(img, PixelOf(*cam, {-1.5f, 0, 1.5f})), litFloor, litFloor, litFloor, 6,
                "beside that shadow");
}

TEST_F(RenderTest, ThingsSmallOnTheScreenTakeCoarseMeshes) {
    TopCamera();
    eng::MeshRenderer* ball =
        Add(eng::Primitive::Sphere, eng::Color::White(), {0, 0, 0}, glm::vec3(2.0f));
    ball->castShadows = false;  // the camera's meshes only (shadows are always coarse)
    Draw();
    // The stats are replaced by the next picture, so each number is copied out before drawing
    // again.
    const long long near = renderer_->stats().triangles;
    ball->size = glm::vec3(0.1f);  // about 7 pixels across
    Draw();
    const long long small = renderer_->stats().triangles;
    EXPECT_LT(small * 2, near);
    // A box has one mesh at every size.
    ball->mesh = eng::Primitive::Box;
    Draw();
    const long long smallBox = renderer_->stats().triangles;
    ball->size = glm::vec3(2.0f);
    Draw();
    EXPECT_EQ(renderer_->stats().triangles, smallBox);
}

TEST_F(RenderTest, ShadowsAreCastWithTheCoarseMeshWhateverTheSizeOnTheScreen) {
    TopCamera();
    eng::MeshRenderer* r =
        Add(eng::Primitive::Sphere, eng::Color::White(), {0, 0, 0}, glm::vec3(2.0f));
    for (eng::Primitive p : {eng::Primitive::Sphere, eng::Primitive::Capsule,
                             eng::Primitive::RoundedBox, eng::Primitive::Box}) {
        SCOPED_TRACE(std::string(eng::PrimitiveName(p)));
        r->mesh = p;
        // The previous round leaves the object small, so size and shadow are set again before
        // measuring.
        r->size = glm::vec3(2.0f);
        r->castShadows = false;
        Draw();
        const long long nearLit = renderer_->stats().triangles;
        r->castShadows = true;
        Draw();
        // The triangle count holds the camera's meshes and the shadow's together. Nothing else
        // changed between the two pictures, so the difference is the mesh used for the shadow.
        const long long nearShadow = renderer_->stats().triangles - nearLit;
        r->castShadows = false;
        r->size = glm::vec3(0.1f);  // small on the screen: the camera takes the coarse mesh
        Draw();
        const long long coarse = renderer_->stats().triangles;
        EXPECT_EQ(nearShadow, coarse) << "near the camera it still casts with the coarse mesh";
        // The box has a single mesh, so its coarse count equals its near count and the comparison
        // would fail.
        if (p != eng::Primitive::Box) {
            EXPECT_LT(coarse * 2, nearLit);
        }
    }
}

TEST_F(RenderTest, HiddenDisabledAndScaledAwayObjectsAreNotDrawn) {
    TopCamera();
    // All in view, in a row along z.
    const auto at = [](int i) { return glm::vec3(0, 0, -2.5f + float(i)); };
    const glm::vec3 size(0.5f);
    Add(eng::Primitive::Box, eng::Color::White(), at(0), size);
    Add(eng::Primitive::Box, eng::Color::White(), at(1), size)->gameObject().SetActive(false);
    Add(eng::Primitive::Box, eng::Color::White(), at(2), size)->enabled = false;
    Add(eng::Primitive::Box, eng::Color::White(), at(3), size)
        ->transform()
        .SetLocalScale(glm::vec3(0.0f));
    Add(eng::Primitive::Box, {1, 1, 1, 0}, at(4), size);
    Add(eng::Primitive::Box, {1, 1, 1, 0.5f}, at(5), size);  // see-through: drawn
    Draw();
    // Of the six boxes only the first and the half transparent one count. The others are inactive,
    // disabled, scaled to zero or fully transparent.
    EXPECT_EQ(renderer_->stats().objects, 2);
    // Out of view: not drawn either.
    Add(eng::Primitive::Box, eng::Color::White(), {8, 0, 0}, size);
    Draw();
    EXPECT_EQ(renderer_->stats().objects, 2);
}

TEST_F(RenderTest, WalkingCharactersBobInThePictureOnly) {
    eng::Camera* cam = world.CreateObject("camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 1, -6});  // side view: the bob shows as height
    cam->fieldOfView = 30.0f;
    // Against black, the white head is the only bright thing, which is what topRow looks for.
    world.Install<eng::Light>().background = {0, 0, 0, 1};
    eng::GameObject* ch = world.CreateObject("walker");
    auto* look = ch->AddComponent<eng::CharacterLook>();
    look->bobHeight = 0.2f;
    auto* animator = ch->AddComponent<eng::Animator>();
    auto* head = world.CreateObject("head", &ch->transform)
                     ->AddComponent<eng::MeshRenderer>(eng::Primitive::Sphere,
                                                       eng::Material::Of({1, 1, 1}, 0, 1));
    // The offset lifts only the drawn mesh by a metre. The head's transform stays at the origin,
    // as checked near the end.
    head->offset = {0, 1.0f, 0};
    head->size = glm::vec3(0.4f);

    // Returns the first row from the top with a bright pixel, so a smaller number means higher up.
    // It gives -1 when nothing is bright, which the check on standing turns into a failure.
    const auto topRow = [&](const eng::Bitmap& img) {
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                if (img.At(x, y)[0] > 128) return y;
            }
        }
        return -1;
    };
    const auto highestOver = [&](int frames) {
        // One past the last row, so any real row replaces it.
        int best = kRows;
        for (int i = 0; i < frames; ++i) best = std::min(best, topRow(Draw()));
        return best;
    };
    animator->SetBool("idle", true);
    const int standing = topRow(Draw());
    ASSERT_GT(standing, 0);
    EXPECT_GE(highestOver(60), standing - 12) << "standing idle, the head only breathes";

    animator->SetBool("idle", false);
    animator->SetBool("walk", true);
    // About 3.2 m of height fill 960 rows at the head's distance, so a bob of 0.2 m is about 60
    // rows. Asking for half of that leaves room for frames that miss the exact peak.
    EXPECT_LT(highestOver(40), standing - 30)
        << "the head rises by the bob (60 pixels) while walking";
    EXPECT_EQ(ch->transform.position(), glm::vec3(0.0f)) << "the game's transform does not move";
    EXPECT_EQ(head->transform().position(), glm::vec3(0.0f));

    // A switched-off animator freezes the pose where it is.
    animator->enabled = false;
    const int frozen = topRow(Draw());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(topRow(Draw()), frozen);
}

TEST_F(RenderTest, ParticleBurstsAreDrawnWhilePlaying) {
    TopCamera();
    world.Install<eng::Light>().background = {0, 0, 0, 1};
    eng::GameObject* o = world.CreateObject("burst");
    o->transform.SetPosition({0, 1, 0});
    auto* burst = o->AddComponent<eng::ParticleBurst>(eng::ParticleBurst::Style::Puff,
                                                      eng::Color::White(), 20);
    burst->duration = 0.5f;
    const auto brightPixels = [](const eng::Bitmap& img) {
        int n = 0;
        for (int y = 0; y < img.height; y += 2) {
            // Looks at every second pixel in both directions, so the count is about a quarter of
            // the bright area.
            for (int x = 0; x < img.width; x += 2) n += img.At(x, y)[0] > 60 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(brightPixels(Draw()), 0);
    burst->Play();
    EXPECT_GT(brightPixels(Draw(12)), 50);
    // Must be read before the next Draw, which replaces the stats; 20 is the count given to the
    // burst.
    EXPECT_EQ(renderer_->stats().particles, 20);
    EXPECT_EQ(brightPixels(Draw(60)), 0) << "over after half a second";
}

TEST_F(RenderTest, ScreenshotIsWrittenAsPng) {
    TopCamera();
    world.Install<eng::Light>().background = {0.2f, 0.4f, 0.6f, 1};
    const eng::Bitmap img = Draw();
    const std::string path = ::testing::TempDir() + "idleward_render_test.png";
    ASSERT_TRUE(img.WritePng(path));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, which the byte
    // offsets below rely on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(data[0], img.At(0, 0)[0]);
    // The blue byte of the last pixel: skip h - 1 full rows and w - 1 pixels of 4 bytes each, then
    // 2 more bytes.
    EXPECT_EQ(data[(size_t(h - 1) * size_t(w) + size_t(w - 1)) * 4 + 2], img.At(w - 1, h - 1)[2]);
    // Byte 2 is the blue of the first pixel, and the background's 0.6 * 255 is 153.
    EXPECT_NEAR(data[2], 153, 2);
    stbi_image_free(data);
    std::remove(path.c_str());
    EXPECT_FALSE(img.WritePng("/nonexistent-folder/x.png"));
}

TEST_F(RenderTest, WindowLoopFeedsInputPausesNothingAndCommitsOnSuspend) {
    TopCamera();
    eng::WindowLoop loop(*window_, *renderer_, world);
    int suspended = 0;
    loop.onSuspend = [&] { ++suspended; };
    eng::WindowLoop::Options o;
    o.frames = 3;
    o.fixedStep = true;
    o.present = false;
    const int64_t before = world.clock().now();
    EXPECT_EQ(loop.Run(o), 3);
    // With a fixed step the clock moves by exactly one step per frame, however long the frames
    // really take.
    EXPECT_EQ(world.clock().now() - before, 3 * world.clock().fixedStep());
    EXPECT_EQ(suspended, 1) << "the save is committed when the loop ends";

    // The left button is touch 0, in pixels from the bottom-left.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 200;
    // Pushed events wait in SDL's queue, so all three are in place before the single frame that
    // handles them.
    SDL_PushEvent(&e);
    // F3 shows the statistics; losing focus commits the save.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    o.frames = 1;
    const bool statsShown = renderer_->overlay().visible;
    loop.Run(o);
    EXPECT_EQ(renderer_->overlay().visible, !statsShown);
    // The renderer is shared by the whole suite, so the overlay goes back to how it was found.
    renderer_->overlay().visible = statsShown;
    // One from the first run, one for the lost focus and one for the end of this run.
    EXPECT_EQ(suspended, 3);
    const eng::Input* input = world.Find<eng::Input>();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->touchCount(), 1);
    const eng::Touch t = input->GetTouch(0);
    EXPECT_EQ(t.fingerId, eng::Input::kMouseFinger);
    EXPECT_EQ(t.phase, eng::TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 100.0f);
    // SDL counts the mouse's y from the top and touches count from the bottom: 960 - 200 = 760.
    EXPECT_FLOAT_EQ(t.position.y, float(kHeight - 200));

    // Closing the window ends the loop before its frames are done.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    o.frames = 50;
    // The quit event is handled before the first frame is counted, so none of the 50 runs, yet the
    // loop still calls onSuspend once as it ends.
    EXPECT_EQ(loop.Run(o), 0);
    EXPECT_EQ(suspended, 4);
}

}  // namespace
