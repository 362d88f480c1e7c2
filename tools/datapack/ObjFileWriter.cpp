/*
 * Turns a text record list into a binary object file. Writer::Read parses every line into Records,
 * checking field counts. Write then lays out the header, a block of count and offset pointers, the
 * section entries, the public, external, symbol and fix-up tables, and finally all the machine
 * code, with integers little-endian. The tables are built before the pointers so every offset is
 * known when it is written. If a "scrambled" record was seen, the finished bytes are scrambled in
 * place as the last step.
 */
#include "tools/datapack/ObjFileWriter.h"

#include "platform/Error.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Appends little-endian integers and NUL-terminated strings; U32 splits into U16s and those into
// bytes, so 0x12345678 becomes 78 56 34 12.
class Bytes {
public:
    void Text(const std::string& text) { data_ += text, data_ += '\0'; }
    void U8(std::uint32_t value) { data_ += static_cast<char>(value & 0xFF); }
    void U16(std::uint32_t value) { U8(value), U8(value >> 8); }
    void U32(std::uint32_t value) { U16(value), U16(value >> 16); }
    void Raw(const std::string& bytes) { data_ += bytes; }
    std::size_t Size() const { return data_.size(); }
    const std::string& Data() const { return data_; }

private:
    std::string data_;
};

struct Records {
    Fields header;
    bool scrambled = false;
    std::vector<Fields> sections, publics, externals, symbols, fixups;
    // Only counts are kept; Write emits a count for each but no table.
    std::uint32_t sources = 0;
    std::uint32_t lines = 0;
};

std::uint32_t Number(const std::string& text);

class Writer {
public:
    explicit Writer(std::string_view text) { Read(text); }
    std::string Write() const;

private:
    void Read(std::string_view text);
    void Expect(const Fields& fields, std::size_t least, std::size_t most) const;
    Bytes Publics() const;
    Bytes Externals() const;
    Bytes Symbols() const;
    Bytes Fixups() const;
    // header[6] is SOURCE; when it is nonzero, the source and line counts join the pointer block.
    bool SourceIncluded() const { return Number(records_.header[6]) != 0; }

    Records records_;
    bool extended_ = false;
    int line_ = 0;
};

// Base 0 accepts decimal, 0x-prefixed hex and leading-zero octal; the whole text must be consumed
// and fit in 32 bits. "0x1F" gives 31, while "12a" raises tw::Error.
std::uint32_t Number(const std::string& text)
{
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 0);
        if (used == text.size() && value <= 0xFFFFFFFFul)
            return static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
    }
    throw tw::Error("not a number: " + text);
}

// "-" yields no bytes; otherwise each pair of hex digits becomes one byte, e.g. "A0FF" gives 0xA0
// 0xFF.
std::string Code(const std::string& hex)
{
    if (hex == "-")
        return {};
    if (hex.size() % 2 != 0)
        throw tw::Error("odd count of hex digits: " + hex);
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(Number("0x" + hex.substr(i, 2)));
    return bytes;
}

// The inverse of the reader's unscrambling: the running value takes in the stored bytes.
void Scramble(std::string& data, std::size_t countOffset)
{
    // This sets bit 15 of the section-count word, and that word then seeds the running value.
    // Example: count 1 is stored as 01 00 and becomes 01 80, so running is 0x8001. A first body
    // byte 0x00 is stored as 0x01, and running becomes the rotated 0xC000 XOR 0x01, which is
    // 0xC001.
    data[countOffset + 1] = static_cast<char>(data[countOffset + 1] | 0x80);
    std::uint16_t running = static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[countOffset])
                                                       | static_cast<std::uint8_t>(data[countOffset + 1]) << 8);
    for (std::size_t i = countOffset + 2; i < data.size(); ++i) {
        const auto stored = static_cast<std::uint8_t>(static_cast<std::uint8_t>(data[i]) ^ (running & 0xFF));
        data[i] = static_cast<char>(stored);
        running = static_cast<std::uint16_t>(((running >> 1) | (running << 15)) ^ stored);
    }
}

