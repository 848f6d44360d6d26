// The Windows part of the one reset of the program's state: the resets of the shell kit's
// windows, the user interface and the app, one table per floor, run before the portable ones
// of StateReset.h. For the worlds of the window tests.
#pragma once
#include <windows.h>

#include "StateReset.h"
#include "app/AppMain.h"
#include "app/FileCmds.h"
#include "contaminants/ui/CseDlg.h"
#include "elements/ui/AfeDlg.h"
#include "elements/ui/LibDlg.h"
#include "shell/FileDialog.h"
#include "shell/FloatStat.h"
#include "shell/Shell.h"
#include "shell/Wutils.h"
#include "zaroredaz/ui/SketchWindow.h"

inline const StateReset app_window_resets[] = {
    file_commands_reset,
    [] { accelerators = nullptr; },
};

inline const StateReset ui_window_resets[] = {
    sketch_window_reset,
    element_dialogs_reset,
    cse_dialogs_reset,
    library_manager_reset,
};

inline const StateReset shell_window_resets[] = {
    floating_status_reset,
    wutils_reset,
    file_dialog_reset,
    [] {
        file_dialog_set_platform(nullptr);
        file_dialog_set_system(nullptr);
    },
    shell_reset,
};

// Every floor, top down; the portable ones as state_reset_all runs them.
inline void window_state_reset_all() {
    state_resets_run(app_window_resets);
    state_resets_run(ui_window_resets);
    state_resets_run(shell_window_resets);
    state_reset_all();
}
