// The "TPF0" file format and the text export of TTreeStream.
#include "core/Treestream.h"

#include "core/ByteReader.h"
#include "core/FileUtilities.h"
#include "core/Utilities.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

namespace Msg {
constexpr const char* kHeader1 = "TTreeStream::ReadHeader() invalid format(1) !";
constexpr const char* kHeader2 = "TTreeStream::ReadHeader() invalid format(2) !";
constexpr const char* kValue = "TTreeStream::ReadValue() : invalid format !";
constexpr const char* kTailer = "TTreeStream::ReadTailer() : invalid format !";
constexpr const char* kItems1 = "TTreeStream::ReadProperty_Items() : invalid format(1) !";
constexpr const char* kItems2 = "TTreeStream::ReadProperty_Items() : invalid format(2) !";
constexpr const char* kItems3 = "TTreeStream::ReadProperty_Items() : invalid format(3) !";
constexpr const char* kBlock11 = "TTreeStream::ReadProperty_Items() : invalid format(11) !";
constexpr const char* kBlock12 = "TTreeStream::ReadProperty_Items() : invalid format(12) !";
constexpr const char* kBlock13 = "TTreeStream::ReadProperty_Items() : invalid format(13) !";
constexpr const char* kNegativeLength = "TTreeStream: negative length in the data at byte ";
constexpr const char* kTextTooLong = "TTreeStream: a text longer than 2147483647 bytes cannot be written";
constexpr const char* kRootName = "TTreeStream::WriteRootName() : a root name longer than 255 bytes cannot be written : ";
} // namespace Msg

// A file starts with this signature, then the class name and the root's name as one-byte-length
// strings, then the root's body and a closing zero byte.
constexpr std::string_view kSignature = "TPF0";
constexpr std::string_view kClassName = "TTreeStream";
constexpr std::string_view kItemsName = "Items.Strings";
constexpr std::string_view kByteBlockName = "Items.ByteBlock";

// The byte that introduces each value, section or list in a record.
enum Tag : std::uint8_t {
    kListStart = 1,
    kListEnd = 2,
    kInteger = 4,
    kShortText = 6,
    kByteBlockSection = 7,
    kLongText = 12,
    kItemsSection = 13,
    kBlockStart = 17,
    kBlockEnd = 18,
};

// It always throws, so nothing after a failed check runs.
void Fail(const char* message)
{
    throw tw::Error(message);
}

// Output of the writer: a string, or a file written in chunks.
class StringSink {
public:
    explicit StringSink(std::string& out)
        : out_(out)
    {
    }
    void Put(char c) { out_ += c; }
    void Put(std::string_view bytes) { out_ += bytes; }

private:
    std::string& out_;
};

