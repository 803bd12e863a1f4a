/*
 * Checks how SaveManager shortens balances for display and rounds integers to floats. Amounts
 * start as decimal text, are parsed by Big and compared as exact strings, so values far beyond 64
 * bits can be tested. The error log is shared between tests, so those that count its entries clear
 * it first.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/math/BigInt.h"
#include "game/wallet/SaveManager.h"

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid integer.
eng::BigInt Big(const std::string& text) {
    return *eng::BigInt::Parse(text);
}

// Needs n >= 0: Pow10(3) fills four zeros, then sets the first to 1, giving "1000".
std::string Pow10(int n) {
    std::string digits(size_t(n) + 1, '0');
    digits[0] = '1';
    return digits;
}

TEST(NumDispose, ShortFormOfAmounts) {
    struct Case {
        std::string amount;
        std::string shown;
    };
    // Each unit covers three more digits, and the remainder is cut, not rounded: 1999 gives 1K.
    // Thirty-nine nines lose 36 digits and give 999ah, the top of the last unit.
    const Case cases[] = {
        {"0", "0"},
        {"7", "7"},
        {"999", "999"},
        {"1000", "1K"},
        {"1999", "1K"},
        {"12345", "12K"},
        {"999999", "999K"},
        {"1000000", "1M"},
        {"2500000000", "2B"},
        {Pow10(12), "1T"},
        {Pow10(15), "1aa"},
        {"2" + std::string(18, '0'), "2ab"},
        {Pow10(21), "1ac"},
        {Pow10(24), "1ad"},
        {Pow10(27), "1ae"},
        {Pow10(30), "1af"},
        {Pow10(33), "1ag"},
        {Pow10(36), "1ah"},
        {std::string(39, '9'), "999ah"},
        {"-1500", "-1500"},
        {"-7", "-7"},
        // Large negatives keep their exact digits (a float would change them).
        {"-123456789", "-123456789"},
    };
    eng::Log::Clear();
    for (const Case& c : cases) {
        EXPECT_EQ(SaveManager::NumDispose(Big(c.amount), 1), c.shown) << c.amount;
    }
    EXPECT_TRUE(eng::Log::Errors().empty());
}

TEST(NumDispose, TheDigitCountNeverAddsADecimalPart) {
    for (int digit : {0, 1, 2, 5}) {
        EXPECT_EQ(SaveManager::NumDispose(Big("1999"), digit), "1K") << digit;
        EXPECT_EQ(SaveManager::NumDispose(Big("12"), digit), "12") << digit;
    }
}

TEST(NumDispose, BeyondTheLargestUnitShowsAllDigitsAndLogsOnce) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    const std::string amount = Pow10(39);
    EXPECT_EQ(SaveManager::NumDispose(Big(amount), 1), amount);
    EXPECT_EQ(amount.size(), 40u);
    // One digit more than the units cover gives exactly one error.
    ASSERT_EQ(eng::Log::Errors().size(), 1u);
    EXPECT_TRUE(eng::Log::HasError("超出单位表中的最大单位"));
    // Each formatting writes the error again.
    SaveManager::NumDispose(Big(Pow10(45)), 1);
    // The log was not cleared in between, so the count is cumulative.
    EXPECT_EQ(eng::Log::Errors().size(), 2u);
    eng::Log::SetEcho(true);
}

TEST(Round, RoundsToTheGivenDecimals) {
    struct Case {
        int64_t value;
        int digits;
        float result;
    };
    const Case cases[] = {
        {7, 1, 7.0f},
        {0, 1, 0.0f},
        {999, 1, 999.0f},
        {-3, 1, -3.0f},
        {42, 0, 42.0f},
        {42, 3, 42.0f},
        // A negative digit count rounds to whole numbers instead of dividing by zero.
        {42, -1, 42.0f},
        // Amounts beyond 32 bits stay whole.
        {5000000000, 1, 5000000000.0f},
    };
    for (const Case& c : cases) {
        // Exact float comparison works here: even 5000000000 is 9765625 * 2^9, which fits a
        // float's 24-bit significand.
        EXPECT_EQ(SaveManager::Round(c.value, c.digits), c.result) << c.value << " " << c.digits;
    }
}

}  // namespace
