// The language pack reader on any file: it loads or gives a reason, and lookups answer.
#include "tests/fuzz/FuzzInput.h"

#include "core/Uniprofile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("LanguagePack.msg", twfuzz::Bytes(data, size));
    TUniProfile pack;
    if (!pack.Load(path)) {
        if (pack.LastError.empty())
            twfuzz::Finding("a pack that failed to load gave no reason");
        return 0;
    }
    for (const char* language : {"english", "traditional_chinese", "simplified_chinese"}) {
        pack.SetLanguage(language);
        for (const std::int32_t id : {0, 1, 100, -1})
            pack.Get(id);
    }
    return 0;
}
