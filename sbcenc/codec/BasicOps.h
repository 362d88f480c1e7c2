#pragma once

#include <cstdint>

// The saturating 16/32-bit fixed-point operators of the codec. Every operator saturates at
// every step exactly as the ITU-T basic operators do; Overflow records that one did.
namespace n6sbc::op {

using Word16 = std::int16_t;
using Word32 = std::int32_t;

inline constexpr Word16 Max16 = 32767;
inline constexpr Word16 Min16 = -32768;
inline constexpr Word32 Max32 = 0x7fffffff;
inline constexpr Word32 Min32 = static_cast<Word32>(0x80000000u);

inline thread_local bool Overflow = false;

inline Word16 saturate(Word32 value)
{
    if (value > Max16) {
        Overflow = true;
        return Max16;
    }
    if (value < Min16) {
        Overflow = true;
        return Min16;
    }
    return static_cast<Word16>(value);
}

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
    if (count >= 15)
        return value < 0 ? -1 : 0;
    return static_cast<Word16>(value >> count);
}

inline Word16 shl(Word16 value, Word16 count)
{
    if (count < 0)
        return shr(value, static_cast<Word16>(-count));
    if (value == 0)
        return 0;
    const Word32 result = count > 15 ? Max32 : static_cast<Word32>(value) * (Word32{1} << count);
    if (result != static_cast<Word16>(result)) {
        Overflow = true;
        return value > 0 ? Max16 : Min16;
    }
    return static_cast<Word16>(result);
}

inline Word32 L_add(Word32 a, Word32 b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > Max32) {
        Overflow = true;
        return Max32;
    }
    if (sum < Min32) {
        Overflow = true;
        return Min32;
    }
    return static_cast<Word32>(sum);
}

inline Word32 L_sub(Word32 a, Word32 b)
{
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    if (difference > Max32) {
        Overflow = true;
        return Max32;
    }
    if (difference < Min32) {
        Overflow = true;
        return Min32;
    }
    return static_cast<Word32>(difference);
}

inline Word32 L_mult(Word16 a, Word16 b)
{
    const Word32 product = static_cast<Word32>(a) * b;
    if (product == 0x40000000) {
        Overflow = true;
        return Max32;
    }
    return product * 2;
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
    if (count >= 31)
        return value < 0 ? -1 : 0;
    return value >> count;
}

inline Word32 L_shl(Word32 value, Word16 count)
{
    if (count <= 0)
        return L_shr(value, static_cast<Word16>(-count));
    for (; count > 0; --count) {
        if (value > 0x3fffffff) {
            Overflow = true;
            return Max32;
        }
        if (value < static_cast<Word32>(0xc0000000u)) {
            Overflow = true;
            return Min32;
        }
        value *= 2;
    }
    return value;
}

// Rounds the high half: extract_h(L_add(value, 0x8000)).
inline Word16 round32(Word32 value) { return extract_h(L_add(value, 0x8000)); }

// Leading sign bits of a 16-bit value; 0 for 0.
inline Word16 norm_s(Word16 value)
{
    if (value == 0)
        return 0;
    if (value == -1)
        return 15;
    Word32 v = value < 0 ? ~static_cast<Word32>(value) : value;
    Word16 count = 0;
    while (v < 0x4000) {
        v <<= 1;
        ++count;
    }
    return count;
}

} // namespace n6sbc::op
