// A run is all or nothing: a run that stops or fails (a full disk at any of its files, a fault)
// leaves every file of the earlier run byte for byte and no scratch file, a restart run among
// them, so that it can be made again; the project's lock keeps a second run off a project a
// run holds, the scratch files of a killed run go at the next start, and a log that cannot be
// written fails the run, said, the earlier log and results kept together.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FifoPath.h"
#include "HouseText.h"
#include "SwapRace.h"
#include "WriteFailure.h"
#include "YearHouse.h"
#include "core/Disk.h"
#include "core/FileLock.h"
#include "results/SimRun.h"
#include "solver/Solver.h"
#include "solver/SolverProgram.h"
#include "solver/SolverProgress.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines the program says beside its log.
std::vector<std::string>& said() {
    static std::vector<std::string> lines;
    return lines;
}
void say(const std::string& line) { said().push_back(line); }

// Two report nodes, so that the run writes a report file.
constexpr const char* REPORT_NODES =
    "2 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 two\nConstant value\n 2\n"
    "  2 log   2 0 1   1   0 twolog\nReport input\n 0 1 0 Two n/a\n-999\n";

struct RunFiles : HouseText {
    // Every file beside the project but the project and the test's log: name and bytes (a
    // folder's "<folder>").
    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            const std::string name = e.path().filename().string();
            std::error_code error;
            if (name == "house.prj" || name == "run.log") continue;
            if (e.is_directory(error))
                out[name] = "<folder>";
            else if (e.is_symlink(error) || !e.is_regular_file(error))
                out[name] = "<link or FIFO>";  // never read: a FIFO would wait
            else
                out[name] = bytes_of(e.path().string());
        }
        return out;
    }
    std::string run_log;
    int run() { return HouseText::run(&run_log); }
};

