// Grades and prices: what a station earns and costs at each grade, upgrades, the level's caps.

#include <algorithm>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/camera/FollowRig.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/CusNeeds.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/camera/CameraMove.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/LevelDataShared.h"
#include "game/level/TaskString.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"

using SaveKeys::Key;

namespace {

// Element i of a price array as a big integer. Level files are checked when they load, so a
// bad entry here means a level built in code; it is logged and counts as 0.
eng::BigInt Price(const std::vector<std::string>& texts, size_t i, const char* field) {
    if (i < texts.size()) {
        if (auto value = eng::BigInt::Parse(texts[i])) return *value;
    }
    eng::Log::Error(std::string("level price ") + field + "[" + std::to_string(i) +
                    "] is missing or not decimal digits");
    return eng::BigInt(0);
}

// A power computed in single precision, truncated to a big integer.
eng::BigInt PowTrunc(float base, int exponent) {
    return eng::BigInt(eng::PowF(base, float(exponent)));
}

void ShowInfo(const char* text) {
    if (UIManager* ui = UIManager::instance.get()) ui->UpdateShowInfo(text);
}

}  // namespace

// The grade is saved per level and kind, so all stations of a kind share it, and one station can
// answer for its whole list. The station must not be null.
int LevelData::Grade(const ItemID* _item) const {
    return world().Get<eng::KeyValueStore>().GetInt(
        Key(SaveKeys::kMachineCurGrade, 关卡id, _item->m_itemTypeId));
}

int LevelData::TopGrade() const {
    const Gamemanager* gm = Gamemanager::instance.get();
    if (gm && 关卡id >= 0 && size_t(关卡id) < gm->机器最高等级.size())
        return gm->机器最高等级[size_t(关卡id)];
    // With the fallback of 1, every kind at grade 1 or above counts as being at the top, so no
    // upgrade signs are shown.
    eng::Log::Error("no top station grade for level " + std::to_string(关卡id));
    return 1;
}

// At grade 1 BigPow takes no step and returns the base, so the 1 is added: a base of 100 gives
// 101. At grade 2 with a rate of 0.26 it gives 126, with nothing added.
eng::BigInt LevelData::GradeValue(const eng::BigInt& base, float rate, int grade) {
    eng::BigInt r = BigPow(rate + 1.0f, grade - 1, base);
    if ((r - base).Sign() <= 0) r += 1;
    return r;
}

// Each saved step multiplies the time by 1 - gain, so it shrinks without reaching zero for gains
// below 1: with a gain of 0.1, two steps turn 10 seconds into 8.1. A kind without a base time
// takes 0 seconds.
float LevelData::ServiceTime(const ItemID* _item) const {
    const float gain = GamemanagerTunables::Or(Gamemanager::instance.get()).看病时间增益率;
    const int steps = world().Get<eng::KeyValueStore>().GetInt(
        Key(SaveKeys::kMachineNeedTimeRate, 关卡id, level_data::KindNumber(_item->m_type)));
    const size_t i = size_t(GetIndexByType(_item->m_type));
    const float base = i < 初始治理所需时间.size() ? 初始治理所需时间[i] : 0.0f;
    return eng::PowF(1.0f - gain, float(steps)) * base;
}

// Two numberings meet here: prices go by the kind's position in 本关包含的设备, saved values by the kind
// number. The time is cut to whole seconds; GetInfo2 keeps the fraction.
eng::BigInt LevelData::GetInfo(const ItemID* _item, Info _info) const {
    const int L = 关卡id;
    const int i = GetIndexByType(_item->m_type);
    switch (_info) {
        case Info::m_level:
            return eng::BigInt(Grade(_item));
        case Info::m_income:
            return IncomeAt(_item, Grade(_item),
                            world().Get<eng::KeyValueStore>().GetInt(
                                Key(SaveKeys::kMachineIncomeRate, L, _item->m_itemTypeId)));
        case Info::m_time:
            return eng::BigInt(ServiceTime(_item));
        case Info::m_upgradeNeedNum:
            return GradeValue(Price(初始升级花费, size_t(i), "初始升级花费"), 升级花费增长率,
                              Grade(_item));
    }
    return eng::BigInt(0);
}

