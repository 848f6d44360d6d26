// The "Super Airflow Element" dialog through afe_new and afe_edit: the available elements,
// adding, replacing and deleting sub-elements with the schedulable mark, the elevation and
// its unit, the 2-node rule on OK, and new or edited elements from inside the dialog.
#include "TestSupport.h"

#include <windows.h>

#include "ElemDlgWorld.h"

namespace {

struct SuperAfeDlg : ElemDlgWorld {
    FlowElement* a = nullptr;
    FlowElement* b = nullptr;
    void SetUp() override {
        ElemDlgWorld::SetUp();
        a = make(FE_PLR_QCN, "a");
        b = make(FE_QFR_FAB, "b", [](HWND d) { type(d, IDC_EMD_E2, "2"); });
        ASSERT_TRUE(a && b);
    }
    static void avail(HWND d, int index) {
        SendDlgItemMessageA(d, IDC_SUP_AVAIL, CB_SETCURSEL, index, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_SUP_AVAIL, CBN_SELCHANGE), 0);
    }
    static void line(HWND d, int index) {
        SendDlgItemMessageA(d, IDC_SUP_LIST, LB_SETCURSEL, index, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_SUP_LIST, LBN_SELCHANGE), 0);
    }
    // A super element of a at 1.5 m and b at 2 m, b schedulable and filtered.
    FlowElement* make_super() {
        then(chooser(FE_SUP_AFE));
        then([](HWND d) {
            SetDlgItemTextA(d, IDC_EMD_NAME, "sup");
            type(d, IDC_SUP_ELEV, "1.5");
            check(d, IDC_SUP_SCHED, true);
            click(d, IDC_SUP_ADD);
            avail(d, 1);
            type(d, IDC_SUP_ELEV, "2");
            check(d, IDC_SUP_FILTERED, true);
            click(d, IDC_SUP_ADD);
            ok(d);
        });
        return afe_new(nullptr);
    }
    static SuperAfeHead* head(FlowElement* e) { return static_cast<SuperAfeHead*>(e->data); }
};

TEST_F(SuperAfeDlg, BuildsSubElementsWithOneSchedulable) {
    then(chooser(FE_SUP_AFE));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Super Airflow Element");
        EXPECT_EQ(combo_items(d, IDC_SUP_AVAIL), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(text(d, IDC_SUP_TYPE), "One-way flow using powerlaw");
        EXPECT_EQ(text(d, IDC_SUP_FORMULA), "Q = C(dP)^n");
        EXPECT_FALSE(enabled(d, IDC_SUP_DELETE));
        EXPECT_TRUE(enabled(d, IDC_SUP_EDIT));
        SetDlgItemTextA(d, IDC_EMD_NAME, "sup");
        ok(d);  // no sub-element yet
        EXPECT_TRUE(logged("A super air flow element requires at least 2 sub elements."));

        type(d, IDC_SUP_ELEV, "1.5");
        check(d, IDC_SUP_SCHED, true);
        click(d, IDC_SUP_ADD);
        EXPECT_TRUE(enabled(d, IDC_SUP_DELETE));
        avail(d, 1);
        EXPECT_EQ(text(d, IDC_SUP_FORMULA),
                  "dP = a\xB7"
                  "F + b\xB7"
                  "F\xB2");
        type(d, IDC_SUP_ELEV, "2");
        check(d, IDC_SUP_FILTERED, true);
        click(d, IDC_SUP_ADD);  // schedulable again: the first loses its mark
        check(d, IDC_SUP_SCHED, false);
        check(d, IDC_SUP_FILTERED, false);
        avail(d, 0);
        type(d, IDC_SUP_ELEV, "0");
        click(d, IDC_SUP_ADD);  // the same element twice
        EXPECT_EQ(list_items(d, IDC_SUP_LIST),
                  (std::vector<std::string>{"1.5\tN\tN\ta", "2\tY\tY\tb", "0\tN\tN\ta"}));
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SUP_LIST, LB_GETCURSEL, 0, 0), 2);
        click(d, IDC_SUP_DELETE);
        EXPECT_EQ(list_items(d, IDC_SUP_LIST).size(), 2u);
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SUP_LIST, LB_GETCURSEL, 0, 0), 1);

        // Selecting a line shows its node; Replace puts a new node in its place.
        line(d, 0);
        EXPECT_EQ(value(d, IDC_SUP_ELEV), "1.5");
        EXPECT_FALSE(checked(d, IDC_SUP_SCHED));
        EXPECT_EQ(combo_text(d, IDC_SUP_AVAIL), "a");
        type(d, IDC_SUP_ELEV, "1.25");
        click(d, IDC_SUP_REPLACE);
        EXPECT_EQ(list_items(d, IDC_SUP_LIST)[0], "1.25\tN\tN\ta");
        ok(d);
    });
    FlowElement* s = afe_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, FE_SUP_AFE);
    EXPECT_STREQ(s->name, "sup");
    SuperAfeNode* n = head(s)->first;
    ASSERT_TRUE(n && n->next && !n->next->next);
    EXPECT_EQ(n->element, a);
    EXPECT_FLOAT_EQ(n->rel_elev, 1.25f);
    EXPECT_EQ(n->schedulable, 0);
    EXPECT_EQ(n->next->element, b);
    EXPECT_EQ(n->next->schedulable, 1);
    EXPECT_EQ(n->next->filtered, 1);
    EXPECT_EQ(errors(), 1);
}

