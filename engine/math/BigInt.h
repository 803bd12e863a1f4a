#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// Integer types other than bool.
template <class T>
concept PlainInteger = std::integral<T> && !std::same_as<T, bool>;

// An arbitrary-precision signed integer (money and other amounts that outgrow 64 bits).
// The number lives in a small inline buffer (Boost.Multiprecision cpp_int, kept out of this
// header so that includers compile fast); small values copy without touching the heap.
// Division truncates toward zero; dividing by zero gives 0 and writes an error to the log.
class BigInt {
public:
    BigInt() noexcept;
    template <PlainInteger T>
    BigInt(T value) noexcept {  // NOLINT: implicit, amounts mix freely with plain integers
        if constexpr (std::is_signed_v<T>) {
            InitSigned(static_cast<int64_t>(value));
        } else {
            InitUnsigned(static_cast<uint64_t>(value));
        }
    }
    // Truncates toward zero; NaN and infinities give 0.
    template <std::floating_point T>
    explicit BigInt(T value) noexcept {
        InitDouble(static_cast<double>(value));
    }
    BigInt(const BigInt& other);
    BigInt(BigInt&& other) noexcept;
    BigInt& operator=(const BigInt& other);
    BigInt& operator=(BigInt&& other) noexcept;
    ~BigInt();

    // Decimal text: an optional leading '-' and one or more digits, nothing else.
    static std::optional<BigInt> Parse(std::string_view text);
    // Decimal text with a leading '-' when negative; the form Parse reads back.
    std::string ToString() const;
    // The value clamped to the int64 range.
    int64_t ToInt64() const;
    // The nearest double; infinity beyond the double range.
    double ToDouble() const;
    // -1, 0 or 1.
    int Sign() const;
    bool IsZero() const { return Sign() == 0; }

    BigInt operator-() const;
    BigInt& operator+=(const BigInt& rhs);
    BigInt& operator-=(const BigInt& rhs);
    BigInt& operator*=(const BigInt& rhs);
    BigInt& operator/=(const BigInt& rhs);
    BigInt& operator%=(const BigInt& rhs);

    friend BigInt operator+(BigInt lhs, const BigInt& rhs) { return lhs += rhs; }
    friend BigInt operator-(BigInt lhs, const BigInt& rhs) { return lhs -= rhs; }
    friend BigInt operator*(BigInt lhs, const BigInt& rhs) { return lhs *= rhs; }
    friend BigInt operator/(BigInt lhs, const BigInt& rhs) { return lhs /= rhs; }
    // The remainder has the sign of the dividend; by zero it is 0 (and logged).
    friend BigInt operator%(BigInt lhs, const BigInt& rhs) { return lhs %= rhs; }

    friend bool operator==(const BigInt& a, const BigInt& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
        return Compare(a, b) <=> 0;
    }

    friend std::ostream& operator<<(std::ostream& os, const BigInt& v);

private:
    void InitSigned(int64_t value) noexcept;
    void InitUnsigned(uint64_t value) noexcept;
    void InitDouble(double value) noexcept;
    static int Compare(const BigInt& a, const BigInt& b);

    // Room for one cpp_int (BigInt.cpp checks that it fits).
    alignas(16) unsigned char storage_[32];
};

}  // namespace eng
