#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/BigInt.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

// The wallet. Money and diamonds live in the save as decimal text and are parsed at every read;
// nothing is cached. A spend that would leave a balance below zero is refused. NumDispose gives
// the short form of an amount (12,345 -> "12K") that every amount on screen goes through.
class SaveManager : public eng::Component {
public:
    static eng::Instance<SaveManager> instance;
    // Unit suffixes by unit number (1000^i).
    static const std::array<std::string, 13> symbol;

    // The texts that show the balances in short form (either may be missing).
    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::Text> diamondText;
    // A parent node set by the scene; nothing reads it.
    eng::Ref<eng::GameObject> flyroot;

    void Awake() override;

    bool HaveMoney() const;
    eng::BigInt MyMoney() const;
    bool HaveDiamond() const;
    eng::BigInt MyDiamond() const;
    // Adds num (negative to spend) unless that would overdraw, then refreshes what shows money.
    void UpdateMoney(const eng::BigInt& num);
    void UpdateMoneyText();
    void UpdateDiamond(const eng::BigInt& num);
    void UpdateDiamondText();
    void StartInit();

    // Short form: the amount divided by 1000 while it is at least 1000, followed by the unit
    // suffix; the whole number itself below 1000 (negatives included).
    static std::string NumDispose(const eng::BigInt& num, int digit);
    // value rounded to `digits` decimals.
    static float Round(int64_t value, int digits);

private:
    // The balance stored under key, or nothing (after logging why) when the stored text is not
    // a decimal integer. A bad text is left as it is in the save.
    std::optional<eng::BigInt> ReadBalance(std::string_view key) const;
    // Adds num to the balance under key unless that would overdraw; false when refused.
    bool AddToBalance(std::string_view key, const eng::BigInt& num);

    // The last bad balance reported ("key=text"), so that each is logged once, not at every read.
    mutable std::string reportedBadBalance_;
};
