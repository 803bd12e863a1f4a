/*
 * Turns the JSON asset into a GameTunables value and copies that onto the live objects. Read wraps
 * each of the two sections in a Section, whose Field calls overwrite the struct defaults and
 * record the names they asked for, so that ReportUnknown can flag leftover keys. Range and
 * table-size checks run on the values after reading, and a failed check does not stop the later
 * ones. ThrowIfErrors comes last in Read, just before the values are returned. Apply is a separate
 * step that does no checking of its own.
 */
#include "game/flow/GameConfig.h"

#include <algorithm>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/math/BigInt.h"
#include "game/core/ContentLimits.h"
#include "game/flow/CustomerFac.h"
#include "game/flow/Gamemanager.h"

namespace {

// Reads the fields of one section, remembering their names so that unknown ones (typing
// mistakes) can be reported.
class Section {
public:
    explicit Section(eng::AssetReader reader) : r_(std::move(reader)) {}

    // The member's current value is passed as the fallback, so a key missing from the file leaves
    // the struct's default in place. T is taken from the member, which therefore decides the type
    // the JSON value is read as.
    template <class T>
    void Field(std::string_view name, T& value) {
        known_.insert(std::string(name));
        value = r_.Opt<T>(name, value);
    }

    // Must run after the last Field call of the section: a name not yet asked for would be
    // reported as unknown.
    void ReportUnknown() {
        for (const std::string& key : r_.Keys()) {
            if (!known_.count(key)) r_.Fail(key, "unknown field");
        }
    }

    eng::AssetReader& reader() { return r_; }

private:
    eng::AssetReader r_;
    std::set<std::string> known_;
};

// Sane limits: far beyond what the game needs, far below what would hang it.
void CheckLimits(eng::AssetReader& r, const GamemanagerTunables& gm) {
    using L = ContentLimits;
    L::Range(r, "最大关id", gm.最大关id, 0, L::kLargestLevelId);
    // Each entry is checked under its own path, so a bad third entry is reported as 机器最高等级/2.
    for (size_t i = 0; i < gm.机器最高等级.size(); ++i)
        L::Range(r, "机器最高等级/" + std::to_string(i), gm.机器最高等级[i], 1, L::kLargestGrade);
    L::Positive(r, "医生初始移动速度", gm.医生初始移动速度, L::kFastestSpeed);
    L::Positive(r, "病人出事移动速度", gm.病人出事移动速度, L::kFastestSpeed);
    L::Positive(r, "收取庄家的速度", gm.收取庄家的速度, L::kFastestSpeed);
    L::Positive(r, "顾客产生间隔", gm.顾客产生间隔, L::kLongestTime);
    L::Positive(r, "距离判定", gm.距离判定, 10.0);
    L::Positive(r, "地块大小", gm.地块大小, 100.0);
    L::Range(r, "店员移速增益率", gm.店员移速增益率, 0.0, 10.0);
    // The top bound keeps this rate below 1, while 店员移速增益率 above may go up to 10.
    L::Range(r, "看病时间增益率", gm.看病时间增益率, 0.0, 0.99);
    L::Range(r, "m_timer", gm.m_timer, 0.0, L::kLongestTime);
    L::Range(r, "m_timer2", gm.m_timer2, 0.0, L::kLongestTime);
}

void ReadGamemanager(Section& s, GamemanagerTunables& gm) {
    s.Field("医生初始移动速度", gm.医生初始移动速度);
    s.Field("病人出事移动速度", gm.病人出事移动速度);
    s.Field("顾客产生间隔", gm.顾客产生间隔);
    s.Field("距离判定", gm.距离判定);
    s.Field("安卓滑动速度适配率", gm.安卓滑动速度适配率);
    s.Field("等待ui高度", gm.等待ui高度);
    s.Field("头发掉落半径", gm.头发掉落半径);
    s.Field("堆叠高度", gm.堆叠高度);
    s.Field("收取庄家的速度", gm.收取庄家的速度);
    s.Field("地块大小", gm.地块大小);
    s.Field("最大关id", gm.最大关id);
    s.Field("单次加钱", gm.单次加钱);
    s.Field("初始金额", gm.初始金额);
    s.Field("机器最高等级", gm.机器最高等级);
    s.Field("星级", gm.星级);
    s.Field("m_wokerPrefabs", gm.m_wokerPrefabs);
    s.Field("m_customerPrefabs", gm.m_customerPrefabs);
    s.Field("m_machinePrefabs", gm.m_machinePrefabs);
    s.Field("m_crops", gm.m_crops);
    s.Field("m_needTypeUIPre", gm.m_needTypeUIPre);
    s.Field("m_createEf", gm.m_createEf);
    s.Field("m_waitUIPre", gm.m_waitUIPre);
    s.Field("m_upgradeUI", gm.m_upgradeUI);
    s.Field("m_signUI", gm.m_signUI);
    s.Field("m_onetaskPrefab", gm.m_onetaskPrefab);
    s.Field("m_xingPre", gm.m_xingPre);
    s.Field("m_coinPre", gm.m_coinPre);
    s.Field("m_boxpre", gm.m_boxpre);
    s.Field("手提袋", gm.手提袋);
    s.Field("展示地块", gm.展示地块);
    s.Field("方形排列", gm.方形排列);
    s.Field("钱ui偏移", gm.钱ui偏移);
    s.Field("设备升级UI偏移", gm.设备升级UI偏移);
    s.Field("解锁区域UI偏移", gm.解锁区域UI偏移);
    s.Field("升级标志旋转偏移_level0", gm.升级标志旋转偏移_level0);
    s.Field("升级标志旋转偏移", gm.升级标志旋转偏移);
    s.Field("顾客标志位置偏移", gm.顾客标志位置偏移);
    s.Field("顾客标志旋转偏移", gm.顾客标志旋转偏移);
    s.Field("钱ui移动高度", gm.钱ui移动高度);
    s.Field("店员移速增益率", gm.店员移速增益率);
    s.Field("看病时间增益率", gm.看病时间增益率);
    s.Field("m_taskSpr", gm.m_taskSpr);
    s.Field("m_customerTypeSpr", gm.m_customerTypeSpr);
    s.Field("m_hospitalUpgrade", gm.m_hospitalUpgrade);
    s.Field("m_taskSprAddSpeed", gm.m_taskSprAddSpeed);
    s.Field("m_taskSprAddIncome", gm.m_taskSprAddIncome);
    s.Field("m_whiteHair", gm.m_whiteHair);
    s.Field("干净鞋子", gm.干净鞋子);
    s.Field("衣服颜色", gm.衣服颜色);
    s.Field("m_timer", gm.m_timer);
    s.Field("m_timer2", gm.m_timer2);
    s.ReportUnknown();

    eng::AssetReader& r = s.reader();
    if (gm.最大关id < 0)
        r.Fail("最大关id", "must be 0 or more, got " + std::to_string(gm.最大关id));
    // The highest id is itself a level, so 最大关id 6 needs 7 entries. Clamping a negative id to 0
    // gives 1 entry; without that, -3 would wrap to a huge size_t and make each table below look
    // too short.
    const size_t levels = size_t(std::max(gm.最大关id, 0)) + 1;
    // Only too few entries fail here; a longer table passes, and the loops below still check its
    // extra entries.
    auto needLevels = [&](const char* name, const std::vector<int>& table) {
        if (table.size() < levels) {
            r.Fail(name, "needs an entry for every level id 0 to " + std::to_string(gm.最大关id) +
                             " (" + std::to_string(levels) + " entries), got " +
                             std::to_string(table.size()));
        }
    };
    needLevels("初始金额", gm.初始金额);
    needLevels("机器最高等级", gm.机器最高等级);
    needLevels("星级", gm.星级);
    for (size_t i = 0; i < gm.初始金额.size(); ++i) {
        if (gm.初始金额[i] < 0) r.Fail("初始金额", "entry " + std::to_string(i) + " is negative");
    }
    for (size_t i = 0; i < gm.机器最高等级.size(); ++i) {
        if (gm.机器最高等级[i] < 1)
            r.Fail("机器最高等级", "entry " + std::to_string(i) + " is below 1");
    }
    // Without station templates no station can ever be built and no customer ever served.
    if (gm.m_machinePrefabs.size() != 15) {
        r.Fail("m_machinePrefabs",
               "needs one template per kind m_wt1 to m_wt15 (15 entries), got " +
                   std::to_string(gm.m_machinePrefabs.size()));
    }
    // The amount stays text in the tunables; this parse only tests that it can become a BigInt,
    // and the result is dropped.
    if (!eng::BigInt::Parse(gm.单次加钱))
        r.Fail("单次加钱", "is not a decimal integer: \"" + gm.单次加钱 + "\"");
    if (gm.顾客产生间隔 <= 0.0f) r.Fail("顾客产生间隔", "must be above 0");
    CheckLimits(r, gm);
}

void ReadCustomerFac(Section& s, CustomerFacTunables& fac) {
    s.Field("m_customerPre", fac.m_customerPre);
    s.Field("m_canCreate", fac.m_canCreate);
    s.Field("m_timer", fac.m_timer);
    s.Field("m_createDeltime", fac.m_createDeltime);
    s.Field("m_max", fac.m_max);
    s.ReportUnknown();
    ContentLimits::Range(s.reader(), "m_timer", fac.m_timer, 0.0, ContentLimits::kLongestTime);
    ContentLimits::Positive(s.reader(), "m_createDeltime", fac.m_createDeltime,
                            ContentLimits::kLongestTime);
    ContentLimits::Range(s.reader(), "m_max", fac.m_max, 0, ContentLimits::kMostCustomers);
}

}  // namespace

