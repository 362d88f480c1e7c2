/*
 * Tests the in-memory TTreeStream tree: nodes with a name and either an integer or a text value,
 * ordered children, slash paths looked up without regard to case, and whole-tree copy and merge.
 * Each test builds trees with SetInt, SetString, AddChild or FindOrCreate and checks them through
 * the getters, Find and the ChildNames helper.
 */
#include "core/Treestream.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::vector<std::string> ChildNames(const TTreeStream& node)
{
    std::vector<std::string> names;
    for (int i = 0; i < node.ChildCount(); ++i)
        names.push_back(node.ChildName(i));
    return names;
}

using Names = std::vector<std::string>;

} // namespace

TEST(TreeStream, NewNodes)
{
    const TTreeStream root;
    EXPECT_EQ(root.Name(), "/");
    EXPECT_TRUE(root.HasText());
    EXPECT_EQ(root.TextValue(), "v 1.2");
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_TRUE(root.ByteBlock().empty());
    EXPECT_EQ(root.Parent(), nullptr);

    const TTreeStream node("n");
    EXPECT_FALSE(node.HasText());
    EXPECT_EQ(node.IntValue(), TTreeStream::NoValue);
    // NoValue is INT32_MIN, written this way to avoid negating an out-of-range literal.
    EXPECT_EQ(TTreeStream::NoValue, -2147483647 - 1);
}

TEST(TreeStream, IntegerGettersUseTheDefault)
{
    TTreeStream root;
    // A getter on a missing path returns the default without creating nodes.
    EXPECT_EQ(root.GetInt("a/b", 7), 7);
    EXPECT_EQ(root.ChildCount(), 0);

    root.SetInt("a/b", 0);
    EXPECT_EQ(root.GetInt("a/b", 7), 0);
    // Node a was created only as a parent and has no value, so the default is returned.
    EXPECT_EQ(root.GetInt("a", 9), 9);
    EXPECT_EQ(root.GetString("a"), "");

    root.SetInt("x", TTreeStream::NoValue);
    // Storing NoValue cannot be told apart from leaving the node unset.
    EXPECT_EQ(root.GetInt("x", 3), 3);
}

TEST(TreeStream, ValueKindFollowsTheLastSetter)
{
    TTreeStream root;
    root.SetInt("v", 5);
    EXPECT_EQ(root.GetString("v"), "");
    root.SetString("v", "12");
    // GetInt parses text values. "-2147483648" parses to NoValue, so the default 8 comes back,
    // while non-numeric text throws.
    EXPECT_EQ(root.GetInt("v", 0), 12);
    EXPECT_EQ(root.GetString("v"), "12");
    root.SetString("v", "-40");
    EXPECT_EQ(root.GetInt("v", 0), -40);
    root.SetString("v", "-2147483648");
    EXPECT_EQ(root.GetInt("v", 8), 8);
    root.SetString("v", "abc");
    EXPECT_THROW(root.GetInt("v", 0), tw::Error);
    // SetIntValue returns the value it stored and drops the text, so HasText turns false.
    EXPECT_EQ(root.Find("v")->SetIntValue(4), 4);
    EXPECT_EQ(root.GetInt("v", 0), 4);
    EXPECT_FALSE(root.Find("v")->HasText());
}