// Blank lines and lines starting with '#' are skipped, but line_ counts every line so errors name
// the right one. A later header replaces an earlier one, while the other records add up in order.
void Writer::Read(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw)) {
        ++line_;
        std::istringstream words(raw);
        Fields fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        if (fields.empty() || fields[0].starts_with('#'))
            continue;
        const std::string kind = fields[0];
        fields.erase(fields.begin());
        if (kind == "header")
            Expect(fields, 8, 8), records_.header = fields;
        else if (kind == "scrambled")
            Expect(fields, 0, 0), records_.scrambled = true;
        else if (kind == "section")
            Expect(fields, 8, 8), records_.sections.push_back(fields);
        else if (kind == "public")
            Expect(fields, 4, 4), records_.publics.push_back(fields);
        else if (kind == "external")
            Expect(fields, 1, 1), records_.externals.push_back(fields);
        else if (kind == "symbol")
            Expect(fields, 9, 9), records_.symbols.push_back(fields);
        else if (kind == "fixup")
            Expect(fields, 12, 13), records_.fixups.push_back(fields);
        else if (kind == "sources")
            Expect(fields, 1, 1), records_.sources = Number(fields[0]);
        else if (kind == "lines")
            Expect(fields, 1, 1), records_.lines = Number(fields[0]);
        else
            throw tw::Error("line " + std::to_string(line_) + ": unknown record " + kind);
    }
    if (records_.header.empty())
        throw tw::Error("no header record");
    // Versions are compared as strings, character by character: "2014.09.01" selects the 19-byte
    // section entries, and "2014.08.29" keeps the 15-byte ones.
    extended_ = records_.header[1] > "2014.08.29";
}

void Writer::Expect(const Fields& fields, std::size_t least, std::size_t most) const
{
    // The limits are inclusive; fix-ups accept 12 or 13 fields because LENGTH is optional.
    if (fields.size() < least || fields.size() > most)
        throw tw::Error("line " + std::to_string(line_) + ": wrong field count");
}

Bytes Writer::Publics() const
{
    Bytes out;
    // Each public is its name, a NUL, two 16-bit numbers and a byte; "start" takes 6+2+2+1 = 11
    // bytes.
    for (const Fields& p : records_.publics)
        out.Text(p[0]), out.U16(Number(p[1])), out.U16(Number(p[2])), out.U8(Number(p[3]));
    return out;
}

Bytes Writer::Externals() const
{
    Bytes out;
    for (const Fields& e : records_.externals)
        out.Text(e[0]);
    return out;
}

Bytes Writer::Symbols() const
{
    Bytes out;
    for (const Fields& s : records_.symbols) {
        // Each symbol is its name and a NUL followed by 18 bytes of numbers.
        out.Text(s[0]);
        out.U16(Number(s[1])), out.U16(Number(s[2])), out.U16(Number(s[3]));
        out.U32(Number(s[4])), out.U32(Number(s[5])), out.U16(Number(s[6]));
        out.U8(Number(s[7])), out.U8(Number(s[8]));
    }
    return out;
}

Bytes Writer::Fixups() const
{
    Bytes out;
    for (const Fields& f : records_.fixups) {
        out.Text(f[0]);
        out.U16(Number(f[1])), out.U16(Number(f[2])), out.U32(Number(f[3])), out.U32(Number(f[4]));
        out.U16(Number(f[5])), out.U8(Number(f[6])), out.U8(Number(f[7]));
        out.Text(f[8]);
        // After the common part come a kind byte (1 for "data", else 0) and a zero 32-bit word.
        // Data fix-ups end with COPIES and SIZE. Others end with the RULE text, the RELATIVE byte
        // and, only if RELATIVE is nonzero, a LENGTH byte that defaults to 0.
        const bool data = f[9] == "data";
        out.U8(data ? 1 : 0);
        out.U32(0);
        if (data) {
            out.U32(Number(f[10])), out.U8(Number(f[11]));
            continue;
        }
        out.Text(f[10]);
        const std::uint32_t relative = Number(f[11]);
        out.U8(relative);
        if (relative != 0)
            out.U8(f.size() > 12 ? Number(f[12]) : 0);
    }
    return out;
}

