// What the watch of radio groups (shell/RadioGroups) costs the dialogs: every dialog template of
// the program created and destroyed with the watch off and on, in one process, with a procedure
// that chooses a radio button when told it was clicked (as the program's procedures do). Run it
// under Wine:
//
//   vorodid_dialog_bench [ROUNDS] [REPEATS]        (default 5 rounds of 1 repeat)
//
// Each round times every template REPEATS times with the watch off and as often with it on, one
// right after the other (off first and on first by turns), so that the machine's drift falls on
// both alike; each template is timed both ways: created and destroyed, and created, each radio
// button checked and unchecked once, and destroyed. It prints the wall-clock and processor times of
// all templates with the ratio on/off (the median of the rounds' ratios, with their least and
// greatest), and the same for the templates with the most radio buttons.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "shell/RadioGroups.h"

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

double seconds() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// The processor time of the process so far, user and kernel, in seconds.
double processor_seconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto s = [](const FILETIME& f) {
        return (double)(((unsigned long long)f.dwHighDateTime << 32) | f.dwLowDateTime) * 1e-7;
    };
    return s(kernel) + s(user);
}

void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

bool is_radio(HWND w) {
    char kind[16] = "";
    if (!GetClassNameA(w, kind, sizeof kind) || lstrcmpiA(kind, WC_BUTTONA) != 0) return false;
    const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

INT_PTR CALLBACK choosing_proc(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED && lparam && is_radio(reinterpret_cast<HWND>(lparam)))
        SendMessageA(reinterpret_cast<HWND>(lparam), BM_SETCHECK, BST_CHECKED, 0);
    return FALSE;
}

struct Template {
    LPCSTR name;  // a resource name or number
    std::string label;
    bool child = false;
    int radios = 0;
};

std::vector<Template> templates_list() {
    std::vector<Template> list;
    EnumResourceNamesA(
        module(), RT_DIALOG,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR p) -> BOOL {
            Template t;
            if (IS_INTRESOURCE(name)) {
                t.name = name;
                t.label = "#" + std::to_string((int)(INT_PTR)name);
            } else {
                t.label = name;
                t.name = _strdup(name);
            }
            reinterpret_cast<std::vector<Template>*>(p)->push_back(t);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&list));
    for (Template& t : list) {
        const auto* words = static_cast<const WORD*>(
            LockResource(LoadResource(module(), FindResourceA(module(), t.name, RT_DIALOG))));
        // DIALOGEX templates start with the version 1 and 0xFFFF, their style at byte 12.
        const DWORD style = words[1] == 0xFFFF ? *reinterpret_cast<const DWORD*>(words + 6)
                                               : reinterpret_cast<const DLGTEMPLATE*>(words)->style;
        t.child = (style & WS_CHILD) != 0;
    }
    return list;
}

HWND host = nullptr;  // the window a property page stands in

