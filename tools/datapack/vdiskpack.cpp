// vdiskpack INPUT OUTPUT: wraps a file into a "VDSK.V5" data container.
#include "tools/datapack/VdiskWriter.h"

#include "platform/AtomicFile.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vdiskpack INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vdiskpack: cannot read " << argv[1] << "\n";
        return 1;
    }
    // Read whole, in binary mode; an empty input still yields a container of header and pad alone.
    const std::string payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Default seed, version and empty trailer, so the same input always gives identical output.
    if (!platform::WriteFileAtomically(argv[2], VdiskWriter().Write(payload))) {
        std::cerr << "vdiskpack: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