// Gathers bytes and passes them to the writer once at least kChunk (1 MiB) are buffered, so a
// large tree is never held whole in memory; the caller must call Flush at the end for the rest.
class FileSink {
public:
    explicit FileSink(platform::AtomicFileWriter& writer)
        : writer_(writer)
    {
        buffer_.reserve(kChunk);
    }
    void Put(char c)
    {
        buffer_ += c;
        FlushWhenFull();
    }
    void Put(std::string_view bytes)
    {
        buffer_ += bytes;
        FlushWhenFull();
    }
    // The buffer is emptied whether or not the write succeeded; only the result of this final call
    // reaches SaveToFile.
    bool Flush()
    {
        const bool written = writer_.Write(buffer_);
        buffer_.clear();
        return written;
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;

    void FlushWhenFull()
    {
        if (buffer_.size() >= kChunk)
            Flush();
    }

    platform::AtomicFileWriter& writer_;
    std::string buffer_;
};

// Little-endian, low byte first: 0x01020304 becomes the bytes 04 03 02 01.
template <typename Sink>
void WriteUInt32(Sink& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    out.Put(std::string_view(bytes, 4));
}

// One length byte, then the bytes; every caller keeps the text to 255 bytes, since the cast keeps
// only the low 8 bits.
template <typename Sink>
void WriteShortString(Sink& out, std::string_view text)
{
    out.Put(static_cast<char>(text.size()));
    out.Put(text);
}

// Texts of up to 255 bytes get kShortText and a one-byte length; longer ones kLongText and a
// four-byte length, so 300 bytes go out as 0C, 2C 01 00 00 and the text.
template <typename Sink>
void WriteTaggedText(Sink& out, std::string_view text)
{
    if (text.size() <= 255) {
        out.Put(static_cast<char>(kShortText));
        WriteShortString(out, text);
        return;
    }
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        Fail(Msg::kTextTooLong);
    out.Put(static_cast<char>(kLongText));
    WriteUInt32(out, static_cast<std::uint32_t>(text.size()));
    out.Put(text);
}

std::string_view ReadShortString(ByteReader& in)
{
    return in.ReadBytes(in.ReadByte());
}

// The four bytes are read as a signed value; a negative one is rejected with the offset where the
// length field began.
std::size_t ReadLength(ByteReader& in)
{
    const std::size_t at = in.Position();
    const std::int32_t length = in.ReadInt32();
    if (length < 0)
        throw tw::Error(Msg::kNegativeLength + std::to_string(at));
    return static_cast<std::size_t>(length);
}

// A text after its tag; cut at its first NUL, the whole announced length consumed.
std::string ReadText(ByteReader& in, std::uint8_t tag)
{
    // kShortText has a one-byte length; the only other tag passed here, kLongText, has a four-byte
    // one.
    const std::size_t length = tag == kShortText ? in.ReadByte() : ReadLength(in);
    const std::string_view bytes = in.ReadBytes(length);
    // With no NUL, find gives npos and the whole text is kept; "ab\0cd" with length 5 gives "ab"
    // and still consumes all 5 bytes.
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// Reads in 64 KiB pieces; failing to open or a read error raises FileOpenError with the path as
// the caller showed it and the system text for errno at that moment.
std::string ReadWholeFile(const std::filesystem::path& file, const std::string& shownPath)
{
    const auto fail = [&] { throw FileOpenError(shownPath, std::strerror(errno)); };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!stream)
        fail();
    std::string data;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0)
        data.append(buffer, got);
    if (std::ferror(stream.get()))
        fail();
    return data;
}

// Pre-order walk without recursion: enter(node, depth) before a node's children,
// leave(node, depth) after them.
template <typename Node, typename Children, typename Enter, typename Leave>
void Walk(Node& top, Children children, Enter enter, Leave leave)
{
    // An explicit stack of (node, index of the next child) replaces recursion, so a deep tree
    // cannot exhaust the call stack; enter gets the child's depth, which is the stack size before
    // its frame is pushed.
    struct Frame {
        Node* node;
        std::size_t next;
    };
    std::vector<Frame> stack{{&top, 0}};
    enter(top, std::size_t{0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& list = children(*frame.node);
        if (frame.next == list.size()) {
            leave(*frame.node, stack.size() - 1);
            stack.pop_back();
            continue;
        }
        // next is advanced before push_back, because push_back may move the frames and leave frame
        // dangling.
        Node& child = *list[frame.next++];
        enter(child, stack.size());
        stack.push_back({&child, 0});
    }
}

// A text shows as ": \"abc\"", an integer as ": 42", and the no-value marker shows nothing.
std::string ValueText(const TTreeStream& node)
{
    if (node.HasText())
        return ": \"" + node.TextValue() + "\"";
    return node.IntValue() == TTreeStream::NoValue ? std::string() : ": " + std::to_string(node.IntValue());
}

} // namespace

void TTreeStream::WriteTo(std::string& out) const
{
    StringSink sink(out);
    WriteRecord(sink);
}

