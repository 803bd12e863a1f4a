/*
 * Checks BigInt through its text form, its operators and its conversions to and from built-in
 * numbers. Large operands mostly enter as decimal text through P and results leave through
 * ToString, so the arithmetic tests rest on the parse tests: when both fail, look at parsing
 * first. Expected values are written out as literals, except in the last test, which uses native
 * int64_t arithmetic as the reference. The tests share no values; only the division-by-zero test
 * touches state outside itself, the log, and it puts that back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/math/BigInt.h"

namespace eng {
namespace {

// Turns a literal into a BigInt inside an expression. Text that does not parse fails the test with
// the text shown but does not stop it: the caller goes on with a default BigInt, which is zero, so
// later mismatches in the same test may only be a result of the bad literal.
BigInt P(const char* text) {
    const std::optional<BigInt> v = BigInt::Parse(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(BigInt());
}

// Input and output differ only where the text is not in its shortest form: "-0" loses its sign and
// "007" its zeros. The rows around 9223372036854775807 and 18446744073709551616 step across the
// limits of signed and unsigned 64-bit numbers.
TEST(BigIntParse, ReadsDecimalTextAndWritesItBack) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"7", "7"},
        {"-7", "-7"},
        {"007", "7"},  // leading zeros are decimal, not octal
        {"0100", "100"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "9223372036854775808"},
        {"-9223372036854775809", "-9223372036854775809"},
        {"18446744073709551616", "18446744073709551616"},
        {"1000000000000000000000000000000000000000", "1000000000000000000000000000000000000000"},
        {"-123456789012345678901234567890123456789012345678901234567890",
         "-123456789012345678901234567890123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        const std::optional<BigInt> v = BigInt::Parse(c.in);
        // Stops the test here on failure, because the next line dereferences the optional.
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->ToString(), c.out) << c.in;
    }
}

// The whole text has to be one optional minus and at least one digit. Blanks at either end, a plus
// sign and a trailing newline are refused rather than skipped, unlike strtoll, which skips leading
// blanks and stops quietly at the first odd character.
TEST(BigIntParse, RefusesAnythingButSignAndDigits) {
    const char* bad[] = {"",    "-",   "12a", "a12",  " 5", "5 ",           "+5", "--5",
                         "1-2", "1.5", "1e3", "0x10", "-",  "\xE4\xB8\x80", "5\n"};
    for (const char* text : bad)
        EXPECT_FALSE(BigInt::Parse(text).has_value()) << '"' << text << '"';
    // The explicit length of 4 takes in the zero byte and the digit after it; without it the view
    // would end at the zero byte and hold "12", which is a valid number. The literal is split in
    // two because "\03" would be read as one octal escape.
    EXPECT_FALSE(BigInt::Parse(std::string_view("12\0"
                                                "3",
                                                4))
                     .has_value());
}

// Rows sit where carries, borrows and signs change the number of digits, for example
// 100000000000000000000 - 1, where the borrow runs through the whole number. Division and
// remainder fit together as a = (a / b) * b + a % b: for -7 and 2 that is -3 * 2 + -1.
TEST(BigIntArithmetic, MatchesExpectedResults) {
    const struct {
        const char* a;
        char op;
        const char* b;
        const char* result;
    } cases[] = {
        {"2", '+', "3", "5"},
        {"-2", '+', "3", "1"},
        {"9223372036854775807", '+', "1", "9223372036854775808"},
        {"18446744073709551615", '+', "18446744073709551615", "36893488147419103230"},
        {"5", '-', "8", "-3"},
        {"-9223372036854775808", '-', "1", "-9223372036854775809"},
        {"100000000000000000000", '-', "1", "99999999999999999999"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"-123456789123456789", '*', "987654321987654321", "-121932631356500531347203169112635269"},
        {"0", '*', "-5", "0"},
        {"7", '/', "2", "3"},
        {"-7", '/', "2", "-3"},  // truncates toward zero
        {"7", '/', "-2", "-3"},
        {"-7", '/', "-2", "3"},
        {"1", '/', "1000", "0"},
        {"-999", '/', "1000", "0"},
        {"1000000000000000000000000000000000000000", '/', "1000",
         "1000000000000000000000000000000000000"},
        {"-7", '%', "2", "-1"},  // the remainder follows the dividend's sign
        {"7", '%', "-2", "1"},
    };
    for (const auto& c : cases) {
        const BigInt a = P(c.a), b = P(c.b);
        // Starts at zero and stays there if a row has an operator the switch does not know, so a
        // new operator needs a case of its own as well as its rows.
        BigInt r;
        switch (c.op) {
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            case '*':
                r = a * b;
                break;
            case '/':
                r = a / b;
                break;
            case '%':
                r = a % b;
                break;
        }
        EXPECT_EQ(r.ToString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

// Each step works on the result of the one before: 10 + 5 - 20 is -5, times 10^20 is -5 * 10^20,
// and dividing by -3 turns the sign positive and drops the fraction.
TEST(BigIntArithmetic, CompoundOperatorsAndNegation) {
    BigInt v = 10;
    v += 5;
    v -= 20;
    EXPECT_EQ(v, BigInt(-5));
    v *= P("100000000000000000000");
    EXPECT_EQ(v.ToString(), "-500000000000000000000");
    v /= -3;
    EXPECT_EQ(v.ToString(), "166666666666666666666");
    EXPECT_EQ((-v).ToString(), "-166666666666666666666");
    // Zero has no negative form, so negating it must not print "-0".
    EXPECT_EQ((-BigInt(0)).ToString(), "0");
    // The operand may be the object itself.
    BigInt w = 6;
    // An operator that overwrites its left side while still reading the right would go wrong here.
    // 6 * 6 gives 36, and 36 + 36 gives 72.
    w *= w;
    w += w;
    EXPECT_EQ(w, BigInt(72));
}

// Dividing by zero is a defined case for BigInt: the quotient and the remainder are both zero, and
// the log gets an error that names the dividend.
TEST(BigIntArithmetic, DivisionByZeroGivesZeroAndLogs) {
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_EQ(BigInt(42) / BigInt(0), BigInt(0));
    EXPECT_TRUE(Log::HasError("division of 42 by zero"));
    // Emptied between the two checks, so that the message from the division cannot satisfy the
    // shorter "by zero" search after the remainder.
    Log::Clear();
    EXPECT_EQ(P("-100000000000000000000") % BigInt(0), BigInt(0));
    EXPECT_TRUE(Log::HasError("by zero"));
    Log::Clear();
    // Echo is a setting of Log itself and outlives this test, so it has to be switched on again
    // here.
    Log::SetEcho(true);
}

// Compares each value with each other one in both orders and with itself, 100 pairs in all, and
// expects the six operators to agree with the positions in the list. "999" before
// "9223372036854775807" catches a comparison by leading digits, and the negative rows catch one
// that forgets that a larger magnitude is then the smaller value.
TEST(BigIntCompare, OrdersBySignedValue) {
    const char* ascending[] = {"-100000000000000000000000",
                               "-9223372036854775809",
                               "-9223372036854775808",
                               "-1",
                               "0",
                               "1",
                               "999",
                               "9223372036854775807",
                               "18446744073709551616",
                               "100000000000000000000000"};
    const int n = static_cast<int>(std::size(ascending));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const BigInt a = P(ascending[i]), b = P(ascending[j]);
            EXPECT_EQ(a < b, i < j) << ascending[i] << " < " << ascending[j];
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
        }
    }
    // Plain integers take part on either side.
    EXPECT_TRUE(BigInt(5) > 3);
    // With the plain integer on the left, the comparison needs a conversion of the left operand,
    // which a member operator of BigInt alone would not give.
    EXPECT_TRUE(3 < BigInt(5));
    EXPECT_TRUE(BigInt(-1) < 0);
    EXPECT_TRUE(0 == BigInt());
}

TEST(BigIntConvert, FromAndToInt64) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(BigInt(kMax).ToString(), "9223372036854775807");
    // The magnitude of the smallest int64_t is one more than the largest, so negating it as an
    // int64_t would overflow; the conversion has to reach 9223372036854775808 another way.
    EXPECT_EQ(BigInt(kMin).ToString(), "-9223372036854775808");
    EXPECT_EQ(BigInt(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(BigInt(-5).ToInt64(), -5);
    EXPECT_EQ(BigInt(kMin).ToInt64(), kMin);
    EXPECT_EQ(BigInt(kMax).ToInt64(), kMax);
    // Beyond the range it saturates.
    EXPECT_EQ(P("9223372036854775808").ToInt64(), kMax);
    EXPECT_EQ(P("100000000000000000000000000").ToInt64(), kMax);
    // One step below the smallest int64_t is the closest value that must saturate. Keeping just
    // the low 64 bits would give a large positive number here.
    EXPECT_EQ(P("-9223372036854775809").ToInt64(), kMin);
    EXPECT_EQ(P("-100000000000000000000000000").ToInt64(), kMin);
}

// The fraction is cut off, so -2.9 gives -2 and not -3. NaN and both infinities have no integer
// value and give zero. The rows from 1e19 up do not fit int64_t, so a cast through that type would
// be undefined for them.
TEST(BigIntConvert, FromFloatingPointTruncatesTowardZero) {
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {2.9, "2"},
        {-2.9, "-2"},
        {0.999, "0"},
        {-0.5, "0"},
        {1e15, "1000000000000000"},
        {9.2e18, "9200000000000000000"},
        {1e19, "10000000000000000000"},
        {-1e19, "-10000000000000000000"},
        {1e30, "1000000000000000019884624838656"},  // the double nearest to 1e30
        {std::ldexp(1.0, 100), "1267650600228229401496703205376"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigInt(c.in).ToString(), c.out) << c.in;
    EXPECT_EQ(BigInt(12.75f).ToString(), "12");
    EXPECT_EQ(BigInt(-3.5f).ToString(), "-3");
    EXPECT_EQ(BigInt(std::numeric_limits<float>::quiet_NaN()).ToString(), "0");
}

// Exact comparison is used where the value has an exact double, such as 2^100 with its single set
// bit. The long decimal texts use EXPECT_DOUBLE_EQ, which allows a difference of 4 units in the
// last place.
TEST(BigIntConvert, ToDouble) {
    EXPECT_EQ(BigInt(0).ToDouble(), 0.0);
    EXPECT_EQ(BigInt(-12345).ToDouble(), -12345.0);
    EXPECT_DOUBLE_EQ(P("1000000000000000000000000000000").ToDouble(), 1e30);
    EXPECT_DOUBLE_EQ(P("-2500000000000000000000").ToDouble(), -2.5e21);
    EXPECT_EQ(BigInt(std::ldexp(1.0, 100)).ToDouble(), std::ldexp(1.0, 100));
}

TEST(BigIntValue, CopiesAndMovesAreIndependent) {
    BigInt big = P("123456789012345678901234567890123456789");
    BigInt copy = big;
    // Changing the copy must leave the source alone; storage shared between the two would show up
    // in the next line.
    copy += 1;
    EXPECT_EQ(big.ToString(), "123456789012345678901234567890123456789");
    EXPECT_EQ(copy.ToString(), "123456789012345678901234567890123456790");
    BigInt moved = std::move(copy);
    EXPECT_EQ(moved.ToString(), "123456789012345678901234567890123456790");
    BigInt small = 3;
    // Assigns across sizes in both directions: a long number over a small one here, then small
    // ones over long ones below. The moved-from objects are not read again.
    small = big;
    EXPECT_EQ(small, big);
    small = BigInt(4);
    EXPECT_EQ(small, BigInt(4));
    big = std::move(small);
    EXPECT_EQ(big, BigInt(4));
    std::ostringstream os;
    os << P("-98765432109876543210");
    EXPECT_EQ(os.str(), "-98765432109876543210");
    EXPECT_EQ(BigInt(-3).Sign(), -1);
    EXPECT_TRUE(BigInt().IsZero());
    EXPECT_EQ(P("100000000000000000000").Sign(), 1);
}

// Both operands fit in 32 bits, so sums, differences and products, at most 2^62 in magnitude, fit
// int64_t and the native result is exact. The fixed start value gives the same pairs on each run.
TEST(BigIntArithmetic, AgreesWithInt64OnManyPairs) {
    // Splitmix-style mixing gives operands of every magnitude and sign up to 2^31.
    uint64_t x = 12345;
    auto next = [&x] {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The low five bits choose a shift from 0 to 31 and the high 32 bits supply the number.
        // Shifting right keeps the sign, so a shift of 31 leaves 0 or -1, and small operands turn
        // up as often as large ones.
        const int shift = static_cast<int>(z % 32);
        return static_cast<int64_t>(static_cast<int32_t>(z >> 32) >> shift);
    };
    for (int i = 0; i < 2000; ++i) {
        const int64_t a = next(), b = next();
        EXPECT_EQ((BigInt(a) + BigInt(b)).ToInt64(), a + b);
        EXPECT_EQ((BigInt(a) - BigInt(b)).ToInt64(), a - b);
        EXPECT_EQ((BigInt(a) * BigInt(b)).ToInt64(), a * b);
        EXPECT_EQ(BigInt(a) < BigInt(b), a < b);
        // Native division by zero is undefined, and a large shift often makes b zero, so such
        // pairs skip both division checks.
        if (b != 0) {
            EXPECT_EQ((BigInt(a) / BigInt(b)).ToInt64(), a / b) << a << " / " << b;
            EXPECT_EQ((BigInt(a) % BigInt(b)).ToInt64(), a % b) << a << " % " << b;
        }
        EXPECT_EQ(BigInt::Parse(std::to_string(a))->ToInt64(), a);
        EXPECT_EQ(BigInt(a).ToString(), std::to_string(a));
    }
}

}  // namespace
}  // namespace eng