// The base grows 40-fold per kind index, and the multipliers come after the grade growth, so a
// doubling is exact. With a selling price of 2, kind index 1 has a base of 80; grade 1 makes it
// 81, and an income rate of 2 with a total rate of 1 gives 162.
eng::BigInt LevelData::IncomeAt(const ItemID* _item, int grade, int incomeRate) const {
    const int i = GetIndexByType(_item->m_type);
    const eng::BigInt base = Price(初始售价, 0, "初始售价") * PowTrunc(40.0f, i);
    const eng::BigInt r = GradeValue(base, 单体等级收益涨幅, grade);
    return r * eng::BigInt(incomeRate) *
           eng::BigInt(
               world().Get<eng::KeyValueStore>().GetInt(Key(SaveKeys::kTotalIncomeRate, 关卡id)));
}

// These grades must stay the same as those in the two branches of UpGradeItem, or the income
// NextGradeIncome announces will differ from the income after the upgrade.
bool LevelData::DoublesIncomeAt(int grade) {
    return grade == 10 || grade == 25 || grade == 50 || grade == 75 || grade == 100 || grade == 150;
}

eng::BigInt LevelData::NextGradeIncome(const ItemID* _item) const {
    const int next = Grade(_item) + 1;
    const int rate = world().Get<eng::KeyValueStore>().GetInt(
        Key(SaveKeys::kMachineIncomeRate, 关卡id, _item->m_itemTypeId));
    // The saved rate still lacks the doubling at this point, so it is applied here without being
    // stored: going from grade 9 to 10 with a rate of 1 uses 2.
    return IncomeAt(_item, next, DoublesIncomeAt(next) ? rate * 2 : rate);
}

float LevelData::GetInfo2(const ItemID* _item, Info _info) const {
    if (_info == Info::m_level) return float(Grade(_item));
    if (_info == Info::m_time) return ServiceTime(_item);
    return 0.0f;
}

// Works in whole percent with integers, so large values lose no digits to floating point, and each
// step drops its fraction. With 1.26, share is 2600: 100 grows by 26 to 126, then by 32 to 158.
// With times at 0 or below, the start value comes back unchanged.
eng::BigInt LevelData::BigPow(float pow1, int times, eng::BigInt startnum) {
    const float hundredfold = pow1 * 100.0f;  // single precision: 1.26f * 100 is 126
    const eng::BigInt p(hundredfold);
    const eng::BigInt share = eng::BigInt(100) * (p - eng::BigInt(100));
    const eng::BigInt least(10000);
    for (int n = 0; n < times; ++n) {
        eng::BigInt t = startnum * share;
        // Raises the growth to one unit when it would round down to nothing: 3 * 2600 is 7800,
        // which would add 0, so 3 becomes 4.
        if (t < least) t = least;
        startnum += t / least;
    }
    return startnum;
}

// Divides by 1000 while the value is above 1000, dropping the remainder, then scales back: 45678
// becomes 45 and then 45000, and 1234567 becomes 1000000. Values up to 1000 pass unchanged.
eng::BigInt LevelData::GetRundInt(eng::BigInt _value) {
    eng::BigInt scale(1);
    const eng::BigInt thousand(1000);
    while (_value > thousand) {
        _value /= thousand;
        scale *= thousand;
    }
    return _value * scale;
}

// Takes the upgrade cost of the level's last kind, grown to the top grade, plus 30 percent. With a
// first cost of 100, two kinds, a top grade of 2 and a growth of 0.26: 5000 grows to 6300, then to
// 8190, and is cut to 8000.
eng::BigInt LevelData::GetMaxNeedNum() const {
    const int kinds = int(本关包含的设备.size());
    const eng::BigInt base = Price(初始升级花费, 0, "初始升级花费") * PowTrunc(50.0f, kinds - 1);
    eng::BigInt r = BigPow(升级花费增长率 + 1.0f, TopGrade() - 1, base);
    // Multiplies before dividing, since 130 / 100 in whole numbers would be 1 and the 30 percent
    // would be lost.
    r = r * eng::BigInt(130) / eng::BigInt(100);
    return GetRundInt(r);
}

eng::BigInt LevelData::GetUnlockPrice(WokerType _type) const {
    return Price(解锁金额, 0, "解锁金额") * PowTrunc(50.0f, GetIndexByType(_type));
}

int LevelData::GetIndexByType(WokerType _type) const {
    for (size_t i = 0; i < 本关包含的设备.size(); ++i) {
        if (本关包含的设备[i] == _type) return int(i);
    }
    // A kind the level does not list gets 0, so it is priced like the first kind.
    return 0;
}

bool LevelData::CheckIfMax(const ItemID* _item) const {
    return Grade(_item) >= TopGrade();
}

