// Delete by Coordinates run modally with the system's boxes: a refused corner gives one box at
// Enter, Tab and a click on OK (none at Esc or Cancel), and the dialog stays with the field's
// earlier text selected and takes no rectangle; the next OK takes the corners then shown, and a
// row typed after the refusal is the one taken.
#include "TestSupport.h"
#include "FieldKeys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "VORODID.h"
#include "project/PrjWorld.h"
#include "shell/Startup.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/DelDlg.h"

namespace {

struct DeleteCoords : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        message_box_set_unattended(true);
        delete_box_first_row = delete_box_first_col = delete_box_last_row = delete_box_last_col = 1;
    }
};

TEST_F(DeleteCoords, FocusARefusedCornerGivesOneBoxAndTakesNoRectangle) {
    ASSERT_GE(grid_rows - 2, 56);
    ASSERT_GE(grid_cols - 2, 64);
    auto open = [] {
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DELETE_BY_COORDS), nullptr,
                        DeleteByCoordsDlgProc, 0);
    };
    // Point B typed as the user types it: each field is read when it loses the focus.
    auto corner_b = [](HWND d) {
        for (int id : {IDC_DELCOORD_B_ROW, IDC_DELCOORD_B_COL}) {
            SetFocus(GetDlgItem(d, id));
            SetDlgItemInt(d, id, id == IDC_DELCOORD_B_ROW ? 56 : 64, TRUE);
        }
    };
    field_keys::FieldCase row_a{"Point A, row", open, corner_b, IDC_DELCOORD_A_ROW, "3x",
                                "Not a valid number: \"3x\""};
    field_keys::expect_one_box_each({row_a});
    EXPECT_EQ(delete_box_last_row, 1);
    EXPECT_EQ(delete_box_last_col, 1);
    row_a.good = "3";
    row_a.stored = [] { return std::to_string(delete_box_first_row); };
    field_keys::expect_refusal_answered({row_a});
    EXPECT_EQ(delete_box_first_row, 3);
    EXPECT_EQ(delete_box_last_row, 56);
    EXPECT_EQ(delete_box_first_col, 1);
    EXPECT_EQ(delete_box_last_col, 64);
}

}  // namespace
