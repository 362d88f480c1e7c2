#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class ByteReader;

// A tree of named nodes, each with an integer or text value and an optional byte block.
// Nodes are addressed by "/"-separated paths relative to the node called; names compare
// ignoring case and need not be unique (lookups take the first match). The tree writes and
// reads its own "TPF0" file format.
class TTreeStream {
public:
    // The value of an integer node that was never given one; integer getters return their default for it.
    static constexpr std::int32_t NoValue = INT32_MIN;

    using Bytes = std::vector<std::uint8_t>;
    using Strings = std::vector<std::string>;

    // A root named "/" holding the text "v 1.2".
    TTreeStream();
    // A node holding the no-value marker, without parent until added.
    explicit TTreeStream(std::string name);
    ~TTreeStream();
    TTreeStream(const TTreeStream&) = delete;
    TTreeStream& operator=(const TTreeStream&) = delete;

    // Structure.
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    TTreeStream* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Raise std::out_of_range for an index outside 0..ChildCount()-1.
    TTreeStream& Child(int index);
    const TTreeStream& Child(int index) const;
    const std::string& ChildName(int index) const;
    TTreeStream& AddChild(std::string name);
    void ClearChildren();
    TTreeStream* FindChild(std::string_view name);
    const TTreeStream* FindChild(std::string_view name) const;
    // Every element of the path names a child, an empty one too; missing nodes are created.
    TTreeStream& FindOrCreate(std::string_view path);
    // One leading "/" is dropped and empty elements are skipped; none when a node is missing.
    TTreeStream* Find(std::string_view path);
    const TTreeStream* Find(std::string_view path) const;
    std::string GetPath() const;
    std::string GetWinPath() const;

    // Own value.
    bool HasText() const { return std::holds_alternative<std::string>(value_); }
    // The integer value; NoValue for a text node.
    std::int32_t IntValue() const;
    // The text value; empty for an integer node.
    const std::string& TextValue() const;
    std::int32_t SetIntValue(std::int32_t value);
    const Bytes& ByteBlock() const;

    // Values by path.
    void SetString(std::string_view path, std::string text);
    // The text of the node; empty when it is missing or holds an integer.
    std::string GetString(std::string_view path) const;
    void SetInt(std::string_view path, std::int32_t value);
    // The default for a missing node or the no-value marker; a text value is converted and
    // raises tw::Error when it is no number.
    std::int32_t GetInt(std::string_view path, std::int32_t defaultValue) const;
    // The node's children replaced by one child per line, each holding the no-value marker.
    void SetStrings(std::string_view path, const Strings& lines);
    // The names of the node's children (the list is cleared first); the node or none.
    const TTreeStream* GetStrings(std::string_view path, Strings& lines) const;

    // Copying and merging; the source may belong to another tree and is not changed.
    // Name, value and byte block of the source; children untouched.
    void AssignValue(const TTreeStream& source);
    // A deep copy of the source, its name included.
    void Assign(const TTreeStream& source);
    // This node's children replaced by deep copies of the source's.
    void AssignChildren(const TTreeStream& source);
    // Source values win; matched nodes take the source's name; unmatched ones are appended.
    void MergeOverwrite(const TTreeStream& source);
    // Only nodes missing here are added, as deep copies at the end of their sibling lists.
    void MergeMissing(const TTreeStream& source);

    // The "TPF0" file format. SaveToFile writes a new file and renames it over the old one;
    // false when that fails (the old file stays). LoadFromFile is false when no file exists;
    // format and read errors raise tw::Error, leaving the tree as far as it was read.
    bool SaveToFile(const std::string& path) const;
    bool LoadFromFile(const std::string& path);
    // Appends this node's record: a root record for a node without parent, else a child record.
    // Raises tw::Error for a root name of more than 255 bytes.
    void WriteTo(std::string& out) const;
    // Reads this node's record (a root record when it has no parent); children are replaced.
    bool ReadFrom(ByteReader& in);

    // One line per node in pre-order: the flat form "path: value", or indented with braces.
    void ExportText(Strings& lines, bool indented) const;
    // The text export written with CR LF line ends; false on any error.
    bool SaveToTextFile(const std::string& path, bool indented) const;

private:
    using ChildIndex = std::unordered_map<std::string, TTreeStream*>;

    static std::unique_ptr<TTreeStream> CopyOf(const TTreeStream& source);
    TTreeStream& Adopt(std::unique_ptr<TTreeStream> child);
    void SetNameKeepingIndex(std::string name);
    void SetTextValue(std::string text) { value_ = std::move(text); }
    void SetByteBlock(const std::uint8_t* bytes, std::size_t size);
    void ReadBody(ByteReader& in);
    void ReadValue(ByteReader& in);
    void ReadByteBlock(ByteReader& in);
    bool ReadItemsStart(ByteReader& in);
    template <typename Sink>
    void WriteRecord(Sink& out) const;

    std::vector<std::unique_ptr<TTreeStream>> children_;
    std::string name_;
    TTreeStream* parent_ = nullptr;
    std::variant<std::int32_t, std::string> value_ = NoValue;
    // None when empty, as in most nodes: the smaller node is cheaper to allocate and free.
    std::unique_ptr<Bytes> block_;
    // Folded name -> first child of that name; built on demand for nodes with many children.
    mutable std::unique_ptr<ChildIndex> index_;
};