TEST_F(RunFiles, ARunThatStopsOrFailsLeavesTheEarlierRunsFilesAsTheyWere) {
    enum End { FULL_DISK, STOP, FAULT };
    struct Case {
        const char* what;
        bool balance;        // a duct balance run; else a transient run of day 2
        End end;
        const char* file;    // of a full disk
        bool report;         // the failing run has report nodes (and restarts from day 1 when transient)
        int code;
        const char* logged;  // after "error: " or alone
    };
    const Case cases[] = {
        {"full disk at the results", false, FULL_DISK, "house.sim", true, 2, "cannot write <dir>house.sim"},
        {"full disk at the restart file", false, FULL_DISK, "house.rst", true, 2, "cannot write <dir>house.rst"},
        {"full disk at the report", false, FULL_DISK, "house.rpt", true, 2, "cannot write <dir>house.rpt"},
        {"full disk at the exposure header", false, FULL_DISK, "house.ebw", true, 2, "cannot write <dir>house.ebw"},
        {"stop", false, STOP, "", true, 1, "simulation stopped by the user"},
        {"stop of a run without report nodes", false, STOP, "", false, 1, "simulation stopped by the user"},
        {"fault of a run without report nodes", false, FAULT, "", false, 2, "airflow not converged"},
        {"full disk at the balance file", true, FULL_DISK, "house.bal", false, 2, "cannot write <dir>house.bal"},
        {"full disk at the results of a balance run", true, FULL_DISK, "house.sim", false, 2,
         "cannot write <dir>house.sim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
        replace(house::NO_CONTROL_NODES, REPORT_NODES);
        if (c.balance) replace("     1      1     30   1e-05", "     2      1     30   1e-05");
        ASSERT_EQ(run(), 0) << run_log;
        // The earlier run's files: each one the failing run writes is there.
        if (c.balance) {
            write_text_file(dir.file("house.rpt"), "an earlier report\n");
            write_text_file(dir.file("house.rst"), "an earlier restart file\n");
        } else {
            write_text_file(dir.file("house.bal"), "an earlier balance\n");
        }
        const std::map<std::string, std::string> before = files();
        for (const char* name : {"house.sim", "house.rst", "house.rpt", "house.ebw", "house.bal"})
            ASSERT_EQ(before.count(name), 1u) << name;
        if (!c.balance) replace("Jan01 00:00:00  Jan01 24:00:00", "Jan02 00:00:00  Jan02 24:00:00");
        // Day 2 from the state at the end of day 1, for the model of the restart file.
        if (!c.balance && c.report) replace("      0  Jan01 00:00:00", "      1  Jan01 00:00:00");
        if (!c.report) replace(REPORT_NODES, house::NO_CONTROL_NODES);
        const std::string made = text;
        if (c.end == FAULT) replace("1     30   1e-05   1e-06", "1      1   1e-05   1e-06");  // one iteration
        int code;
        {
            WritesFail full(c.end == FULL_DISK ? c.file : "no such file");
            solver_stop_requested = c.end == STOP ? 1 : 0;
            code = run();
            solver_stop_requested = 0;
        }
        EXPECT_EQ(code, c.code) << run_log;
        std::string logged = c.logged;
        if (logged.find("<dir>") != std::string::npos)
            logged = "error: " + logged.replace(logged.find("<dir>"), 5, dir.file(""));
        EXPECT_NE(run_log.find(logged), std::string::npos) << run_log;
        // Byte for byte, and no scratch beside them.
        const std::map<std::string, std::string> after = files();
        EXPECT_TRUE(after == before);
        for (const auto& f : after)
            EXPECT_TRUE(before.count(f.first) && before.at(f.first) == f.second) << f.first;
        for (const auto& f : before) EXPECT_TRUE(after.count(f.first)) << f.first;
        // The same run can be made again.
        text = made;
        EXPECT_EQ(run(), 0) << run_log;
        if (!c.balance) {
            EXPECT_TRUE(bytes_of(dir.file("house.sim")) != before.at("house.sim"));
        }
        EXPECT_EQ(std::filesystem::exists(dir.file("house.rpt")), c.report);
        TearDown();
    }
}

// The program on a project another run holds: refused before anything is opened or removed,
// that run's log and scratch untouched; once the lock is free the scratch files of a killed
// run all go, whatever files the new run writes.
TEST_F(RunFiles, AProjectAnotherRunHoldsIsRefusedAndAKilledRunsScratchGoes) {
    write_text_file(prj, text);
    const std::vector<std::string> scratch = {"house.sim.tmp", "house.rst.tmp", "house.rpt.tmp",
                                              "house.ebw.tmp", "house.bal.tmp", "house.log.tmp"};
    for (const std::string& name : scratch) write_text_file(dir.file(name), "the other run's " + name);
    write_text_file(dir.file("house.log"), "the other run's log\n");
    write_text_file(dir.file("house.sim"), "earlier results");
    const std::map<std::string, std::string> before = files();
    {
        FileLock other;
        ASSERT_EQ(other.take(dir.file("house.lock")), FileLock::TAKEN);
        said().clear();
        EXPECT_EQ(solver_program_run(prj, say), 2);
        ASSERT_EQ(said().size(), 1u);
        EXPECT_EQ(said()[0], "error: another run of the solver is simulating " + prj);
        std::map<std::string, std::string> now = files();
        now.erase("house.lock");
        EXPECT_EQ(now, before);
    }
    said().clear();
    EXPECT_EQ(solver_program_run(prj, say), 0);
    EXPECT_TRUE(said().empty());
    for (const std::string& name : scratch) EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.lock")));
    EXPECT_NE(read_text_file(dir.file("house.log")).find("exit code 0"), std::string::npos);
}

// A project of an older version that another run holds (a run that only refuses it, as two runs
// given one older project at once): refused for its version, as that run refuses it, never said to
// be simulating; nothing of the other run's touched.
TEST_F(RunFiles, AnOlderProjectAnotherRunHoldsIsRefusedForItsVersion) {
    const std::string old = dir.file("old.prj");
    write_text_file(old, read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/house_10.prj"));
    write_text_file(dir.file("old.log"), "the other run's log\n");
    const std::map<std::string, std::string> before = files();
    FileLock other;
    ASSERT_EQ(other.take(dir.file("old.lock")), FileLock::TAKEN);
    said().clear();
    EXPECT_EQ(solver_program_run(old, say), 2);
    EXPECT_EQ(said(), std::vector<std::string>{"error: " + old +
                                               " is a project of VorodiD 1.0, an older version: open it in "
                                               "VorodiD and save it to run it"});
    std::map<std::string, std::string> now = files();
    now.erase("old.lock");
    EXPECT_EQ(now, before);
}

// What a run killed while it put its log in place leaves (the earlier log kept aside beside it
// or beside the new one, or with no log in place), mended before the next run: the earlier log
// goes where a log stands and is put back where none does, and no aside is left. A link or a FIFO
// at the aside's name is neither removed, nor written through, nor waited on, nor put in place.
TEST_F(RunFiles, ALogKeptAsideByAKilledRunIsPutBackOrGoesAtTheMend) {
    write_text_file(prj, text);
    const std::string log_path = dir.file("house.log"), aside = log_path + ".old.tmp";
    const auto clear = [&] {
        for (const std::string& name : {log_path, aside, log_path + ".tmp"}) fifo_remove(name);
    };
    enum Left { BOTH_NAMES, NEW_IN_PLACE, NONE_IN_PLACE };
    struct Case {
        const char* what;
        Left left;
        const char* log_after;
    };
    const Case cases[] = {{"killed once the earlier log had its aside name", BOTH_NAMES, "an earlier log\n"},
                          {"killed once the new log was in place", NEW_IN_PLACE, "the new log\n"},
                          {"killed with no log in place", NONE_IN_PLACE, "an earlier log\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        write_text_file(c.left == BOTH_NAMES ? log_path : aside, "an earlier log\n");
        if (c.left == BOTH_NAMES) {
            ASSERT_TRUE(disk_link_new(log_path.c_str(), aside.c_str()));
            write_text_file(log_path + ".tmp", "the new log, cut");
        }
        if (c.left == NEW_IN_PLACE) write_text_file(log_path, "the new log\n");
        EXPECT_EQ(run_scratch_clear(prj.c_str()), 0);
        EXPECT_EQ(read_text_file(log_path), c.log_after);
        EXPECT_EQ(disk_kind_here(aside.c_str()), DISK_NONE);
        EXPECT_EQ(disk_kind_here((log_path + ".tmp").c_str()), DISK_NONE);
    }
    TempDir outside;
    const std::string victim = outside.file("victim");
    for (const bool fifo : {false, true})
        for (const bool in_place : {true, false}) {
            SCOPED_TRACE(std::string(fifo ? "a FIFO" : "a link") + (in_place ? " beside the log" : " alone"));
            clear();
            write_text_file(victim, "outside\n");
            if (in_place) write_text_file(log_path, "an earlier log\n");
            ASSERT_TRUE(fifo ? fifo_make(aside) : symlink_make(victim, aside));
            EXPECT_FALSE(fifo_waited({aside}, [&] { EXPECT_EQ(run_scratch_clear(prj.c_str()), 0); }));
            EXPECT_EQ(disk_kind_here(aside.c_str()), fifo ? DISK_FIFO : DISK_LINK);
            EXPECT_EQ(read_text_file(victim), "outside\n");
            if (in_place)
                EXPECT_EQ(read_text_file(log_path), "an earlier log\n");
            else
                EXPECT_EQ(disk_kind_here(log_path.c_str()), DISK_NONE);
        }
    clear();
}

#ifndef _WIN32
// Ends the process at the step numbered `at` of putting the project's log in place, as a kill
// would; the steps of the other files are not counted.
struct LogKillAt {
    static int& count() {
        static int n;
        return n;
    }
    static int hook(const char*, const char* from, const char* to) {
        const auto log_file_step = [](const char* path) { return std::strstr(path, "house.log") != nullptr; };
        if ((log_file_step(from) || log_file_step(to)) && --count() == 0) std::_Exit(0);
        return 0;
    }
    explicit LogKillAt(int at) {
        count() = at;
        file_replace_step_hook = hook;
    }
    ~LogKillAt() { file_replace_step_hook = nullptr; }
};

// A run killed at each step of putting its log in place (the earlier log's aside name, the new
// log's rename, the aside's removal), then mended as the editor mends before its next run: the
// log is the earlier one or the new one, whole, and neither a scratch nor an aside is left.
TEST_F(RunFiles, ARunKilledWhileItsLogIsPutInPlaceLeavesNoAsideOnceMended) {
    write_text_file(prj, text);
    const std::string log_path = dir.file("house.log");
    int kills = 0;
    bool finished = false;
    for (int k = 1; !finished && k < 20; k++) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        write_text_file(log_path, "an earlier log\n");
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LogKillAt kill(k);
            std::_Exit(solver_program_run(prj, say) == 0 ? 3 : 4);
        }
        int status = 0;
        pid_t ended = 0;
        for (int waits = 0; waits < 12000 && (ended = waitpid(child, &status, WNOHANG)) == 0; waits++)
            usleep(10000);
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the run did not end within 2 minutes";
        }
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 3;
        if (!finished) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            kills++;
        }
        EXPECT_EQ(run_scratch_clear(prj.c_str()), 0);
        const std::string now = read_text_file(log_path);
        EXPECT_TRUE(now == "an earlier log\n" || now.find("exit code 0\n") != std::string::npos) << now;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    }
    EXPECT_TRUE(finished);
    // The aside's link, the rename and the aside's removal.
    EXPECT_EQ(kills, 3);
}
#endif

