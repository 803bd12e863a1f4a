/*
 * Builds the widget trees of the signs, bars and pop-up from one set of sizes and colours.
 * LoadLooks reads the file over the defaults in SignLooks, and Register shares the result with a
 * closure per template, each passing only its own section to a builder. The builders lay out
 * children by arithmetic on the sign's size, then hand the widgets that change later to a
 * component such as Waiting, SignUI or NeedTypeSgin. Text is created empty or with a placeholder.
 */
#include "game/templates/SignTemplates.h"

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/templates/MeshLook.h"
#include "game/ui/InfoSign.h"
#include "game/ui/NeedTypeSgin.h"
#include "game/ui/SignUI.h"
#include "game/ui/Waiting.h"

namespace {

using eng::widgets::AddButton;
using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

// Sizes and colours of every sign, in the units of the canvas they hang on (world units for
// the world signs, reference pixels for the pop-up of the screen panel).
struct SignLooks {
    struct Bar {
        glm::vec2 size{1.3f, 0.22f};
        float border = 0.04f;
        eng::Color back{0.15f, 0.2f, 0.25f, 0.85f};
        eng::Color fill{0.0f, 1.0f, 0.0f, 1.0f};
    } bar;
    struct Upgrade {
        glm::vec2 size{0.62f, 0.62f};
        eng::Color color{0.2f, 0.75f, 0.35f, 1.0f};
        std::string icon = "plus";
        eng::Color iconColor = eng::Color::White();
    } upgrade;
    struct Price {
        glm::vec2 size{1.4f, 0.45f};
        eng::Color color{1.0f, 1.0f, 1.0f, 0.92f};
        std::string icon = "coin";
        eng::Color iconColor{1.0f, 0.78f, 0.15f, 1.0f};
        float textSize = 0.3f;
        eng::Color textColor{0.2f, 0.2f, 0.25f, 1.0f};
    } price;
    // The sign has no size of its own: BuildNeedSign works it out from slot, gap, padding and the
    // number of needs.
    struct Need {
        float slot = 0.5f;
        float gap = 0.12f;
        float padding = 0.08f;
        eng::Color color{1.0f, 1.0f, 1.0f, 0.92f};
        eng::Color iconColor = eng::Color::White();  // the icons' own colours
        eng::Color tickColor{0.15f, 0.75f, 0.3f, 1.0f};
        float textSize = 0.24f;
        eng::Color textColor{0.2f, 0.2f, 0.25f, 1.0f};
    } need;
    struct Popup {
        glm::vec2 size{520.0f, 90.0f};
        eng::Color color{0.35f, 0.2f, 0.55f, 0.9f};
        std::string icon = "star";
        float textSize = 44.0f;
        eng::Color textColor = eng::Color::White();
    } popup;
};

// Absent keys keep the defaults above. Sizes and text sizes go through the MeshLook helpers, which
// insist on positive numbers, while gap and padding are plain floats, so 0 is accepted there.
// Errors from all five sections are thrown together at the end.
SignLooks LoadLooks(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader root = asset.Reader();
    SignLooks s;
    eng::AssetReader bar = root.Child("waitbar");
    s.bar.size = MeshLook::ReadSize(bar, "size", s.bar.size);
    s.bar.border = bar.Float("border", s.bar.border);
    s.bar.back = bar.Opt<eng::Color>("back", s.bar.back);
    eng::AssetReader up = root.Child("upgradesign");
    s.upgrade.size = MeshLook::ReadSize(up, "size", s.upgrade.size);
    s.upgrade.color = up.Opt<eng::Color>("color", s.upgrade.color);
    s.upgrade.icon = up.String("icon", s.upgrade.icon);
    s.upgrade.iconColor = up.Opt<eng::Color>("iconColor", s.upgrade.iconColor);
    eng::AssetReader price = root.Child("unlocksign");
    s.price.size = MeshLook::ReadSize(price, "size", s.price.size);
    s.price.color = price.Opt<eng::Color>("color", s.price.color);
    s.price.icon = price.String("icon", s.price.icon);
    s.price.iconColor = price.Opt<eng::Color>("iconColor", s.price.iconColor);
    s.price.textSize = MeshLook::ReadPositive(price, "textSize", s.price.textSize);
    s.price.textColor = price.Opt<eng::Color>("textColor", s.price.textColor);
    eng::AssetReader need = root.Child("needsign");
    s.need.slot = MeshLook::ReadPositive(need, "slot", s.need.slot);
    s.need.gap = need.Float("gap", s.need.gap);
    s.need.padding = need.Float("padding", s.need.padding);
    s.need.color = need.Opt<eng::Color>("color", s.need.color);
    s.need.iconColor = need.Opt<eng::Color>("iconColor", s.need.iconColor);
    s.need.tickColor = need.Opt<eng::Color>("tickColor", s.need.tickColor);
    s.need.textSize = MeshLook::ReadPositive(need, "textSize", s.need.textSize);
    s.need.textColor = need.Opt<eng::Color>("textColor", s.need.textColor);
    eng::AssetReader pop = root.Child("info_popup");
    s.popup.size = MeshLook::ReadSize(pop, "size", s.popup.size);
    s.popup.color = pop.Opt<eng::Color>("color", s.popup.color);
    s.popup.icon = pop.String("icon", s.popup.icon);
    s.popup.textSize = MeshLook::ReadPositive(pop, "textSize", s.popup.textSize);
    s.popup.textColor = pop.Opt<eng::Color>("textColor", s.popup.textColor);
    root.ThrowIfErrors();
    return s;
}

eng::GameObject* BuildWaitBar(eng::World& w, const SignLooks::Bar& s) {
    eng::GameObject* root = Rect(w, "waitbar", nullptr, {.size = s.size});
    AddImage(root, "", s.back);
    // The border is taken off both sides of each axis: 1.3 by 0.22 with a border of 0.04 leaves
    // 1.22 by 0.14 for the fill.
    const glm::vec2 inner = s.size - glm::vec2(2.0f * s.border);
    eng::Image* fill = AddImage(Rect(w, "fill", &root->transform, {.size = inner}), "", s.fill);
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    // The bar starts empty; Waiting gets the fill image below, which is its handle for moving the
    // bar.
    fill->SetFillAmount(0.0f);
    root->AddComponent<Waiting>()->fillImg = fill;
    return root;
}

eng::GameObject* BuildUpgradeSign(eng::World& w, const SignLooks::Upgrade& s) {
    eng::GameObject* root = Rect(w, "upgradesign", nullptr, {.size = s.size});
    AddImage(root, "", s.color, true);
    AddImage(Rect(w, "icon", &root->transform, {.size = s.size * 0.7f}), s.icon, s.iconColor);
    // Letter height follows the sign: 0.62 * 0.3 is about 0.19. The text box covers the whole sign
    // and is added after the icon.
    eng::Text* label = AddText(Rect(w, "text", &root->transform, {.size = s.size}), "",
                               s.size.y * 0.3f, s.iconColor);
    auto* sign = root->AddComponent<SignUI>();
    sign->m_text = label;
    // The button callback holds a Ref instead of a raw pointer and tests it on each press, so a
    // press does nothing once the Ref is empty.
    eng::Ref<SignUI> ref = sign;
    AddButton(root, [ref] {
        if (ref) ref->OnUpgradeBtnPress();
    });
    return root;
}

eng::GameObject* BuildPriceSign(eng::World& w, const SignLooks::Price& s) {
    eng::GameObject* root = Rect(w, "unlocksign", nullptr, {.size = s.size});
    AddImage(root, "", s.color);
    // The icon is a square of 80% of the sign's height, 0.36 at the default 0.45. Its centre lies
    // 0.6 icon widths in from the left edge, at -0.7 + 0.216 = -0.484, which leaves a margin of a
    // tenth of the icon, 0.036.
    const float icon = s.size.y * 0.8f;
    AddImage(Rect(w, "icon", &root->transform,
                  {.size = {icon, icon}, .at = {-s.size.x * 0.5f + icon * 0.6f, 0.0f}}),
             s.icon, s.iconColor);
    // The text takes what the icon and its two margins leave: 1.4 - 0.432 = 0.968 wide. Moving it
    // right by half of the 0.432 puts its right edge on the sign's edge, at 0.216 + 0.484 = 0.7.
    const glm::vec2 textSize(s.size.x - icon * 1.2f, s.size.y);
    eng::Text* text =
        AddText(Rect(w, "text", &root->transform, {.size = textSize, .at = {icon * 0.6f, 0.0f}}),
                "", s.textSize, s.textColor);
    root->AddComponent<SignUI>()->m_text = text;
    return root;
}

eng::GameObject* BuildNeedSign(eng::World& w, const SignLooks::Need& s, int needs) {
    const float step = s.slot + s.gap;
    // There is one gap fewer than there are slots, so the last step gives its gap back. Three
    // needs with the defaults give 3 * 0.62 - 0.12 + 0.16 = 1.9 wide. The height holds an icon of
    // one slot and a count of 0.6 slot, plus padding: 0.8 + 0.16 = 0.96.
    const glm::vec2 size(float(needs) * step - s.gap + 2.0f * s.padding,
                         s.slot * 1.6f + 2.0f * s.padding);
    eng::GameObject* root = Rect(w, "needsign_" + std::to_string(needs), nullptr, {.size = size});
    AddImage(root, "", s.color);
    auto* sign = root->AddComponent<NeedTypeSgin>();
    for (int i = 0; i < needs; ++i) {
        // Centres the row on the sign: three needs sit at -0.62, 0 and 0.62, two at -0.31 and
        // 0.31, and a single one at 0.
        const float x = (float(i) - float(needs - 1) * 0.5f) * step;
        eng::GameObject* slot = Rect(w, "slot" + std::to_string(i), &root->transform,
                                     {.size = {s.slot, size.y}, .at = {x, 0.0f}});
        // Icon and count meet without overlapping. With a slot of 0.5 the icon spans -0.1 to 0.4
        // and the count, 0.3 high around -0.25, spans -0.4 to -0.1. Changing one factor means
        // changing the other and the 1.6 in the sign's height.
        const glm::vec2 iconAt(0.0f, s.slot * 0.3f);
        const glm::vec2 countAt(0.0f, -s.slot * 0.5f);
        // The three lists grow together, one entry per pass, so index i means the same slot in
        // each. The icon name is empty here because the template does not know which crop is
        // needed.
        sign->m_imageType.push_back(
            AddImage(Rect(w, "icon", &slot->transform, {.size = {s.slot, s.slot}, .at = iconAt}),
                     "", s.iconColor));
        // As tall as the count and placed at the same spot, so the tick covers the place where the
        // number stands.
        const float tick = s.slot * 0.6f;
        sign->m_finishImage.push_back(
            AddImage(Rect(w, "tick", &slot->transform, {.size = {tick, tick}, .at = countAt}),
                     "tick", s.tickColor));
        sign->m_needNum.push_back(AddText(
            Rect(w, "count", &slot->transform, {.size = {s.slot, s.slot * 0.6f}, .at = countAt}),
            "X1", s.textSize, s.textColor));
    }
    return root;
}

eng::GameObject* BuildInfoPopup(eng::World& w, const SignLooks::Popup& s) {
    eng::GameObject* root = Rect(w, "info_popup", nullptr, {.size = s.size});
    root->AddComponent<InfoSign>();
    // Children in this order: the text must stay child 2.
    AddImage(Rect(w, "back", &root->transform, {.size = s.size}), "", s.color);
    // The icon is 70% of the height, 63 at the default 90, with its centre one icon width in from
    // the left edge: -260 + 63 = -197. It takes the text's colour, so the two change together.
    const float icon = s.size.y * 0.7f;
    AddImage(Rect(w, "icon", &root->transform,
                  {.size = {icon, icon}, .at = {-s.size.x * 0.5f + icon, 0.0f}}),
             s.icon, s.textColor);
    // The text box spans the whole pop-up, not just the room beside the icon. It is added last,
    // after the back (child 0) and the icon (child 1).
    AddText(Rect(w, "text", &root->transform, {.size = s.size}), "", s.textSize, s.textColor);
    return root;
}

}  // namespace

void SignTemplates::Register(eng::World& world, std::string_view relpath) {
    // Throws before anything is registered if the file is bad. Each closure copies the shared
    // pointer, so the looks live as long as the templates do.
    auto looks = std::make_shared<SignLooks>(LoadLooks(world.Get<eng::Assets>(), relpath));
    world.RegisterTemplate("waitbar",
                           [looks](eng::World& w) { return BuildWaitBar(w, looks->bar); });
    world.RegisterTemplate("upgradesign",
                           [looks](eng::World& w) { return BuildUpgradeSign(w, looks->upgrade); });
    world.RegisterTemplate("unlocksign",
                           [looks](eng::World& w) { return BuildPriceSign(w, looks->price); });
    // One template per count, since the slots are laid out while the sign is built. The closure
    // copies n because it runs after this loop has moved on.
    for (int n = 1; n <= kMaxNeeds; ++n) {
        world.RegisterTemplate("needsign_" + std::to_string(n), [looks, n](eng::World& w) {
            return BuildNeedSign(w, looks->need, n);
        });
    }
    world.RegisterTemplate("info_popup",
                           [looks](eng::World& w) { return BuildInfoPopup(w, looks->popup); });
}
