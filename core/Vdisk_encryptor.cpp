#include "Vdisk_encryptor.h"

#include "FileBytes.h"
#include "PathResolver.h"

#include <cstdint>

namespace {

const char* const UnknownFormatText = "unknow encryption format : ";
const char* const VersionMismatchText = "fmt-version mismatched of vdsk!";

std::uint32_t WordAt(std::string_view bytes, size_t offset)
{
    const auto byte = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint32_t ByteSum(std::string_view bytes)
{
    std::uint32_t sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}

} // namespace

bool TEncryptor_VDisk::DecryptFile(std::string_view path, std::string& output)
{
    const auto container = ReadFileBytes(platform::ResolvePath(path));
    return container && Decrypt(*container, output);
}

bool TEncryptor_VDisk::Decrypt(std::string_view container, std::string& output)
{
    if (container.size() < HeaderSize)
        return false;
    const std::string_view header = container.substr(0, HeaderSize);
    const std::string_view signature = header.substr(0, header.find('\0'));
    if (signature != Signature) {
        LastError = UnknownFormatText + std::string(signature);
        return false;
    }
    const std::uint32_t mask = WordAt(container, MaskOffset);
    if ((WordAt(container, VersionOffset) ^ mask) != FormatVersion) {
        LastError = VersionMismatchText;
        return false;
    }
    const std::uint64_t length = WordAt(container, LengthOffset) ^ mask;
    const std::uint64_t trailer = WordAt(container, TrailerOffset) ^ mask;
    if (HeaderSize + length + trailer != container.size())
        return false;
    const std::uint32_t storedSum = WordAt(container, FileSumOffset);
    const std::uint32_t fileSum = ByteSum(container) - ByteSum(container.substr(FileSumOffset, 4));
    if (fileSum != storedSum)
        return false;
    const std::string_view payload = container.substr(HeaderSize, length);
    if (ByteSum(payload) != mask)
        return false;

    const std::string_view pad = container.substr(PadOffset, PadSize);
    std::string plain(payload);
    for (size_t start = 0; start < plain.size(); start += PadSize) {
        const size_t count = std::min(PadSize, plain.size() - start);
        for (size_t i = 0; i < count; ++i)
            plain[start + i] ^= pad[i];
    }
    output = std::move(plain);
    return true;
}