TEST(TreeStream, PathsIgnoreCase)
{
    TTreeStream root;
    TTreeStream& b = root.FindOrCreate("a/b");
    EXPECT_EQ(root.Find("A/B"), &b);
    // A leading slash is optional, and FindOrCreate ignores a trailing slash. The root's own name
    // adds to GetPath only when it is not "/", and GetWinPath never includes it.
    EXPECT_EQ(root.Find("/a/b"), &b);
    EXPECT_EQ(root.Find("/a"), root.Find("a"));
    EXPECT_EQ(root.Find("/"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    EXPECT_EQ(&root.FindOrCreate("a/b/"), &b);
    EXPECT_EQ(b.GetPath(), "/a/b");
    EXPECT_EQ(b.GetWinPath(), "\\a\\b");
    EXPECT_EQ(root.GetPath(), "");
    EXPECT_EQ(root.GetWinPath(), "");

    TTreeStream project("Drovel Project File");
    EXPECT_EQ(project.FindOrCreate("a").GetPath(), "Drovel Project File/a");
    EXPECT_EQ(project.Find("a")->GetWinPath(), "\\a");
}

TEST(TreeStream, EmptyPathElements)
{
    TTreeStream root;
    // FindOrCreate keeps the empty element as a child named "". Find does not follow it: "a//b"
    // misses until a/b exists and then resolves to it.
    TTreeStream& b = root.FindOrCreate("a//b");
    ASSERT_EQ(ChildNames(*root.Find("a")), Names{""});
    EXPECT_EQ(b.Parent()->Name(), "");
    EXPECT_EQ(root.Find("a//b"), nullptr);
    root.SetInt("a/b", 1);
    EXPECT_EQ(root.Find("a//b"), root.Find("a/b"));
    EXPECT_EQ(root.GetInt("a//b", 0), 1);

    TTreeStream other;
    // An empty path creates a child named "", which both "" and "/" then find.
    TTreeStream& empty = other.FindOrCreate("");
    EXPECT_EQ(empty.Name(), "");
    EXPECT_EQ(other.Find(""), &empty);
    EXPECT_EQ(other.Find("/"), &empty);
}

TEST(TreeStream, DuplicateNamesTakeTheFirst)
{
    TTreeStream root;
    TTreeStream& first = root.AddChild("a");
    root.AddChild("A");
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.FindChild("a"), &first);
    EXPECT_EQ(root.ChildName(1), "A");
    // Child and ChildName check the index and throw std::out_of_range on both sides.
    EXPECT_THROW(root.Child(2), std::out_of_range);
    EXPECT_THROW(root.ChildName(-1), std::out_of_range);
}

TEST(TreeStream, ManyChildrenLookupKeepsFirstMatchAndRenames)
{
    TTreeStream root;
    // With over a hundred children, the lookup must still return the first case-insensitive match
    // and stay in step with renames and ClearChildren.
    for (int i = 0; i < 100; ++i)
        root.AddChild("n" + std::to_string(i));
    TTreeStream& dup = root.AddChild("N5");
    EXPECT_EQ(root.FindChild("n5"), &root.Child(5));
    EXPECT_EQ(root.FindChild("N99"), &root.Child(99));
    EXPECT_EQ(root.FindChild("missing"), nullptr);

    root.AddChild("late");
    EXPECT_EQ(root.FindChild("LATE"), &root.Child(101));
    root.Child(5).SetName("renamed");
    // After child 5 is renamed, the later "N5" becomes the first match for n5.
    EXPECT_EQ(root.FindChild("n5"), &dup);
    EXPECT_EQ(root.FindChild("renamed"), &root.Child(5));
    root.Child(3).SetName("N3");
    EXPECT_EQ(root.FindChild("n3"), &root.Child(3));
    root.ClearChildren();
    EXPECT_EQ(root.FindChild("n1"), nullptr);
    root.FindOrCreate("x");
    EXPECT_EQ(root.ChildCount(), 1);
}

TEST(TreeStream, StringLists)
{
    TTreeStream root;
    std::vector<std::string> lines = {"stale"};
    // The output vector is emptied even when the path is missing.
    EXPECT_EQ(root.GetStrings("missing", lines), nullptr);
    EXPECT_TRUE(lines.empty());

    root.SetInt("list/old/deep", 1);
    // SetStrings replaces all old children, including old/deep. It keeps duplicates in order as
    // value-less children named by the strings.
    root.SetStrings("list", {"one", "two", "one"});
    const TTreeStream* list = root.GetStrings("list", lines);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(lines, (Names{"one", "two", "one"}));
    EXPECT_EQ(list->Child(2).IntValue(), TTreeStream::NoValue);
    EXPECT_EQ(root.Find("list/old"), nullptr);
}

TEST(TreeStream, AssignCopiesDeeplyWithTheName)
{
    TTreeStream source("Source");
    source.SetInt("a/b", 2);
    source.SetString("a/c", "t");
    source.AddChild("d");
    source.AddChild("D");

    TTreeStream root;
    root.SetInt("old", 1);
    // Assign replaces the name, value and children with a deep copy. Later changes to source do
    // not show in root.
    root.Assign(source);
    EXPECT_EQ(root.Name(), "Source");
    EXPECT_EQ(root.IntValue(), TTreeStream::NoValue);
    EXPECT_EQ(ChildNames(root), (Names{"a", "d", "D"}));
    EXPECT_EQ(root.GetInt("a/b", 0), 2);
    EXPECT_EQ(root.GetString("a/c"), "t");
    EXPECT_EQ(root.Find("a/b")->Parent(), root.Find("a"));
    source.SetInt("a/b", 9);
    EXPECT_EQ(root.GetInt("a/b", 0), 2);

    TTreeStream holder;
    holder.SetString("own", "kept");
    // AssignChildren replaces only the children; the name, the text and the loss of "own" show
    // this.
    holder.AssignChildren(source);
    EXPECT_EQ(holder.Name(), "/");
    EXPECT_EQ(holder.TextValue(), "v 1.2");
    EXPECT_EQ(ChildNames(holder), (Names{"a", "d", "D"}));

    // A source inside the destination survives the copy.
    TTreeStream nest;
    nest.SetInt("x/y", 3);
    // The copy must be taken before the old children are freed, since the source is one of them.
    nest.Assign(*nest.Find("x"));
    EXPECT_EQ(nest.Name(), "x");
    EXPECT_EQ(nest.GetInt("y", 0), 3);
}

TEST(TreeStream, MergeOverwriteTakesSourceValuesAndNames)
{
    TTreeStream destination;
    destination.SetInt("a", 1);
    destination.SetInt("a/x", 2);
    destination.SetInt("keep", 4);
    TTreeStream source;
    source.SetInt("A", 5);
    source.SetInt("A/B", 3);
    source.SetString("c", "t");

    // Children are matched by case-insensitive name. The source's spelling replaces the
    // destination's ("a" becomes "A"), values are overwritten and children merge recursively.
    // Unmatched destination children stay, and new ones are appended.
    destination.MergeOverwrite(source);
    EXPECT_EQ(ChildNames(destination), (Names{"A", "keep", "c"}));
    EXPECT_EQ(destination.GetInt("a", 0), 5);
    EXPECT_EQ(ChildNames(*destination.Find("a")), (Names{"x", "B"}));
    EXPECT_EQ(destination.GetInt("a/b", 0), 3);
    EXPECT_EQ(destination.GetString("c"), "t");
    EXPECT_EQ(destination.GetInt("keep", 0), 4);
    EXPECT_EQ(destination.TextValue(), "v 1.2");

    TTreeStream twins;
    twins.SetInt("k", 1);
    twins.AddChild("K").SetIntValue(2);
    TTreeStream merged;
    // Both source twins land on one destination child, so the later one sets both the value 2 and
    // the name "K".
    merged.MergeOverwrite(twins);
    EXPECT_EQ(ChildNames(merged), Names{"K"});
    EXPECT_EQ(merged.GetInt("k", 0), 2);
}

TEST(TreeStream, MergeMissingKeepsExistingValues)
{
    TTreeStream destination;
    destination.SetInt("a", 1);
    destination.SetInt("a/x", 2);
    destination.FindOrCreate("unset");
    TTreeStream source;
    source.SetInt("A", 5);
    source.SetInt("A/y", 3);
    source.SetInt("unset", 8);
    source.SetString("c", "t");
    source.SetInt("c/deep/er", 6);

    // Existing nodes keep their names and values, even unset ones, as unset shows by not taking
    // the source's 8. Only missing nodes are added, with their whole subtrees.
    destination.MergeMissing(source);
    EXPECT_EQ(ChildNames(destination), (Names{"a", "unset", "c"}));
    EXPECT_EQ(destination.GetInt("a", 0), 1);
    EXPECT_EQ(ChildNames(*destination.Find("a")), (Names{"x", "y"}));
    EXPECT_EQ(destination.GetInt("a/y", 0), 3);
    EXPECT_EQ(destination.GetInt("unset", 0), 0);
    EXPECT_EQ(destination.GetString("c"), "t");
    EXPECT_EQ(destination.GetInt("c/deep/er", 0), 6);
}

TEST(TreeStream, DeepTreesAreFreedWithoutRecursion)
{
    auto root = std::make_unique<TTreeStream>();
    TTreeStream* node = root.get();
    for (int i = 0; i < 200000; ++i)
        node = &node->AddChild("d");
    // Each level adds "/d", so the path is 400000 characters.
    EXPECT_EQ(node->GetPath().size(), 200000u * 2);
    root.reset();
}
