/*
 * Checks the MD5 routines against known digests, for strings fed in pieces and for files, and the
 * 32-bit checksum taken from a digest's hex text. The Init, Update, Final sequence must give the
 * same digest however the message is split. FileMD5 must match the in-memory digest of the same
 * bytes. FileChecksum also stores the hex digest in the global LastDigest, which a failing call
 * leaves untouched.
 */
#include "core/Md5.h"

#include "platform/Error.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Feeds the message in slices of piece bytes, the last one shorter when the size is no multiple;
// an empty message makes no Update call at all.
std::string DigestOf(const std::string& message, std::size_t piece)
{
    MD5_CTX context;
    MD5Init(context);
    for (std::size_t at = 0; at < message.size(); at += piece)
        MD5Update(context, message.data() + at, std::min(piece, message.size() - at));
    MD5Final(context);
    return MD5DigestText(context);
}

// Byte i is i mod 251, so the content repeats every 251 bytes and not on 64-byte block bounds.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST(Md5Test, RfcTestSuiteInAnyPieceSize)
{
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : suite) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1000}})
            EXPECT_EQ(DigestOf(message, piece), digest) << '"' << message << "\" in pieces of " << piece;
    }
}

TEST(Md5Test, FileDigestsAcrossReadBoundaries)
{
    twtest::TempDir dir;
    const struct {
        std::size_t size;
        const char* digest;
    } cases[] = {
        {0, "d41d8cd98f00b204e9800998ecf8427e"},
        {1024, "9ee0a0e0c0bc0f1ff29d663d1fdf0743"},
        {1025, "3f3789452b88cb32b8cbfbafe715e29a"},
    };
    // Sizes 0, 1024 and 1025 cover an empty file and either side of a 1024-byte size.
    for (const auto& c : cases) {
        const auto path = dir / ("f" + std::to_string(c.size));
        twtest::WriteFileBytes(path, Pattern(c.size));
        EXPECT_EQ(FileMD5(path.string()), c.digest) << c.size;
    }
    // Larger than one read: the streamed digest equals the in-memory one.
    const std::string big = Pattern(200'003);
    twtest::WriteFileBytes(dir / "big", big);
    EXPECT_EQ(FileMD5((dir / "big").string()), DigestOf(big, big.size()));
}

TEST(Md5Test, DigestChecksumAddsBigEndianWordsWithWrap)
{
    EXPECT_EQ(DigestChecksum(""), 0u);
    // The four words are read big-endian from hex and added modulo 2^32, so 0xffffffff + 2 wraps
    // to 1; hex case does not matter.
    EXPECT_EQ(DigestChecksum("ffffffff000000020000000000000000"), 1u);
    EXPECT_EQ(DigestChecksum("FFFFFFFF000000020000000000000000"), 1u);
    EXPECT_EQ(DigestChecksum("d41d8cd98f00b204e9800998ecf8427e"), 0xd41d8cd9u + 0x8f00b204u + 0xe9800998u + 0xecf8427eu);
    EXPECT_EQ(DigestChecksum("900150983cd24fb0d6963f7d28e17f72"), 0xCC4B5F37u);
}

TEST(Md5Test, FileChecksumKeepsLastDigestAndRaisesForMissingFile)
{
    twtest::TempDir dir;
    twtest::WriteFileBytes(dir / "abc", "abc");
    twtest::WriteFileBytes(dir / "empty", "");
    // An empty file gives the checksum of the empty digest: d41d8cd9 + 8f00b204 + e9800998 +
    // ecf8427e wraps to 0x39968AF3.
    EXPECT_EQ(FileChecksum((dir / "empty").string()), 0x39968AF3u);
    EXPECT_EQ(FileChecksum((dir / "abc").string()), 0xCC4B5F37u);
    EXPECT_EQ(LastDigest, "900150983cd24fb0d6963f7d28e17f72");

    EXPECT_THROW(FileChecksum((dir / "missing").string()), tw::Error);
    EXPECT_THROW(FileChecksum(dir.Path().string()), tw::Error); // a folder has no content
    // Neither failure replaced the digest kept from the abc file.
    EXPECT_EQ(LastDigest, "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
