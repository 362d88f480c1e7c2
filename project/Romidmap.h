#pragma once

#include <map>
#include <string>
#include <string_view>

// Which application modules exist: module id -> target id ("$" for the id itself), read from
// the enciphered "Sys\xml\romidmap.exm" below the program folder. An id may be an alias of
// another id, and aliases may chain.
class TRomIdMap {
public:
    static constexpr std::string_view MapFile = "Sys\\xml\\romidmap.exm";
    static constexpr std::string_view Self = "$";

    // Empties the map and reads the map file; true when it was read and no line was invalid.
    // The valid lines are kept also when some are not.
    bool LoadFromFile();
    // The map text's lines; true when none was invalid. LastError lists the invalid ones.
    bool LoadFromText(std::string_view text);
    // The id that the alias chain of the id (lower-cased) ends at; empty when the map does not
    // support it, also for a chain that comes back to an id it passed.
    std::string ResolveModule(std::string_view moduleId);

    std::string LastError;
    std::map<std::string, std::string> Map;

private:
    // 0 for a valid line (entered), else the number of its error.
    int ReadLine(const std::string& line);
};

// The program's map, read when the main window is first shown.
TRomIdMap& RomIdMap();