TEST_F(SuperAfeDlg, SuperAndDuctElementsAreNotAvailable) {
    FlowElement* s = make_super();
    ASSERT_NE(s, nullptr);
    then([](HWND d) {
        EXPECT_EQ(combo_items(d, IDC_SUP_AVAIL), (std::vector<std::string>{"a", "b"}));
        // The elevation last entered comes back, in metres; the list in the head's unit.
        EXPECT_EQ(text(d, IDC_SUP_ELEV), "2");
        EXPECT_EQ(combo_text(d, IDC_SUP_UNITS), "m");
        units(d, IDC_SUP_UNITS, 1);
        EXPECT_EQ(text(d, IDC_SUP_ELEV), "6.56168");
        EXPECT_EQ(list_items(d, IDC_SUP_LIST)[0], "4.9213\tN\tN\ta");
        // Deleting down to one node disables nothing yet; to none disables Delete.
        click(d, IDC_SUP_DELETE);
        click(d, IDC_SUP_DELETE);
        EXPECT_FALSE(enabled(d, IDC_SUP_DELETE));
        cancel(d);
    });
    EXPECT_EQ(afe_edit(nullptr, s), 0);
    EXPECT_EQ(head(s)->unit, 0);
    EXPECT_EQ(head(s)->first->element, a);  // cancelled: the nodes stay
    then([](HWND d) {
        units(d, IDC_SUP_UNITS, 1);
        ok(d);
    });
    EXPECT_EQ(afe_edit(nullptr, s), 0);
    EXPECT_EQ(head(s)->unit, 1);
    EXPECT_EQ(head(s)->first->next->element, b);
}

TEST_F(SuperAfeDlg, NewAndEditedElementsFromInsideTheDialogStay) {
    then(chooser(FE_SUP_AFE));
    then([this](HWND d) {
        // New Element: the nested chooser offers no super element.
        then([](HWND c) {
            EXPECT_FALSE(enabled(c, AFE_CHOICE_BASE + FE_SUP_AFE));
            choose(c, AFE_CHOICE_BASE, AFE_CHOICE_BASE + FE_SUP_AFE, AFE_CHOICE_BASE + FE_PLR_FCN);
            ok(c);
        });
        then([](HWND m) {
            SetDlgItemTextA(m, IDC_EMD_NAME, "c");
            ok(m);
        });
        click(d, IDC_SUP_NEW);
        EXPECT_EQ(afe_new_nested, 0);
        EXPECT_EQ(combo_text(d, IDC_SUP_AVAIL), "c");
        EXPECT_EQ(text(d, IDC_SUP_FORMULA), "F = C(dP)^n");
        click(d, IDC_SUP_ADD);
        // Edit Element renames the chosen element; the combo and the list follow.
        then([](HWND m) {
            SetDlgItemTextA(m, IDC_EMD_NAME, "cc");
            ok(m);
        });
        click(d, IDC_SUP_EDIT);
        EXPECT_EQ(combo_text(d, IDC_SUP_AVAIL), "cc");
        EXPECT_EQ(list_items(d, IDC_SUP_LIST), (std::vector<std::string>{"2\tN\tN\tcc"}));
        SendMessageA(d, WM_HELP, 0, 0);
        cancel(d);
    });
    super_afe_rel_elev = 2.0f;
    EXPECT_EQ(afe_new(nullptr), nullptr);
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"a", "b", "cc"}));
    EXPECT_EQ(elemdlg::help_topics(), (std::vector<DWORD>{1514}));
}

TEST_F(SuperAfeDlg, ChooserOffersTheSuperElementOnlyWithElements) {
    then([](HWND d) {
        EXPECT_TRUE(enabled(d, AFE_CHOICE_BASE + FE_SUP_AFE));
        cancel(d);
    });
    afe_new(nullptr);
}

}  // namespace
