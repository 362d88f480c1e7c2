// utf16pack INPUT OUTPUT: rewrites a UTF-8 text file as UTF-16 little-endian with a byte-order mark.
#include "tools/datapack/Utf16Text.h"

#include "platform/AtomicFile.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: utf16pack INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "utf16pack: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!platform::WriteFileAtomically(argv[2], EncodeUtf16Le(text, true))) {
        std::cerr << "utf16pack: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
