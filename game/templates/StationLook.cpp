/*
 * Reads one station kind and checks it against what that kind must have on display. The three
 * Needs functions form a chain: a kind that needs an effect also needs a controller, and one that
 * needs a controller also needs a display part. Read records each problem on the reader and still
 * returns a look, so the caller has to check for errors before building from it.
 */
#include "game/templates/StationLook.h"

#include "engine/assets/AssetReader.h"

bool StationLook::NeedsShow(WokerType kind) {
    return kind == WokerType::m_wt1 || NeedsAnimator(kind);
}

bool StationLook::NeedsAnimator(WokerType kind) {
    switch (kind) {
        case WokerType::m_wt2:
        case WokerType::m_wt3:
        case WokerType::m_wt4:
            return true;
        default:
            // The effect kinds are taken over from NeedsEffect, so a kind added there is also
            // required to have a controller and a display part.
            return NeedsEffect(kind);
    }
}

bool StationLook::NeedsEffect(WokerType kind) {
    switch (kind) {
        case WokerType::m_wt5:
        case WokerType::m_wt7:
        case WokerType::m_wt9:
        case WokerType::m_wt10:
        case WokerType::m_wt11:
            return true;
        default:
            return false;
    }
}

StationLook StationLook::Read(WokerType kind, eng::AssetReader r) {
    StationLook s;
    s.kind = kind;
    s.label = r.String("label", "");
    // Both flags are required, because they decide whether and how plants are built.
    s.是否销毁 = r.Req<bool>("是否销毁");
    s.单株 = r.Req<bool>("单株");
    s.body = MeshLook::Read(r.Child("body"));
    s.serve = r.Opt<eng::Vec3>("serve", s.serve);

    eng::AssetReader pieces = r.Child("pieces");
    for (size_t i = 0; i < pieces.Size(); ++i) {
        eng::AssetReader p = pieces.Index(i);
        s.pieces.push_back(
            {p.Req<eng::Vec3>("position"), p.Opt<eng::Vec3>("euler", eng::Vec3(0.0f))});
    }
    // Raised only for a real but empty list; a value of another type does not get this message.
    if (pieces.IsArray() && s.pieces.empty())
        r.Fail("pieces", "a station needs at least one piece");

    if (s.是否销毁) {
        s.plant = MeshLook::Read(r.Child("plant"));
        if (r.Has("plant") && s.plant.empty()) r.Fail("plant", "the plant needs at least one part");
    } else if (r.Has("plant")) {
        // Plants are hidden after start-up and only grow back on stations that harvest them.
        r.Fail("plant",
               "a station whose 是否销毁 is false cannot have plants: they would stay hidden");
    }

    s.hasShow = r.Has("show");
    if (s.hasShow) {
        eng::AssetReader show = r.Child("show");
        s.showPosition = show.Opt<eng::Vec3>("position", eng::Vec3(0.0f));
        s.showLook = MeshLook::Read(show.Child("look"));
        s.animator = show.Bool("animator", false);
    } else if (NeedsShow(kind)) {
        r.Fail("show", "missing: this kind plays its display part");
    }
    // The hasShow test avoids a second error for a display part already reported as missing.
    if (NeedsAnimator(kind) && s.hasShow && !s.animator) {
        r.Fail("show", "this kind's display part needs \"animator\": true");
    }

    s.hasEffect = r.Has("effect");
    if (s.hasEffect) {
        eng::AssetReader ef = r.Child("effect");
        s.effect.position = ef.Opt<eng::Vec3>("position", eng::Vec3(0.0f));
        s.effect.look = MeshLook::Read(ef.Child("look"));
        s.effect.color = ef.Opt<eng::Color>("color", s.effect.color);
        const std::string style = ef.String("style", "sparkle");
        if (style == "puff") {
            s.effect.style = eng::ParticleBurst::Style::Puff;
        } else if (style != "sparkle") {
            ef.Fail("style", "expected \"sparkle\" or \"puff\", got \"" + style + "\"");
        }
    } else if (NeedsEffect(kind)) {
        r.Fail("effect", "missing: this kind shows an effect while its display part plays");
    }

    s.crop = MeshLook::Read(r.Child("crop"));
    // Only a crop that is present but yields no parts gets this message.
    if (r.Has("crop") && s.crop.empty()) r.Fail("crop", "the crop needs at least one part");
    if (s.body.empty() && r.Has("body")) r.Fail("body", "the body needs at least one part");
    return s;
}
