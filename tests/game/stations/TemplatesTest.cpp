/*
 * The object templates and the station data behind them are checked here. One half registers the
 * real templates in a StationRig, instantiates them by name and inspects the components and
 * references the station rules rely on, including a station that grows its own crops. The other
 * half writes small stations.json texts into a scratch folder, loads them through
 * StationTemplates::Load and searches the error message for the path of each faulty field.
 * Together they tie the data format to what ItemID expects of a finished station.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/camera/BoxCollider.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "game/core/Standpos.h"
#include "game/templates/GameTemplates.h"
#include "game/templates/SignTemplates.h"
#include "game/templates/StationLook.h"
#include "game/templates/StationTemplates.h"
#include "game/ui/InfoSign.h"
#include "game/ui/NeedTypeSgin.h"
#include "game/ui/SignUI.h"
#include "tests/fixtures/StationRig.h"

using fixture::StationRig;

namespace {

int Meshes(const eng::GameObject& o) {
    std::vector<eng::MeshRenderer*> r;
    o.GetComponentsInChildren(r, true);
    return int(r.size());
}

TEST(StationTemplatesContent, EveryKindBuildsAStationTheWayItsRulesNeed) {
    StationRig rig;
    // Instantiate finds templates by name, so they must be registered before the loop asks for
    // them.
    GameTemplates::Register(rig.g.world);
    std::set<std::pair<bool, bool>> flagCombos;
    for (int k = 0; k < kStationKindCount; ++k) {
        const WokerType kind = WokerType(k);
        SCOPED_TRACE(StationTemplates::StationName(kind));
        eng::GameObject* o = rig.g.world.Instantiate(StationTemplates::StationName(kind));
        ASSERT_NE(o, nullptr);
        const ItemID* item = o->GetComponent<ItemID>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_type, kind);
        EXPECT_GE(item->m_objPiece.size(), 1u);
        // The single plant flag counts only together with the destroy flag. Masking it leaves
        // three possible pairs: no plants, one per piece, and one shared by all.
        flagCombos.insert({item->是否销毁, item->是否销毁 && item->单株});
        // For example, a kind with three pieces needs no plants, three plants or one plant,
        // depending on its flags.
        const size_t plants = !item->是否销毁 ? 0 : (item->单株 ? 1 : item->m_objPiece.size());
        EXPECT_EQ(item->m_zhizhu.size(), plants);
        if (item->是否销毁 && item->单株) {
            EXPECT_EQ(item->m_objPiece.size(), 3u);
        }
        ASSERT_TRUE(item->m_doctoringpos);
        EXPECT_GT(item->m_doctoringpos->transform().localPosition().z, 0.5f)
            << "serving spot in front";
        // Compared both ways: a part that the kind needs must exist, and a part that it does not
        // need must be absent.
        EXPECT_EQ(bool(item->m_showObj), StationLook::NeedsShow(kind));
        EXPECT_EQ(bool(item->m_ani), StationLook::NeedsAnimator(kind));
        EXPECT_EQ(bool(item->m_ef), StationLook::NeedsEffect(kind));
        if (item->m_ef) {
            EXPECT_NE(item->m_ef->GetComponent<eng::ParticleBurst>(), nullptr);
        }
        EXPECT_NE(o->GetComponent<eng::BoxCollider>(), nullptr) << "stations can be tapped";
        EXPECT_GT(Meshes(*o), 1);
        // Each kind must also have a crop template of its own, with something visible in it.
        eng::GameObject* crop = rig.g.world.Instantiate(StationTemplates::CropName(kind));
        ASSERT_NE(crop, nullptr);
        EXPECT_GT(Meshes(*crop), 0);
    }
    // Guards the coverage of the loop: if the data dropped one combination, its rule would go
    // untested without notice.
    EXPECT_EQ(flagCombos.size(), 3u) << "kinds use all three combinations of the plant flags";
}

TEST(StationTemplatesContent, StationFromItsTemplateGrowsItsOwnCrops) {
    StationRig rig(1.0f);
    GameTemplates::Register(rig.g.world);
    for (int k = 0; k < kStationKindCount; ++k) {
        // The rig starts with a plain test crop for every kind. The list is indexed by kind, so
        // each entry gets the crop of the same kind.
        rig.gm->m_crops[size_t(k)] = StationTemplates::CropName(WokerType(k));
    }
    // Both names must be set before InitUI, which creates the bar and the sign from them.
    rig.gm->m_waitUIPre = "waitbar";
    rig.gm->m_upgradeUI = "upgradesign";
    ItemID* item = rig.g.world.Instantiate("station_m_wt10")->GetComponent<ItemID>();
    rig.level->AddMachine(item);
    item->InitUI();
    // Waits for a crop on every piece, so that the loop below can read each slot.
    rig.RunUntil([&] { return StationRig::Crops(*item) == int(item->m_objPiece.size()); });
    // The name shows that the station picked its own kind's entry and not a neighbouring one.
    for (const auto& crop : item->m_objs) EXPECT_EQ(crop->name, "crop_m_wt10");
    ASSERT_TRUE(item->m_ui);
    EXPECT_TRUE(item->m_ui->fillImg);
    ASSERT_TRUE(item->m_upUI);
    EXPECT_NE(item->m_upgradeUI->GetComponent<eng::Button>(), nullptr);
}

TEST(SignTemplatesContent, SignsAndBarsAreWiredToTheirParts) {
    StationRig rig;
    SignTemplates::Register(rig.g.world);
    eng::World& w = rig.g.world;
    const Waiting* bar = w.Instantiate("waitbar")->GetComponent<Waiting>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->fillImg);
    const SignUI* up = w.Instantiate("upgradesign")->GetComponent<SignUI>();
    ASSERT_NE(up, nullptr);
    // Exactly one listener: with none a tap would do nothing, and with two it would act twice.
    EXPECT_EQ(up->gameObject().GetComponent<eng::Button>()->onClick.listenerCount(), 1);
    const SignUI* price = w.Instantiate("unlocksign")->GetComponent<SignUI>();
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->m_text);
    // There is one template per number of needs, from 1 to kMaxNeeds, and its three lists must be
    // equally long so that one index fits all of them.
    for (int n = 1; n <= SignTemplates::kMaxNeeds; ++n) {
        SCOPED_TRACE(n);
        const NeedTypeSgin* need =
            w.Instantiate("needsign_" + std::to_string(n))->GetComponent<NeedTypeSgin>();
        ASSERT_NE(need, nullptr);
        EXPECT_EQ(need->m_imageType.size(), size_t(n));
        EXPECT_EQ(need->m_finishImage.size(), size_t(n));
        EXPECT_EQ(need->m_needNum.size(), size_t(n));
    }
    eng::GameObject* popup = w.Instantiate("info_popup");
    EXPECT_NE(popup->GetComponent<InfoSign>(), nullptr);
    // The text is reached by position, so adding or reordering children before it in the template
    // breaks this.
    ASSERT_NE(popup->transform.GetChild(2), nullptr);
    EXPECT_NE(popup->transform.GetChild(2)->gameObject().GetComponent<eng::Text>(), nullptr)
        << "the pop-up's text is its child 2";
}

// Writes a stations file into a scratch content folder of this process and loads it (tests run
// side by side in separate processes).
struct ScratchContent {
    // The process id keeps parallel test processes apart. Two of these alive in the same process
    // would share a folder, so they are used one after another.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("idleward_station_templates_" + std::to_string(::getpid()));
    ScratchContent() { std::filesystem::create_directories(root / "templates"); }
    // Removes the whole folder, so the next case in this process starts without the previous file.
    ~ScratchContent() { std::filesystem::remove_all(root); }
    void Write(const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before anything loads it.
        std::ofstream(root / "templates" / "stations.json") << text;
    }
};

// Returns the loader's complete message, or an empty string when the text loads without an error.
// Exceptions of other types pass through and fail the test.
std::string AllErrors(const std::string& text) {
    ScratchContent scratch;
    scratch.Write(text);
    try {
        StationTemplates::Load(eng::Assets(scratch.root.string()));
    } catch (const eng::AssetError& e) {
        // The text is copied into the returned string before the exception and the scratch folder
        // go away.
        return e.what();
    }
    return "";
}

TEST(StationTemplatesContent, BadDataNamesTheFileAndTheField) {
    // A fragment without braces or flags: each case adds its own flags, and the first leaves one
    // out on purpose.
    const std::string kind =
        R"("body": [{"mesh": "box"}], "pieces": [{"position": [0, 1, 0]}], "crop": [{"mesh": "sphere"}])";
    struct Case {
        const char* name;
        std::string m_wt8;  // the m_wt8 entry; every other kind is left out
        std::vector<std::string> want;
    };
    // Each case lists the paths its message must contain. The first also expects kinds/m_wt1,
    // because a kind left out of the file is an error too. List entries are named by index, as in
    // body/0/mesh.
    const Case cases[] = {
        {"missing flag",
         "{" + kind + R"(, "是否销毁": false})",
         {"kinds/m_wt8/单株", "kinds/m_wt1"}},
        {"unknown mesh",
         R"({"是否销毁": false, "单株": false, "body": [{"mesh": "teapot"}], "pieces": [{"position": [0,1,0]}], "crop": [{"mesh": "box"}]})",
         {"kinds/m_wt8/body/0/mesh", "teapot"}},
        {"plant that would stay hidden",
         "{" + kind + R"(, "是否销毁": false, "单株": false, "plant": [{"mesh": "box"}]})",
         {"kinds/m_wt8/plant"}},
        {"no pieces",
         R"({"是否销毁": false, "单株": false, "body": [{"mesh": "box"}], "pieces": [], "crop": [{"mesh": "box"}]})",
         {"kinds/m_wt8/pieces"}},
        {"bad colour",
         "{" + kind +
             R"(, "是否销毁": true, "单株": false, "plant": [{"mesh": "box", "color": [2, 0, 0]}]})",
         {"kinds/m_wt8/plant/0/color"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every text also carries the unknown kind m_wt99, a second and unrelated error.
        const std::string errors =
            AllErrors(R"({"kinds": {"m_wt8": )" + c.m_wt8 + R"(, "m_wt99": {}}})");
        EXPECT_NE(errors.find("stations.json"), std::string::npos) << errors;
        for (const std::string& w : c.want) EXPECT_NE(errors.find(w), std::string::npos) << errors;
        // Finding this beside the case's own path shows that the loader gathers its errors instead
        // of stopping at the first.
        EXPECT_NE(errors.find("kinds/m_wt99"), std::string::npos) << errors;
    }
}

TEST(StationTemplatesContent, KindsThatPlayTheirDisplayPartMustHaveIt) {
    // Everything common to all kinds is present, so what remains wrong for these three is only
    // their display parts.
    const std::string base =
        R"("是否销毁": false, "单株": false, "body": [{"mesh": "box"}], "pieces": [{"position": [0, 1, 0]}], "crop": [{"mesh": "box"}])";
    // m_wt1 has no show, m_wt3 has a show without an animator, and m_wt5 lacks its effect. One
    // load must report all three.
    const std::string errors =
        AllErrors(R"({"kinds": {"m_wt1": {)" + base + R"(}, "m_wt3": {)" + base +
                  R"(, "show": {"look": [{"mesh": "box"}]}}, "m_wt5": {)" + base + R"(}}})");
    EXPECT_NE(errors.find("kinds/m_wt1/show"), std::string::npos) << errors;
    EXPECT_NE(errors.find("animator"), std::string::npos) << errors;
    EXPECT_NE(errors.find("kinds/m_wt5/effect"), std::string::npos) << errors;
}

}  // namespace
