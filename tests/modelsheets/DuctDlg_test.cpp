// The "Duct Segment Properties" sheet on its real pages: the element choice and its summary,
// the length with its units and limits, the loss sum of Darcy-Colebrook ducts, the flow
// direction, the filter kept or freed on OK and Cancel, and what reaches the saved segment.
#include "SheetDriver.h"
#include "FieldKeys.h"
#include "SheetCancel.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "VORODID.h"
#include "contaminants/Filter.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/DctElmt.h"
#include "model/ui/DuctDlg.h"
#include "model/DuctWorld.h"

namespace {

struct DuctSheetTest : SheetTest<DuctWorld> {
    alignas(8) unsigned char dwc_data[512] = {};
    alignas(8) unsigned char fcn_data[512] = {};
    FlowElement dwc{}, fcn{};
    DuctSegment d{};

    void SetUp() override {
        SheetTest::SetUp();
        default_units = 0;
        duct_element_defaults(FE_DCT_DWC, dwc_data);
        duct_element_defaults(FE_DCT_FCN, fcn_data);
        element_make(&dwc, "D1", "round duct", FE_DCT_DWC, dwc_data);
        element_make(&fcn, "P1", "power law", FE_DCT_FCN, fcn_data);
        dwc.next = &fcn;
        dfe_list = &dwc;
        duct_init(&d, CELL_DUCT_V);
        d.number = 4;
    }
    void TearDown() override {
        s.close();
        dfe_list = nullptr;
        filter_properties_hook = nullptr;
        SheetTest::TearDown();
    }
    static void element_make(FlowElement* e, const char* name, const char* desc, int type, void* data) {
        std::strcpy(e->name, name);
        std::strcpy(e->description, desc);
        e->type = (int16_t)type;
        e->data = data;
    }
    void open() {
        duct_segment_sheet(nullptr, &d, 3);
        s.take();
    }
};

TEST_F(DuctSheetTest, NewSegmentRequiresAnElementBeforeItCloses) {
    open();
    EXPECT_EQ(s.page_count(), 3);
    EXPECT_EQ(s.page_title(0), "Flow Element");
    EXPECT_EQ(s.page_title(1), "Segment");
    EXPECT_EQ(s.page_title(2), "Filter and Schedule");
    EXPECT_EQ(s.text(IDC_SHEET_NUMBER), "4");
    EXPECT_EQ(s.combo(IDC_DUCT_ELEMENT), " <required>");
    EXPECT_FALSE(s.enabled(IDC_DUCT_ELEMENT_EDIT));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(SheetDriver::boxes().find("A Name must be selected."), std::string::npos);
    s.turn(1);
    EXPECT_EQ(s.page_index(), 0);  // the page cannot be left either
    SheetDriver::boxes();

    s.choose(IDC_DUCT_ELEMENT, "P1");
    EXPECT_EQ(d.element, &fcn);
    EXPECT_TRUE(s.enabled(IDC_DUCT_ELEMENT_EDIT));
    EXPECT_EQ(s.text(IDC_DUCT_ELEMENT_DESC), "power law");
    EXPECT_EQ(s.text(IDC_DUCT_SUM_TYPE), "Powerlaw model - Mass flow");
    EXPECT_EQ(s.text(IDC_DUCT_SUM_FORMULA), "F = C(dP)^n");
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(project_modified, 1);
}

TEST_F(DuctSheetTest, LossSumAndScheduleFollowTheElementModel) {
    d.element = &dwc;
    d.sllc = 1.5f;
    open();
    s.turn(1);
    EXPECT_TRUE(s.enabled(IDC_DUCT_SLLC));
    EXPECT_EQ(s.text(IDC_DUCT_SLLC), "1.5");
    s.turn(2);
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE));
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE_NEW));
    s.turn(0);
    s.choose(IDC_DUCT_ELEMENT, "P1");
    s.turn(1);
    EXPECT_FALSE(s.enabled(IDC_DUCT_SLLC));
    EXPECT_EQ(s.text(IDC_DUCT_SLLC), " N/A");
    s.turn(2);
    EXPECT_TRUE(s.enabled(IDC_SHEET_SCHEDULE));
    EXPECT_TRUE(s.enabled(IDC_SHEET_SCHEDULE_NEW));
    EXPECT_EQ(s.combo(IDC_SHEET_SCHEDULE), " <none>");
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE_EDIT));
}

