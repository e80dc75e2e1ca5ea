#include "settings/imaging_targets.h"

#include <gtest/gtest.h>

#include <set>

#include "settings/policy.h"

namespace vorbel {
namespace {

// Every row says what its consumers need: a stored number of its own, the labels Setup shows,
// a default where it reads a data location, a class where exit mode looks for one.
TEST(ImagingTargetsTable, EachRowIsConsistent) {
    std::set<int> stored;
    for (const ImagingTargetRow& row : kImagingTargets) {
        SCOPED_TRACE(StoredValue(row.target));
        EXPECT_TRUE(stored.insert(StoredValue(row.target)).second) << "a stored number names one target";
        EXPECT_EQ(&RowOf(row.target), &row);
        EXPECT_FALSE(row.label.empty());
        EXPECT_FALSE(row.defaultProgram.empty());
        EXPECT_FALSE(row.dataLabel.empty());
        EXPECT_EQ(row.data == DataDefault::Path, !row.dataPath.empty());
        EXPECT_EQ(row.window == WindowLookup::WindowClass, !row.windowClass.empty());
        EXPECT_EQ(row.offeredBySetup, !row.programTitle.empty()) << "an offered target's program chooser has a title";
    }
    // Contiguous from the refusal: the policy range accepts exactly the rows.
    EXPECT_EQ(*stored.begin(), StoredValue(ImagingTarget::None));
    EXPECT_EQ(*stored.rbegin() - *stored.begin() + 1, static_cast<int>(stored.size()));
    const PolicyDefinition& policy = DefinitionOf(PolicyId::ImagingTarget);
    EXPECT_EQ(policy.low, *stored.begin());
    EXPECT_EQ(policy.high, *stored.rbegin());
}

// Values as stored keep their meaning; one without a row starts the program alone.
TEST(ImagingTargetsTable, StoredNumbersKeepTheirTargets) {
    struct Case {
        int stored;
        ImagingTarget target;
        WindowLookup window;
        bool carriesBirthDate;
    };
    const Case cases[] = {
        {-1, ImagingTarget::None, WindowLookup::NoWindow, false},
        {0, ImagingTarget::VixWin, WindowLookup::WindowClass, false},
        {1, ImagingTarget::CliniView, WindowLookup::CliniViewHandle, false},
        {2, ImagingTarget::LinkageFile, WindowLookup::ProgramProcess, true},
        {3, ImagingTarget::SwitchArguments, WindowLookup::ProgramProcess, false},
        {4, ImagingTarget::Sidexis, WindowLookup::ProgramProcess, true},
        {5, ImagingTarget::WebExport, WindowLookup::NoWindow, true},
        {6, ImagingTarget::Template, WindowLookup::ProgramProcess, true},
        {7, ImagingTarget::VddsMedia, WindowLookup::RegisteredProgram, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const ImagingTarget target = ImagingTargetFromSetting(c.stored);
        EXPECT_EQ(target, c.target);
        EXPECT_TRUE(HasRow(target));
        EXPECT_EQ(RowOf(target).window, c.window);
        EXPECT_EQ(RowOf(target).carriesBirthDate, c.carriesBirthDate);
    }
    EXPECT_EQ(RowOf(ImagingTarget::VixWin).windowClass, u"WVXMAIN");
    EXPECT_EQ(RowOf(ImagingTarget::Sidexis).dataPath, u"C:\\PDATA\\siomin.sdx");
    EXPECT_EQ(RowOf(ImagingTarget::VixWin).dataPath, u"C:\\Vximages");

    const ImagingTarget unknown = ImagingTargetFromSetting(42);
    EXPECT_FALSE(HasRow(unknown));
    EXPECT_EQ(RowOf(unknown).window, WindowLookup::ProgramProcess);
    EXPECT_EQ(RowOf(unknown).data, DataDefault::NoData);
    EXPECT_FALSE(RowOf(unknown).offeredBySetup);
}

}  // namespace
}  // namespace vorbel
