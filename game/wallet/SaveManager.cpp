/*
 * Keeps the money and diamond balances in the key-value store and turns amounts into the short
 * text shown on screen. A change goes through AddToBalance, which reads the stored text, checks
 * the result and writes it back; then the displays that depend on it are refreshed. Because
 * balances are parsed anew at each read, the write has to come before the refresh. StartInit fills
 * both texts without changing a balance.
 */
#include "game/wallet/SaveManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/LevelData.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"

eng::Instance<SaveManager> SaveManager::instance;

// The index is the number of divisions by 1000, so "K" is 1 and "ah" is 12. Amounts from 1000^13
// upwards have no suffix.
const std::array<std::string, 13> SaveManager::symbol = {
    "", "K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah",
};

namespace {

// The shortest decimal text that reads back as the same float; whole numbers have no point.
std::string FloatText(float f) {
    // The size limit keeps the cast within the range of long long.
    if (std::isfinite(f) && f == std::floor(f) && std::fabs(f) < 1e15f) {
        return std::to_string(static_cast<long long>(f));
    }
    char buf[32];
    // Nine significant digits are enough to restore any float, so the loop ends with an exact
    // text. For 12.5 it tries "1e+01" and "12" before "12.5" reads back equal.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

}  // namespace

void SaveManager::Awake() {
    instance = this;
}

std::optional<eng::BigInt> SaveManager::ReadBalance(std::string_view key) const {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    // A missing key is an ordinary balance of 0, unlike unreadable text, which yields no value and
    // so blocks changes.
    if (!store.HasKey(key)) return eng::BigInt(0);
    const std::string text = store.GetString(key);
    if (auto value = eng::BigInt::Parse(text)) return value;
    const std::string what = std::string(key) + "=" + text;
    if (reportedBadBalance_ != what) {
        reportedBadBalance_ = what;
        eng::Log::Error("saved balance \"" + std::string(key) + "\" holds \"" + text +
                        "\", which is not a decimal integer; it counts as 0 and is left unchanged");
    }
    return std::nullopt;
}

bool SaveManager::AddToBalance(std::string_view key, const eng::BigInt& num) {
    const std::optional<eng::BigInt> balance = ReadBalance(key);
    // Writing here would replace the unreadable text with a balance counted from 0 and destroy
    // what the save held.
    if (!balance) return false;
    const eng::BigInt after = *balance + num;
    // Only spending can be refused. With 50 stored, -80 would give -30 and is turned down, while
    // adding 30 to a stored -100 is accepted and leaves -70.
    if (num.Sign() < 0 && after.Sign() < 0) return false;
    world().Get<eng::KeyValueStore>().SetString(key, after.ToString());
    return true;
}

bool SaveManager::HaveMoney() const {
    return world().Get<eng::KeyValueStore>().GetString(SaveKeys::kMoney) != "0";
}

eng::BigInt SaveManager::MyMoney() const {
    return ReadBalance(SaveKeys::kMoney).value_or(eng::BigInt(0));
}

bool SaveManager::HaveDiamond() const {
    return world().Get<eng::KeyValueStore>().GetString(SaveKeys::kDiamond) != "0";
}

eng::BigInt SaveManager::MyDiamond() const {
    return ReadBalance(SaveKeys::kDiamond).value_or(eng::BigInt(0));
}

void SaveManager::UpdateMoney(const eng::BigInt& num) {
    // A refused change ends here without telling the caller, so code that hands something over for
    // money must compare the price with MyMoney first.
    if (!AddToBalance(SaveKeys::kMoney, num)) return;
    UpdateMoneyText();
    if (LevelData* level = LevelData::Find(world())) {
        level->CheckIfShowUpgrade();
        level->UpdateFirstUI();
    }
    if (UIManager* ui = UIManager::instance.get()) {
        ui->UpdateTaskStatus();
        ui->CheckIFNextRed();
        ui->UpdateLevelPanelInfo();
    }
}

void SaveManager::UpdateMoneyText() {
    if (eng::Text* t = moneyText.get()) t->text = NumDispose(MyMoney(), 1);
}

void SaveManager::UpdateDiamond(const eng::BigInt& num) {
    if (!AddToBalance(SaveKeys::kDiamond, num)) return;
    UpdateDiamondText();
}

void SaveManager::UpdateDiamondText() {
    if (eng::Text* t = diamondText.get()) t->text = NumDispose(MyDiamond(), 1);
}

void SaveManager::StartInit() {
    UpdateMoneyText();
    UpdateDiamondText();
}

std::string SaveManager::NumDispose(const eng::BigInt& num, int digit) {
    // Below zero nothing is divided: the amount shows in full. Its exact digits are written
    // rather than going through a float, which would change large amounts.
    if (num.Sign() < 0) return num.ToString();
    eng::BigInt q = num;
    size_t i = 0;
    const eng::BigInt thousand(1000);
    // Integer division drops the remainder, so amounts are cut, not rounded up: 1,999 becomes 1
    // with one division and shows as "1K".
    while (q >= thousand) {
        q /= thousand;
        ++i;
    }
    if (i >= symbol.size()) {
        eng::Log::Error("超出单位表中的最大单位");
        return num.ToString();
    }
    // The loop leaves q between 0 and 999, which a float holds exactly.
    const float whole = float(q.ToInt64());
    return FloatText(Round(static_cast<int64_t>(whole), digit)) + symbol[i];
}

float SaveManager::Round(int64_t value, int digits) {
    // A negative digit count would make the scale 0; it rounds to whole numbers instead.
    int64_t m = static_cast<int64_t>(std::pow(10.0f, float(digits)));
    if (m < 1) m = 1;
    int64_t scaled = 0;
    // Adding a half before the floor rounds halves up. For value 12 and one digit, m is 10, t is
    // 120.5, the floor is 120 and the result 12. If the integer product overflows, the product is
    // taken in floats, at the cost of exactness.
    const float t = __builtin_mul_overflow(m, value, &scaled) ? float(value) * float(m) + 0.5f
                                                              : float(scaled) + 0.5f;
    const double f = std::floor(double(t));
    return float(f / double(m));
}
