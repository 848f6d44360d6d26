#include <windows.h>

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/Kinetic.h"
#include "contaminants/ui/FilterDlg.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "elements/ui/ElementDlgRun.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "shell/DialogState.h"
#include "shell/EditRules.h"
#include "shell/GdiGuard.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

namespace {

enum { HELP_KINETIC = 1516 };

struct KineticState {
    KineticDialogParam p;
    char old_name[ELMT_NAME_SIZE];
    KineticPair* selected;
    KineticPair scratch;
    GdiObject font{nullptr};  // the list font
};

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

void buttons_enable(HWND d, const KineticPair* first) {
    EnableWindow(item(d, IDC_KR_REPLACE), first != nullptr);
    EnableWindow(item(d, IDC_KR_DELETE), first != nullptr);
}

void combo_select(HWND d, int id, const Species* sp) {
    LRESULT at = sp ? SendDlgItemMessageA(d, id, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)sp->name) : CB_ERR;
    SendDlgItemMessageA(d, id, CB_SETCURSEL, at == CB_ERR ? 0 : (WPARAM)at, 0);
}

Species* combo_species(HWND d, KineticState* s, int id) {
    char name[64] = "";
    LRESULT sel = SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
    if (sel != CB_ERR) SendDlgItemMessageA(d, id, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)name);
    return elmt_find_quiet(s->p.species, name);
}

// The two combos and the coefficient into the scratch pair.
void pair_read(HWND d, KineticState* s) {
    s->scratch.reactant = combo_species(d, s, IDC_KR_REACTANT);
    s->scratch.product = combo_species(d, s, IDC_KR_PRODUCT);
    EditBinding b{};
    b.edit = item(d, IDC_KR_COEF);
    b.real = &s->scratch.coefficient;
    b.category = UNITS_DIMENSIONLESS;
    edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
}

void pair_show(HWND d, KineticState* s) {
    const KineticPair* p = s->selected;
    combo_select(d, IDC_KR_REACTANT, p ? p->reactant : nullptr);
    combo_select(d, IDC_KR_PRODUCT, p ? p->product : nullptr);
    SetDlgItemTextA(d, IDC_KR_COEF, fmt_real(p ? p->coefficient : 0.0, 6));
    s->scratch.reactant = combo_species(d, s, IDC_KR_REACTANT);
    s->scratch.product = combo_species(d, s, IDC_KR_PRODUCT);
    s->scratch.coefficient = p ? p->coefficient : 0.0f;
}

// Refills the pair list with its first line selected, which becomes the selected pair.
void pairs_show(HWND d, KineticState* s) {
    HWND list = item(d, IDC_KR_PAIRS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const KineticPair* p = s->p.reaction->pairs; p; p = p->next) {
        char line[96];
        std::snprintf(line, sizeof line, "%16s  %16s  %16.6g", p->reactant ? p->reactant->name : "",
                      p->product ? p->product->name : "", (double)p->coefficient);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    s->selected = s->p.reaction->pairs;
    pair_show(d, s);
    buttons_enable(d, s->p.reaction->pairs);
}

void init(HWND d, KineticState* s) {
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    s->font.object = list_font_create(d);
    SendDlgItemMessageA(d, IDC_KR_PAIRS, WM_SETFONT, (WPARAM)s->font.object, FALSE);
    KineticReaction* r = s->p.reaction;
    element_dialog_names_show(d, IDC_KR_NAME, IDC_KR_DESC, r->name, r->description, s->old_name);
    for (int id : {IDC_KR_REACTANT, IDC_KR_PRODUCT})
        for (Species* sp = s->p.species; sp; sp = sp->next) SendDlgItemMessageA(d, id, CB_ADDSTRING, 0, (LPARAM)sp->name);
    pairs_show(d, s);
}

INT_PTR command(HWND d, KineticState* s, int id, int code) {
    KineticReaction* r = s->p.reaction;
    switch (id) {
        case IDC_KR_PAIRS:
            if (code == LBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessageA(d, id, LB_GETCURSEL, 0, 0);
                KineticPair* p = r->pairs;
                for (LRESULT i = 0; p && i < sel; i++) p = p->next;
                if (sel != LB_ERR && p) {
                    s->selected = p;
                    pair_show(d, s);
                }
            }
            return TRUE;
        case IDC_KR_ADD:
            pair_read(d, s);
            if (!s->scratch.reactant || !s->scratch.product) return TRUE;  // no species to pair
            s->scratch.next = nullptr;
            kinetic_pair_insert(&r->pairs, &s->scratch);
            pairs_show(d, s);
            return TRUE;
        case IDC_KR_REPLACE:
            if (!s->selected) return TRUE;
            pair_read(d, s);
            if (!s->scratch.reactant || !s->scratch.product) return TRUE;
            s->scratch.next = nullptr;
            kinetic_pair_replace(&r->pairs, s->selected, &s->scratch);
            pairs_show(d, s);
            return TRUE;
        case IDC_KR_DELETE:
            if (!s->selected) return TRUE;
            kinetic_pair_unlink(&r->pairs, s->selected);
            pairs_show(d, s);
            return TRUE;
        case IDC_KR_DESC:
            if (field_left(d, code)) GetDlgItemTextA(d, IDC_KR_DESC, r->description, ELMT_DESC_SIZE - 1);
            return TRUE;
        case IDOK: {
            char name[ELMT_NAME_SIZE];
            if (!element_dialog_name_take(d, IDC_KR_NAME, elmt_cast(*s->p.list), s->old_name, name)) return TRUE;
            if (!r->pairs) {
                message_box("No reactions defined.\nEither Cancel or define reactions.", "VOZORAR2",
                            BOX_OK | BOX_ICONEXCLAMATION);
                return TRUE;
            }
            std::snprintf(r->name, sizeof r->name, "%s", name);
            project_modified = 1;
            element_dialog_end(d, 1);
            return TRUE;
        }
        case IDCANCEL:
            element_dialog_end(d, 2);
            return TRUE;
    }
    return FALSE;
}

struct KineticDialog : DialogDefaults {
    using State = KineticState;
    static State* make(LPARAM p) {
        return new State{*reinterpret_cast<const KineticDialogParam*>(p), {}, nullptr, {}};
    }
    static void init(HWND d, State* s) { ::init(d, s); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return ::command(d, s, id, code); }
    static constexpr DWORD help = HELP_KINETIC;
};

}  // namespace

INT_PTR CALLBACK KineticReactionDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<KineticDialog>(d, message, wparam, lparam);
}

int kinetic_dialog_run(KineticReaction* scratch, KineticReaction** list, void* owner) {
    KineticDialogParam p{scratch, list, library_mode ? species_lib_list : species_list};
    INT_PTR r = element_dialog_box(IDD_KINETIC_REACTION, static_cast<HWND>(owner), KineticReactionDlgProc, (LPARAM)&p);
    return r == 1 ? 1 : 2;
}
