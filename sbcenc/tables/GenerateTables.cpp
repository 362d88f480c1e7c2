// Turns the codec's table data file into a C++ header and source.
// Usage: GenerateTables <data file> <output header> <output source>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Table {
    std::string name;
    std::string type;
    std::vector<int> dims;
    std::vector<long> values;
};

std::vector<int> ParseDims(const std::string& text)
{
    std::vector<int> dims;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, 'x'))
        dims.push_back(std::stoi(part));
    return dims;
}

size_t Count(const std::vector<int>& dims)
{
    size_t count = 1;
    for (const int d : dims)
        count *= static_cast<size_t>(d);
    return count;
}

bool ReadTables(const char* path, std::vector<Table>& tables)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream head(line);
        std::string word;
        if (!(head >> word) || word != "table")
            continue;
        Table table;
        std::string dims;
        head >> table.name >> table.type >> dims;
        table.dims = ParseDims(dims);
        const size_t count = Count(table.dims);
        long value = 0;
        while (table.values.size() < count && in >> value)
            table.values.push_back(value);
        if (table.values.size() != count) {
            std::cerr << "table " << table.name << ": expected " << count << " values\n";
            return false;
        }
        tables.push_back(std::move(table));
    }
    return !tables.empty();
}

std::string CType(const Table& table)
{
    return table.type == "uint16" ? "std::uint16_t" : "std::int16_t";
}

std::string Dims(const Table& table)
{
    std::string text;
    for (const int d : table.dims)
        text += "[" + std::to_string(d) + "]";
    return text;
}

// Nested braces, one level per dimension, 16 values to a line.
void WriteValues(std::ostream& out, const Table& table, size_t level, size_t& next)
{
    out << "{";
    for (int i = 0; i < table.dims[level]; ++i) {
        if (i > 0)
            out << ",";
        if (level + 1 < table.dims.size()) {
            out << "\n    ";
            WriteValues(out, table, level + 1, next);
            continue;
        }
        if (i % 16 == 0)
            out << "\n    ";
        out << table.values[next++];
    }
    out << "}";
}

void WriteHeader(std::ostream& out, const std::vector<Table>& tables)
{
    out << "// Generated from g7221-tables.txt; do not edit.\n#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n"
           "namespace n6sbc::tables {\n\n";
    for (const Table& table : tables)
        out << "extern const " << CType(table) << " " << table.name << Dims(table) << ";\n";
    out << "\n// Every table by name, for checks against the data file.\n"
           "struct TableEntry {\n    const char* name;\n    const void* data;\n    std::size_t count;\n    bool isUnsigned;\n};\n"
           "extern const TableEntry AllTables[" << tables.size() << "];\n\n} // namespace n6sbc::tables\n";
}

void WriteSource(std::ostream& out, const std::vector<Table>& tables, const std::string& headerName)
{
    out << "// Generated from g7221-tables.txt; do not edit.\n#include \"" << headerName << "\"\n\nnamespace n6sbc::tables {\n\n";
    for (const Table& table : tables) {
        size_t next = 0;
        out << "const " << CType(table) << " " << table.name << Dims(table) << " = ";
        WriteValues(out, table, 0, next);
        out << ";\n\n";
    }
    out << "const TableEntry AllTables[" << tables.size() << "] = {\n";
    for (const Table& table : tables)
        out << "    {\"" << table.name << "\", " << table.name << ", " << table.values.size() << ", "
            << (table.type == "uint16" ? "true" : "false") << "},\n";
    out << "};\n\n} // namespace n6sbc::tables\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: GenerateTables <data file> <header> <source>\n";
        return 2;
    }
    std::vector<Table> tables;
    if (!ReadTables(argv[1], tables)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ofstream header(argv[2]);
    std::ofstream source(argv[3]);
    const std::string headerPath = argv[2];
    WriteHeader(header, tables);
    WriteSource(source, tables, "sbcenc/" + headerPath.substr(headerPath.find_last_of('/') + 1));
    return header && source ? 0 : 1;
}
