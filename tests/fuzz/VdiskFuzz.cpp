// The container reader on any bytes, and on the same bytes made into a container whose sums
// hold, so that the payload is reached. Decrypt and DecryptFile must both agree with a plain
// byte-by-byte reading of the format; a rejected container leaves the output alone.
#include "tests/fuzz/FuzzInput.h"

#include "core/Vdisk_encryptor.h"

#include <optional>

namespace {

using R = TEncryptor_VDisk;

std::uint32_t WordAt(std::string_view bytes, size_t offset)
{
    std::uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return word;
}

void PutWord(std::string& bytes, size_t offset, std::uint32_t word)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(word >> (8 * i));
}

std::uint32_t ByteSum(std::string_view bytes)
{
    std::uint32_t sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}

// The payload of a container that passes every check, read one byte at a time.
std::optional<std::string> PlainReading(std::string_view container)
{
    if (container.size() < R::HeaderSize || container.substr(0, 8) != std::string_view("VDSK.V5", 8))
        return std::nullopt;
    const std::uint32_t mask = WordAt(container, R::MaskOffset);
    if ((WordAt(container, R::VersionOffset) ^ mask) != R::FormatVersion)
        return std::nullopt;
    const std::uint64_t length = WordAt(container, R::LengthOffset) ^ mask;
    const std::uint64_t trailer = WordAt(container, R::TrailerOffset) ^ mask;
    if (R::HeaderSize + length + trailer != container.size())
        return std::nullopt;
    if (ByteSum(container) - ByteSum(container.substr(R::FileSumOffset, 4)) != WordAt(container, R::FileSumOffset))
        return std::nullopt;
    const std::string_view stored = container.substr(R::HeaderSize, length);
    if (ByteSum(stored) != mask)
        return std::nullopt;
    std::string plain(stored);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(plain[i] ^ container[R::PadOffset + i % R::PadSize]);
    return plain;
}

// The bytes as a container whose signature, version, sizes and sums hold; the trailer length
// is taken from the bytes themselves.
std::string WithChecksHeld(std::string_view bytes)
{
    std::string container(bytes);
    if (container.size() < R::HeaderSize)
        container.resize(R::HeaderSize);
    container.replace(0, 8, std::string_view("VDSK.V5", 8));
    const size_t rest = container.size() - R::HeaderSize;
    const std::uint32_t trailer = WordAt(container, R::TrailerOffset) % (rest + 1);
    const std::uint32_t length = static_cast<std::uint32_t>(rest - trailer);
    const std::uint32_t mask = ByteSum(std::string_view(container).substr(R::HeaderSize, length));
    PutWord(container, R::MaskOffset, mask);
    PutWord(container, R::LengthOffset, length ^ mask);
    PutWord(container, R::TrailerOffset, trailer ^ mask);
    PutWord(container, R::VersionOffset, R::FormatVersion ^ mask);
    PutWord(container, R::FileSumOffset, 0);
    PutWord(container, R::FileSumOffset, ByteSum(container));
    return container;
}

void Check(const std::string& container)
{
    const std::optional<std::string> expected = PlainReading(container);
    const std::string untouched = "untouched";
    std::string fromBytes = untouched;
    const bool bytesAccepted = TEncryptor_VDisk().Decrypt(container, fromBytes);
    std::string fromFile = untouched;
    const bool fileAccepted = TEncryptor_VDisk().DecryptFile(twfuzz::WriteScratchFile("data.exm", container), fromFile);
    if (bytesAccepted != expected.has_value() || fileAccepted != expected.has_value())
        twfuzz::Finding("the reader and the format disagree on a container");
    const std::string& wanted = expected ? *expected : untouched;
    if (fromBytes != wanted || fromFile != wanted)
        twfuzz::Finding("the reader's payload differs from the format's, or a rejected container changed the output");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = twfuzz::Bytes(data, size);
    Check(std::string(bytes));
    Check(WithChecksHeld(bytes));
    return 0;
}
