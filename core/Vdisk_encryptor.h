#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reader of the "VDSK.V5" data containers (".exm" files): a 1052-byte header that carries
// its own 1024-byte pad, followed by the payload XORed with that pad and an optional trailer.
class TEncryptor_VDisk {
public:
    static constexpr size_t HeaderSize = 1052;
    static constexpr size_t PadOffset = 12;
    static constexpr size_t PadSize = 1024;
    static constexpr size_t LengthOffset = 8;
    static constexpr size_t MaskOffset = 1036;
    static constexpr size_t VersionOffset = 1040;
    static constexpr size_t TrailerOffset = 1044;
    static constexpr size_t FileSumOffset = 1048;
    static constexpr unsigned FormatVersion = 5;
    static constexpr std::string_view Signature = "VDSK.V5";

    // The sum of the bytes modulo 2^32: the payload sum is the mask, the sum of the rest of
    // the container the file sum.
    static std::uint32_t ByteSum(std::string_view bytes);

    // False when no file exists at the path (LastError untouched); otherwise as Decrypt.
    bool DecryptFile(std::string_view path, std::string& output);

    // Checks a whole container and, when it passes, replaces output by the plain payload.
    // A rejected container leaves output as it was.
    bool Decrypt(std::string_view container, std::string& output);

    // The reason of the last rejected container; a later success does not clear it.
    std::string LastError;
};