// The template created, its radio buttons each checked and unchecked once where asked, and
// destroyed; its wall-clock time, or a negative time where it cannot be created.
double template_time(const Template& t, bool checks, int* radios) {
    const double t0 = seconds();
    HWND d = CreateDialogParamA(module(), t.name, t.child ? host : nullptr, choosing_proc, 0);
    if (!d) return -1.0;
    int count = 0;
    for (HWND w = GetWindow(d, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!is_radio(w)) continue;
        count++;
        if (checks) {
            SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
            SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    DestroyWindow(d);
    const double time = seconds() - t0;
    if (radios) *radios = count;
    return time;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times of one case (a template or all, one way of using it): per round, off and on.
struct Times {
    std::vector<double> off, on;
    void add(size_t round, bool watched, double t) {
        std::vector<double>& v = watched ? on : off;
        if (v.size() <= round) v.resize(round + 1, 0.0);
        v[round] += t;
    }
    void print(const char* what, double scale, const char* unit) const {
        std::vector<double> ratios;
        for (size_t r = 0; r < off.size() && r < on.size(); r++)
            if (off[r] > 0) ratios.push_back(on[r] / off[r]);
        if (ratios.empty()) return;
        std::printf("  %-44s %10.1f %10.1f %s   %.3f  (%.3f-%.3f)\n", what, scale * median(off), scale * median(on),
                    unit, median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    register_main_class(module());
    register_zaroredaz_class(module());
    register_tooltip_class(module());
    host = CreateWindowExA(WS_EX_CONTROLPARENT, WC_DIALOG, "host", WS_POPUP | WS_CAPTION, 0, 0, 600, 500, nullptr,
                           nullptr, module(), nullptr);

    std::vector<Template> all = templates_list();
    // The templates this program cannot create (a control class it does not register) left out.
    std::vector<Template> list;
    int radios_total = 0;
    for (Template& t : all) {
        if (template_time(t, false, &t.radios) < 0) continue;
        radios_total += t.radios;
        list.push_back(t);
    }
    pump();
    std::vector<size_t> most(list.size());
    for (size_t k = 0; k < most.size(); k++) most[k] = k;
    std::stable_sort(most.begin(), most.end(), [&list](size_t a, size_t b) { return list[a].radios > list[b].radios; });
    most.resize(std::min<size_t>(most.size(), 4));

    Times wall[2], cpu[2];
    std::vector<Times> each[2];
    each[0].resize(list.size());
    each[1].resize(list.size());
    for (int round = 0; round < rounds; round++)
        for (int rep = 0; rep < repeats; rep++)
            for (size_t k = 0; k < list.size(); k++)
                for (int checks = 0; checks < 2; checks++)
                    for (int turn = 0; turn < 2; turn++) {
                        // Off first and on first by turns, template by template.
                        const bool watched = ((size_t)(round + rep + checks) + k) % 2 == (size_t)turn;
                        radio_groups_watch(watched);
                        const double c0 = processor_seconds();
                        const double t = template_time(list[k], checks != 0, nullptr);
                        const double c = processor_seconds() - c0;
                        radio_groups_watch(false);
                        pump();
                        each[checks][k].add((size_t)round, watched, t);
                        wall[checks].add((size_t)round, watched, t);
                        cpu[checks].add((size_t)round, watched, c);
                    }

    std::printf("%d dialog templates (%d left out: a control class not registered here), %d radio buttons; "
                "%d rounds of %d repeats, the watch of radio groups off and on in turn\n",
                (int)list.size(), (int)(all.size() - list.size()), radios_total, rounds, repeats);
    std::printf("  %-44s %10s %10s      %s\n", "median of the rounds", "off", "on", "on/off (least-greatest)");
    const char* ways[2] = {"created and destroyed", "with each radio checked, unchecked"};
    for (int checks = 0; checks < 2; checks++) {
        std::printf("all templates, %s\n", ways[checks]);
        wall[checks].print("wall clock", 1000.0, "ms");
        cpu[checks].print("processor (this process)", 1000.0, "ms");
    }
    // What the watch costs where it finds no radio button to look after.
    Times plain;
    for (size_t k = 0; k < list.size(); k++)
        if (list[k].radios == 0)
            for (size_t r = 0; r < each[0][k].off.size(); r++) {
                plain.add(r, false, each[0][k].off[r]);
                plain.add(r, true, each[0][k].on[r]);
            }
    std::printf("templates without radio buttons, %s\n", ways[0]);
    plain.print("wall clock", 1000.0, "ms");
    for (size_t k : most) {
        char caption[128] = "";
        HWND d = CreateDialogParamA(module(), list[k].name, list[k].child ? host : nullptr, choosing_proc, 0);
        if (d) {
            GetWindowTextA(d, caption, sizeof caption);
            DestroyWindow(d);
        }
        std::printf("%s \"%s\", %d radio buttons, wall clock of %d repeats\n", list[k].label.c_str(), caption,
                    list[k].radios, repeats);
        for (int checks = 0; checks < 2; checks++) each[checks][k].print(ways[checks], 1000.0, "ms");
    }
    DestroyWindow(host);
    return 0;
}
