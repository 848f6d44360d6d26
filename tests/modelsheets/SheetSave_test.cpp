// What the duct and junction sheets set survives a save and a reopen of the sample house: the
// segment's length with its unit and loss sum, the terminal's elevation, data and units.
#include "SheetDriver.h"

#include <windows.h>

#include <cstring>
#include <filesystem>

#include "VORODID.h"
#include "model/ui/DuctDlg.h"
#include "model/Ducts.h"
#include "model/ui/JctDlg.h"
#include "model/Jctns.h"
#include "project/PrjWorld.h"

namespace {

struct SheetSave : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        message_box_set_unattended(true);
        sheet_kit_modeless = true;
        sheet_kit_hidden = true;
        std::filesystem::copy_file(
            std::filesystem::path(VORODID_FIXTURES) / ".." / ".." / "samples" / "house.prj",
            dir.file("house.prj"));
        ASSERT_EQ(open_file(dir.file("house.prj")), 1) << log.text();
        ASSERT_EQ(duct_count, 1);
        ASSERT_EQ(junction_count, 2);
    }
    void TearDown() override {
        sheet_kit_modeless = false;
        sheet_kit_hidden = false;
        message_box_set_unattended(false);
        ProjectWorld::TearDown();
    }
    void reopen() {
        ASSERT_EQ(save_as("edited.prj"), 0) << log.text();
        ASSERT_EQ(open_file(dir.file("edited.prj")), 1) << log.text();
    }
};

TEST_F(SheetSave, SegmentAndTerminalEditsSurviveSaveAndReopen) {
    DuctSegment d;
    ASSERT_EQ(duct_get(&d, 1), 1);
    duct_segment_sheet(nullptr, &d, 3);
    {
        SheetDriver s;
        s.take();
        s.turn(1);
        s.choose(IDC_DUCT_LENGTH_UNITS, "cm");
        s.type(IDC_DUCT_LENGTH, "350");
        ASSERT_TRUE(s.ok());
        s.close();
    }
    duct_put(&d, 1);

    Junction j;
    ASSERT_EQ(junction_get(&j, 1), 1);
    junction_sheet_icon = j.icon;
    std::memset(junction_icon_disabled, 0, sizeof junction_icon_disabled);
    junction_at_ambient = 0;
    junction_sheet(nullptr, &j, nullptr);
    {
        SheetDriver s;
        s.take();
        s.choose(IDC_JCT_RELHT_UNITS, "cm");
        s.type(IDC_JCT_RELHT, "150");
        s.turn(1);
        s.type(IDC_JCT_LOSS, "0.4");
        s.type(IDC_JCT_FLOW, "0.05");
        ASSERT_TRUE(s.ok());
        s.close();
    }
    junction_put(&j, 1);

    reopen();
    EXPECT_FLOAT_EQ(DctLst[1]->len, 3.5f);
    EXPECT_EQ(DctLst[1]->unit_length, 2);
    EXPECT_FLOAT_EQ(JctLst[1]->relHt, 1.5f);
    EXPECT_EQ(JctLst[1]->unit_relHt, 2);
    EXPECT_FLOAT_EQ(JctLst[1]->loss_coef, 0.4f);
    EXPECT_FLOAT_EQ(JctLst[1]->design_flow, 0.05f);
    EXPECT_FLOAT_EQ(JctLst[2]->loss_coef, 0.125f);
}

}  // namespace
