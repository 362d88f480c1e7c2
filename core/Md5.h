#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// MD5 message digest (RFC 1321).
struct MD5_CTX {
    std::array<std::uint32_t, 4> state{};
    std::uint64_t count = 0; // bytes fed so far
    std::array<std::uint8_t, 64> buffer{};
    std::array<std::uint8_t, 16> digest{};
};

void MD5Init(MD5_CTX& context);
void MD5Update(MD5_CTX& context, const void* input, std::size_t length);
void MD5Final(MD5_CTX& context);
void MD5Transform(std::array<std::uint32_t, 4>& state, const std::uint8_t* block);

// The finished digest as 32 lower-case hexadecimal digits.
std::string MD5DigestText(const MD5_CTX& context);

// The digest text of a whole file; raises tw::Error when the file cannot be opened.
std::string FileMD5(std::string_view path);
// The digest's four big-endian words added modulo 2^32; 0 for the empty text.
std::uint32_t DigestChecksum(std::string_view digestText);
// DigestChecksum of FileMD5; the digest text is kept in LastDigest.
std::uint32_t FileChecksum(std::string_view path);

// The digest text of the last successful FileChecksum.
extern std::string LastDigest;
