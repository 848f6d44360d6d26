// The one message-box function. Every box of the program goes through message_box,
// so tests can script the answers and read what was shown.
#pragma once
#include <string>
#include <vector>

// Styles and answers carry the platform's values.
enum : unsigned {
    BOX_OK = 0x0, BOX_OKCANCEL = 0x1, BOX_YESNOCANCEL = 0x3, BOX_YESNO = 0x4,
    BOX_ICONSTOP = 0x10, BOX_ICONQUESTION = 0x20, BOX_ICONEXCLAMATION = 0x30, BOX_ICONINFORMATION = 0x40,
    // Not the platform's: the text is UTF-8, for a name the system code page cannot hold.
    BOX_TEXT_UTF8 = 0x10000000,
};
enum { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// Shows a modal box over the focus window; returns the answer.
int message_box(const char* text, const char* caption, unsigned style);

// The platform's box; the Windows build installs one. Without one the first button is the answer.
using MessageBoxShow = int (*)(const char* text, const char* caption, unsigned style);
void message_box_set_platform(MessageBoxShow show);

// Test support: answers given in order before the platform box is asked; every box is recorded.
struct ShownBox {
    std::string text, caption;
    unsigned style;
    int answer;
};
void message_box_script(std::vector<int> answers);
// When set, boxes without a scripted answer never reach the platform (first button answers).
void message_box_set_unattended(bool on);
std::vector<ShownBox>& message_box_history();
void message_box_reset();

// The warning beep before a report's box.
void message_beep();
using BeepFn = void (*)();
void message_beep_set_platform(BeepFn beep);