// A root record for a node without parent, else a child record; the subtree is walked
// without recursion.
template <typename Sink>
void TTreeStream::WriteRecord(Sink& out) const
{
    // Only a node without parent writes the header; its name goes there, so the enter step below
    // skips it.
    if (!parent_) {
        if (name_.size() > 255)
            throw tw::Error(Msg::kRootName + name_.substr(0, 64));
        out.Put(kSignature);
        WriteShortString(out, kClassName);
        WriteShortString(out, name_);
    }
    const auto children = [](const TTreeStream& node) -> const auto& { return node.children_; };
    const auto enter = [&](const TTreeStream& node, std::size_t depth) {
        // A node that has a parent writes its name as tagged text even when it is the top of the
        // walk, as when WriteTo is called on a subtree.
        if (depth > 0 || node.parent_)
            WriteTaggedText(out, node.name_);
        if (node.HasText()) {
            WriteTaggedText(out, node.TextValue());
        } else {
            // The integer is stored as its four raw bytes, so NoValue goes out as 00 00 00 80 and
            // reads back unchanged.
            out.Put(static_cast<char>(kInteger));
            WriteUInt32(out, static_cast<std::uint32_t>(node.IntValue()));
        }
        // An empty block writes nothing, and ReadByteBlock then finds no section.
        if (const Bytes& block = node.ByteBlock(); !block.empty()) {
            out.Put(static_cast<char>(kByteBlockSection));
            WriteShortString(out, kByteBlockName);
            out.Put(static_cast<char>(kBlockStart));
            WriteUInt32(out, static_cast<std::uint32_t>(block.size()));
            out.Put(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
            out.Put(static_cast<char>(kBlockEnd));
        }
        if (!node.children_.empty()) {
            // No tag precedes this name: its length byte, 13, equals kItemsSection, which is the
            // byte ReadItemsStart peeks for.
            WriteShortString(out, kItemsName);
            out.Put(static_cast<char>(kListStart));
        }
    };
    const auto leave = [&](const TTreeStream& node, std::size_t) {
        if (!node.children_.empty())
            out.Put(static_cast<char>(kListEnd));
    };
    Walk(*this, children, enter, leave);
    // The closing zero byte that ReadFrom checks for.
    if (!parent_)
        out.Put('\0');
}

bool TTreeStream::ReadFrom(ByteReader& in)
{
    // Children are cleared first, so the read replaces them instead of appending; a node with
    // parent has no header and starts at its value.
    ClearChildren();
    if (parent_) {
        ReadBody(in);
        return true;
    }
    if (in.ReadBytes(kSignature.size()) != kSignature)
        Fail(Msg::kHeader1);
    if (ReadShortString(in) != kClassName)
        Fail(Msg::kHeader2);
    // The root name from the file replaces this node's name.
    SetName(std::string(ReadShortString(in)));
    ReadBody(in);
    // Bytes after the closing zero are not checked.
    if (in.ReadByte() != 0)
        Fail(Msg::kTailer);
    return true;
}

// Reads the value and sections of this node and, without recursion, of every child record.
void TTreeStream::ReadBody(ByteReader& in)
{
    // openLists holds the nodes whose item list is still open; a node with items pushes itself, so
    // the next name read becomes its first child. For a root with one plain child "a": root value,
    // items start, tag 6 adds "a", its value is read, tag 2 pops the root and the loop ends.
    std::vector<TTreeStream*> openLists;
    TTreeStream* node = this;
    while (node) {
        node->ReadValue(in);
        node->ReadByteBlock(in);
        if (node->ReadItemsStart(in))
            openLists.push_back(node);
        node = nullptr;
        while (!node && !openLists.empty()) {
            // After a node's record only a list end or a child's tagged name may follow; anything
            // else is an error.
            const std::uint8_t tag = in.ReadByte();
            if (tag == kListEnd)
                openLists.pop_back();
            else if (tag == kShortText || tag == kLongText)
                node = &openLists.back()->AddChild(ReadText(in, tag));
            else
                Fail(Msg::kItems3);
        }
    }
}

void TTreeStream::ReadValue(ByteReader& in)
{
    const std::uint8_t tag = in.ReadByte();
    if (tag == kInteger)
        value_ = in.ReadInt32();
    else if (tag == kShortText || tag == kLongText)
        value_ = ReadText(in, tag);
    else
        Fail(Msg::kValue);
}

// The section is optional: it is consumed only when the next byte is kByteBlockSection, and its
// length must not be negative.
void TTreeStream::ReadByteBlock(ByteReader& in)
{
    if (in.PeekByte() != kByteBlockSection)
        return;
    in.ReadByte();
    if (ReadShortString(in) != kByteBlockName)
        Fail(Msg::kBlock11);
    if (in.ReadByte() != kBlockStart)
        Fail(Msg::kBlock12);
    const std::string_view bytes = in.ReadBytes(ReadLength(in));
    SetByteBlock(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (in.ReadByte() != kBlockEnd)
        Fail(Msg::kBlock13);
}

bool TTreeStream::ReadItemsStart(ByteReader& in)
{
    // The peeked byte is left unread because ReadShortString reads it as the length of
    // "Items.Strings".
    if (in.PeekByte() != kItemsSection)
        return false;
    if (ReadShortString(in) != kItemsName)
        Fail(Msg::kItems1);
    if (in.ReadByte() != kListStart)
        Fail(Msg::kItems2);
    return true;
}

bool TTreeStream::SaveToFile(const std::string& path) const
{
    // The rename happens only in Commit, after the final flush succeeded; if WriteRecord throws,
    // as for a root name over 255 bytes, Commit never runs.
    platform::AtomicFileWriter writer(platform::ResolvePath(path));
    FileSink sink(writer);
    WriteRecord(sink);
    return sink.Flush() && writer.Commit();
}

bool TTreeStream::LoadFromFile(const std::string& path)
{
    const std::filesystem::path file = platform::ResolvePath(path);
    std::error_code error;
    // An error while checking counts as no file, so it also returns false.
    if (!std::filesystem::exists(file, error))
        return false;
    const std::string data = ReadWholeFile(file, path);
    ByteReader in(data);
    return ReadFrom(in);
}

// paths[depth] holds the full path of the node at that depth, built from its parent's path; only
// the top node's path comes from GetPath.
void TTreeStream::ExportText(Strings& lines, bool indented) const
{
    std::vector<std::string> paths;
    const auto children = [](const TTreeStream& node) -> const auto& { return node.children_; };
    const auto indentOf = [&](const TTreeStream& node, std::size_t depth) {
        const auto& path = paths[depth];
        // The indent is the path length minus the name length, so the name lines up under its
        // place in the path: "/a/bc" named "bc" gets 3 spaces; StrOfChar gives none for a
        // non-positive count.
        return StrOfChar(' ', static_cast<int>(path.size()) - static_cast<int>(node.name_.size()));
    };
    const auto enter = [&](const TTreeStream& node, std::size_t depth) {
        paths.resize(depth + 1);
        paths[depth] = depth == 0 ? node.GetPath() : paths[depth - 1] + "/" + node.name_;
        if (!indented) {
            lines.push_back(paths[depth] + ValueText(node));
            return;
        }
        const std::string indent = indentOf(node, depth);
        lines.push_back(indent + node.name_ + ValueText(node));
        if (!node.children_.empty())
            lines.push_back(indent + "{");
    };
    const auto leave = [&](const TTreeStream& node, std::size_t depth) {
        if (indented && !node.children_.empty())
            lines.push_back(indentOf(node, depth) + "}");
    };
    Walk(*this, children, enter, leave);
}

// Exceptions derived from std::exception, raised by the export or the write, become false.
bool TTreeStream::SaveToTextFile(const std::string& path, bool indented) const
{
    try {
        Strings lines;
        ExportText(lines, indented);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return platform::WriteFileAtomically(platform::ResolvePath(path), text);
    } catch (const std::exception&) {
        return false;
    }
}
