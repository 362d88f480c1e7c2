// The container reader on any bytes: a rejected container leaves the output alone; an accepted
// one gives a payload no larger than the container.
#include "FuzzInput.h"

#include "Vdisk_encryptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view container = twfuzz::Bytes(data, size);
    const std::string untouched = "untouched";
    std::string output = untouched;
    TEncryptor_VDisk reader;
    if (!reader.Decrypt(container, output)) {
        if (output != untouched)
            twfuzz::Finding("a rejected container changed the output");
        return 0;
    }
    if (output.size() > container.size())
        twfuzz::Finding("a payload larger than its container");
    return 0;
}
