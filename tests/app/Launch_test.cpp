// The editor started as a separate process, as a user starts it: the project named on the
// command line, the log header, the caption and status bar, a menu command, closing with and
// without the save question, the recent projects list and a bad configuration file.
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "VORODID.h"
#include "WideNameFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr DWORD WAIT_MS = 10000;

// The editor beside the test program's folder: build/<tree>/VOZORAR2.exe.
fs::path editor_path() {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    return fs::path(self).parent_path().parent_path() / "VOZORAR2.exe";
}

bool wait_until(const std::function<bool()>& done, DWORD ms = WAIT_MS) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(50);
    }
    return true;
}

std::string class_of(HWND w) {
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string text_of(HWND w) {
    char text[512] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// A top-level window of the process with this class (and caption, when given).
HWND process_window(DWORD pid, const char* window_class, const char* caption) {
    struct Search {
        DWORD pid;
        const char *window_class, *caption;
        HWND found;
    } search{pid, window_class, caption, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != s->pid || class_of(w) != s->window_class) return TRUE;
            if (s->caption && text_of(w) != s->caption) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND child_of_class(HWND parent, const char* window_class) {
    struct Search {
        const char* window_class;
        HWND found;
    } search{window_class, nullptr};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (class_of(w) != s->window_class) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The editor process; one that is still running at the end is terminated.
struct Editor {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;

    ~Editor() {
        if (!process.hProcess) return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, WAIT_MS);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // Starts "<exe>" <tail> with APPDATA set to appdata; true once its main window is up.
    bool start(const fs::path& exe, const fs::path& appdata, const std::string& tail) {
        std::string command = "\"" + exe.string() + "\" " + tail;
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        char saved[MAX_PATH] = "";
        const DWORD had = GetEnvironmentVariableA("APPDATA", saved, sizeof saved);
        SetEnvironmentVariableA("APPDATA", appdata.string().c_str());
        STARTUPINFOA info{};
        info.cb = sizeof info;
        const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                            nullptr, &info, &process);
        SetEnvironmentVariableA("APPDATA", had ? saved : nullptr);
        if (!started) {
            ADD_FAILURE() << "CreateProcess failed: " << GetLastError() << " " << command;
            process = {};
            return false;
        }
        // Up once the window is shown: its caption and status bar are set by then.
        return wait_until([&] {
            window = process_window(process.dwProcessId, "VOZORAR2", nullptr);
            return window && IsWindowVisible(window) && !status_text(2).empty();
        });
    }

    // Starts "<exe>" <tail> by a wide command line, APPDATA set to appdata; true when started.
    bool launch_wide(const fs::path& exe, const fs::path& appdata, const std::wstring& tail) {
        std::wstring line = L"\"" + exe.wstring() + L"\" " + tail;
        char saved[MAX_PATH] = "";
        const DWORD had = GetEnvironmentVariableA("APPDATA", saved, sizeof saved);
        SetEnvironmentVariableA("APPDATA", appdata.string().c_str());
        STARTUPINFOW info{};
        info.cb = sizeof info;
        const BOOL started =
            CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &info, &process);
        SetEnvironmentVariableA("APPDATA", had ? saved : nullptr);
        if (!started) process = {};
        return started;
    }

    // True once the main window is shown with its status bar.
    bool window_up() {
        return wait_until([&] {
            window = process_window(process.dwProcessId, "VOZORAR2", nullptr);
            return window && IsWindowVisible(window) && !status_text(2).empty();
        });
    }

    // The texts of a message box's static controls as the box shows them.
    std::wstring box_text_wide() const {
        std::wstring text;
        if (HWND b = box())
            for (HWND c = GetWindow(b, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (class_of(c) == "Static") {
                    wchar_t t[1024] = L"";
                    GetWindowTextW(c, t, 1024);
                    text += t;
                }
        return text;
    }

    bool ended(DWORD ms = WAIT_MS) const {
        return WaitForSingleObject(process.hProcess, ms) == WAIT_OBJECT_0;
    }

    // The message box the editor shows (caption "VOZORAR2" when given), or null.
    HWND box(const char* caption = nullptr) const {
        return process_window(process.dwProcessId, "#32770", caption);
    }

    // The texts of a message box's static controls; "" without one.
    std::string box_text() const {
        std::string text;
        if (HWND b = box())
            for (HWND c = GetWindow(b, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (class_of(c) == "Static") text += text_of(c);
        return text;
    }

    // What to show when the editor does not come up.
    std::string why() const { return "message box: \"" + box_text() + "\"\n"; }

    DWORD exit_code() const {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // Text of a part of the status bar, read through a buffer in the editor's memory.
    std::string status_text(int part) const {
        HWND bar = window ? child_of_class(window, STATUSCLASSNAMEA) : nullptr;
        if (!bar) return "";
        const size_t size = 256;
        void* remote = VirtualAllocEx(process.hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        if (!remote) return "";
        std::string text;
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(bar, SB_GETTEXTLENGTHA, part, 0, SMTO_ABORTIFHUNG, 2000, &result) &&
            LOWORD(result) < size &&
            SendMessageTimeoutA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                                2000, &result)) {
            char buffer[size] = "";
            SIZE_T read = 0;
            if (ReadProcessMemory(process.hProcess, remote, buffer, size - 1, &read)) text = buffer;
        }
        VirtualFreeEx(process.hProcess, remote, 0, MEM_RELEASE);
        return text;
    }
};

struct LaunchTest : ::testing::Test {
    TempDir temp;
    fs::path exe, appdata, data, project;
    std::string project_text;

    void SetUp() override {
        exe = editor_path();
        if (!fs::exists(exe)) GTEST_SKIP() << "editor not built: " << exe.string();
        appdata = temp.path / "appdata";
        data = appdata / "Vorn" / "VorodiD";
        fs::create_directories(data);
        // A folder with a blank, as Explorer quotes it.
        project = temp.path / "my projects" / "house.prj";
        fs::create_directories(project.parent_path());
        fs::copy_file(fs::path(VORODID_FIXTURES) / ".." / ".." / "samples" / "house.prj", project);
        project_text = read_text_file(project.string());
        ASSERT_FALSE(project_text.empty());
    }

    std::string log() const { return read_text_file((data / "VOZORAR2.log").string()); }

    // Starts the editor; a failure tells the message box and the log.
    void start(Editor& editor, const std::string& tail) {
        ASSERT_TRUE(editor.start(exe, appdata, tail)) << editor.why() << log();
    }
};

TEST_F(LaunchTest, OpensTheProjectOfTheCommandLineAndClosesWithoutAQuestion) {
    const std::string path = project.string();
    for (const std::string& tail : {path, "\"" + path + "\""}) {
        SCOPED_TRACE(tail);
        write_text_file((data / "Projects.txt").string(),
                        "RecentProjectsFile VorodiD 2.4   ! file type identification\n"
                        "  1     ! numberof projects\n"
                        "C:\\older\\office.prj\n");
        Editor editor;
        ASSERT_NO_FATAL_FAILURE(start(editor, tail));
        EXPECT_EQ(text_of(editor.window), "VOZORAR2 - house.prj");

        const std::string header = log();
        EXPECT_EQ(header.rfind("Program:  " + exe.string() + "\n  Version:  2.4c\n  Created:  ", 0), 0u)
            << header;
        const size_t start = header.find("\nStart at:  ");
        EXPECT_TRUE(start != std::string::npos && start < header.find("\nProject by parameter: ")) << header;
        EXPECT_NE(header.find("\nProject by parameter: " + tail + "\n"), std::string::npos) << header;
        EXPECT_EQ(header.find("Working directory: "), std::string::npos) << header;

        // The sample has two levels; a level move changes the status bar, not the project.
        const std::string level = editor.status_text(2);
        ASSERT_NE(level.find(" Level "), std::string::npos) << level;
        ASSERT_NE(level.find(" of 2"), std::string::npos) << level;
        const bool on_top = level.find(": 2 of 2") != std::string::npos;
        PostMessageA(editor.window, WM_COMMAND, on_top ? IDM_LEVEL_DOWN : IDM_LEVEL_UP, 0);
        const std::string expected = on_top ? ": 1 of 2" : ": 2 of 2";
        EXPECT_TRUE(wait_until([&] { return editor.status_text(2).find(expected) != std::string::npos; }))
            << editor.status_text(2);

        PostMessageA(editor.window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(editor.ended()) << editor.why();
        EXPECT_EQ(editor.exit_code(), 0u);
        EXPECT_EQ(read_text_file(project.string()), project_text);

        // The list is written back; a project of the command line is not added to it.
        const std::string recent = read_text_file((data / "Projects.txt").string());
        EXPECT_EQ(recent.rfind("RecentProjectsFile VorodiD 2.4", 0), 0u) << recent;
        EXPECT_NE(recent.find("\nC:\\older\\office.prj\n"), std::string::npos) << recent;
        EXPECT_EQ(recent.find("house"), std::string::npos) << recent;
    }
}

TEST_F(LaunchTest, ModifiedProjectAsksOnCloseAndNoDiscardsIt) {
    Editor editor;
    ASSERT_NO_FATAL_FAILURE(start(editor, "\"" + project.string() + "\""));
    PostMessageA(editor.window, WM_COMMAND, IDM_INSERT_ABOVE, 0);
    ASSERT_TRUE(wait_until([&] { return editor.status_text(2).find(" of 3") != std::string::npos; }))
        << editor.status_text(2);

    PostMessageA(editor.window, WM_CLOSE, 0, 0);
    HWND box = nullptr;
    // Visible with its buttons: a box still in its initialisation may lose a click.
    ASSERT_TRUE(wait_until([&] {
        box = editor.box("VOZORAR2");
        return box && IsWindowVisible(box) && GetDlgItem(box, IDNO) != nullptr;
    }));
    const std::string question = editor.box_text();
    EXPECT_NE(question.find("Save changes to current project file: house ?"), std::string::npos) << question;
    EXPECT_FALSE(editor.ended(0));

    HWND no = GetDlgItem(box, IDNO);
    ASSERT_NE(no, nullptr);
    ASSERT_NE(GetDlgItem(box, IDCANCEL), nullptr);
    // The box's own command for No, as its button sends it.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(no));
    ASSERT_TRUE(editor.ended());
    EXPECT_EQ(editor.exit_code(), 0u);
    EXPECT_EQ(read_text_file(project.string()), project_text);
}

TEST_F(LaunchTest, BadConfigurationValueIsLoggedAndTheProgramStarts) {
    struct Case {
        const char* config;
        const char* message;
    };
    const Case cases[] = {
        {"ConfigFile VorodiD 2.4   ! file type identification\n  9  1 2 3 4 5 8 16 1 2  ! selected fonts.\n",
         "Invalid number of fonts: 9"},
        {"ConfigFile VorodiD 2.0   ! file type identification\n  7  1 2 3 4 5 8 16  ! selected fonts.\n"
         "  5     ! default units: 0 = SI, 1 = IP.\n  0     ! default flow units\n 293.15 0  ! temperature\n",
         "Invalid units #: 5"},
        {"ConfigFlie VorodiD 2.4\n", "Invalid header data: ConfigFlie VorodiD 2.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        write_text_file((data / "Zefrin.cfg").string(), c.config);
        Editor editor;
        ASSERT_NO_FATAL_FAILURE(start(editor, project.string()));
        EXPECT_EQ(text_of(editor.window), "VOZORAR2 - house.prj");
        EXPECT_NE(log().find(c.message), std::string::npos) << log();
        // Only logged: no message box waits for an answer.
        EXPECT_EQ(editor.box(), nullptr) << editor.why();
        PostMessageA(editor.window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(editor.ended());
    }
}

// A project named on the command line in a folder whose name the system code page cannot hold
// (Işık beside Isik, Ελλάδα, 家) is refused in a box that shows it as written; the editor starts
// without a project and never opens the look-alike Isik's.
TEST_F(LaunchTest, AProjectInAFolderTheCodePageCannotHoldIsRefused) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    const fs::path lookalike_project = fs::path(folders.lookalike) / "house.prj";
    fs::copy_file(project, lookalike_project);
    for (const std::wstring& folder : folders.paths) {
        const std::wstring named = WideNameFolders::in(folder, L"house.prj");
        SCOPED_TRACE(utf8_of(named));
        Editor editor;
        ASSERT_TRUE(editor.launch_wide(exe, appdata, L"\"" + named + L"\""));
        HWND box = nullptr;
        ASSERT_TRUE(wait_until([&] {
            box = editor.box("ERROR");
            return box && IsWindowVisible(box) && GetDlgItem(box, IDOK) != nullptr;
        })) << log();
        EXPECT_EQ(editor.box_text_wide(),
                  L"Cannot use \"" + named + L"\": the system's code page cannot hold the folder name \"" +
                      folder.substr(folder.rfind(L'\\') + 1) +
                      L"\". Choose a folder whose name the system's code page holds.");
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        ASSERT_TRUE(editor.window_up()) << editor.why() << log();
        EXPECT_EQ(text_of(editor.window), "VOZORAR2 - (untitled)");
        PostMessageA(editor.window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(editor.ended()) << editor.why();
        EXPECT_EQ(editor.exit_code(), 0u);
        EXPECT_TRUE(WideNameFolders::listing(folder).empty());
    }
    EXPECT_EQ(WideNameFolders::listing(folders.lookalike), std::vector<std::string>{"house.prj"});
    EXPECT_EQ(read_text_file(lookalike_project.string()), project_text);
}

}  // namespace
