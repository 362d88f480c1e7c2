/*
 * Keeps a tree of named nodes, each owning its children through unique_ptr and holding an int or
 * text value and an optional byte block. Names match ignoring case; Find and FindOrCreate walk
 * "/"-separated paths, and the Get and Set members read and write values there. A node with 16 or
 * more children builds a folded-name index on its first lookup; Adopt keeps it current, while a
 * rename or ClearChildren drops it. Assign and the merges copy values and subtrees between trees.
 */
#include "core/Treestream.h"

#include "core/Utilities.h"
#include "platform/TextCase.h"

#include <stdexcept>
#include <utility>

namespace {

// Below this many children a linear search is cheaper than keeping an index.
constexpr std::size_t kIndexedChildCount = 16;

// The path element before the first "/"; path becomes the rest (empty when there is no "/").
std::string_view SplitHead(std::string_view& path)
{
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Example: "a/b/c" returns "a" and leaves "b/c"; "c" returns "c" and leaves "".
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return head;
}

// TextValue returns a reference, so a non-text value needs a lasting empty string.
const std::string kEmptyText;

} // namespace

TTreeStream::TTreeStream()
    : name_("/")
    , value_(std::string("v 1.2"))
{
}

TTreeStream::TTreeStream(std::string name)
    : name_(std::move(name))
{
}

TTreeStream::~TTreeStream()
{
    ClearChildren();
}

void TTreeStream::SetName(std::string name)
{
    SetNameKeepingIndex(std::move(name));
}

// A rename that changes the folded name makes the parent's index stale.
void TTreeStream::SetNameKeepingIndex(std::string name)
{
    // Index keys are folded names, so a change of letter case alone leaves the index valid.
    if (parent_ && parent_->index_ && !platform::SameTextIgnoreCase(name_, name))
        parent_->index_.reset();
    name_ = std::move(name);
}

TTreeStream& TTreeStream::Child(int index)
{
    return const_cast<TTreeStream&>(std::as_const(*this).Child(index));
}

const TTreeStream& TTreeStream::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *children_[static_cast<std::size_t>(index)];
}

const std::string& TTreeStream::ChildName(int index) const
{
    return Child(index).name_;
}

TTreeStream& TTreeStream::AddChild(std::string name)
{
    return Adopt(std::make_unique<TTreeStream>(std::move(name)));
}

TTreeStream& TTreeStream::Adopt(std::unique_ptr<TTreeStream> child)
{
    // Ownership comes with the unique_ptr; only the parent pointer is set here.
    child->parent_ = this;
    // Most nodes hold a few children: one allocation for them rather than one per doubling.
    if (children_.capacity() == 0)
        children_.reserve(4);
    if (index_)
        index_->try_emplace(platform::FoldCase(child->name_), child.get());
    children_.push_back(std::move(child));
    return *children_.back();
}

// Iterative, so that a very deep tree cannot exhaust the stack.
void TTreeStream::ClearChildren()
{
    index_.reset();
    std::vector<std::unique_ptr<TTreeStream>> pending = std::move(children_);
    children_.clear();
    while (!pending.empty()) {
        std::unique_ptr<TTreeStream> node = std::move(pending.back());
        pending.pop_back();
        node->parent_ = nullptr;
        // Each node's children move to pending before the node is destroyed at the end of this
        // pass, so its destructor finds nothing to clear.
        node->index_.reset();
        for (auto& child : node->children_)
            pending.push_back(std::move(child));
        node->children_.clear();
    }
}

TTreeStream* TTreeStream::FindChild(std::string_view name)
{
    return const_cast<TTreeStream*>(std::as_const(*this).FindChild(name));
}

const TTreeStream* TTreeStream::FindChild(std::string_view name) const
{
    // Below 16 children a case-insensitive scan returns the first match.
    if (children_.size() < kIndexedChildCount) {
        for (const auto& child : children_) {
            if (platform::SameTextIgnoreCase(child->name_, name))
                return child.get();
        }
        return nullptr;
    }
    if (!index_) {
        index_ = std::make_unique<ChildIndex>();
        index_->reserve(children_.size());
        for (const auto& child : children_)
            index_->try_emplace(platform::FoldCase(child->name_), child.get());
    }
    const auto found = index_->find(platform::FoldCase(name));
    return found == index_->end() ? nullptr : found->second;
}

TTreeStream& TTreeStream::FindOrCreate(std::string_view path)
{
    TTreeStream* node = this;
    for (;;) {
        const std::string_view head = SplitHead(path);
        TTreeStream* child = node->FindChild(head);
        // Missing elements are created on the way: "a/b" on an empty node adds "a" and then "b"
        // under it.
        node = child ? child : &node->AddChild(std::string(head));
        if (path.empty())
            return *node;
    }
}

TTreeStream* TTreeStream::Find(std::string_view path)
{
    return const_cast<TTreeStream*>(std::as_const(*this).Find(path));
}

const TTreeStream* TTreeStream::Find(std::string_view path) const
{
    const TTreeStream* node = this;
    for (;;) {
        // A single leading "/" is dropped at each step, so "/a/b", "a/b" and "a//b" reach the same
        // node.
        if (path.size() > 1 && path.front() == '/')
            path.remove_prefix(1);
        node = node->FindChild(SplitHead(path));
        if (!node || path.empty())
            return node;
    }
}

