// Every text the player reads stands out from what is drawn behind it, measured in the picture
// the renderer makes at 720x1280: each text is drawn once with and once without it, the pixels
// it changes are its glyphs, and the contrast is that of the glyphs' ink against what those same
// pixels show without the text.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/drawn/ShippedScreens.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

float Channel(uint8_t v) {
    const float c = float(v) / 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const uint8_t* p) {
    return 0.2126f * Channel(p[0]) + 0.7152f * Channel(p[1]) + 0.0722f * Channel(p[2]);
}
float Median(std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// What a text changes in the picture.
struct Ink {
    int pixels = 0;      // pixels the text changes
    int outside = 0;     // of them, outside the text's rectangle grown by a line's height
    float contrast = 0;  // the glyphs' ink against the same pixels without the text
};

// Compares the picture with the text (`with`) and without it. The glyphs' ink is where the text
// changes the picture most (at least 3/4 of its largest change): the inside of the strokes,
// where no smoothing blends ink and background.
Ink Measure(const eng::Bitmap& with, const eng::Bitmap& without, const ShippedScreens::Box& box,
            float lineHeight) {
    Ink ink;
    std::vector<int> changed;
    std::vector<int> change(size_t(with.width) * size_t(with.height), 0);
    int most = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const size_t i = size_t(y) * size_t(with.width) + size_t(x);
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(with.rgba[i * 4 + c]) - int(without.rgba[i * 4 + c])));
            if (d < 4) continue;
            change[i] = d;
            changed.push_back(int(i));
            most = std::max(most, d);
            if (x < box.x0 - lineHeight || x > box.x1 + lineHeight || y < box.y0 - lineHeight ||
                y > box.y1 + lineHeight)
                ++ink.outside;
        }
    }
    ink.pixels = int(changed.size());
    if (changed.empty()) return ink;
    std::vector<float> glyph, back;
    for (int i : changed) {
        if (change[size_t(i)] * 10 < most * 9) continue;
        glyph.push_back(Luminance(&with.rgba[size_t(i) * 4]));
        back.push_back(Luminance(&without.rgba[size_t(i) * 4]));
    }
    const float a = Median(glyph), b = Median(back);
    ink.contrast = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
    return ink;
}

struct Drawn {
    eng::Window window{[] {
        eng::Window::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.resizable = false;
        return o;
    }()};
    eng::Renderer renderer{window};
    eng::Bitmap Draw(eng::World& world) {
        renderer.Render(world);
        return renderer.Screenshot();
    }
};

TEST(TextContrast, EveryTextOfEveryScreenStandsOutFromWhatIsDrawnBehindIt) {
    Drawn drawn;
    ASSERT_EQ(drawn.window.drawableSize(), glm::ivec2(kWidth, kHeight));
    ShippedScreens s(kWidth, kHeight);
    ASSERT_TRUE(s.booted);
    const char* keep = std::getenv("IDLEWARD_TEST_PICTURES");
    std::vector<std::string> problems;
    // Every screen with a full wallet and with an empty one: a greyed button still shows what
    // it costs and what it does, and is read as the lit ones are.
    for (int n = 0; n < 2 * int(ShippedScreens::Views().size()); ++n) {
        const bool rich = n % 2 == 0;
        ShippedScreens::View view = ShippedScreens::Views()[size_t(n / 2)];
        view.name += rich ? "" : ", greyed";
        s.CloseAll();
        s.SetWallet(rich);
        ASSERT_TRUE(view.open(s)) << view.name << " did not open";
        // A still moment: a frame of no time, so that the characters' sway stays where it is
        // from one drawing to the next.
        s.world.clock().Advance(0);
        const eng::Bitmap with = drawn.Draw(s.world);
        ASSERT_EQ(with.width, kWidth);
        if (keep) with.WritePng(std::string(keep) + "/" + view.name + ".png");
        // The same world drawn again is the same picture, so a change is the text's own.
        const eng::Bitmap again = drawn.Draw(s.world);
        ASSERT_EQ(with.rgba, again.rgba) << view.name << " is not drawn the same twice";
        const std::vector<eng::Text*> texts = s.Texts(view);
        EXPECT_FALSE(texts.empty()) << view.name;
        for (eng::Text* text : texts) {
            ShippedScreens::Box box;
            s.ScreenBox(text->gameObject(), box);
            const float lineHeight = box.y1 - box.y0;
            text->enabled = false;
            const eng::Bitmap without = drawn.Draw(s.world);
            text->enabled = true;
            const Ink ink = Measure(with, without, box, lineHeight);
            const std::string what =
                view.name + ": \"" + text->text + "\" (" + text->gameObject().name + ")";
            // A text the player cannot see at all (under a panel) is not read; one that is
            // partly hidden still must be clear where it shows.
            if (ink.pixels == 0) continue;
            if (ink.outside > 0) {
                problems.push_back(what + " changes " + std::to_string(ink.outside) +
                                   " pixels away from its place");
            }
            const float sp = s.FontPixels(*text) / s.PixelsPerDp();
            if (keep) {
                std::printf("%-13s %-16s %-24.24s %3.0f sp %5d px %5.2f:1\n", view.name.c_str(),
                            text->gameObject().name.c_str(), text->text.c_str(), sp, ink.pixels,
                            ink.contrast);
            }
            const float need = sp >= 18.0f ? 3.0f : 4.5f;
            if (ink.contrast < need) {
                char line[160];
                std::snprintf(line, sizeof line, " (%.0f sp) stands out %.2f:1, needs %.1f:1", sp,
                              ink.contrast, need);
                problems.push_back(what + line);
            }
        }
    }
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