TEST_F(DuctSheetTest, RowSegmentShowsItsDirectionAndTurnsIt) {
    d.element = &fcn;
    d.orientation = 5;
    open();
    s.turn(1);
    EXPECT_TRUE(s.checked(IDC_DUCT_DIR_DOWN));
    EXPECT_FALSE(s.checked(IDC_DUCT_DIR_UP));
    s.click(IDC_DUCT_DIR_UP);
    EXPECT_EQ(d.orientation, 2);
    s.click(IDC_DUCT_DIR_DOWN);
    EXPECT_EQ(d.orientation, 5);
    s.click(IDC_DUCT_DIR_DOWN);
    EXPECT_EQ(d.orientation, 5);
}

// The picture beside the chosen direction points the way the segment's positive flow runs on
// the drawing (a segment of orientation 2 runs to the right).
TEST_F(DuctSheetTest, DirectionPicturesPointAsTheDrawing) {
    d.element = &fcn;
    struct Case {
        uint8_t orientation;
        int radio, picture, icon;
    };
    const Case cases[] = {
        {1, IDC_DUCT_DIR_UP, IDC_DUCT_PIC_UP, IDI_ARROW_UP},
        {3, IDC_DUCT_DIR_UP, IDC_DUCT_PIC_UP, IDI_ARROW_UP},
        {4, IDC_DUCT_DIR_DOWN, IDC_DUCT_PIC_DOWN, IDI_ARROW_DOWN},
        {6, IDC_DUCT_DIR_DOWN, IDC_DUCT_PIC_DOWN, IDI_ARROW_DOWN},
        {2, IDC_DUCT_DIR_UP, IDC_DUCT_PIC_UP, IDI_ARROW_RIGHT},
        {5, IDC_DUCT_DIR_DOWN, IDC_DUCT_PIC_DOWN, IDI_ARROW_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.orientation);
        d.orientation = c.orientation;
        open();
        s.turn(1);
        EXPECT_TRUE(s.checked(c.radio));
        const HICON shown = (HICON)SendDlgItemMessageA(s.page(), c.picture, STM_GETICON, 0, 0);
        EXPECT_EQ(shown, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.icon)));
        s.cancel();
    }
}

TEST_F(DuctSheetTest, LengthUnitConvertsTheShownNumberAndKeepsTheSiLength) {
    d.element = &fcn;
    d.len = 3.048f;
    open();
    s.turn(1);
    EXPECT_EQ(s.combo(IDC_DUCT_LENGTH_UNITS), "m");
    EXPECT_EQ(s.text(IDC_DUCT_LENGTH), "3.048");
    s.choose(IDC_DUCT_LENGTH_UNITS, "ft");
    EXPECT_EQ(d.unit_length, 1);
    EXPECT_FLOAT_EQ(d.len, 3.048f);
    EXPECT_EQ(s.text(IDC_DUCT_LENGTH), "    10");
    s.type(IDC_DUCT_LENGTH, "20");
    EXPECT_NEAR(d.len, 6.096f, 1e-5);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(d.unit_length, 1);
}

// Each refused entry shows its message, keeps the stored value and shows it again.
TEST_F(DuctSheetTest, SegmentFieldsRefuseValuesOutOfTheirLimits) {
    struct Case {
        int edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {IDC_DUCT_LENGTH, "-1", "Value must not be less than 0 m"},
        {IDC_DUCT_LENGTH, "abc", "Not a valid number: \"abc\""},
        {IDC_DUCT_LENGTH, "123456789012345678901", "There are too many digits in this number."},
        {IDC_DUCT_SLLC, "-0.5", "Value must not be less than 0"},
        {IDC_DUCT_SLLC, "x1", "Not a valid number: \"x1\""},
    };
    d.element = &dwc;
    d.len = 7.0f;
    d.sllc = 2.0f;
    open();
    s.turn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        s.type(c.edit, c.typed);
        EXPECT_NE(errors().find(c.message), std::string::npos);
        EXPECT_FLOAT_EQ(d.len, 7.0f);
        EXPECT_FLOAT_EQ(d.sllc, 2.0f);
        EXPECT_EQ(s.text(c.edit), c.edit == IDC_DUCT_LENGTH ? "     7" : "     2");
    }
}