std::string Writer::Write() const
{
    const Fields& h = records_.header;
    Bytes out;
    out.Text(h[0]), out.Text(h[1]), out.Text(h[2]);
    // CODEBUS through CASE, the five fields after the three strings, are one byte each.
    for (std::size_t i = 3; i < 8; ++i)
        out.U8(Number(h[i]));
    // The pointer block starts here with the section-count word that Scramble uses as its seed.
    const std::size_t countOffset = out.Size();

    const Bytes publics = Publics(), externals = Externals(), symbols = Symbols(), fixups = Fixups();
    // The five count words take 2+2+2+4+4 = 14 bytes, and each table that is present adds a 4-byte
    // offset. Sections and publics alone give 22. This must match the pointer lambda, which writes
    // an offset only for a nonzero count.
    std::uint32_t pointerSize = 2 + 2 + 2 + 4 + 4;
    for (bool present : {!records_.sections.empty(), !records_.publics.empty(), !records_.externals.empty(),
                         !records_.symbols.empty(), !records_.fixups.empty()})
        pointerSize += present ? 4 : 0;
    if (SourceIncluded())
        pointerSize += 2 + (records_.sources != 0 ? 4 : 0) + 4 + (records_.lines != 0 ? 4 : 0);

    // Three bytes plus start, length and offset make 15; the extended fields add 4.
    const auto sectionSize = static_cast<std::uint32_t>(extended_ ? 19 : 15);
    // The tables lie back to back. A header ending at 20 with 22 pointer bytes and two 15-byte
    // sections puts the public table at 42+30 = 72.
    const auto sectionTable = static_cast<std::uint32_t>(countOffset + pointerSize);
    const auto publicTable = sectionTable + sectionSize * static_cast<std::uint32_t>(records_.sections.size());
    const auto externalTable = publicTable + static_cast<std::uint32_t>(publics.Size());
    const auto symbolTable = externalTable + static_cast<std::uint32_t>(externals.Size());
    const auto fixupTable = symbolTable + static_cast<std::uint32_t>(symbols.Size());
    // codeOffset moves forward by each section's code length, so every section points at its own
    // bytes in the code appended last.
    auto codeOffset = fixupTable + static_cast<std::uint32_t>(fixups.Size());

    const auto pointer = [&out](std::size_t count, std::uint32_t offset, int width) {
        width == 2 ? out.U16(static_cast<std::uint32_t>(count)) : out.U32(static_cast<std::uint32_t>(count));
        if (count != 0)
            out.U32(offset);
    };
    pointer(records_.sections.size(), sectionTable, 2);
    pointer(records_.publics.size(), publicTable, 2);
    pointer(records_.externals.size(), externalTable, 2);
    pointer(records_.symbols.size(), symbolTable, 4);
    pointer(records_.fixups.size(), fixupTable, 4);
    if (SourceIncluded()) {
        // These counts have no table, so their offsets are written as 0.
        pointer(records_.sources, 0, 2);
        pointer(records_.lines, 0, 4);
    }

    std::string code;
    for (const Fields& s : records_.sections) {
        out.U8(Number(s[0])), out.U8(Number(s[1])), out.U8(Number(s[2]));
        if (extended_)
            out.U8(Number(s[3])), out.U8(Number(s[4])), out.U16(Number(s[5]));
        // The hex is decoded first so that the length written is the byte count, not the digit
        // count.
        const std::string bytes = Code(s[7]);
        out.U32(Number(s[6])), out.U32(static_cast<std::uint32_t>(bytes.size())), out.U32(codeOffset);
        codeOffset += static_cast<std::uint32_t>(bytes.size());
        code += bytes;
    }
    // This order must match the offsets computed above.
    out.Raw(publics.Data()), out.Raw(externals.Data()), out.Raw(symbols.Data()), out.Raw(fixups.Data());
    out.Raw(code);
    std::string data = out.Data();
    // Scrambling runs last because each step depends on the bytes already stored.
    if (records_.scrambled)
        Scramble(data, countOffset);
    return data;
}

} // namespace

std::string WriteObjFile(std::string_view records)
{
    // Parsing happens in the constructor, so a malformed record throws before any bytes are built.
    return Writer(records).Write();
}
