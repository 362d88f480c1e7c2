/*
 * Tests TCoder's header store. SaveToROM_Store parses an "address,mask,shift" text and writes the
 * value under the shifted mask into the N6 header bytes, little-endian, while StoreMask records
 * which bits are taken. Errors are appended to StoreErrorLog, and the latest is also kept in
 * LastError. A refused specification leaves both header and mask all zero, while an overlap is
 * logged but still written. Table-driven cases use a fresh TCoder per row so one row's mask cannot
 * cause an overlap in the next.
 */
#include "project/Coder.h"

#include "platform/Error.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::pair<int, int>>; // offset, expected byte

class CoderStore : public ::testing::Test {
protected:
    void Store(const char* store, std::int32_t value) { coder.SaveToROM_Store("int", store, value); }
    void ExpectBytes(const TCoder::N6Header& bytes, const Bytes& expected)
    {
        for (const auto& [offset, byte] : expected)
            EXPECT_EQ(bytes[static_cast<std::size_t>(offset)], byte) << "offset " << offset;
    }
    // The streamed front() is only evaluated when the expectation fails, that is when the log is
    // not empty.
    void ExpectNoErrors() { EXPECT_TRUE(coder.StoreErrorLog().empty()) << coder.StoreErrorLog().front(); }
    void ExpectOneError(const std::string& message)
    {
        // ASSERT returns on a size mismatch, so front() below is never read on an empty log.
        ASSERT_EQ(coder.StoreErrorLog().size(), 1u);
        EXPECT_EQ(coder.StoreErrorLog().front(), message);
        EXPECT_EQ(coder.LastError(), message);
    }
    void ExpectUntouched()
    {
        EXPECT_EQ(coder.Header(), TCoder::N6Header{});
        EXPECT_EQ(coder.StoreMask(), TCoder::N6Header{});
    }

    TCoder coder;
};

TEST_F(CoderStore, FieldWidthFollowsTheShiftedMask)
{
    struct Case {
        const char* store;
        std::int32_t value;
        Bytes header;
        Bytes mask;
    };
    // For "0x10,0x0F,4" with 3, the mask 0x0F shifted by 4 is 0xF0, and 3 << 4 gives 0x30 in byte
    // 16. For "4,0xFF,1" with 0x81, the mask becomes 0x1FE over bytes 4 and 5, and 0x102 splits
    // into 0x02 and 0x01. "1ah" reads as hex 26. "ffffffff" needs no prefix. In "1,,2,3" the empty
    // field is skipped, giving address 1, mask 2 and shift 3, so 2 << 3 = 0x10.
    const Case cases[] = {
        {"0x10,0x0F,4", 3, {{16, 0x30}}, {{16, 0xF0}}},
        {"2,0xFFFF,0", 0x1234, {{2, 0x34}, {3, 0x12}}, {{2, 0xFF}, {3, 0xFF}}},
        {"4,0x1FF,0", 0x1FF, {{4, 0xFF}, {5, 0x01}, {6, 0}}, {{4, 0xFF}, {5, 0x01}}},
        {"4,0xFF,1", 0x81, {{4, 0x02}, {5, 0x01}}, {{4, 0xFE}, {5, 0x01}}},
        {"8,ffffffff,0", -1, {{8, 0xFF}, {11, 0xFF}, {12, 0}}, {{8, 0xFF}, {11, 0xFF}}},
        {"1ah,7,5", 5, {{26, 0xA0}}, {{26, 0xE0}}},
        {"264,1,31", 1, {{267, 0x80}}, {{267, 0x80}}},
        {"1,,2,3", 2, {{1, 0x10}}, {{1, 0x10}}},
    };
    for (const Case& c : cases) {
        TCoder fresh;
        fresh.SaveToROM_Store("", c.store, c.value);
        EXPECT_TRUE(fresh.StoreErrorLog().empty()) << c.store;
        ExpectBytes(fresh.Header(), c.header);
        ExpectBytes(fresh.StoreMask(), c.mask);
    }
}

TEST_F(CoderStore, OnlyTheMaskBitsChange)
{
    // Both fields sit in byte 16 without sharing bits: 0x50 from the first and 0x03 from the
    // second give 0x53, and the mask gives 0xF0 | 0x03 = 0xF3.
    Store("0x10,0xF,4", 5);
    Store("0x10,0x3,0", 3);
    ExpectNoErrors();
    ExpectBytes(coder.Header(), {{16, 0x53}});
    ExpectBytes(coder.StoreMask(), {{16, 0xF3}});
}

TEST_F(CoderStore, OverlapIsReportedAndWrittenAllTheSame)
{
    struct Case {
        const char* first;
        const char* second;
        const char* message;
    };
    // The width word in the message follows the second field's shifted mask: 0x1 << 6 fits a byte,
    // 0x1FF needs a word and 0xFFFFFFFF a dword. The label from SetStoreLabel ends the text.
    const Case cases[] = {
        {"0x10,0xF,4", "0x10,0x1,6", "System Error ! overlap byte fields : L"},
        {"0x10,0xF,4", "0x10,0x1FF,0", "System Error ! overlap word fields : L"},
        {"0x10,0x1,0", "0x10,0xFFFFFFFF,0", "System Error ! overlap dword fields : L"},
    };
    for (const Case& c : cases) {
        TCoder fresh;
        fresh.SetStoreLabel("L");
        fresh.SaveToROM_Store("", c.first, 1);
        const auto maskBefore = fresh.StoreMask();
        fresh.SaveToROM_Store("", c.second, 0);
        ASSERT_EQ(fresh.StoreErrorLog().size(), 1u) << c.second;
        EXPECT_EQ(fresh.StoreErrorLog().front(), c.message);
        EXPECT_EQ(fresh.StoreMask(), maskBefore) << "the map is not marked on overlap";
    }

    coder.SetStoreLabel("L");
    Store("0x10,0xF,4", 5);
    Store("0x10,0x1,6", 0);
    ExpectOneError("System Error ! overlap byte fields : L");
    // The overlapping store still clears bit 6 of 0x50, leaving 0x10.
    ExpectBytes(coder.Header(), {{16, 0x10}});
}