std::string TTreeStream::GetPath() const
{
    std::vector<const TTreeStream*> chain;
    for (const TTreeStream* node = this; node; node = node->parent_)
        chain.push_back(node);
    // Example: root "/", child "a", grandchild "b" gives "/a/b" for the grandchild; a root with
    // another name starts the path.
    std::string path = chain.back()->name_ == "/" ? std::string() : chain.back()->name_;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        path += "/" + (*it)->name_;
    return path;
}

std::string TTreeStream::GetWinPath() const
{
    std::vector<const TTreeStream*> chain;
    // Stops before the root, so the root's name never appears and the root itself yields an empty
    // path; the grandchild above gives "\a\b".
    for (const TTreeStream* node = this; node->parent_; node = node->parent_)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += "\\" + (*it)->name_;
    return path;
}

std::int32_t TTreeStream::IntValue() const
{
    const auto* value = std::get_if<std::int32_t>(&value_);
    return value ? *value : NoValue;
}

const std::string& TTreeStream::TextValue() const
{
    const auto* text = std::get_if<std::string>(&value_);
    return text ? *text : kEmptyText;
}

const TTreeStream::Bytes& TTreeStream::ByteBlock() const
{
    static const Bytes none;
    return block_ ? *block_ : none;
}

void TTreeStream::SetByteBlock(const std::uint8_t* bytes, std::size_t size)
{
    // Zero size frees the block, so ByteBlock then returns the shared empty one.
    if (size == 0)
        block_.reset();
    else
        block_ = std::make_unique<Bytes>(bytes, bytes + size);
}

std::int32_t TTreeStream::SetIntValue(std::int32_t value)
{
    value_ = value;
    return value;
}

void TTreeStream::SetString(std::string_view path, std::string text)
{
    FindOrCreate(path).SetTextValue(std::move(text));
}

std::string TTreeStream::GetString(std::string_view path) const
{
    const TTreeStream* node = Find(path);
    return node ? node->TextValue() : std::string();
}

void TTreeStream::SetInt(std::string_view path, std::int32_t value)
{
    FindOrCreate(path).SetIntValue(value);
}

std::int32_t TTreeStream::GetInt(std::string_view path, std::int32_t defaultValue) const
{
    const TTreeStream* node = Find(path);
    if (!node)
        return defaultValue;
    // A text value goes through StrToInt; a result equal to NoValue, from either kind of value, is
    // treated as missing.
    const std::int32_t value = node->HasText() ? StrToInt(node->TextValue()) : node->IntValue();
    return value == NoValue ? defaultValue : value;
}

void TTreeStream::SetStrings(std::string_view path, const Strings& lines)
{
    TTreeStream& node = FindOrCreate(path);
    // Existing children are dropped first, so the node then holds exactly the given lines as child
    // names, duplicates included.
    node.ClearChildren();
    for (const std::string& line : lines)
        node.AddChild(line);
}

const TTreeStream* TTreeStream::GetStrings(std::string_view path, Strings& lines) const
{
    lines.clear();
    const TTreeStream* node = Find(path);
    // Returning the node tells a missing path (null, lines empty) apart from an empty list.
    if (node) {
        lines.reserve(node->children_.size());
        for (const auto& child : node->children_)
            lines.push_back(child->name_);
    }
    return node;
}

void TTreeStream::AssignValue(const TTreeStream& source)
{
    if (&source == this)
        return;
    // Copies name, value and block but not children; the name goes through SetNameKeepingIndex so
    // the parent's index stays valid.
    SetNameKeepingIndex(source.name_);
    value_ = source.value_;
    SetByteBlock(source.ByteBlock().data(), source.ByteBlock().size());
}

std::unique_ptr<TTreeStream> TTreeStream::CopyOf(const TTreeStream& source)
{
    // Recursive deep copy with no parent; its children are adopted in source order.
    auto copy = std::make_unique<TTreeStream>(source.name_);
    copy->value_ = source.value_;
    copy->SetByteBlock(source.ByteBlock().data(), source.ByteBlock().size());
    for (const auto& child : source.children_)
        copy->Adopt(CopyOf(*child));
    return copy;
}

void TTreeStream::Assign(const TTreeStream& source)
{
    AssignValue(source);
    // Value first, then children; each step returns at once when source is this node.
    AssignChildren(source);
}

// The copies are made before the old children go, so a source inside this subtree survives.
void TTreeStream::AssignChildren(const TTreeStream& source)
{
    if (&source == this)
        return;
    std::vector<std::unique_ptr<TTreeStream>> copies;
    copies.reserve(source.children_.size());
    for (const auto& child : source.children_)
        copies.push_back(CopyOf(*child));
    ClearChildren();
    children_.reserve(copies.size());
    for (auto& copy : copies)
        Adopt(std::move(copy));
}

void TTreeStream::MergeOverwrite(const TTreeStream& source)
{
    if (&source == this)
        return;
    for (const auto& from : source.children_) {
        // Example: a target child "Port" meeting source child "PORT" is reused, merged below, then
        // renamed "PORT" with the source value; target children absent from source remain.
        TTreeStream* to = FindChild(from->name_);
        if (!to)
            to = &AddChild(from->name_);
        to->MergeOverwrite(*from);
        to->AssignValue(*from);
    }
}

void TTreeStream::MergeMissing(const TTreeStream& source)
{
    if (&source == this)
        return;
    for (const auto& from : source.children_) {
        // An existing child keeps its own value; only its subtree is filled in.
        if (TTreeStream* existing = FindChild(from->name_)) {
            existing->MergeMissing(*from);
            continue;
        }
        TTreeStream& added = AddChild(from->name_);
        // A new child receives the source child's whole subtree and then its value.
        added.MergeOverwrite(*from);
        added.AssignValue(*from);
    }
}