// A value typed out of its limits and confirmed with OK at once (the edit never lost the
// focus) keeps the sheet open and never reaches the record.
TEST_F(DuctSheetTest, OkWithAnOutOfRangeTextStaysOpen) {
    d.element = &fcn;
    d.len = 7.0f;
    open();
    s.turn(1);
    s.put(IDC_DUCT_LENGTH, "-3");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(errors().find("Value must not be less than 0 m"), std::string::npos);
    EXPECT_FLOAT_EQ(d.len, 7.0f);
    EXPECT_EQ(s.page_index(), 1);
    s.put(IDC_DUCT_LENGTH, "-3");
    s.turn(0);
    EXPECT_EQ(s.page_index(), 1);
    SheetDriver::boxes();
    s.put(IDC_DUCT_LENGTH, "4");
    EXPECT_TRUE(s.ok());
    EXPECT_FLOAT_EQ(d.len, 4.0f);
}

// The sheet run modally with the system's boxes: a word in the length gives one box at Enter, Tab
// and a click on OK (none at Esc or Cancel), and the sheet stays with the field's earlier text
// selected; the next OK closes, and a length typed after the refusal is the one stored.
TEST_F(DuctSheetTest, FocusARefusedLengthGivesOneBoxAndTheNextOkActs) {
    d.element = &fcn;
    d.len = 7.0f;
    sheet_kit_modeless = sheet_kit_hidden = false;
    auto open = [this] { duct_segment_sheet(nullptr, &d, 3); };
    auto segment_page = [](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); };
    field_keys::FieldCase length{"Segment, length", open, segment_page, IDC_DUCT_LENGTH, "abc",
                                 "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({length});
    EXPECT_FLOAT_EQ(d.len, 7.0f);
    length.good = "4";
    length.stored = [this] { return std::string(fmt_real(d.len, 6)); };
    field_keys::expect_refusal_answered({length});
    EXPECT_FLOAT_EQ(d.len, 4.0f);
}

TEST_F(DuctSheetTest, DarcyColebrookWithoutLengthOrLossesTurnsToTheSegmentPage) {
    d.element = &dwc;
    d.len = 0.0f;
    d.sllc = 0.0f;
    open();
    EXPECT_FALSE(s.ok());
    EXPECT_NE(SheetDriver::boxes().find(
                  "Darcy-Colebrook duct elements require that you set either the Length or\nthe "
                  "Sum of Loss Coefficients ofthe duct segment to be greater than 0.0."),
              std::string::npos);
    EXPECT_EQ(s.page_index(), 1);
    s.type(IDC_DUCT_SLLC, "0.3");
    EXPECT_TRUE(s.ok());
    EXPECT_FLOAT_EQ(d.sllc, 0.3f);
}

struct DuctFilterTest : DuctSheetTest {
    Filter* existing = nullptr;
    void SetUp() override {
        DuctSheetTest::SetUp();
        Filter f;
        filter_clear(&f);
        existing = filter_add(&f);
        d.element = &fcn;
    }
    static int accept(Filter*, void*) { return 1; }
};

TEST_F(DuctFilterTest, DeleteThenCancelLeavesTheFilterAlive) {
    d.filter = existing;
    const int32_t n = existing->number;
    open();
    s.turn(2);
    EXPECT_EQ(s.text(IDC_SHEET_FILTER), "Edit Filter");
    EXPECT_TRUE(s.enabled(IDC_SHEET_FILTER_DELETE));
    message_box_script({ANSWER_YES});
    s.click(IDC_SHEET_FILTER_DELETE);
    EXPECT_EQ(d.filter, nullptr);
    EXPECT_EQ(s.text(IDC_SHEET_FILTER), "New Filter");
    EXPECT_EQ(s.text(IDC_SHEET_FILTER_NAME), "<none>");
    EXPECT_FALSE(s.enabled(IDC_SHEET_FILTER_DELETE));
    s.cancel();
    EXPECT_EQ(filter_unless_released(existing), existing);
    EXPECT_EQ(filter_items[n], existing);
}