int LevelData::KindsBelowTopGrade() const {
    const int top = TopGrade();
    int below = 0;
    for (const WokerType kind : 本关包含的设备) {
        const int k = int(kind);
        if (k < 0 || k >= kStationKindCount) continue;
        if (world().Get<eng::KeyValueStore>().GetInt(Key(SaveKeys::kMachineCurGrade, 关卡id, k)) <
            top)
            ++below;
    }
    return below;
}

// A box still in m_allLocks is enough to say no, and only kinds with a registered station are
// compared, by their first station. KindsBelowTopGrade also counts kinds that are not built.
bool LevelData::CheckIfAllMax() const {
    if (!m_allLocks.empty()) return false;
    const int top = TopGrade();
    for (const auto& list : m_machineObjs) {
        if (list.empty()) continue;
        const ItemID* first = list.front().get();
        if (first && Grade(first) < top) return false;
    }
    return true;
}

void LevelData::UpGradeItem(ItemID* _item) {
    if (!_item) return;
    const std::string key = Key(SaveKeys::kMachineCurGrade, 关卡id, _item->m_itemTypeId);
    const int g = world().Get<eng::KeyValueStore>().GetInt(key) + 1;
    // Saved before the rewards and the signs, because CheckIfShowUpgrade reads the grade back to
    // find the next price.
    world().Get<eng::KeyValueStore>().SetInt(key, g);
    if (g == 10 || g == 50 || g == 100) {
        ShowUnlockBox(false, _item->m_type);
        DoubleIncome(_item);
        ShowInfo("+1 Station");
        ShowInfo("Income x2");
    } else if (g == 25 || g == 75 || g == 150) {
        DoubleIncome(_item);
        ShowInfo("Income x2");
    }
    CheckIfShowUpgrade();
    if (UIManager* ui = UIManager::instance.get()) ui->CheckIFNextRed();
}

// Relies on the 1 that InitLevelData stores for a new kind, as doubling 0 would leave 0. The
// doublings add up: after grades 10, 25 and 50 the rate is 8.
void LevelData::DoubleIncome(const ItemID* _item) {
    if (!_item) return;
    const std::string key = Key(SaveKeys::kMachineIncomeRate, 关卡id, _item->m_itemTypeId);
    world().Get<eng::KeyValueStore>().SetInt(key,
                                             world().Get<eng::KeyValueStore>().GetInt(key) * 2);
}

// Writes one grade per kind through its first station. The milestone rewards of UpGradeItem are
// not given here.
void LevelData::AllMax() {
    const int top = TopGrade();
    for (const auto& list : m_machineObjs) {
        if (list.empty() || !list.front()) continue;
        world().Get<eng::KeyValueStore>().SetInt(
            Key(SaveKeys::kMachineCurGrade, 关卡id, list.front()->m_itemTypeId), top);
    }
}

void LevelData::UpdateSpeed() {
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->SetSpeed(WokerSpeed());
}

// Steps compound: with an initial speed of 3 and a gain of 0.1, two steps give 3.63.
float LevelData::WokerSpeed() const {
    const GamemanagerTunables& gm = GamemanagerTunables::Or(Gamemanager::instance.get());
    const int steps =
        world().Get<eng::KeyValueStore>().GetInt(Key(SaveKeys::kTotalMoveSpeedRate, 关卡id));
    return gm.医生初始移动速度 * eng::PowF(gm.店员移速增益率 + 1.0f, float(steps));
}

// Replaces the scene's cap, which InitLevelData had put in force, with the saved one.
void LevelData::UpdateMaxCus() {
    m_curMaxnum =
        world().Get<eng::KeyValueStore>().GetInt(Key(SaveKeys::kTotalMaxCustomerNum, 关卡id));
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->m_canCreate = true;
}

void LevelData::CheckIfShowUpgrade() {
    const SaveManager* wallet = SaveManager::instance.get();
    // Without a wallet the money counts as 0.
    const eng::BigInt money = wallet ? wallet->MyMoney() : eng::BigInt(0);
    for (const auto& list : m_machineObjs) {
        if (list.empty() || !list.front()) continue;
        const ItemID* first = list.front().get();
        // Price and grade belong to the kind, so they are worked out once per list and hold for
        // all its stations. Holding exactly the price is enough.
        const bool affordable = GetInfo(first, Info::m_upgradeNeedNum) <= money;
        const bool top = CheckIfMax(first);
        for (const auto& item : list) {
            if (!item || !item->m_upUI) continue;
            item->Showui(affordable && !top);
        }
    }
}
