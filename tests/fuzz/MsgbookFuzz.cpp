// The message book reader on any file: it loads or gives a reason, and lookups answer.
#include "tests/fuzz/FuzzInput.h"

#include "core/Msgbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("MsgBook.msg", twfuzz::Bytes(data, size));
    TMsgBook book;
    if (!book.Load(path)) {
        if (book.LastError.empty())
            twfuzz::Finding("a book that failed to load gave no reason");
        return 0;
    }
    for (const char* language : {"english", "traditional_chinese", "simplified_chinese"}) {
        book.SetLanguage(language);
        book.Get("error", "default");
    }
    return 0;
}
