/*
 * Implements big-integer arithmetic by placing a Boost cpp_int inside the raw byte buffer of each
 * BigInt. Every constructor must build that object before anything calls Get, and the destructor
 * ends it by hand. Assignment and the operators then work on the living object. Parse and ToString
 * convert text, and the conversions to int64 and double go through cpp_int.
 */
#include "engine/math/BigInt.h"

// GCC 12 at -O2 warns falsely (-Wrestrict) inside cpp_int's conversion to text.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <limits>
#include <new>
#include <ostream>

#include "engine/log/Log.h"

namespace eng {

namespace {

using Int = boost::multiprecision::cpp_int;

Int& Get(unsigned char* storage) {
    // The buffer is declared as bytes, so std::launder is needed to reach the cpp_int that
    // placement new created there.
    return *std::launder(reinterpret_cast<Int*>(storage));
}
const Int& Get(const unsigned char* storage) {
    return *std::launder(reinterpret_cast<const Int*>(storage));
}

bool IsDecimal(std::string_view text) {
    // A lone "-" is empty after this and is refused, as are "+5" and " 5".
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

BigInt::BigInt() noexcept {
    // A Boost release with a larger cpp_int then fails to compile instead of overrunning the
    // buffer.
    static_assert(sizeof(Int) <= sizeof(storage_), "BigInt::storage_ too small for cpp_int");
    static_assert(alignof(Int) <= 16, "BigInt::storage_ under-aligned for cpp_int");
    new (storage_) Int();
}

void BigInt::InitSigned(int64_t value) noexcept {
    new (storage_) Int(value);
}

void BigInt::InitUnsigned(uint64_t value) noexcept {
    new (storage_) Int(value);
}

void BigInt::InitDouble(double value) noexcept {
    // Built first, so that the early return for NaN and infinities leaves a valid 0.
    Int* v = new (storage_) Int();
    if (!std::isfinite(value)) return;
    const double whole = std::trunc(value);
    // The bound lies just under 2^63 (about 9.223e18), so the cast to int64 cannot overflow.
    if (std::fabs(whole) < 9.2e18) {
        *v = static_cast<int64_t>(whole);
        return;
    }
    // |whole| = mantissa * 2^(exp - 53) with a 53-bit integer mantissa.
    int exp = 0;
    // For 2^64, frexp gives 0.5 and exp 65; the mantissa is 2^52 and the shift 12, which makes
    // 2^64 again. From the bound up, exp is at least 63, so the shift is never negative.
    const double frac = std::frexp(std::fabs(whole), &exp);
    *v = static_cast<int64_t>(std::ldexp(frac, 53));
    *v <<= (exp - 53);
    if (whole < 0) *v = -*v;
}

BigInt::BigInt(const BigInt& other) {
    new (storage_) Int(Get(other.storage_));
}

BigInt::BigInt(BigInt&& other) noexcept {
    new (storage_) Int(std::move(Get(other.storage_)));
}

BigInt& BigInt::operator=(const BigInt& other) {
    Get(storage_) = Get(other.storage_);
    return *this;
}

BigInt& BigInt::operator=(BigInt&& other) noexcept {
    Get(storage_) = std::move(Get(other.storage_));
    return *this;
}

BigInt::~BigInt() {
    Get(storage_).~Int();
}

std::optional<BigInt> BigInt::Parse(std::string_view text) {
    if (!IsDecimal(text)) return std::nullopt;
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    BigInt out;
    Int& v = Get(out.storage_);
    // cpp_int reads a leading 0 as octal, so the digits are accumulated here, 18 at a time.
    while (!text.empty()) {
        // 18 digits keep both chunk and scale (at most 10^18) within 64 bits. A 20-digit text is
        // read as 18 digits, then multiplied by 100 plus the last two.
        const size_t n = text.size() < 18 ? text.size() : 18;
        uint64_t chunk = 0;
        uint64_t scale = 1;
        for (size_t i = 0; i < n; ++i) {
            chunk = chunk * 10 + static_cast<uint64_t>(text[i] - '0');
            scale *= 10;
        }
        v = v * scale + chunk;
        text.remove_prefix(n);
    }
    if (negative) v = -v;
    return out;
}

std::string BigInt::ToString() const {
    return Get(storage_).str();
}

int64_t BigInt::ToInt64() const {
    const Int& v = Get(storage_);
    if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return v.convert_to<int64_t>();
}

double BigInt::ToDouble() const {
    return Get(storage_).convert_to<double>();
}

int BigInt::Sign() const {
    return Get(storage_).sign();
}

BigInt BigInt::operator-() const {
    BigInt out(*this);
    Get(out.storage_) = -Get(out.storage_);
    return out;
}

BigInt& BigInt::operator+=(const BigInt& rhs) {
    Get(storage_) += Get(rhs.storage_);
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& rhs) {
    Get(storage_) -= Get(rhs.storage_);
    return *this;
}

BigInt& BigInt::operator*=(const BigInt& rhs) {
    Get(storage_) *= Get(rhs.storage_);
    return *this;
}

BigInt& BigInt::operator/=(const BigInt& rhs) {
    // The check comes first because cpp_int throws on a zero divisor. The message is written
    // before the value is overwritten, so it shows the dividend.
    if (rhs.IsZero()) {
        Log::Error("BigInt: division of " + ToString() + " by zero; the result is 0");
        Get(storage_) = 0;
        return *this;
    }
    Get(storage_) /= Get(rhs.storage_);
    return *this;
}

BigInt& BigInt::operator%=(const BigInt& rhs) {
    if (rhs.IsZero()) {
        Log::Error("BigInt: remainder of " + ToString() + " by zero; the result is 0");
        Get(storage_) = 0;
        return *this;
    }
    Get(storage_) %= Get(rhs.storage_);
    return *this;
}

int BigInt::Compare(const BigInt& a, const BigInt& b) {
    return Get(a.storage_).compare(Get(b.storage_));
}

std::ostream& operator<<(std::ostream& os, const BigInt& v) {
    return os << v.ToString();
}

}  // namespace eng