// The earlier run's files, and the text of the next run: a restart of day 2 from the end of
// day 1 with report nodes, which replaces the results, restart file, report and exposure header
// and removes an earlier balance file.
struct RunSet : RunFiles {
    std::map<std::string, std::string> before;
    std::string next;
    void entries_in_the_way(const std::vector<std::string>& names);
    void earlier() {
        replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
        replace(house::NO_CONTROL_NODES, REPORT_NODES);
        ASSERT_EQ(run(), 0) << run_log;
        write_text_file(dir.file("house.bal"), "an earlier balance\n");
        before = files();
        for (const char* name : {"house.sim", "house.rst", "house.rpt", "house.ebw", "house.bal"})
            ASSERT_EQ(before.count(name), 1u) << name;
        replace("Jan01 00:00:00  Jan01 24:00:00", "Jan02 00:00:00  Jan02 24:00:00");
        replace("      0  Jan01 00:00:00", "      1  Jan01 00:00:00");
        next = text;
    }
    // The earlier files back, and nothing else beside them.
    void restore() {
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            const std::string name = e.path().filename().string();
            if (name != "house.prj" && name != "run.log") std::filesystem::remove_all(e.path());
        }
        for (const auto& f : before) write_text_file(dir.file(f.first), f.second);
    }
};

// Fails the commit's rename that moves the file aside (from it) or puts the new one in (to it),
// once.
struct RenameFails {
    static std::string& path() {
        static std::string p;
        return p;
    }
    static bool& into() {
        static bool b;
        return b;
    }
    static int hook(const char* op, const char* from, const char* to) {
        if (std::string(op) != "rename" || (into() ? to : from) != path()) return 0;
        path().clear();
        return 1;
    }
    RenameFails(const std::string& file, bool in) {
        path() = file;
        into() = in;
        file_replace_step_hook = hook;
    }
    ~RenameFails() { file_replace_step_hook = nullptr; }
};

// A rename that fails at any of the run's files, as it does on Windows while another program
// holds the file open: the run fails naming the file, every earlier file stays byte for byte
// (none new beside them), and the same run can be made again.
TEST_F(RunSet, ARenameThatFailsAtAnyOfTheRunsFilesKeepsEveryEarlierFile) {
    earlier();
    struct Case {
        const char* file;
        bool in;    // the new file's rename fails, else the earlier file's move aside
        bool held;  // held open by another program instead (Windows)
    };
    std::vector<Case> cases;
    for (const char* f : {"house.rst", "house.rpt", "house.ebw", "house.sim"}) {
        cases.push_back({f, false, false});
        cases.push_back({f, true, false});
#ifdef _WIN32
        cases.push_back({f, false, true});
#endif
    }
    cases.push_back({"house.bal", false, false});
#ifdef _WIN32
    cases.push_back({"house.bal", false, true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.held ? " held open" : c.in ? " renamed in" : " moved aside"));
        restore();
        text = next;
        int code;
        if (c.held) {
#ifdef _WIN32
            // As Results Mode holds the results: no delete sharing.
            const int held = _sopen(dir.file(c.file).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO);
            ASSERT_GE(held, 0);
            code = run();
            _close(held);
#endif
        } else {
            RenameFails fails(dir.file(c.file), c.in);
            code = run();
        }
        EXPECT_EQ(code, 2) << run_log;
        EXPECT_NE(run_log.find("error: cannot write " + dir.file(c.file)), std::string::npos) << run_log;
        EXPECT_TRUE(files() == before);
        for (const auto& f : files())
            EXPECT_TRUE(before.count(f.first) && before.at(f.first) == f.second) << f.first;
        EXPECT_EQ(run(), 0) << run_log;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.bal")));
        EXPECT_TRUE(files().at("house.sim") != before.at("house.sim"));
    }
}

// A restart run that ends inside a day writes no day's state: the restart file it began from
// stays, and the same run can be made again.
TEST_F(RunFiles, ARestartRunEndingInsideADayKeepsTheRestartFile) {
    replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
    const std::string whole = text;
    replace("Jan01 00:00:00  Jan01 24:00:00", "Jan01 00:00:00  Jan02 24:00:00");
    ASSERT_EQ(run(), 0) << run_log;
    const std::string rst = bytes_of(dir.file("house.rst"));
    text = whole;
    replace("Jan01 00:00:00  Jan01 24:00:00", "Jan03 00:00:00  Jan03 12:00:00");
    replace("      0  Jan01 00:00:00", "      1  Jan02 24:00:00");
    for (int again = 0; again < 2; again++) {
        EXPECT_EQ(run(), 0) << run_log;
        EXPECT_EQ(bytes_of(dir.file("house.rst")), rst);
    }
}

