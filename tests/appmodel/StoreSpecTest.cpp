/*
 * Checks how ParseStoreSpec turns an "address,mask,shift" text into a store child of an option
 * node, what it logs for each bad field, and that repeated calls add nodes rather than replace
 * them.
 */
#include "appmodel/Xf_utils.h"
#include "core/Logfile.h"
#include "core/Treestream.h"

#include <gtest/gtest.h>

TEST(StoreSpec, ValidAndInvalidSpecifications)
{
    struct Case {
        std::string text;
        std::vector<std::string> log;
        std::int32_t addr, mask, shift; // -9: no store node
    };
    // Each bad field is logged with the node path and its raw text, leading space kept, and is
    // stored as 0. A text without three fields logs once and adds no node. 0xFFFFFFFF reads back
    // as -1 through the 32-bit GetInt.
    const Case cases[] = {
        {"0x10,0xFFFFFFFF,0", {}, 16, -1, 0},
        {"0x10,0xFF,32", {"invalid Store.Shift of /c/o : 32"}, 16, 255, 0},
        {"0x10,0xFF", {"invalid store of /c/o : 0x10,0xFF"}, -9, -9, -9},
        {"0x10, 0xFF, 0", {"invalid Store.Mask of /c/o :  0xFF", "invalid Store.Shift of /c/o :  0"}, 16, 0, 0},
        {"99999999999,x y,-1", {"invalid Store.Address of /c/o : 99999999999", "invalid Store.Mask of /c/o : x y",
                                "invalid Store.Shift of /c/o : -1"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TTreeStream tree;
        TTreeStream& node = tree.FindOrCreate("c/o");
        TLogFile log;
        ParseStoreSpec(log, node, c.text);
        EXPECT_EQ(log.Lines(), c.log) << c.text;
        if (c.addr == -9) {
            EXPECT_EQ(node.FindChild("store"), nullptr) << c.text;
            continue;
        }
        EXPECT_EQ(node.GetInt("store/addr", -9), c.addr) << c.text;
        EXPECT_EQ(node.GetInt("store/mask", -9), c.mask) << c.text;
        EXPECT_EQ(node.GetInt("store/shift", -9), c.shift) << c.text;
    }
}

TEST(StoreSpec, EachCallAddsAStoreNodeAndLookupsFindTheFirst)
{
    TTreeStream tree;
    TTreeStream& node = tree.FindOrCreate("o");
    TLogFile log;
    ParseStoreSpec(log, node, "1,2,3");
    ParseStoreSpec(log, node, "4,5,6");
    // The second call adds a second store child, and the path lookup returns the values of the
    // first one.
    EXPECT_EQ(node.ChildCount(), 2);
    EXPECT_EQ(node.GetInt("store/addr", -1), 1);
}
