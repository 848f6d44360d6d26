// Window helpers of the core: the platform side of the message box.
#include <windows.h>

#include "core/MsgBox.h"
#include "core/Wutils.h"

// Modal box owned by the window that has the keyboard focus.
static int windows_box(const char* text, const char* caption, unsigned style) {
    return MessageBoxA(GetFocus(), text, caption, style | MB_SETFOREGROUND);
}

static void windows_beep() { MessageBeep(MB_ICONEXCLAMATION); }

void message_box_use_windows() {
    message_box_set_platform(windows_box);
    message_beep_set_platform(windows_beep);
}