// A log that cannot be written (its disk full, the earlier log read-only, a link or a FIFO at
// the name the earlier log goes aside to while the new one is put in place): the run ends with 2
// saying so, every earlier file, the log among them, stays byte for byte with no scratch beside
// them, and the file the link leads to is neither written nor moved. Once the log can be written
// the same run puts its results and its log in place.
TEST_F(RunSet, ALogThatCannotBeWrittenFailsTheRunAndKeepsTheEarlierSet) {
    earlier();
    const std::string log_path = dir.file("house.log"), aside = log_path + ".old.tmp";
    before["house.log"] = "an earlier log\n";
    namespace fs = std::filesystem;
    enum Way { FULL_DISK, READ_ONLY, LINK, FIFO };
    struct Case {
        const char* what;
        Way way;
        std::string said;
    };
    const Case cases[] = {{"full disk at the log", FULL_DISK, log_path},
                          {"read-only log", READ_ONLY, log_path},
                          {"a link at the log's aside name", LINK, aside + ": a link stands there"},
                          {"a FIFO at the log's aside name", FIFO, aside + ": a FIFO stands there"}};
    TempDir outside;
    const std::string victim = outside.file("victim");
    const auto writable = [&](bool yes) {
        fs::permissions(log_path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        yes ? fs::perm_options::add : fs::perm_options::remove);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        write_text_file(prj, next);
        write_text_file(victim, "an outside file\n");
        if (c.way == READ_ONLY) writable(false);
        if (c.way == LINK || c.way == FIFO) {
            ASSERT_TRUE(c.way == LINK ? symlink_make(victim, aside) : fifo_make(aside));
        }
        said().clear();
        int code = -1;
        {
            WritesFail full(c.way == FULL_DISK ? "house.log" : "no such file");
            EXPECT_FALSE(fifo_waited({aside}, [&] { code = solver_program_run(prj, say); }));
        }
        if (c.way == READ_ONLY) writable(true);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(said(), std::vector<std::string>{"error: cannot write " + c.said});
        EXPECT_TRUE(read_text_file(victim) == "an outside file\n");
        if (c.way == LINK || c.way == FIFO) {
            EXPECT_EQ(disk_kind_here(aside.c_str()), c.way == LINK ? DISK_LINK : DISK_FIFO);
            fifo_remove(aside);
        }
        const std::map<std::string, std::string> now = files();
        EXPECT_TRUE(now == before);
        for (const auto& f : now)
            EXPECT_TRUE(before.count(f.first) && before.at(f.first) == f.second) << f.first;
        for (const auto& f : before) EXPECT_TRUE(now.count(f.first)) << f.first;
        said().clear();
        EXPECT_EQ(solver_program_run(prj, say), 0);
        EXPECT_TRUE(said().empty());
        EXPECT_TRUE(bytes_of(dir.file("house.sim")) != before.at("house.sim"));
        EXPECT_NE(read_text_file(log_path).find("exit code 0\n"), std::string::npos);
    }
}

