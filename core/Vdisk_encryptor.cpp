/*
 * Checks and unmasks VDSK.V5 containers, either read from a file by DecryptFile or passed whole to
 * Decrypt. Both call CheckHeader first, which validates the signature, the masked version and the
 * sizes. Unmask then XORs the payload with the header's pad while summing it, so the file sum and
 * the payload sum are checked in the same pass. DecryptFile unmasks inside the file's own buffer
 * and trims it. Decrypt writes into a fresh string, so a rejected container leaves output
 * untouched.
 */
#include "core/Vdisk_encryptor.h"

#include "core/detail/FileBytes.h"
#include "platform/PathResolver.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kUnknownFormatText = "unknow encryption format : ";
constexpr const char* kVersionMismatchText = "fmt-version mismatched of vdsk!";

using Pad = std::array<std::uint64_t, TEncryptor_VDisk::PadSize / 8>;

// Every byte in its own 16-bit lane: the even bytes and the odd bytes of a word.
constexpr std::uint64_t LaneMask = 0x00FF00FF00FF00FFull;
// Lanes take up to 510 per word, so 128 words fit before they must be folded.
constexpr size_t WordsPerFold = 128;

// Header fields recovered by CheckHeader: the mask word that the stored version, length and
// trailer size are XORed with, and the unmasked payload length.
struct Layout {
    std::uint32_t mask;
    std::uint64_t length;
};

// Reads four bytes at offset as a little-endian word whatever the host byte order; offset + 4 must
// lie inside bytes.
std::uint32_t WordAt(std::string_view bytes, size_t offset)
{
    const auto byte = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint64_t LoadWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Adds each odd byte to the even byte below it, giving four 16-bit lanes of at most 255 + 255 =
// 510 each.
std::uint64_t LaneSums(std::uint64_t word)
{
    return (word & LaneMask) + ((word >> 8) & LaneMask);
}

// Adds the four lanes together. After 128 words each lane holds at most 65280, so the result stays
// at or below 261120 and cannot overflow.
std::uint32_t FoldLanes(std::uint64_t lanes)
{
    return static_cast<std::uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
}

} // namespace

std::uint32_t TEncryptor_VDisk::ByteSum(std::string_view bytes)
{
    std::uint32_t sum = 0;
    size_t i = 0;
    // Whole 8-byte words are summed in batches of up to 128 and folded once per batch; the last 0
    // to 7 bytes are added one by one. For "\x01\x02\x03" no word fits and the sum is 6.
    while (bytes.size() - i >= 8) {
        std::uint64_t lanes = 0;
        for (size_t k = 0; k < WordsPerFold && bytes.size() - i >= 8; ++k, i += 8)
            lanes += LaneSums(LoadWord(bytes.data() + i));
        sum += FoldLanes(lanes);
    }
    for (; i < bytes.size(); ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    return sum;
}

namespace {

// Checks the signature, the version and the sizes; the first two failures leave a reason.
std::optional<Layout> CheckHeader(std::string_view container, std::string& lastError)
{
    using R = TEncryptor_VDisk;
    if (container.size() < R::HeaderSize)
        return std::nullopt;
    const std::string_view header = container.substr(0, R::HeaderSize);
    // The signature is the header text up to its first NUL, or all 1052 header bytes when there is
    // none.
    const std::string_view signature = header.substr(0, header.find('\0'));
    if (signature != R::Signature) {
        lastError = kUnknownFormatText + std::string(signature);
        return std::nullopt;
    }
    const std::uint32_t mask = WordAt(container, R::MaskOffset);
    if ((WordAt(container, R::VersionOffset) ^ mask) != R::FormatVersion) {
        lastError = kVersionMismatchText;
        return std::nullopt;
    }
    const std::uint64_t length = WordAt(container, R::LengthOffset) ^ mask;
    const std::uint64_t trailer = WordAt(container, R::TrailerOffset) ^ mask;
    // Length and trailer are widened to 64 bits, so this sum cannot wrap even for values near
    // 2^32; the container must be exactly header, payload and trailer.
    if (R::HeaderSize + length + trailer != container.size())
        return std::nullopt;
    return Layout{mask, length};
}

// Writes the plain payload to out, which may be the container's own first bytes, and tells
// whether the file sum and the payload sum hold. One pass sums and unmasks each word.
bool Unmask(std::string_view container, const Layout& layout, char* out)
{
    using R = TEncryptor_VDisk;
    // The pad, the stored file sum and the outside sum are taken before the loop because in-place
    // output overwrites the header. The file sum covers every byte but its own four: the bytes
    // before it and the trailer here, plus the payload sum added at the end.
    Pad pad;
    std::memcpy(pad.data(), container.data() + R::PadOffset, R::PadSize);
    const std::uint32_t storedFileSum = WordAt(container, R::FileSumOffset);
    const std::uint32_t outsideSum = R::ByteSum(container.substr(0, R::FileSumOffset)) +
        R::ByteSum(container.substr(R::HeaderSize + layout.length));

    const char* stored = container.data() + R::HeaderSize;
    const size_t length = layout.length;
    std::uint32_t payloadSum = 0;
    size_t i = 0;
    for (; length - i >= R::PadSize; i += R::PadSize) {
        std::uint64_t lanes = 0;
        for (size_t k = 0; k < pad.size(); ++k) {
            const std::uint64_t word = LoadWord(stored + i + 8 * k);
            lanes += LaneSums(word);
            const std::uint64_t plain = word ^ pad[k];
            // Writing to out + i never reaches bytes still to be read, since reads run 1052 bytes
            // ahead of writes.
            std::memcpy(out + i + 8 * k, &plain, sizeof plain);
        }
        payloadSum += FoldLanes(lanes);
    }
    const auto* padBytes = reinterpret_cast<const unsigned char*>(pad.data());
    // The last partial block reuses the pad from its first byte, as each full block did.
    for (size_t k = 0; i < length; ++i, ++k) {
        const auto byte = static_cast<unsigned char>(stored[i]);
        payloadSum += byte;
        out[i] = static_cast<char>(byte ^ padBytes[k]);
    }
    // A failed sum check leaves LastError as it was.
    return outsideSum + payloadSum == storedFileSum && payloadSum == layout.mask;
}

} // namespace

bool TEncryptor_VDisk::DecryptFile(std::string_view path, std::string& output)
{
    auto container = ReadFileBytes(platform::ResolvePath(path));
    if (!container)
        return false;
    const auto layout = CheckHeader(*container, LastError);
    if (!layout || !Unmask(*container, *layout, container->data()))
        return false;
    // The plain payload now fills the first length bytes; cutting the rest drops the leftover
    // header and trailer bytes.
    container->resize(layout->length);
    output = std::move(*container);
    return true;
}

bool TEncryptor_VDisk::Decrypt(std::string_view container, std::string& output)
{
    const auto layout = CheckHeader(container, LastError);
    if (!layout)
        return false;
    std::string plain(layout->length, '\0');
    if (!Unmask(container, *layout, plain.data()))
        return false;
    output = std::move(plain);
    return true;
}
