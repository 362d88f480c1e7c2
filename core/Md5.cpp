/*
 * Computes MD5 digests: MD5Init sets the state, MD5Update feeds bytes through a 64-byte buffer
 * into MD5Transform, and MD5Final pads, appends the bit count and writes the digest bytes. FileMD5
 * runs a file through these calls in 64 KiB reads, and MD5DigestText renders the result as hex.
 * FileChecksum folds that text into one 32-bit sum and keeps the text in the global LastDigest,
 * which each successful call overwrites.
 */
#include "core/Md5.h"

#include "core/FileUtilities.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

std::string LastDigest;

namespace {

constexpr std::size_t ReadPiece = 64 * 1024;

std::uint32_t Rotate(std::uint32_t x, int n)
{
    // Every caller passes a shift from 4 to 23, so neither shift reaches 32, which would be
    // undefined.
    return (x << n) | (x >> (32 - n));
}

// F takes y's bit where x has a bit set and z's elsewhere; G takes x's bit where z is set and y's
// elsewhere. Both need one operation fewer than the and-or form.
std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (z & (x ^ y)); }
std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s, std::uint32_t t)
{
    // Adds the round function, message word and constant to a, rotates, then adds b; the callers
    // cycle the roles of a, b, c and d.
    a = b + Rotate(a + Fn(b, c, d) + x + t, s);
}

std::uint32_t LoadLittleEndian(const std::uint8_t* p)
{
    // Assembled byte by byte, so the word does not depend on the host's byte order or on
    // alignment.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Any other character counts as 0, so a malformed digest text still yields a sum.
    return 0;
}

class ReadOnlyFile {
public:
    // A failed open leaves fd_ negative, with errno set for the caller; O_CLOEXEC keeps the
    // descriptor out of child processes.
    explicit ReadOnlyFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Bytes read, 0 at the end; interrupted reads are retried.
    ssize_t Read(void* buffer, std::size_t size) const
    {
        ssize_t n;
        do
            n = ::read(fd_, buffer, size);
        while (n < 0 && errno == EINTR);
        return n;
    }

private:
    int fd_;
};

} // namespace

void MD5Init(MD5_CTX& context)
{
    // Value-initialising clears count, buffer and digest before the four starting words are set.
    context = MD5_CTX{};
    context.state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

void MD5Transform(std::array<std::uint32_t, 4>& state, const std::uint8_t* block)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // The round results are added to the incoming state, which chains each block into the next.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Update(MD5_CTX& context, const void* input, std::size_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(input);
    // used is the number of bytes left in the buffer by earlier calls; count is raised first so it
    // covers this input too.
    std::size_t used = context.count % 64;
    context.count += length;
    if (used != 0) {
        // Example: 60 bytes buffered and 10 new: 4 complete the block, it is transformed, and the
        // other 6 start the next buffer.
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(context.buffer.data() + used, bytes, take);
        bytes += take;
        length -= take;
        if (used + take < 64)
            return;
        MD5Transform(context.state, context.buffer.data());
    }
    for (; length >= 64; bytes += 64, length -= 64)
        MD5Transform(context.state, bytes);
    // The remainder, under 64 bytes, waits for the next call or for MD5Final.
    std::memcpy(context.buffer.data(), bytes, length);
}

void MD5Final(MD5_CTX& context)
{
    // Taken before padding, because the padding's MD5Update calls also raise count.
    const std::uint64_t bits = context.count * 8;
    std::uint8_t padding[72] = {0x80};
    const std::size_t used = context.count % 64;
    // Pads to 56 modulo 64 so the 8 length bytes end a block. Example: 60 buffered need 120 - 60 =
    // 60 bytes and 0 buffered need 56; the largest pad is 64, within the 72-byte array.
    const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    MD5Update(context, padding, padLength);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    MD5Update(context, length, 8);
    // Each state word is written low byte first.
    for (int i = 0; i < 16; ++i)
        context.digest[i] = static_cast<std::uint8_t>(context.state[i / 4] >> (8 * (i % 4)));
}

std::string MD5DigestText(const MD5_CTX& context)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : context.digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::string FileMD5(std::string_view path)
{
    const std::string resolved = platform::ResolvePath(path).string();
    const ReadOnlyFile file(resolved);
    if (!file.IsOpen())
        throw FileOpenError(path, std::strerror(errno));
    MD5_CTX context;
    MD5Init(context);
    std::vector<std::uint8_t> buffer(ReadPiece);
    ssize_t n;
    // A read of 0 ends the loop at end of file; a negative one marks an error, which raises below.
    while ((n = file.Read(buffer.data(), buffer.size())) > 0)
        MD5Update(context, buffer.data(), static_cast<std::size_t>(n));
    if (n < 0)
        throw FileOpenError(path, std::strerror(errno));
    MD5Final(context);
    return MD5DigestText(context);
}

std::uint32_t DigestChecksum(std::string_view digestText)
{
    std::uint32_t sum = 0;
    // Each group of 8 hex digits becomes one word, most significant digit first, and the words add
    // with unsigned wrap-around. Example: a text that starts "0000000a" adds 10 for its first
    // group. A shorter text ends its groups early.
    for (std::size_t group = 0; group < 4; ++group) {
        std::uint32_t word = 0;
        for (std::size_t i = group * 8; i < group * 8 + 8 && i < digestText.size(); ++i)
            word = word << 4 | static_cast<std::uint32_t>(HexDigit(digestText[i]));
        sum += word;
    }
    return sum;
}

std::uint32_t FileChecksum(std::string_view path)
{
    // Set only when FileMD5 returns; a raised error leaves the earlier text.
    LastDigest = FileMD5(path);
    return DigestChecksum(LastDigest);
}