GameTunables GameConfig::Load(const eng::Assets& assets, std::string_view relpath) {
    return Read(assets.LoadJson(relpath));
}

GameTunables GameConfig::Read(const eng::JsonAsset& asset) {
    eng::AssetReader root = asset.Reader();
    GameTunables tunables;
    Section gmSection(root.Child("Gamemanager"));
    ReadGamemanager(gmSection, tunables.gamemanager);
    if (root.Has("CustomerFac")) {
        Section facSection(root.Child("CustomerFac"));
        // emplace creates the struct with its defaults inside the optional, so a section that sets
        // only m_max still has 3.0 for m_createDeltime. Without the section the optional stays
        // empty, and Apply then leaves the factory alone.
        ReadCustomerFac(facSection, tunables.customerFac.emplace());
    }
    for (const std::string& key : root.Keys()) {
        if (key != "Gamemanager" && key != "CustomerFac") root.Fail(key, "unknown section");
    }
    root.ThrowIfErrors();
    return tunables;
}

void GameConfig::Apply(const GameTunables& tunables, Gamemanager* gm, CustomerFac* fac) {
    // Assigning through the base reference copies only the tunables part, so the manager's live
    // lists, references and counters stay as they are. The m_timer and m_timer2 countdowns belong
    // to that part and are overwritten.
    if (gm) static_cast<GamemanagerTunables&>(*gm) = tunables.gamemanager;
    if (fac && tunables.customerFac)
        static_cast<CustomerFacTunables&>(*fac) = *tunables.customerFac;
}
