#pragma once

#include "core/Logfile.h"
#include "core/Xmlfile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ITwHeaderStore;
class ITwSectionTable;
class THtmlFile;
class TTreeStream;

// One option of a category; the texts are the option's properties, empty when absent.
struct TCateOptionItem {
    std::string name;
    TTreeStream* valueNode = nullptr; // the option's node in the description's own value tree
    std::string type;                 // "int", "select" or "voice"
    std::string text;                 // caption: the message-book text, the XML text by default
    std::string xmlText;
    std::string defaultValue;
    std::string store;
    std::string order;
    std::string items;
    std::string adv;
    std::string range;
    std::string postfix;
    std::string enable;
    std::string unit;
    std::string event;
    std::string postSelectEvent;
    std::string postSelMsg;
    std::string visible; // "visible", else "display"
    std::string reload;
    TXmlNode element;
};

// One display row of a category: a visible option with its caption and value text.
struct TTmpVtOptItem {
    std::string name;
    std::string order; // "999" when the option has none
    std::string text;  // caption followed by the range text
    std::string xmlText;
    std::string event;
    std::string type;
    std::string value;
    std::string enable;
    TTreeStream* valueNode = nullptr; // the option's node below the display node
};

// A sound file named by a "voice" option.
struct TVoiceOptionRef {
    std::string fileName; // a sound file name, "default", "no sound" or empty
    bool found = false;
    std::string label;
};

// Where the options of a category pack their values.
struct TCatePackTarget {
    ITwHeaderStore& header;
    const ITwSectionTable* sections = nullptr; // the project's sound files, for "voice" options
};

// One <category> of an application description: named options, each holding one value in a
// value tree below the category's node, shown as rows and packed into the image header.
// Options are held and walked in the code-unit order of their names.
class TXf_Cate {
public:
    using OptionProperties = std::map<std::string, TXmlTextMap>;
    using Options = std::map<std::string, TCateOptionItem>;

    // Loading. The name is set before the load.
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Name() const { return name_; }
    // Reads the <option> elements; raises tw::Error for an option type other than "int", "select"
    // and "voice". Returns the number of option elements.
    int Load(const TXmlFile& document, TXmlNode element, TTreeStream* valueNode);
    void CollectOptionProps();
    void Parse_Category();
    void Clear();
    void DbgPrint(int category, std::string_view text) const;

    std::string GetCateNodeText(std::string_view name, std::string_view defaultText) const;
    std::string GetOptionAttribute(const std::string& option, const std::string& property, std::string_view defaultText) const;
    // Ignores letter case; none when no option matches.
    const TCateOptionItem* FindOption(std::string_view name) const;

    // Values below the category's node of a value tree.
    void InitDefaults(TTreeStream& node);
    void CheckValues(TTreeStream& node);
    std::string GetDisplayStrOfOption(const std::string& name, TTreeStream& node);
    // Against the display node of the last row build; raises tw::Error for an unknown option.
    std::string GetDisplayStr(const std::string& name);
    std::string ParseItems(TTreeStream& optionNode, const std::string& name, std::int32_t value, const std::string& items);
    // Pass 0 stores every option's value; pass 1 stores nothing.
    void SaveToROM(TTreeStream& node, int pass, const TCatePackTarget& target);
    void CollectVoiceRefs(TTreeStream& node, std::vector<TVoiceOptionRef>& refs);

    // Rows and reports against the description's node.
    void BuildRows(TTreeStream& descriptionNode);
    std::string RangeToText(TTmpVtOptItem& row) const;
    void ConfirmTable_ToText(TTreeStream& descriptionNode, TLogFile& log);
    void ConfirmTable_ToHtml(TTreeStream& descriptionNode, THtmlFile& html);

    TLogFile& Log() { return log_; }
    const TLogFile& Log() const { return log_; }
    const std::string& LastError() const { return lastError_; }
    const Options& GetOptions() const { return options_; }
    const std::vector<TTmpVtOptItem>& Rows() const { return rows_; }
    TTreeStream* DisplayNode() const { return displayNode_; }
    bool ReportFlag() const { return reportFlag_; }

private:
    const TCateOptionItem& OptionOf(const std::string& name, const char* where, int line) const;
    std::string DottedKey(const TCateOptionItem& option) const;
    std::string Postfix(const TCateOptionItem& option, std::int32_t value) const;
    std::int32_t DefaultNumber(const TCateOptionItem& option);
    std::int32_t VoiceValue(const std::string& fileName, const ITwSectionTable* sections) const;
    std::string ListTexts(const TCateOptionItem& option, std::int32_t position, std::vector<std::string>& texts, std::string result);

    const TXmlFile* document_ = nullptr;
    TXmlNode element_;
    bool reportFlag_ = false;
    TLogFile log_;
    std::string name_;
    std::string lastError_;
    TXmlNodeMap optionElements_;
    OptionProperties optionProps_;
    Options options_;
    TTreeStream* valueNode_ = nullptr;
    TTreeStream* displayNode_ = nullptr;
    std::vector<TTmpVtOptItem> rows_;
};

// True when row a sorts before row b by the number of its order (no number counts as -1).
bool CompareRowOrder(const TTmpVtOptItem& a, const TTmpVtOptItem& b);
