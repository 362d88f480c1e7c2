#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

// The saturating 16/32-bit fixed-point operators of the codec. Every operator saturates at
// every step exactly as the ITU-T basic operators do. They are inline and free of branches
// where they can be, since the transforms spend most of their time in them; no operator
// records that it saturated, since nothing asks.
namespace n6sbc::op {

using Word16 = std::int16_t;
using Word32 = std::int32_t;

inline constexpr Word16 Max16 = 32767;
inline constexpr Word16 Min16 = -32768;
inline constexpr Word32 Max32 = 0x7fffffff;
inline constexpr Word32 Min32 = static_cast<Word32>(0x80000000u);

inline Word16 saturate(Word32 value) { return static_cast<Word16>(std::clamp<Word32>(value, Min16, Max16)); }

inline Word32 saturate32(std::int64_t value) { return static_cast<Word32>(std::clamp<std::int64_t>(value, Min32, Max32)); }

inline Word16 extract_l(Word32 value) { return static_cast<Word16>(static_cast<std::uint32_t>(value) & 0xffffu); }
inline Word16 extract_h(Word32 value) { return static_cast<Word16>(static_cast<std::uint32_t>(value) >> 16); }
inline Word32 L_deposit_l(Word16 value) { return value; }

inline Word16 add(Word16 a, Word16 b) { return saturate(static_cast<Word32>(a) + b); }
inline Word16 sub(Word16 a, Word16 b) { return saturate(static_cast<Word32>(a) - b); }
inline Word16 negate(Word16 a) { return a == Min16 ? Max16 : static_cast<Word16>(-a); }
inline Word16 abs_s(Word16 a) { return a == Min16 ? Max16 : static_cast<Word16>(a < 0 ? -a : a); }

Word16 shl(Word16 value, Word16 count);

inline Word16 shr(Word16 value, Word16 count)
{
    if (count < 0)
        return shl(value, static_cast<Word16>(-count));
    return static_cast<Word16>(value >> std::min<Word16>(count, 15));
}

inline Word16 shl(Word16 value, Word16 count)
{
    if (count < 0)
        return shr(value, static_cast<Word16>(-count));
    if (count > 15)
        return value == 0 ? Word16{0} : (value > 0 ? Max16 : Min16);
    return saturate(static_cast<Word32>(value) * (Word32{1} << count));
}

inline Word32 L_add(Word32 a, Word32 b) { return saturate32(static_cast<std::int64_t>(a) + b); }
inline Word32 L_sub(Word32 a, Word32 b) { return saturate32(static_cast<std::int64_t>(a) - b); }

// Only -32768 times -32768 saturates.
inline Word32 L_mult(Word16 a, Word16 b)
{
    const Word32 product = static_cast<Word32>(a) * b;
    return product == 0x40000000 ? Max32 : product * 2;
}

inline Word32 L_mult0(Word16 a, Word16 b) { return static_cast<Word32>(a) * b; }
inline Word32 L_mac(Word32 acc, Word16 a, Word16 b) { return L_add(acc, L_mult(a, b)); }
inline Word32 L_mac0(Word32 acc, Word16 a, Word16 b) { return L_add(acc, L_mult0(a, b)); }

inline Word16 mult(Word16 a, Word16 b) { return saturate((static_cast<Word32>(a) * b) >> 15); }

Word32 L_shl(Word32 value, Word16 count);

inline Word32 L_shr(Word32 value, Word16 count)
{
    if (count < 0)
        return L_shl(value, static_cast<Word16>(-count));
    return value >> std::min<Word16>(count, 31);
}

// Doubling step by step saturates exactly when the whole shift leaves the 32-bit range.
inline Word32 L_shl(Word32 value, Word16 count)
{
    if (count <= 0)
        return L_shr(value, static_cast<Word16>(-count));
    if (count > 32)
        return value == 0 ? 0 : (value > 0 ? Max32 : Min32);
    return saturate32(static_cast<std::int64_t>(value) * (std::int64_t{1} << count));
}

// Rounds the high half: extract_h(L_add(value, 0x8000)).
inline Word16 round32(Word32 value) { return extract_h(L_add(value, 0x8000)); }

// round32(L_shl(L_mac(L_mult(a, x), b, y), shift)) for 0 <= shift <= 14, where neither a nor b
// is -32768 (window and rotation entries). Then neither product saturates and a * x + b * y
// stays within 32 bits (at most 2 * 32767 * 32768); a shift that saturates step by step clamps
// the whole shifted value; and rounding the clamped value gives the clamped rounding of the
// exact one. So the chain is the exact sum, rounded by one shift, clamped to 16 bits.
inline Word16 RoundedPairSum(Word16 a, Word16 x, Word16 b, Word16 y, int shift)
{
    const Word32 sum = static_cast<Word32>(a) * x + static_cast<Word32>(b) * y;
    return saturate((sum + (Word32{1} << (14 - shift))) >> (15 - shift));
}

// Leading sign bits of a 16-bit value; 0 for 0.
inline Word16 norm_s(Word16 value)
{
    if (value == 0)
        return 0;
    const auto magnitude = static_cast<std::uint16_t>(value < 0 ? ~value : value);
    return static_cast<Word16>(std::countl_zero(magnitude) - 1);
}

} // namespace n6sbc::op
