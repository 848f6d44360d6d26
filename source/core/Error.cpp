// Error reporter, program log, path splitting and prompts.
#include "core/Error.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#ifdef _WIN32
#include <conio.h>
#endif

#include "core/MsgBox.h"

int32_t error_count = 0;
int32_t error_mode = 0;
FILE* log_file = nullptr;
ReportGate error_report_gate = nullptr;

void (*floating_status_hide_hook)() = nullptr;
void (*floating_status_resume_hook)() = nullptr;
int floating_status_suppressed = 0;

static const char* const captions[4] = {"NOTE", "WARNING", "ERROR", "FATAL"};
static ExitHook exit_hook = nullptr;
static KeySource key_source = nullptr;

enum { MSG_MAX = 255, LOCATION_MAX = 43 };

int error_report_pieces(int severity, const char* source, int line, const char* const* pieces, int count) {
    if (severity < 0) {
        if (severity < -1) error_count = 0;
        return error_count;
    }
    if (severity > SEV_FATAL) severity = SEV_FATAL;
    if (severity == SEV_ERROR) error_count++;
    // Held back before its text is built.
    if (severity < SEV_FATAL && error_report_gate && !error_report_gate(severity)) return error_count;

    char message[MSG_MAX + 2];
    int len = 0;
    message[len++] = ' ';
    for (int i = 0; i < count; i++)
        for (const char* piece = pieces[i]; piece && *piece && len < MSG_MAX;) message[len++] = *piece++;
    message[len++] = '\n';
    message[len] = '\0';

    char name[16];
    PathSplit(source ? source : "", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
    char location[64];
    std::snprintf(location, sizeof location, "  (file %s, line %d)\n", name, line);

    const char* caption = captions[severity];
    if (error_mode == 2)
        error_box_show(caption, message, location);
    else if (error_mode == 1)
        error_console_write(caption, message, location);
    else
        error_log_write(caption, message, location);

    if (severity == SEV_FATAL) program_exit(1);
    return error_count;
}

void error_log_write(const char* caption, const char* message, const char* location) {
    if (!log_file) return;
    std::fputs(caption, log_file);
    std::fputs(location, log_file);
    std::fputs(message, log_file);
    std::fflush(log_file);
}

void error_console_write(const char* caption, const char* message, const char* location) {
    std::fputs(caption, stderr);
    std::fputs(message, stderr);
    error_log_write(caption, message, location);
}

void error_box_show(const char* caption, const char* message, const char* location) {
    error_log_write(caption, message, location);
    char text[MSG_MAX + 2 + LOCATION_MAX + 1 + 16];
    std::snprintf(text, sizeof text, "%s%s", message, location);
    unsigned icon = caption[0] == 'N' ? BOX_ICONINFORMATION
                    : caption[0] == 'W' ? BOX_ICONEXCLAMATION
                                        : BOX_ICONSTOP;
    message_beep();
    message_box(text, caption, BOX_OK | icon);
}

void error_report_plain(int severity, const char* text) {
    if (severity < 0) severity = 0;
    if (severity > SEV_FATAL) severity = SEV_FATAL;
    if (error_mode < 2) std::printf("%s %s\n", captions[severity], text);
    if (log_file) {
        std::fprintf(log_file, "%s %s\n", captions[severity], text);
        std::fflush(log_file);
    }
    if (severity == SEV_FATAL) program_exit(1);
}

void program_exit_set_hook(ExitHook hook) { exit_hook = hook; }

void program_exit(int code) {
    if (exit_hook) exit_hook(code);
    std::exit(code);
}

const char* fp_signal_text(int subcode) {
    switch (subcode) {
    case 129: return "Invalid floating-point operation";
    case 130: return "Floating-point denormalization";
    case 131: return "Floating-point divide by zero";
    case 132: return "Floating-point overflow";
    case 133: return "Floating-point underflow";
    case 134: return "Floating-point loss of precision";
    case 135: return "Floating-point unemulated";
    case 136: return "Square root of negative value";
    case 138: return "Floating-point stack overflow";
    case 139: return "Floating-point stack underflow";
    case 140: return "Floating-point explicit gen";
    default: return "Unspecified floating-point error";
    }
}

void fp_signal_handler(int sig, int subcode) {
    (void)sig;
    error_report(SEV_FATAL, __FILE__, __LINE__, fp_signal_text(subcode), "");
}

#ifdef _WIN32
// The Windows runtime passes the floating-point sub-code as a second argument.
static void on_sigfpe(int sig, int subcode) { fp_signal_handler(sig, subcode); }
#else
static void on_sigfpe(int sig) { fp_signal_handler(sig, 0); }
#endif

void error_init(int gui) {
    error_mode = gui ? 2 : 1;
    std::signal(SIGFPE, reinterpret_cast<void (*)(int)>(on_sigfpe));
}

// Copies n characters of src into a part buffer of the given size; cuts and reports when it
// does not fit.
static void part_copy(char* out, int size, const char* src, size_t n, const char* overrun) {
    if (!out) return;
    if (size <= 0) return;
    if (n >= (size_t)size) {
        out[0] = '\0';  // a part cut short would name another file
        error_report_plain(SEV_ERROR, overrun);
        return;
    }
    std::memcpy(out, src, n);
    out[n] = '\0';
}

void PathSplit(const char* path, char* drive, int drive_size, char* folder, int folder_size, char* name,
               int name_size, char* ext, int ext_size) {
    if (!path) path = "";
    const char* rest = path;
    if (drive && drive_size > 0) drive[0] = '\0';
    if (path[0] && path[1] == ':') {
        if (drive) {
            if (drive_size < 3)
                error_report_plain(SEV_ERROR, "PathSplit: file drive overrun");
            else {
                drive[0] = path[0];
                drive[1] = ':';
                drive[2] = '\0';
            }
        }
        rest = path + 2;
    }

    const char* sep = std::strpbrk(rest, "\\/");
    if (sep) {
        const char* last = std::strrchr(rest, *sep);
        part_copy(folder, folder_size, rest, (size_t)(last + 1 - rest), "PathSplit: file path overrun");
        rest = last + 1;
    } else if (folder && folder_size > 0) {
        folder[0] = '\0';
    }

    const char* dot = std::strrchr(rest, '.');
    size_t name_len = dot ? (size_t)(dot - rest) : std::strlen(rest);
    part_copy(name, name_size, rest, name_len, "PathSplit: file name overrun");
    const char* e = dot ? dot : rest + name_len;
    part_copy(ext, ext_size, e, std::strlen(e), "PathSplit: file extension overrun");
}

int path_make(char* out, const char* drive, const char* folder, const char* name, const char* ext) {
    std::string p;
    if (drive && *drive) {
        p += drive[0];
        p += ':';
    }
    if (folder && *folder) {
        p += folder;
        char last = p.back();
        if (last != '\\' && last != '/') p += std::strchr(folder, '/') && !std::strchr(folder, '\\') ? '/' : '\\';
    }
    if (name) p += name;
    if (ext && *ext) {
        if (ext[0] != '.') p += '.';
        p += ext;
    }
    if (p.size() >= (size_t)PATH_MAKE_SIZE) {
        out[0] = '\0';
        error_report(SEV_ERROR, __FILE__, __LINE__, "Path too long: ", p.c_str(), "");
        return 1;
    }
    std::memcpy(out, p.c_str(), p.size() + 1);
    return 0;
}

void console_set_key_source(KeySource source) { key_source = source; }

int console_read_key(int wait) {
    if (key_source) return key_source(wait);
#ifdef _WIN32
    if (!wait && !_kbhit()) return 0;
    int c = _getch();
    if (c == 0 || c == 0xE0) return _getch() + 128;
    return c;
#else
    if (!wait) return 0;
    int c = std::getchar();
    return c == EOF ? 0 : c;
#endif
}

// Asks on the console until one of the valid keys is given.
static int prompt_console(const char* question, bool three_way) {
    for (;;) {
        std::fprintf(stderr, "%s%s", question, three_way ? "? (y/n/c)  " : "? (y/n)  ");
        int key = console_read_key(1);
        std::fprintf(stderr, "%c\n", key);
        if (key == 'y' || key == 'Y') return 1;
        if (key == 'n' || key == 'N') return 0;
        if (three_way && (key == 'c' || key == 'C')) return -1;
        std::fputs(three_way ? " Valid responses are:  y or Y for yes, n or N for no, c or C for cancel.\n"
                             : " Valid responses are:  y or Y for yes, n or N for no.\n",
                   stderr);
        if (key == 0) return three_way ? -1 : 0;  // console closed: nothing more will come
    }
}

// Shows the question box with the floating status window hidden around it.
static int prompt_box(const char* question, unsigned buttons) {
    bool hid = false;
    if (!floating_status_suppressed && floating_status_hide_hook) {
        floating_status_hide_hook();
        hid = true;
    }
    int answer = message_box(question, "VOZORAR2", buttons | BOX_ICONQUESTION);
    if (hid && floating_status_resume_hook) floating_status_resume_hook();
    return answer;
}

int prompt_yes_no(const char* question) {
    if (error_mode != 2) return prompt_console(question, false);
    return prompt_box(question, BOX_YESNO) == ANSWER_YES ? 1 : 0;
}

int prompt_yes_no_cancel(const char* question) {
    if (error_mode != 2) return prompt_console(question, true);
    int a = prompt_box(question, BOX_YESNOCANCEL);
    return a == ANSWER_YES ? 1 : a == ANSWER_NO ? 0 : -1;
}
