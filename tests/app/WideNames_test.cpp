// Names the editor takes from the system in wide form: a Save As typed into a folder whose name
// the system code page cannot hold (Işık beside Isik, Ελλάδα, 家) and an APPDATA there are
// refused in a box that shows the name as written, and nothing is written in the look-alike
// Isik; names the code page holds (café) keep working.
#include "CodePageFolders.h"
#include "FileWindow.h"
#include "WideNameFolders.h"

#include <windows.h>

#include "VORODID.h"
#include "core/CodePage.h"
#include "core/Disk.h"
#include "core/Reader.h"

namespace {

// The wide dialog's stand-in: the name a user types, and the name the dialog proposed.
std::wstring typed_name, proposed_name;
BOOL typed_dialog(OPENFILENAMEW* record, int save) {
    proposed_name = record->lpstrFile;
    if (typed_name.empty() || record->nMaxFile <= typed_name.size()) return FALSE;
    typed_name.copy(record->lpstrFile, typed_name.size());
    record->lpstrFile[typed_name.size()] = L'\0';
    if (record->lpstrFileTitle) {
        const std::wstring title = typed_name.substr(typed_name.rfind(L'\\') + 1);
        title.copy(record->lpstrFileTitle, title.size());
        record->lpstrFileTitle[title.size()] = L'\0';
    }
    return TRUE;
}

// The box that refuses a name shows it as written, as UTF-8 text for the wide box, and names the
// part the code page cannot hold: a folder's name, or with `file` the file's own.
void refusal_expected(const std::wstring& name, const std::wstring& part, bool file) {
    if (message_box_history().empty()) {
        ADD_FAILURE() << "no box refused " << utf8_of(name);
        return;
    }
    const ShownBox& box = message_box_history().back();
    EXPECT_EQ(box.text, "Cannot use \"" + utf8_of(name) + "\": the system's code page cannot hold the " +
                            (file ? "file name \"" : "folder name \"") + utf8_of(part) + "\". " +
                            (file ? "Choose a file name the system's code page holds."
                                  : "Choose a folder whose name the system's code page holds."));
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_TRUE(box.style & BOX_TEXT_UTF8);
}

using WideNames = FileWindow;

TEST_F(WideNames, SaveAsIntoAFolderTheCodePageCannotHoldIsRefused) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    const std::string path = project_saved("house");
    file_dialog_set_platform(nullptr);
    file_dialog_set_system(typed_dialog);
    for (const std::wstring& folder : folders.paths) {
        SCOPED_TRACE(utf8_of(folder));
        typed_name = WideNameFolders::in(folder, L"house.prj");
        message_box_reset();
        project_modified = 1;
        command(IDM_SAVE_PROJECT_AS);
        // The dialog proposed the project's own file, letter for letter.
        EXPECT_EQ(proposed_name, code_page_to_wide(path));
        refusal_expected(typed_name, folder.substr(folder.rfind(L'\\') + 1), false);
        EXPECT_EQ(message_box_history().size(), 1u);
        // As a Cancel: the project stays what it was, and no file is written anywhere.
        EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
        EXPECT_STREQ(project_path, path.c_str());
        EXPECT_EQ(project_modified, 1);
        EXPECT_EQ(recent(), std::vector<std::string>{path});
        EXPECT_TRUE(WideNameFolders::listing(folder).empty());
    }
    EXPECT_TRUE(WideNameFolders::listing(folders.lookalike).empty());

    // A file name the code page cannot hold, in a folder whose name it holds: the name is asked
    // for, and nothing is written there.
    CodePageFolders held;
    ASSERT_EQ(held.paths.size(), 3u);
    typed_name = code_page_to_wide(held.paths[0]) + L"\\I\u015F\u0131k.prj";
    message_box_reset();
    command(IDM_SAVE_PROJECT_AS);
    refusal_expected(typed_name, L"I\u015F\u0131k.prj", true);
    EXPECT_STREQ(project_path, path.c_str());
    EXPECT_TRUE(WideNameFolders::listing(std::filesystem::path(code_page_to_wide(held.paths[0]))).empty());

    // A name the code page holds is saved there.
    const std::string cafe = CodePageFolders::in(held.paths[0], "house.prj");
    typed_name = code_page_to_wide(cafe);
    message_box_reset();
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_STREQ(project_path, cafe.c_str());
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_EQ(read_text_file(cafe).rfind("VorodiD 2.4c", 0), 0u);
    EXPECT_EQ(errors(), 0) << log.text();
}

// APPDATA in the environment, put back at the end; the current folder too.
struct AppdataSet {
    std::wstring saved = code_page_environment(L"APPDATA");
    std::wstring here = code_page_current_folder();
    explicit AppdataSet(const std::wstring& value) { SetEnvironmentVariableW(L"APPDATA", value.c_str()); }
    ~AppdataSet() {
        SetEnvironmentVariableW(L"APPDATA", saved.empty() ? nullptr : saved.c_str());
        SetCurrentDirectoryW(here.c_str());
        startup_reset();
    }
};

TEST(WideNamesAppdata, AnAppdataTheCodePageCannotHoldIsRefusedForTheProgramFolder) {
    ReporterReset reporter;
    message_box_set_unattended(true);
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    for (const std::wstring& folder : folders.paths) {
        SCOPED_TRACE(utf8_of(folder));
        AppdataSet appdata(folder);
        message_box_reset();
        app_data_folder_settle("C:\\VorodiD\\VOZORAR2.exe");
        refusal_expected(folder, folder.substr(folder.rfind(L'\\') + 1), false);
        EXPECT_EQ(std::string(data_drive) + data_dir, "C:\\VorodiD\\");
        EXPECT_TRUE(WideNameFolders::listing(folder).empty());
    }
    EXPECT_TRUE(WideNameFolders::listing(folders.lookalike).empty());

    // One the code page holds is the data folder's home.
    CodePageFolders held;
    ASSERT_EQ(held.paths.size(), 3u);
    AppdataSet appdata(code_page_to_wide(held.paths[1]));
    message_box_reset();
    app_data_folder_settle("C:\\VorodiD\\VOZORAR2.exe");
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(std::string(data_drive) + data_dir, held.paths[1] + "\\Vorn\\VorodiD\\");
}

// The folder for temporary files (where a conversion goes that finds no room in the data folder)
// is asked for in wide form: one the code page cannot hold is none, never the look-alike Isik.
TEST(WideNamesTemp, ATempFolderTheCodePageCannotHoldIsNone) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    CodePageFolders held;
    ASSERT_EQ(held.paths.size(), 3u);
    // TMP and TEMP as given, put back at the end.
    struct TempSet {
        std::wstring tmp = code_page_environment(L"TMP"), temp = code_page_environment(L"TEMP");
        static void set(const std::wstring& tmp, const std::wstring& temp) {
            SetEnvironmentVariableW(L"TMP", tmp.empty() ? nullptr : tmp.c_str());
            SetEnvironmentVariableW(L"TEMP", temp.empty() ? nullptr : temp.c_str());
        }
        ~TempSet() { set(tmp, temp); }
    } saved;
    for (const std::wstring& folder : folders.paths) {
        SCOPED_TRACE(utf8_of(folder));
        TempSet::set(folder, folder);
        EXPECT_EQ(disk_temp_folder(), "");
    }
    TempSet::set(code_page_to_wide(held.paths[2]), code_page_to_wide(held.paths[2]));
    EXPECT_EQ(disk_temp_folder(), held.paths[2]);
}

}  // namespace