// A log that cannot be written (read-only, or its disk full) with a restart file cut short:
// the restart file's fault still reaches the run's watchers, or is said, where the run is made;
// a read-only log refuses the run before the project is read.
TEST_F(RunSet, ARunsFaultIsShownWhenItsLogCannotBeWritten) {
    earlier();
    const std::string rst = dir.file("house.rst");
    for (bool read_only : {true, false}) {
        SCOPED_TRACE(read_only ? "read-only log" : "full disk at the log");
        restore();
        write_text_file(rst, before.at("house.rst").substr(0, before.at("house.rst").size() - 12));
        write_text_file(dir.file("house.log"), "an earlier log\n");
        write_text_file(prj, next);
        namespace fs = std::filesystem;
        if (read_only)
            fs::permissions(dir.file("house.log"),
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        solver_progress_reset();
        said().clear();
        int code;
        {
            WritesFail full(read_only ? "no such file" : "house.log");
            code = solver_program_run(prj, say);
        }
        if (read_only) fs::permissions(dir.file("house.log"), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(code, 2);
        std::vector<std::string> shown = solver_run_lines(0);
        shown.insert(shown.end(), said().begin(), said().end());
        std::string all;
        for (const std::string& l : shown) all += l + "\n";
        EXPECT_NE(all.find("error: cannot write " + dir.file("house.log")), std::string::npos) << all;
        EXPECT_EQ(all.find("error: the restart file " + rst) != std::string::npos, !read_only) << all;
        EXPECT_EQ(read_text_file(dir.file("house.log")), "an earlier log\n");
        EXPECT_FALSE(fs::exists(dir.file("house.log.tmp")));
    }
}

// A project file named like one of its run's own files is refused before anything is written:
// the project stays byte for byte and nothing is made beside it (the lock neither). A name that
// differs in its case only is the same file on Windows; elsewhere it is another and runs. Blanks
// and dots that end the name, which Windows drops before it opens the file, change nothing.
TEST_F(RunFiles, AProjectNamedLikeItsRunsOwnFilesIsRefused) {
#ifdef _WIN32
    const bool case_blind = true;
    const bool ends_dropped = true;  // the file made by the name ending in blanks and dots lacks them
#else
    const bool case_blind = false;
    const bool ends_dropped = false;
#endif
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {
        {"y.sim", true},       {"y.rst", true},          {"y.rpt", true},   {"y.ebw", true},
        {"y.log", true},       {"y.bal", true},          {"y.lock", true},  {"y.commit", true},
        {"y.SIM", case_blind}, {"Y.Commit", case_blind}, {"y.sim ", true},  {"y.sim.", true},
        {"y.sim . .", true},   {"y.commit ", true},      {"y.rst..", true}, {"y.SIM ", case_blind},
        {"y.lock. ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + std::string(c.name) + "\"");
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            std::filesystem::remove_all(e.path());
        const std::string project = dir.file(c.name);
        std::string on_disk = c.name;
        if (ends_dropped) on_disk.erase(on_disk.find_last_not_of(". ") + 1);
        write_text_file(project, text);
        const auto only_the_project = [&] {
            for (const auto& e : std::filesystem::directory_iterator(dir.path))
                if (e.path().filename().string() != on_disk && e.path().filename().string() != "run.log")
                    ADD_FAILURE() << e.path();
            EXPECT_EQ(bytes_of(dir.file(on_disk)), text);
        };
        said().clear();
        const int code = solver_program_run(project, say);
        const std::string refusal = "the project file " + project + " has the name of a file its run writes";
        if (!c.refused) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(bytes_of(project), text);
            continue;
        }
        EXPECT_EQ(code, 2);
        EXPECT_EQ(said(), std::vector<std::string>{"error: " + refusal});
        only_the_project();
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        EXPECT_EQ(solver_run(project.c_str(), f), 2);
        std::fclose(f);
        EXPECT_EQ(read_text_file(dir.file("run.log")), "error: " + refusal + "\n");
        only_the_project();
    }
}

// A project named like a device (which Windows opens in its place, with any extension and in
// any case) is refused naming the device, and nothing is made in its folder.
TEST_F(RunFiles, AProjectNamedLikeADeviceIsRefused) {
    struct Case {
        const char* name;
        const char* device;
    };
    const Case cases[] = {{"CON.prj", "CON"},   {"NUL.prj", "NUL"},   {"aux.prj", "AUX"},
                          {"COM1.prj", "COM1"}, {"LPT1.prj", "LPT1"}, {"PRN.prj", "PRN"},
                          {"con.x.prj", "CON"}, {"Nul .prj", "NUL"},  {"lpt9", "LPT9"},
                          {"COM0.prj", "COM0"}, {"CLOCK$.prj", "CLOCK$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = dir.file(c.name);
        const std::string refusal = "the project file " + project + " has the name of the device " + c.device;
        said().clear();
        EXPECT_EQ(solver_program_run(project, say), 2);
        EXPECT_EQ(said(), std::vector<std::string>{"error: " + refusal});
        EXPECT_TRUE(std::filesystem::is_empty(dir.path));
        std::string log_text;
        {
            TempDir logs;
            FILE* f = std::fopen(logs.file("run.log").c_str(), "w");
            EXPECT_EQ(solver_run(project.c_str(), f), 2);
            std::fclose(f);
            log_text = read_text_file(logs.file("run.log"));
        }
        EXPECT_EQ(log_text, "error: " + refusal + "\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path));
    }
    // LPT10 and a name that only starts like a device are files like any other.
    for (const char* name : {"LPT10.prj", "CONSOLE.prj", "nully.prj"})
        EXPECT_EQ(run_project_name_refusal(dir.file(name)), "") << name;
}

// A project whose path fits while its run's longest names (a results file's aside name
// <project>.sim.old.tmp) would not, past the limit of a path (259 letters, Windows' own), is
// refused before anything is written; one a few letters shorter runs.
TEST_F(RunFiles, AProjectPathTooLongForTheRunsFilesIsRefused) {
    namespace fs = std::filesystem;
    // The project x.prj in a folder that gives its path the length.
    const auto project_of = [&](size_t length) {
        const fs::path folder = dir.path / std::string(length - dir.path.string().size() - 7, 'f');
        fs::create_directories(folder);
        return (folder / "x.prj").string();
    };
    struct Case {
        size_t length;
        bool refused;
    };
    const Case cases[] = {{255, true}, {252, true}, {247, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        const std::string project = project_of(c.length);
        ASSERT_EQ(project.size(), c.length);
        write_text_file(project, text);
        said().clear();
        const int code = solver_program_run(project, say);
        const fs::path folder = fs::path(project).parent_path();
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(folder)) beside.push_back(e.path().filename().string());
        if (!c.refused) {
            EXPECT_EQ(code, 0) << read_text_file(run_project_base(project) + ".log");
            EXPECT_GT(beside.size(), 1u);
            continue;
        }
        EXPECT_EQ(code, 2);
        ASSERT_EQ(said().size(), 1u);
        EXPECT_EQ(
            said()[0].rfind("error: the project path " + project + " is too long for the run's files (", 0),
            0u)
            << said()[0];
        EXPECT_EQ(beside, std::vector<std::string>{fs::path(project).filename().string()});
        EXPECT_EQ(bytes_of(project), text);
    }
}

// A journal that cannot be read (damaged), or one no commit writes (naming no file while files
// stand aside, or the results file twice, the second time in another folder), beside a killed
// run's earlier files set aside: the next run puts back each earlier file that is missing, says
// so in its log with what is wrong with the journal, and restarts from the restart file put
// back; the file of the other folder stays.
TEST_F(RunSet, AJournalThatCannotBeReadLeavesNoEarlierFileAside) {
    earlier();
    namespace fs = std::filesystem;
    TempDir other;
    const std::string sim = dir.file("house.sim"), journal = dir.file("house.commit");
    const struct {
        std::string text, fault;
    } cases[] = {
        {"undo\n11 " + sim, "could not be read"},
        {"undo\nend 0\n", "does not name the earlier file " + sim + ".old.tmp set aside"},
        {"undo\n11 " + sim + "\n01 " + other.file("house.sim") + "\nend 2\n",
         "names " + other.file("house.sim") + ", a file outside its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        for (const char* name : {"house.sim", "house.rst", "house.ebw"})
            fs::rename(dir.file(name), dir.file(std::string(name) + ".old.tmp"));
        write_text_file(journal, c.text);
        write_text_file(other.file("house.sim"), "outside\n");
        text = next;
        ASSERT_EQ(run(), 0) << run_log;
        const std::string lead = "WARNING: the commit journal " + journal + " " + c.fault + ": ";
        for (const char* name : {"house.sim", "house.rst", "house.ebw"}) {
            const std::string line =
                lead + dir.file(name) + " put back from " + dir.file(std::string(name) + ".old.tmp") + "\n";
            EXPECT_NE(run_log.find(line), std::string::npos) << line << run_log;
        }
        EXPECT_NE(run_log.find(lead + "removed\n"), std::string::npos) << run_log;
        EXPECT_NE(run_log.find("restart from the end of day 1"), std::string::npos) << run_log;
        for (const auto& f : files()) EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(read_text_file(other.file("house.sim")), "outside\n");
    }
}

// A folder at a name the run writes through (a file's scratch, the name its earlier file goes
// aside to, the journal's scratch): the run fails naming that folder, and every earlier file
// stays byte for byte.
TEST_F(RunSet, AFolderInTheWayOfARunsFileIsNamed) {
    earlier();
    for (const char* name :
         {"house.sim.tmp", "house.rst.tmp", "house.rpt.tmp", "house.ebw.tmp", "house.sim.old.tmp",
          "house.rst.old.tmp", "house.bal.old.tmp", "house.commit.tmp"}) {
        SCOPED_TRACE(name);
        restore();
        std::filesystem::create_directory(dir.file(name));
        text = next;
        EXPECT_EQ(run(), 2);
        EXPECT_NE(run_log.find("error: cannot write " + dir.file(name) + ": a folder stands there\n"),
                  std::string::npos)
            << run_log;
        std::filesystem::remove(dir.file(name));
        EXPECT_TRUE(files() == before);
    }
}

// The editor's mend before a run, on a project whose lock it does not get: nothing is touched,
// and the project is said to be in use where a solver holds it, or the entry at the lock's name
// named where it is no file (a folder, a link, a FIFO; under Wine too, the file a link leads to
// kept). Where no lock can be made at all nothing is touched either, without a word; with the
// lock the killed run's commit is undone.
TEST_F(RunSet, TheEditorsMendWithoutTheLockTouchesNothing) {
    earlier();
    namespace fs = std::filesystem;
    const std::string lock_path = dir.file("house.lock");
    // A run killed with the results aside and new scratch files.
    const auto killed = [&] {
        restore();
        fs::rename(dir.file("house.sim"), dir.file("house.sim.old.tmp"));
        write_text_file(dir.file("house.commit"), "undo\n11 " + dir.file("house.sim") + "\nend 1\n");
        write_text_file(dir.file("house.rst.tmp"), "scratch");
        write_text_file(dir.file("house.log.tmp"), "scratch");
    };
    // What stands at the lock's name: a lock a solver holds, or a lock file that may not be
    // opened (a folder, a link to a file outside the folder or to none, a FIFO), named.
    enum Lock { HELD, FOLDER, LINK, DANGLING, FIFO };
    struct Case {
        const char* what;
        Lock lock;
        const char* said;
    };
    const Case cases[] = {{"held", HELD, "The project is in use: "},
                          {"a folder", FOLDER, " Failed to open "},
                          {"a link", LINK, " Failed to open "},
                          {"a link leading nowhere", DANGLING, " Failed to open "},
                          {"a FIFO", FIFO, " Failed to open "}};
    const char* const kind_said[] = {"", ": a folder stands there", ": a link stands there", ": a link stands there",
                                     ": a FIFO stands there"};
    TempDir outside;
    const std::string victim = outside.file("victim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        killed();
        write_text_file(victim, "outside\n");
        FileLock other;
        bool made = true;
        if (c.lock == HELD) made = other.take(lock_path) == FileLock::TAKEN;
        if (c.lock == FOLDER) made = fs::create_directory(lock_path);
        if (c.lock == LINK || c.lock == DANGLING) made = symlink_make(c.lock == LINK ? victim : outside.file("nowhere"), lock_path);
        if (c.lock == FIFO) made = fifo_make(lock_path);
        ASSERT_TRUE(made);
        std::map<std::string, std::string> left = files();
        error_report(ERR_COUNT_RESET, "", 0, "");
        const std::string before_log = log.text();
        EXPECT_EQ(run_scratch_clear(prj.c_str()), 1);
        EXPECT_TRUE(files() == left);
        EXPECT_EQ(errors(), 1);
        const std::string said = log.text().substr(before_log.size());
        EXPECT_NE(said.find(c.said + lock_path + kind_said[c.lock]), std::string::npos) << said;
        EXPECT_EQ(read_text_file(victim), "outside\n");
        other.release();
        if (c.lock == FOLDER)
            fs::remove(lock_path);
        else if (c.lock != HELD)
            fifo_remove(lock_path);
    }
    killed();
    const std::map<std::string, std::string> left = files();
    EXPECT_EQ(run_scratch_clear(dir.file("no such folder/house.prj").c_str()), 2);
    EXPECT_TRUE(files() == left);
    error_report(ERR_COUNT_RESET, "", 0, "");
    EXPECT_EQ(run_scratch_clear(prj.c_str()), 0);
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(files() == before);
}

// A link (to a file outside the folder, or leading nowhere) or a FIFO at any name of the run's
// own (a file's scratch, the name an earlier file goes aside to, the journal and its scratch,
// the log's scratch and aside name, the lock): under Wine too, where a Unix link shows as its
// file and the system's removal takes that file, it is never removed, opened nor written
// through. The run is refused naming the entry and what it is, and every earlier file stays byte
// for byte: its log too where the entry stops the log (its scratch, the lock) or the commit that
// puts the log in place with the results (the error then said); a scratch met while the run
// writes leaves the failed run's log saying so.
void RunSet::entries_in_the_way(const std::vector<std::string>& names) {
    earlier();
    before["house.log"] = "an earlier log\n";
    TempDir outside;
    const std::string victim = outside.file("victim"), nowhere = outside.file("nowhere");
    // CASED: a link to the file of the same folder whose name differs only in case (which Wine
    // took for the name itself).
    enum Make { LINK, DANGLING, FIFO, CASED };
    const char* const made_said[] = {"a link", "a link", "a FIFO", "a link"};
    for (const std::string& name : names)
        for (Make make : {LINK, DANGLING, FIFO, CASED}) {
            SCOPED_TRACE(name + " " + made_said[make] + (make == DANGLING ? " leading nowhere" : "") +
                         (make == CASED ? " in capitals" : ""));
            restore();
            std::string upper = name;
            for (char& ch : upper) ch = (char)std::toupper((unsigned char)ch);
            const std::string victim = make == CASED ? dir.file(upper) : outside.file("victim");
            write_text_file(victim, "outside\n");
            write_text_file(prj, next);
            const std::string at = dir.file(name);
            ASSERT_TRUE(make == FIFO ? fifo_make(at) : symlink_make(make == DANGLING ? nowhere : victim, at));
            said().clear();
            const int code = solver_program_run(prj, say);
            const std::string error = "error: cannot write " + at + ": " + made_said[make] + " stands there";
            // A results file's scratch is met while the run writes, before its log is closed.
            bool met_writing = false;
            for (const char* scratch : {"house.sim.tmp", "house.rst.tmp", "house.rpt.tmp", "house.ebw.tmp"})
                met_writing = met_writing || name == scratch;
            if (met_writing) {
                EXPECT_TRUE(said().empty()) << said()[0];
                EXPECT_NE(read_text_file(dir.file("house.log")).find(error + "\n"), std::string::npos)
                    << read_text_file(dir.file("house.log"));
            } else {
                EXPECT_EQ(said(), std::vector<std::string>{error});
            }
            EXPECT_EQ(code, 2);
            EXPECT_EQ(disk_kind_here(at.c_str()), make == FIFO ? DISK_FIFO : DISK_LINK);
            // Not EXPECT_EQ: results written there would be binary.
            EXPECT_TRUE(read_text_file(victim) == "outside\n");
            EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
            fifo_remove(at);
            if (make == CASED) std::filesystem::remove(victim);
            std::map<std::string, std::string> now = files();
            if (met_writing) now["house.log"] = before.at("house.log");
            EXPECT_TRUE(now == before);
            for (const auto& f : now)
                EXPECT_TRUE(before.count(f.first) && before.at(f.first) == f.second) << f.first;
            for (const auto& f : before) EXPECT_TRUE(now.count(f.first)) << f.first;
        }
}

TEST_F(RunSet, AnEntryInTheWayAtAResultsScratchIsNamedAndKept) {
    entries_in_the_way({"house.sim.tmp", "house.rst.tmp", "house.rpt.tmp"});
}

TEST_F(RunSet, AnEntryInTheWayAtTheExposuresOrLogsScratchOrTheLockIsNamedAndKept) {
    entries_in_the_way({"house.ebw.tmp", "house.log.tmp", "house.lock"});
}

TEST_F(RunSet, AnEntryInTheWayAtTheResultsOrRestartsAsideNameIsNamedAndKept) {
    entries_in_the_way({"house.sim.old.tmp", "house.rst.old.tmp"});
}

TEST_F(RunSet, AnEntryInTheWayAtTheLogsAsideNameIsNamedAndKept) {
    entries_in_the_way({"house.log.old.tmp", "house.rpt.old.tmp"});
}

TEST_F(RunSet, AnEntryInTheWayAtTheExposuresOrBalancesAsideNameIsNamedAndKept) {
    entries_in_the_way({"house.ebw.old.tmp", "house.bal.old.tmp"});
}

TEST_F(RunSet, AnEntryInTheWayAtTheJournalOrItsScratchIsNamedAndKept) {
    entries_in_the_way({"house.commit", "house.commit.tmp"});
}

// A racer swaps the scratch of the results or of the restart file between the file the run writes
// and a link to a file outside the folder while runs repeat: a run either puts its whole set in
// place or fails naming the scratch, the earlier set kept; the file outside is never moved nor
// written, and no link ever stands at a result's own name.
TEST_F(RunSet, ALinkSwappedInAtAScratchNameCostsNothingOutside) {
    earlier();
    // The next day from the start, the same run each time.
    std::string again = next;
    const std::string restarted = "      1  Jan01 00:00:00";
    again.replace(again.find(restarted), restarted.size(), "      0  Jan01 00:00:00");
    write_text_file(prj, again);
    ASSERT_EQ(solver_program_run(prj, say), 0);
    const std::map<std::string, std::string> fresh = files();
    ASSERT_NE(fresh.at("house.sim"), before.at("house.sim"));
#ifdef _WIN32
    const int rounds = 6;
#else
    const int rounds = 16;
#endif
    TempDir outside;
    const std::string victim = outside.file("victim");
    for (const std::string name : {"house.sim.tmp", "house.rst.tmp"}) {
        SCOPED_TRACE(name);
        restore();
        write_text_file(victim, "outside\n");
        int put = 0, refused = 0, swaps = 0;
        {
            ScratchSwapper racer(dir.path.string(), name, victim);
            for (int k = 0; k < rounds; k++) {
                said().clear();
                const int code = solver_program_run(prj, say);
                EXPECT_TRUE(code == 0 || code == 2) << code;
                (code == 0 ? put : refused)++;
                ASSERT_TRUE(read_text_file(victim) == "outside\n") << k;
                for (const char* file : {"house.sim", "house.rst"})
                    ASSERT_EQ(disk_kind_here(dir.file(file).c_str()), DISK_FILE) << file << " " << k;
                // All the new files or all the earlier ones.
                const bool now = bytes_of(dir.file("house.sim")) == fresh.at("house.sim");
                EXPECT_TRUE(now || bytes_of(dir.file("house.sim")) == before.at("house.sim")) << k;
                for (const char* file : {"house.rst", "house.rpt", "house.ebw"})
                    EXPECT_TRUE(bytes_of(dir.file(file)) == (now ? fresh : before).at(file))
                        << file << " " << k;
            }
            swaps = racer.stop();
        }
        std::printf("%s: %d runs put in place, %d refused, %d swaps\n", name.c_str(), put, refused, swaps);
        EXPECT_GT(swaps, 0);
        EXPECT_TRUE(read_text_file(victim) == "outside\n");
    }
}

#ifndef _WIN32
// Ends the process at the commit's step numbered `at`, as a kill would.
struct KillAt {
    static int& count() {
        static int n;
        return n;
    }
    static int& at() {
        static int n;
        return n;
    }
    static int hook(const char*, const char*, const char*) {
        if (++count() == at()) std::_Exit(0);
        return 0;
    }
    explicit KillAt(int step) {
        count() = 0;
        at() = step;
        file_replace_step_hook = hook;
    }
    ~KillAt() { file_replace_step_hook = nullptr; }
};

// A run killed at any step of putting its files in place: the editor, before it starts the
// next run, mends the files to the whole earlier set or the whole new one; on the earlier set the
// run is then made again.
TEST_F(RunSet, ARunKilledWhileItsFilesArePutInPlaceIsMendedToAWholeSet) {
    earlier();
    text = next;
    ASSERT_EQ(run(), 0) << run_log;
    const std::map<std::string, std::string> after = files();
    bool finished = false;
    int earlier_sets = 0, new_sets = 0;
    for (int k = 1; !finished && k < 100; k++) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        restore();
        write_text_file(prj, next);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillAt kill(k);
            FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
            const int code = solver_run(prj.c_str(), f);
            std::_Exit(code == 0 ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 3;
        if (!finished) ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(run_scratch_clear(prj.c_str()), 0);
        const std::map<std::string, std::string> now = files();
        EXPECT_TRUE(now == before || now == after);
        earlier_sets += now == before;
        new_sets += now == after;
        // On the earlier files (its restart file among them) the run is made again.
        if (now == before) {
            EXPECT_EQ(run(), 0) << run_log;
            EXPECT_TRUE(files() == after);
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(earlier_sets, 1);
    EXPECT_GT(new_sets, 1);
}
#endif

#ifndef _WIN32
// The solver program with "-w" on the project, its console (stdout) or its errors (stderr) in
// the pipe's writing end.
pid_t solver_start(const std::string& prj, int out, int to) {
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, to);
        execl(VORODID_SOLVER_EXE, "DEDUVAV2", prj.c_str(), "-w", (char*)nullptr);
        _exit(127);
    }
    close(out);
    return child;
}

// Two solver programs on one project: the second is refused at once with exit code 2 and its
// error on the console while the first goes on; the first, stopped, leaves the earlier results
// whole, no scratch and its own log, which the second did not touch.
TEST(SolverProgramTwice, ASecondRunOnAProjectARunHoldsIsRefused) {
    TempDir dir;
    const std::string prj = dir.file("house.prj");
    ASSERT_TRUE(house_year_write(prj, true));
    write_text_file(dir.file("house.sim"), "earlier results");
    int lines_pipe[2], error_pipe[2];
    ASSERT_EQ(pipe(lines_pipe), 0);
    const pid_t first = solver_start(prj, lines_pipe[1], 1);
    ASSERT_GT(first, 0);
    FILE* lines = fdopen(lines_pipe[0], "r");
    char line[256];
    ASSERT_TRUE(std::fgets(line, sizeof line, lines));  // the first is stepping
    ASSERT_EQ(pipe(error_pipe), 0);
    const pid_t second = solver_start(prj, error_pipe[1], 2);
    ASSERT_GT(second, 0);
    std::string errors;
    for (ssize_t n; (n = read(error_pipe[0], line, sizeof line)) > 0;) errors.append(line, (size_t)n);
    close(error_pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(errors, "error: another run of the solver is simulating " + prj + "\n");
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0);  // still running
    kill(first, SIGINT);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    std::fclose(lines);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_text_file(dir.file("house.sim")), "earlier results");
    const std::string log_text = read_text_file(dir.file("house.log"));
    EXPECT_NE(log_text.find("simulation stopped by the user"), std::string::npos) << log_text;
    EXPECT_EQ(log_text.find("another run"), std::string::npos) << log_text;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.lock")));
}

// Two solver programs given one older project at the same moment: each refuses it for its version
// on its console, in every round, whichever holds the project; the project stays as it was.
TEST(SolverProgramTwice, TwoRunsOnOneOlderProjectEachRefuseItForItsVersion) {
    TempDir dir;
    const std::string old = dir.file("old.prj");
    const std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/house_10.prj");
    write_text_file(old, text);
    const std::string refusal =
        "error: " + old +
        " is a project of VorodiD 1.0, an older version: open it in VorodiD and save it to run it\n";
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE(round);
        int pipes[2][2];
        pid_t runs[2];
        for (int k = 0; k < 2; k++) {
            ASSERT_EQ(pipe(pipes[k]), 0);
            // Its console and its errors both.
            runs[k] = fork();
            if (runs[k] == 0) {
                dup2(pipes[k][1], 1);
                dup2(pipes[k][1], 2);
                execl(VORODID_SOLVER_EXE, "DEDUVAV2", old.c_str(), "-w", (char*)nullptr);
                _exit(127);
            }
            ASSERT_GT(runs[k], 0);
            close(pipes[k][1]);
        }
        for (int k = 0; k < 2; k++) {
            std::string shown;
            char block[256];
            for (ssize_t n; (n = read(pipes[k][0], block, sizeof block)) > 0;) shown.append(block, (size_t)n);
            std::string errors;
            std::istringstream lines(shown);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("error:", 0) == 0) errors += line + "\n";
            close(pipes[k][0]);
            int status = 0;
            ASSERT_EQ(waitpid(runs[k], &status, 0), runs[k]);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 2);
            EXPECT_EQ(errors, refusal) << shown;
        }
        EXPECT_EQ(read_text_file(old), text);
    }
}
#endif

}  // namespace
