// objpack INPUT OUTPUT: writes an object file from its record list (see ObjFileWriter.h).
#include "tools/datapack/ObjFileWriter.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"

#include <fstream>
#include <iostream>
#include <iterator>

// Exit code 2 means wrong usage and 1 means a read, build or write failure; 0 means success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: objpack INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "objpack: cannot read " << argv[1] << "\n";
        return 1;
    }
    // The whole input is read into memory in binary mode, so its bytes reach WriteObjFile
    // unchanged.
    const std::string records((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        if (!platform::WriteFileAtomically(argv[2], WriteObjFile(records))) {
            std::cerr << "objpack: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const tw::Error& error) {
        // Errors from building are reported against the input path.
        std::cerr << "objpack: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
