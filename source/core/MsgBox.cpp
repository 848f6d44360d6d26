// The one message-box function and its test script.
#include "core/MsgBox.h"

#include <deque>

static MessageBoxShow platform_show = nullptr;
static BeepFn platform_beep = nullptr;
static std::deque<int> scripted;
static bool unattended = false;

void message_box_set_platform(MessageBoxShow show) { platform_show = show; }
void message_beep_set_platform(BeepFn beep) { platform_beep = beep; }
void message_box_set_unattended(bool on) { unattended = on; }

std::vector<ShownBox>& message_box_history() {
    static std::vector<ShownBox> history;
    return history;
}

void message_box_script(std::vector<int> answers) {
    for (int a : answers) scripted.push_back(a);
}

void message_box_reset() {
    scripted.clear();
    message_box_history().clear();
}

// The answer of the box's first button.
static int first_button(unsigned style) {
    switch (style & 0xF) {
    case BOX_YESNO:
    case BOX_YESNOCANCEL: return ANSWER_YES;
    default: return ANSWER_OK;
    }
}

int message_box(const char* text, const char* caption, unsigned style) {
    int answer;
    if (!scripted.empty()) {
        answer = scripted.front();
        scripted.pop_front();
    } else if (platform_show && !unattended) {
        answer = platform_show(text, caption, style);
    } else {
        answer = first_button(style);
    }
    message_box_history().push_back({text ? text : "", caption ? caption : "", style, answer});
    return answer;
}

void message_beep() {
    if (platform_beep && !unattended) platform_beep();
}
