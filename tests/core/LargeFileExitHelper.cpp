// Loads the file named by its argument into a large file and ends normally, so the caller can
// check that the temporary folder is gone afterwards. Exit code 1 when the folder was not made.
#include "core/Largefile.h"

#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    TLargeFile file;
    file.LoadFromFile(argv[1]);
    return std::filesystem::is_directory(LargeFileTempFolder()) ? 0 : 1;
}