// Cancel after any page, and after "Delete Filter" answered No, leaves the modified state as it
// was.
TEST_F(DuctFilterTest, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    d.filter = existing;
    auto open = [this] {
        duct_segment_sheet(nullptr, &d, 3);
        return std::exchange(sheet_kit_window, nullptr);
    };
    cancel_check::expect_modified_kept(open);
    project_modified = 0;
    s.sheet = open();
    s.turn(2);
    message_box_script({ANSWER_NO});
    s.click(IDC_SHEET_FILTER_DELETE);
    EXPECT_EQ(d.filter, existing);
    s.cancel();
    EXPECT_EQ(project_modified, 0);
}

TEST_F(DuctFilterTest, DeleteThenOkFreesTheFilter) {
    d.filter = existing;
    open();
    s.turn(2);
    message_box_script({ANSWER_YES});
    s.click(IDC_SHEET_FILTER_DELETE);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(d.filter, nullptr);
    EXPECT_EQ(filter_unless_released(existing), nullptr);
}

TEST_F(DuctFilterTest, NewFilterIsFreedByCancelAndKeptByOk) {
    filter_properties_hook = accept;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        d.filter = nullptr;
        open();
        s.turn(2);
        s.click(IDC_SHEET_FILTER);
        Filter* made = d.filter;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(s.text(IDC_SHEET_FILTER), "Edit Filter");
        if (confirm) {
            EXPECT_TRUE(s.ok());
            EXPECT_EQ(filter_unless_released(made), made);
        } else {
            s.cancel();
            EXPECT_EQ(filter_unless_released(made), nullptr);
        }
        s.close();
    }
    EXPECT_EQ(filter_unless_released(existing), existing);
}

// The sheet as the model runs it: defining a segment at the cursor stores what the pages set.
TEST_F(DuctSheetTest, DefinedSegmentKeepsWhatThePagesSet) {
    vrun(5, 3, 8);
    duct_sheet_hook = [](void*, DuctSegment* duct, int pages) {
        duct_segment_sheet(nullptr, duct, pages);
        SheetDriver s;
        s.take();
        s.choose(IDC_DUCT_ELEMENT, "D1");
        s.turn(1);
        s.choose(IDC_DUCT_LENGTH_UNITS, "cm");
        s.type(IDC_DUCT_LENGTH, "250");
        s.type(IDC_DUCT_SLLC, "0.75");
        s.click(IDC_DUCT_DIR_DOWN);
        bool ok = s.ok();
        s.close();
        return ok;
    };
    const int32_t n = segment(5, 5);
    ASSERT_GT(n, 0);
    DuctSegment* stored = DctLst[n];
    EXPECT_EQ(stored->element, &dwc);
    EXPECT_FLOAT_EQ(stored->len, 2.5f);
    EXPECT_EQ(stored->unit_length, 2);
    EXPECT_FLOAT_EQ(stored->sllc, 0.75f);
    EXPECT_EQ(stored->orientation, 4);
    EXPECT_EQ(duct_layer[5][5], CELL_SEGMENT_DOWN);
}

TEST_F(DuctSheetTest, CancelledEditLeavesTheSegmentAsItWas) {
    vrun(5, 3, 8);
    d.element = &fcn;
    duct_sheet_hook = [](void*, DuctSegment* duct, int) {
        duct->element = dfe_list->next;
        duct->len = 9.0f;
        return true;
    };
    const int32_t n = segment(5, 5);
    ASSERT_GT(n, 0);
    duct_sheet_hook = [](void*, DuctSegment* duct, int pages) {
        duct_segment_sheet(nullptr, duct, pages);
        SheetDriver s;
        s.take();
        s.turn(1);
        s.type(IDC_DUCT_LENGTH, "1");
        s.click(IDC_DUCT_DIR_DOWN);
        s.cancel();
        s.close();
        return false;
    };
    at(5, 5);
    EXPECT_EQ(duct_edit(nullptr, n), 0);
    EXPECT_FLOAT_EQ(DctLst[n]->len, 9.0f);
    EXPECT_EQ(DctLst[n]->orientation, 1);
}

}  // namespace