TEST_F(CoderStore, ResetStoreMaskClearsOnlyTheMap)
{
    Store("0x10,0xF,4", 5);
    // The header keeps 0x50, and the same field can then be stored again without an overlap error
    // and is overwritten to 0x70.
    coder.ResetStoreMask();
    EXPECT_EQ(coder.StoreMask(), TCoder::N6Header{});
    ExpectBytes(coder.Header(), {{16, 0x50}});
    Store("0x10,0xF,4", 7);
    ExpectNoErrors();
    ExpectBytes(coder.Header(), {{16, 0x70}});
}

TEST_F(CoderStore, RefusedSpecificationsStoreNothing)
{
    struct Case {
        const char* store;
        std::int32_t value;
        const char* message;
    };
    // Refusal cases, in order: anything but three fields; an unparsable address, negative mask or
    // shift of 32 or more; a value that does not fit the unshifted mask, -1 included when the mask
    // is 8 bits; and a field running past byte 267. A 24-bit mask is placed as four bytes, so at
    // 265 it reaches byte 268 and is refused.
    const Case cases[] = {
        {"1,2", 1, "invalid store : 1,2"},
        {"1,2,3,4", 1, "invalid store : 1,2,3,4"},
        {"", 1, "invalid store : "},
        {"xyz,1,0", 1, "System Error ! invalid Store.Address : xyz"},
        {"1,-1,0", 1, "System Error ! invalid Store.Mask : -1"},
        {"1,1,32", 1, "System Error ! invalid Store.Shift : 32"},
        {"1,1,zz", 1, "System Error ! invalid Store.Shift : zz"},
        {"8,0xFF,0", 256, "[E1382] out of value range !"},
        {"8,0x0F,4", 16, "[E1382] out of value range !"},
        {"8,0xFF,0", -1, "[E1382] out of value range !"},
        {"268,1,0", 1, "System Error ! invalid Store.Address : 268"},
        {"267,0x1FF,0", 1, "System Error ! invalid Store.Address : 267"},
        {"265,0xFFFFFF,0", 1, "System Error ! invalid Store.Address : 265"},
        {"0x7FFFFFFF,1,0", 1, "System Error ! invalid Store.Address : 2147483647"},
    };
    for (const Case& c : cases) {
        TCoder fresh;
        fresh.SaveToROM_Store("", c.store, c.value);
        ASSERT_EQ(fresh.StoreErrorLog().size(), 1u) << c.store;
        EXPECT_EQ(fresh.StoreErrorLog().front(), c.message);
        EXPECT_EQ(fresh.LastError(), c.message);
        EXPECT_EQ(fresh.Header(), TCoder::N6Header{}) << c.store;
        EXPECT_EQ(fresh.StoreMask(), TCoder::N6Header{}) << c.store;
    }
}

TEST_F(CoderStore, ZeroMaskStoresNothingSilently)
{
    // A zero mask is neither an error nor a write.
    Store("16,0,0", 0);
    ExpectNoErrors();
    ExpectUntouched();
}

TEST_F(CoderStore, StoreNodeRefusesBadShiftsAndAddresses)
{
    // Arguments here are address, shift, value and mask, as at 415. Each refused call logs its own
    // line, in call order.
    coder.SaveToROM_StoreNode(0, 32, 1, 1);
    coder.SaveToROM_StoreNode(0, -1, 1, 1);
    coder.SaveToROM_StoreNode(-1, 0, 1, 1);
    // A 24-bit mask counts as four bytes, so address 266 would end at byte 269.
    coder.SaveToROM_StoreNode(266, 0, 1, 0xFFFFFF);
    const std::vector<std::string> expected = {
        "System Error ! invalid Store.Shift : 32",
        "System Error ! invalid Store.Shift : -1",
        "System Error ! invalid Store.Address : -1",
        "System Error ! invalid Store.Address : 266",
    };
    EXPECT_EQ(coder.StoreErrorLog(), expected);
    ExpectUntouched();
}

TEST_F(CoderStore, MaskWiderThanThirtyTwoBitsRaises)
{
    // Each shifted mask needs more than 32 bits, for example 0xFFFFFFFF << 4 needs 36. This throws
    // instead of logging, and the header is left untouched.
    for (const auto& [shift, mask] : {std::pair<int, std::uint64_t>{4, 0xFFFFFFFF}, {0, 0x100000000}, {31, std::uint64_t{1} << 40}, {31, std::uint64_t{1} << 33}}) {
        EXPECT_EQ(twtest::ExceptionText([&] { coder.SaveToROM_StoreNode(0, shift, 1, mask); }), "SaveToROM_StoreNode() out of data type ! ")
            << "shift " << shift;
    }
    EXPECT_THROW(Store("0,0x1FFFFFFFF,0", 1), tw::Error);
    ExpectUntouched();
}

} // namespace
