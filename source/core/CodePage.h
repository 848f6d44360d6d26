// Names the system gives in wide form (the command line, the file dialogs, the environment, the
// current folder), taken into the system code page in which the programs hold every name. The
// system's own narrow form puts a look-alike in place of a letter the code page cannot hold
// ("Işık" becomes "Isik", another folder); here such a name is refused instead.
#pragma once
#include <string>
#include <vector>

// The message refusing a name the code page cannot hold: the name as shown, and the part of it
// that cannot be held, a folder's name or (with `file`) the file's own, which it asks to change.
std::string code_page_refusal_text(const std::string& shown, const std::string& part, bool file);

// A console program's arguments after its own name, in the code page. On Windows they are taken
// in wide form: one the code page cannot hold is given as code_page_shown writes it, never as the
// look-alike the system's narrow form would give, and *refused is its refusal (a file's name).
std::vector<std::string> code_page_program_arguments(int argc, char** argv, std::string* refused);

#ifdef _WIN32
// wide in the system code page into *out, with no look-alike letter and converting back to the
// same wide name; false (out emptied) when it cannot be held so.
bool code_page_from_wide(const std::wstring& wide, std::string* out);
// A name in the system code page in wide form; "" for a strict conversion of bytes that are no
// text in the code page (else those bytes are replaced).
std::wstring code_page_to_wide(const std::string& name, bool strict = false);
// The wide name as UTF-8.
std::string code_page_utf8(const std::wstring& wide);
// The wide name in the code page with each letter it cannot hold written as <U+XXXX>: a narrow
// form that still tells the name as the user wrote it (for the console and the logs).
std::string code_page_shown(const std::wstring& wide);
// The refusal of wide (a path; with `file` its last part names a file), naming the first of its
// parts the code page cannot hold: shown as UTF-8 with `utf8`, else as code_page_shown writes it.
std::string code_page_refusal(const std::wstring& wide, bool file, bool utf8);
// The box that refuses wide, showing it as it is (caption "ERROR").
void code_page_refuse(const std::wstring& wide, bool file = true);

// The arguments of the program's command line after its own name, as the system holds them.
std::vector<std::wstring> code_page_arguments();
// The command line after the program's name and the blanks after it, as the system holds it.
std::wstring code_page_command_tail();
// The environment variable's value; "" when it is not set.
std::wstring code_page_environment(const wchar_t* name);
// The full name of the running program file; "" when it cannot be had.
std::wstring code_page_program_path();
// The current folder; "" when it cannot be had.
std::wstring code_page_current_folder();
// The full name of a file name given relative to the current folder; name itself on failure.
std::wstring code_page_full_path(const std::wstring& name);
#endif
