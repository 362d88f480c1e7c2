#pragma once

#include <string>
#include <string_view>

class TProjectTW;
class TTreeStream;
class TTwSectionTable;

// The project file: one value tree holding the project's "PRJ" node, the sound file table and
// the trigger table below the body node "TwPrjFmt.V2/<model>". Files of the older form hold the
// body node "TwPrjFmt.V1\N2KW8Re" (one name) and are read, never written.
class TProjectFile {
public:
    static constexpr std::string_view RootName = "Drovel Project File";
    static constexpr std::string_view FormatNode = "TwPrjFmt.V2";
    static constexpr std::string_view LegacyBodyNode = "TwPrjFmt.V1\\N2KW8Re";

    TProjectFile(TProjectTW& project, TTwSectionTable& sections) : project_(project), sections_(sections) {}

    void Clear() {}
    // The caller resets the project and empties the sound file table first. The first part that
    // fails leaves its text in LastError while the other parts still load.
    bool LoadFromFile(const std::string& path);
    // Writes a new file and renames it over the old one. Only then does the project take the
    // path and count as saved; a failed save leaves it as it was, still modified, and names the
    // system's reason in LastError.
    bool SaveToFile(const std::string& path);
    bool LoadFromTree(TTreeStream& tree);
    bool SaveToTree(TTreeStream& tree);

    std::string GetBodyNodePath() const;
    static std::string GetLegacyBodyNodePath() { return std::string(LegacyBodyNode); }

    std::string LastError;
    std::string FileName;

private:
    // The body node, the chip set from the format node; none for a tree of no known form.
    TTreeStream* FindBody(TTreeStream& tree);
    bool LoadParts(TTreeStream& body);
    template <typename Load, typename ErrorText>
    void LoadPart(bool& ok, Load load, ErrorText errorText);

    TProjectTW& project_;
    TTwSectionTable& sections_;
};
