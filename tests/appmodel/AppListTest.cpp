/*
 * Checks how TXmlFile_AppId reads the application list of one chip model from a packed AppList.exm
 * file under the program folder. The fixture writes the file through VdiskWriter into a temporary
 * folder and points AppPath at it. It also gives the list a name source that returns the current
 * model, so each Load reads that model's section. The tests cover lookups by order and by name,
 * duplicates, entries without a name or order, a missing model or file, and the sample program
 * folder.
 */
#include "appmodel/Xmlfile_appid.h"

#include "core/Global.h"
#include "platform/Error.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

// Points the program folder at a folder for the duration of a test.
class ScopedAppPath {
public:
    // AppPath is swapped for the folder, and the old value is restored on destruction even when a
    // test fails.
    explicit ScopedAppPath(std::string folder) : old_(std::exchange(AppPath, std::move(folder))) {}
    ~ScopedAppPath() { AppPath = old_; }

private:
    std::string old_;
};

std::string App(const char* name, const char* id, const char* order)
{
    // An empty name leaves out the name element, a null order leaves out the order element, and an
    // empty order writes an empty one.
    std::string xml = "<app>";
    if (*name)
        xml += std::string("<name>") + name + "</name>";
    xml += std::string("<id>") + id + "</id><text>" + name + " program</text>";
    if (order)
        xml += std::string("<order>") + order + "</order>";
    return xml + "</app>";
}

// An application list of one chip model in a private program folder.
class AppList : public ::testing::Test {
protected:
    // The name source is read at each Load, so changing model between loads switches the section
    // that is read.
    AppList() { list.SetBodyNameSource([this] { return model; }); }

    void WriteList(const std::string& apps)
    {
        std::filesystem::create_directories(folder / "SYS" / "xml");
        // A second model section with its own program shows that only the chosen model's programs
        // are read.
        const std::string xml = "<AppList><N6C31KT>" + apps + "</N6C31KT><N6V73KT>" + App("v", "9", "0") + "</N6V73KT></AppList>";
        twtest::WriteFileBytes(ListPath(), VdiskWriter().Write(xml));
    }
    std::filesystem::path ListPath() const { return folder / "SYS" / "xml" / "AppList.exm"; }

    twtest::TempDir folder;
    // Declared after the folder, so AppPath is set once the folder exists and is restored before
    // the folder is removed.
    ScopedAppPath appPath{folder.Path().string() + "/"};
    std::string model = "N6C31KT";
    TXmlFile_AppId list;
};

TEST_F(AppList, AnswersByOrderAndByName)
{
    WriteList(App("c", "22", "0") + App("a", "20", "2") + App("b", "21", "1"));
    ASSERT_TRUE(list.Load()) << list.LastError();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.FindByOrder(0).Name, "c");
    EXPECT_EQ(list.FindByOrder(1).Id, "21");
    EXPECT_EQ(list.FindByOrder(2).Text, "a program");
    // An order with no program gives an empty item whose Order is -1.
    EXPECT_EQ(list.FindByOrder(3).Order, -1);
    EXPECT_EQ(list.FindByOrder(3).Name, "");
    EXPECT_EQ(list.FindByName("b").Order, 1);
    EXPECT_EQ(list.FindByName("B").Id, "") << "names are compared exactly";
    EXPECT_EQ(list.FindByName("B").Order, -1);
}

TEST_F(AppList, SameOrderGivesTheFirstNameAndSameNameTheLaterProgram)
{
    // The name y appears twice, the later entry having id 3 and order 1, so x alone answers order
    // 0; the nameless entry is skipped.
    WriteList(App("y", "1", "0") + App("x", "2", "0") + App("y", "3", "1") + App("", "4", "2"));
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.Count(), 2) << "a program without a name is not listed";
    EXPECT_EQ(list.FindByOrder(0).Name, "x");
    EXPECT_EQ(list.FindByName("y").Id, "3");
}

TEST_F(AppList, ProgramWithoutOrderStopsTheRead)
{
    WriteList(App("a", "1", "0") + App("b", "2", nullptr) + App("c", "3", "2"));
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.LastError(), "[X] System Error ! AppId without order property ! : AppList.N6C31KT.b");
    // Programs read before the one without an order are kept.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FindByName("a").Id, "1");

    WriteList(App("a", "1", ""));
    EXPECT_FALSE(list.Load()) << "an empty order is no order";
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(AppList, OrderThatIsNoDecimalNumberRaises)
{
    WriteList(App("a", "1", "0x1"));
    EXPECT_THROW(list.Load(), tw::Error);
}

TEST_F(AppList, ModelWithoutProgramsGivesAnEmptyList)
{
    WriteList(App("a", "1", "0"));
    model = "N6W40WN";
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(AppList, MissingFileKeepsTheItemsOfTheLastRead)
{
    WriteList(App("a", "1", "0"));
    ASSERT_TRUE(list.Load());
    std::filesystem::remove(ListPath());
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.LastError(), "[X] file not found :" + AppPath + "Sys\\xml\\AppList.exm");
    EXPECT_EQ(list.FindByName("a").Id, "1");

    WriteList(App("b", "2", "0"));
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.LastError(), "[X] file not found :" + AppPath + "Sys\\xml\\AppList.exm") << "a good read keeps the old reason";
    // The items of the earlier read are gone once a new file has been read.
    EXPECT_EQ(list.FindByName("a").Order, -1);
}

TEST(AppListSample, ProgramsOfTheSampleModels)
{
    // Reads the sample program folder given at build time, through the shared list.
    ScopedAppPath appPath(std::string(TW_PROGRAM_DIR) + "/");
    std::string model = "N6V73KT";
    TXmlFile_AppId& list = AppIdList();
    list.SetBodyNameSource([&] { return model; });
    ASSERT_TRUE(list.Load()) << list.LastError();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindByOrder(0).Name, "Serial1");
    EXPECT_EQ(list.FindByOrder(1).Name, "Buttons");
    EXPECT_EQ(list.FindByName("Buttons").Id, "03");

    model = "N2KW8Re";
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FindByOrder(0).Text, "Pulse  ( 01 )");
    // The shared list outlives this test and its name source captures a local, so the source is
    // cleared before the test ends.
    list.SetBodyNameSource(nullptr);
}

} // namespace
