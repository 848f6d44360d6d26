// Whole-file replacement: the file is replaced only by a complete scratch, keeps its permissions,
// a read-only file is refused and left alone, symbolic links are followed (the link stays),
// and a failed write leaves the old file and no scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FifoPath.h"
#include "SwapRace.h"
#include "TestSupport.h"
#include "WriteFailure.h"
#include "core/Disk.h"
#include "core/FileReplace.h"

namespace {

namespace fs = std::filesystem;

struct FileReplaceTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    // Writes text to path through a replacement; the result of the close (-1: not opened).
    int replace(const std::string& path, const std::string& text) {
        FileReplace r;
        FILE* f = file_replace_open(path.c_str(), "w", &r);
        if (!f) return -1;
        std::fputs(text.c_str(), f);
        return file_replace_close(&r);
    }
    // No scratch file is left in the folder.
    void expect_no_scratch() {
        for (const auto& entry : fs::directory_iterator(dir.path))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
};

TEST_F(FileReplaceTest, ReplacesAWholeFileOrMakesANewOne) {
    const std::string path = dir.file("a.cfg");
    EXPECT_EQ(replace(path, "new file\n"), 0);
    EXPECT_EQ(read_text_file(path), "new file\n");
    write_text_file(path, "an old and much longer text\n");
    EXPECT_EQ(replace(path, "short\n"), 0);
    EXPECT_EQ(read_text_file(path), "short\n");
    EXPECT_EQ(errors(), 0);
    expect_no_scratch();
}

// A read-only file is not replaced (the rename would have done it without a word).
TEST_F(FileReplaceTest, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = dir.file("ro.cfg");
    write_text_file(path, "kept\n");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(replace(path, "lost\n"), -1);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_text_file(path), "kept\n");
    expect_no_scratch();
}

// The scratch file of a save that was killed is removed by the next save, even one that is
// refused; anything but a plain file of that name is left alone.
TEST_F(FileReplaceTest, ScratchOfAKilledSaveGoesAtTheNextSave) {
    const std::string path = dir.file("p.prj");
    write_text_file(path, "old\n");
    write_text_file(path + ".tmp", "half a save");
    EXPECT_EQ(replace(path, "new\n"), 0);
    EXPECT_EQ(read_text_file(path), "new\n");
    expect_no_scratch();

    write_text_file(path + ".tmp", "half a save");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(replace(path, "lost\n"), -1);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    expect_no_scratch();

    fs::create_directory(path + ".tmp");
    FileReplace r;
    EXPECT_EQ(file_replace_prepare(path.c_str(), &r), 0);
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
    fs::remove(path + ".tmp");
}

TEST_F(FileReplaceTest, FailedWriteKeepsTheOldFile) {
    const std::string path = dir.file("full.cfg");
    write_text_file(path, "kept\n");
    {
        WritesFail full;
        EXPECT_EQ(replace(path, std::string(100000, 'x')), 1);
    }
    EXPECT_EQ(read_text_file(path), "kept\n");
    EXPECT_NE(log.text().find(" Failed to write " + path), std::string::npos) << log.text();
    EXPECT_EQ(errors(), 1);
    expect_no_scratch();
}

#ifndef _WIN32
TEST_F(FileReplaceTest, PermissionsAreKept) {
    const std::string path = dir.file("mode.cfg");
    write_text_file(path, "old\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(replace(path, "new\n"), 0);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Links, absolute and relative, in a chain: the file at the end is replaced, the links stay;
// a link to a file not yet there makes that file; a loop is refused.
TEST_F(FileReplaceTest, SymbolicLinksAreFollowed) {
    fs::create_directories(dir.path / "real");
    const std::string real = dir.file("real/p.prj");
    write_text_file(real, "old\n");
    fs::create_symlink(real, dir.path / "abs.prj");
    fs::create_symlink("real/p.prj", dir.path / "rel.prj");
    fs::create_symlink("abs.prj", dir.path / "chain.prj");
    for (const char* link : {"abs.prj", "rel.prj", "chain.prj"}) {
        SCOPED_TRACE(link);
        const std::string text = std::string("through ") + link + "\n";
        EXPECT_EQ(replace(dir.file(link), text), 0);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / link)));
        EXPECT_EQ(read_text_file(real), text);
    }
    fs::create_symlink("real/new.prj", dir.path / "dangling.prj");
    EXPECT_EQ(replace(dir.file("dangling.prj"), "made\n"), 0);
    EXPECT_EQ(read_text_file(dir.file("real/new.prj")), "made\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "dangling.prj")));

    fs::create_symlink("loop2.prj", dir.path / "loop1.prj");
    fs::create_symlink("loop1.prj", dir.path / "loop2.prj");
    EXPECT_EQ(replace(dir.file("loop1.prj"), "x\n"), -1);
    EXPECT_EQ(errors(), 0);
    expect_no_scratch();
}

TEST_F(FileReplaceTest, LinkToAReadOnlyFileIsRefused) {
    const std::string real = dir.file("ro.prj");
    write_text_file(real, "kept\n");
    fs::permissions(real, fs::perms::owner_read);
    fs::create_symlink(real, dir.path / "link.prj");
    EXPECT_EQ(replace(dir.file("link.prj"), "lost\n"), -1);
    EXPECT_EQ(read_text_file(real), "kept\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "link.prj")));
}
#endif

}  // namespace

namespace {

// A set of files is put in place only together, by its commit: until then, and when one of its
// writes fails, every file stays as it was and the scratch files go; a file named to go is
// removed only by the commit.
TEST_F(FileReplaceTest, ASetOfFilesIsPutInPlaceOnlyTogether) {
    struct Case {
        const char* what;
        const char* failing;  // the file whose writes fail, "" none
        bool commit;
        bool replaced;
    };
    const Case cases[] = {
        {"committed", "", true, true},
        {"not committed", "", false, false},
        {"a write of the second file fails", "b.out", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_text_file(dir.file("a.out"), "old a\n");
        write_text_file(dir.file("b.out"), "old b\n");
        write_text_file(dir.file("c.out"), "old c\n");
        {
            WritesFail full(*c.failing ? c.failing : "no such file");
            FileReplaceSet set;
            FILE* a = set.open(dir.file("a.out"), "w");
            FILE* b = set.open(dir.file("b.out"), "w");
            ASSERT_TRUE(a && b);
            set.remove_at_commit(dir.file("c.out"));
            std::fputs("new a\n", a);
            std::fputs("new b\n", b);
            EXPECT_EQ(set.close(b), *c.failing ? 1 : 0);
            EXPECT_EQ(set.close(a), 0);
            EXPECT_EQ(read_text_file(dir.file("a.out")), "old a\n");  // nothing before the commit
            if (c.commit) {
                EXPECT_EQ(set.commit(), 0);
            }
        }
        EXPECT_EQ(read_text_file(dir.file("a.out")), c.replaced ? "new a\n" : "old a\n");
        EXPECT_EQ(read_text_file(dir.file("b.out")), c.replaced ? "new b\n" : "old b\n");
        EXPECT_EQ(fs::exists(dir.file("c.out")), !c.replaced);
        expect_no_scratch();
    }
}

}  // namespace

namespace {

// A set of four files: a.out and b.out replaced, c.out new, d.out named to go; the journal
// beside them.
struct SetCommit : FileReplaceTest {
    const std::vector<std::string> names = {"a.out", "b.out", "c.out", "d.out"};
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        for (const std::string& n : names) out.push_back(dir.file(n));
        return out;
    }
    std::string journal() { return dir.file("x.commit"); }
    // The earlier files, and the set's scratch files written and closed.
    void prepare(FileReplaceSet* set) {
        fs::remove(dir.file("c.out"));
        write_text_file(dir.file("a.out"), "old a\n");
        write_text_file(dir.file("b.out"), "old b\n");
        write_text_file(dir.file("d.out"), "old d\n");
        for (const char* n : {"a.out", "b.out", "c.out"}) {
            FILE* f = set->open(dir.file(n), "w");
            ASSERT_TRUE(f) << n;
            std::fprintf(f, "new %c\n", n[0]);
            ASSERT_EQ(set->close(f), 0);
        }
        set->remove_at_commit(dir.file("d.out"));
    }
    // Every file as before the commit, or every file new; nothing else beside them.
    void expect_whole(bool fresh) {
        EXPECT_EQ(read_text_file(dir.file("a.out")), fresh ? "new a\n" : "old a\n");
        EXPECT_EQ(read_text_file(dir.file("b.out")), fresh ? "new b\n" : "old b\n");
        EXPECT_EQ(fs::exists(dir.file("c.out")), fresh);
        if (fresh) EXPECT_EQ(read_text_file(dir.file("c.out")), "new c\n");
        EXPECT_EQ(fs::exists(dir.file("d.out")), !fresh);
        if (!fresh) EXPECT_EQ(read_text_file(dir.file("d.out")), "old d\n");
        EXPECT_FALSE(fs::exists(journal()));
        expect_no_scratch();
    }
    // Whether the set's files are the new ones (a.out tells).
    bool fresh() { return read_text_file(dir.file("a.out")) == "new a\n"; }
    // The folder as a commit killed after b.out came in left it: a.out and d.out aside, b.out
    // new beside its earlier file aside.
    void killed_after_b() {
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
        write_text_file(dir.file("a.out.old.tmp"), "old a\n");
        write_text_file(dir.file("b.out.old.tmp"), "old b\n");
        write_text_file(dir.file("b.out"), "new b\n");
        write_text_file(dir.file("d.out.old.tmp"), "old d\n");
    }
};

// Counts the steps of a commit; the step numbered `at` fails, or (with `stop`) ends the process
// as a kill would.
struct Steps {
    static int count, at;
    static bool stop;
    static std::string failed;  // the set's file of the failed step
    static int hook(const char* op, const char* from, const char* to) {
        if (++count != at) return 0;
        if (stop) std::_Exit(0);
        std::string name = std::string(op) == "remove" ? from : to;
        const std::string aside = ".old.tmp";
        if (name.size() > aside.size() && name.compare(name.size() - aside.size(), aside.size(), aside) == 0)
            name = from;
        failed = name;
        return 1;
    }
    explicit Steps(int fail_at, bool kill = false) {
        count = 0;
        at = fail_at;
        stop = kill;
        failed.clear();
        file_replace_step_hook = hook;
    }
    ~Steps() { file_replace_step_hook = nullptr; }
};
int Steps::count = 0, Steps::at = 0;
bool Steps::stop = false;
std::string Steps::failed;

// Whatever step of the commit fails (a file moved aside, a scratch renamed in, the journal
// written, an earlier file removed), the files are all the earlier or all the new ones, and a
// commit that fails names the file it failed at.
TEST_F(SetCommit, AFailingStepLeavesTheEarlierFilesOrTheNewOnes) {
    int steps = 0;
    {
        FileReplaceSet set(journal());
        prepare(&set);
        Steps count(-1);
        ASSERT_EQ(set.commit(), 0);
        steps = Steps::count;
        expect_whole(true);
    }
    ASSERT_GE(steps, 8);
    for (int k = 1; k <= steps; k++) {
        SCOPED_TRACE("failing step " + std::to_string(k));
        std::string failed;
        int result;
        {
            FileReplaceSet set(journal());
            prepare(&set);
            Steps fail(k);
            result = set.commit(&failed);
            if (result != 0) {
                EXPECT_EQ(failed, Steps::failed);
                EXPECT_FALSE(fresh());
            }
        }
        // An earlier file that could not be removed goes at the mend.
        EXPECT_EQ(file_replace_set_mend(journal(), paths()), 0);
        expect_whole(result == 0);
    }
}

// A folder in the place of a file the set writes or of a file it removes: the commit fails
// naming it, every file as it was.
TEST_F(SetCommit, AFolderInAFilesPlaceStopsTheCommitAndKeepsTheEarlierFiles) {
    for (const char* name : {"a.out", "b.out", "c.out"}) {
        SCOPED_TRACE(name);
        FileReplaceSet set(journal());
        prepare(&set);
        fs::remove(dir.file(name));
        fs::create_directory(dir.file(name));
        std::string failed;
        EXPECT_EQ(set.commit(&failed), 1);
        EXPECT_EQ(failed, dir.file(name));
        EXPECT_TRUE(fs::is_directory(dir.file(name)));
        fs::remove(dir.file(name));
        if (std::string(name) != "c.out")
            write_text_file(dir.file(name), std::string("old ") + name[0] + "\n");
        expect_whole(false);
    }
}

#ifndef _WIN32
// A commit killed at any of its steps is mended: the files are all the earlier or all the new
// ones, and no scratch or journal is left.
TEST_F(SetCommit, ACommitKilledAtAnyStepIsMendedToAWholeSet) {
    bool finished = false, was_fresh = false;
    for (int k = 1; !finished && k < 100; k++) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileReplaceSet set(journal());
            prepare(&set);
            Steps kill(k, true);
            const int result = set.commit();
            _exit(result == 0 ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 3;
        if (!finished) ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(file_replace_set_mend(journal(), paths()), 0);
        expect_whole(fresh());
        // Up to a step the earlier files come back, from it on the new ones stay.
        if (was_fresh) EXPECT_TRUE(fresh());
        was_fresh = fresh();
    }
    EXPECT_TRUE(finished);
}
#endif

// A journal that names files the caller does not give is not followed; one that is not a
// journal is dropped.
TEST_F(SetCommit, TheMendTouchesOnlyTheCallersFiles) {
    write_text_file(dir.file("a.out"), "kept\n");
    write_text_file(dir.file("a.out.old.tmp"), "other\n");
    write_text_file(journal(), "undo\n10 " + dir.file("a.out") + "\n01 " + dir.file("b.out") + "\nend 2\n");
    write_text_file(dir.file("b.out"), "kept b\n");
    EXPECT_EQ(file_replace_set_mend(journal(), {dir.file("c.out")}), 0);
    EXPECT_EQ(read_text_file(dir.file("a.out")), "kept\n");
    EXPECT_EQ(read_text_file(dir.file("b.out")), "kept b\n");
    EXPECT_FALSE(fs::exists(journal()));
    fs::remove(dir.file("a.out.old.tmp"));
    write_text_file(journal(), "not a journal");
    EXPECT_EQ(file_replace_set_mend(journal(), paths()), 0);
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(read_text_file(dir.file("a.out")), "kept\n");
}

// A journal whose names differ from the caller's in their case only: on Windows they are the
// same files and the killed commit is undone or finished; elsewhere they are other files, and
// the caller's earlier files aside, which the journal does not name, are kept.
TEST_F(SetCommit, TheMendComparesTheJournalsNamesAsTheFileSystemDoes) {
#ifdef _WIN32
    const bool same = true;
#else
    const bool same = false;
#endif
    struct Case {
        const char* state;
        const char* spelt;  // the journal's spelling of a, b, c
    };
    const Case cases[] = {
        {"undo", "A.OUT B.OUT C.OUT"},
        {"undo", "a.OUT b.Out C.out"},
        {"done", "A.OUT B.OUT C.OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.spelt);
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
        const std::string spelt = c.spelt;
        const std::string A = spelt.substr(0, 5), B = spelt.substr(6, 5), C = spelt.substr(12, 5);
        // Killed after b.out and c.out came in, a.out still aside.
        write_text_file(dir.file("a.out.old.tmp"), "old a\n");
        write_text_file(dir.file("b.out.old.tmp"), "old b\n");
        write_text_file(dir.file("b.out"), "new b\n");
        write_text_file(dir.file("c.out"), "new c\n");
        if (std::string(c.state) == "done") write_text_file(dir.file("a.out"), "new a\n");
        write_text_file(journal(), std::string(c.state) + "\n11 " + dir.file(A) + "\n11 " + dir.file(B) +
                                       "\n01 " + dir.file(C) + "\nend 3\n");
        EXPECT_EQ(file_replace_set_mend(journal(), {dir.file("a.out"), dir.file("b.out"), dir.file("c.out")}),
                  0);
        EXPECT_FALSE(fs::exists(journal()));
        const bool fresh = std::string(c.state) == "done";
        if (!same) {
            // The earlier files aside are none the journal names: they are kept, not left for
            // the next commit to remove.
            EXPECT_EQ(read_text_file(dir.file(fresh ? "a.out.old" : "a.out")), "old a\n");
            EXPECT_EQ(read_text_file(dir.file("b.out.old")), "old b\n");
            EXPECT_EQ(read_text_file(dir.file("b.out")), "new b\n");
            expect_no_scratch();
            continue;
        }
        EXPECT_EQ(read_text_file(dir.file("a.out")), fresh ? "new a\n" : "old a\n");
        EXPECT_EQ(read_text_file(dir.file("b.out")), fresh ? "new b\n" : "old b\n");
        EXPECT_EQ(fs::exists(dir.file("c.out")), fresh);
        expect_no_scratch();
    }
}

// A journal that does not read whole decides nothing: each file of the set that is missing
// while its earlier file stands aside is put back, the earlier file of one that is there is kept
// beside it at a name no commit takes, and the mend says what it did.
TEST_F(SetCommit, AJournalThatDoesNotReadWholePutsBackTheMissingFiles) {
    const std::string whole = "undo\n11 " + dir.file("a.out") + "\n11 " + dir.file("b.out") + "\n01 " +
                              dir.file("c.out") + "\n10 " + dir.file("d.out") + "\nend 4\n";
    const std::string damages[] = {
        "",
        "not a journal",
        whole.substr(0, whole.size() - 1),
        whole.substr(0, 20),
        whole.substr(0, whole.find("\n10 ") + 1),
        "und0" + whole.substr(4),
        "undo\n1x " + dir.file("a.out") + "\nend 1\n",
        "undo\n11 " + dir.file("a.out") + "\nend 2\n",
        whole + "11 " + dir.file("a.out") + "\n",
    };
    for (const std::string& text : damages) {
        SCOPED_TRACE(text);
        // And a file of the name the earlier b.out would be kept by.
        killed_after_b();
        write_text_file(dir.file("b.out.old"), "the user's\n");
        write_text_file(journal(), text);
        std::vector<std::string> done;
        EXPECT_EQ(file_replace_set_mend(journal(), paths(), &done), 0);
        EXPECT_EQ(read_text_file(dir.file("a.out")), "old a\n");
        EXPECT_EQ(read_text_file(dir.file("d.out")), "old d\n");
        EXPECT_EQ(read_text_file(dir.file("b.out")), "new b\n");
        EXPECT_EQ(read_text_file(dir.file("b.out.old")), "the user's\n");
        EXPECT_EQ(read_text_file(dir.file("b.out.old2")), "old b\n");
        EXPECT_FALSE(fs::exists(dir.file("c.out")));
        EXPECT_FALSE(fs::exists(journal()));
        expect_no_scratch();
        const std::string lead = "the commit journal " + journal() + " could not be read: ";
        const std::vector<std::string> said = {
            lead + dir.file("a.out") + " put back from " + dir.file("a.out.old.tmp"),
            lead + dir.file("b.out") + " is in place; its earlier file is kept as " + dir.file("b.out.old2"),
            lead + dir.file("d.out") + " put back from " + dir.file("d.out.old.tmp"),
            lead + "removed",
        };
        EXPECT_EQ(done, said);
    }
}

// The folder's files by name and content.
std::map<std::string, std::string> folder_files(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path))
        files[e.path().filename().string()] = read_text_file(e.path().string());
    return files;
}

// A commit killed before each of its steps, its journal then damaged in every way a disk or a
// hand may damage it (cut at each line end, cut inside a line, a NUL in a name, a wrong count, a
// line after the end): once mended no earlier file is lost or left aside for the next commit to
// remove, no file is missing while its earlier one was there, and each earlier file not back at
// its name is named in the mend's lines. A whole journal gives a whole set.
TEST_F(SetCommit, ADamagedJournalLosesNoEarlierFile) {
    // The folder as it was before each step of a commit.
    static std::vector<std::map<std::string, std::string>> states;
    static const TempDir* at = nullptr;
    states.clear();
    at = &dir;
    file_replace_step_hook = [](const char*, const char*, const char*) {
        states.push_back(folder_files(*at));
        return 0;
    };
    {
        FileReplaceSet set(journal());
        prepare(&set);
        EXPECT_EQ(set.commit(), 0);
    }
    file_replace_step_hook = nullptr;
    const auto is_journal = [](const std::string& text) {
        return text.rfind("undo\n", 0) == 0 || text.rfind("done\n", 0) == 0;
    };
    ASSERT_GE(states.size(), 8u);
    for (size_t k = 0; k < states.size(); k++) {
        const auto state = states[k];
        if (!state.count("x.commit") || !is_journal(state.at("x.commit"))) continue;
        const std::string whole = state.at("x.commit");
        std::vector<std::string> damages;
        for (size_t end = whole.find('\n'); end + 1 < whole.size(); end = whole.find('\n', end + 1))
            damages.push_back(whole.substr(0, end + 1));
        const size_t c_line = whole.find(dir.file("c.out"));
        damages.push_back(whole.substr(0, c_line + 3));
        damages.push_back(whole.substr(0, whole.size() - 1));
        damages.push_back(whole.substr(0, c_line + 2) + '\0' + whole.substr(c_line + 3));
        damages.push_back(whole.substr(0, whole.rfind("end")) + "end 3\n");
        damages.push_back(whole + "end 4\n");
        damages.push_back(whole);
        for (const std::string& text : damages) {
            SCOPED_TRACE("before step " + std::to_string(k + 1) + ", journal:\n" + text);
            for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
            for (const auto& f : state)
                write_text_file(dir.file(f.first), f.first == "x.commit" ? text : f.second);
            std::vector<std::string> done;
            EXPECT_EQ(file_replace_set_mend(journal(), paths(), &done), 0);
            const auto after = folder_files(dir);
            EXPECT_FALSE(after.count("x.commit"));
            for (const auto& f : after) EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;
            if (text == whole) {
                EXPECT_TRUE(done.empty());
                expect_whole(fresh());
                continue;
            }
            EXPECT_FALSE(done.empty());
            for (const char* name : {"a.out", "b.out", "d.out"}) {
                const std::string earlier = std::string("old ") + name[0] + "\n";
                const std::string aside = std::string(name) + ".old.tmp";
                const bool had = state.count(aside) || (state.count(name) && state.at(name) == earlier);
                if (!had) continue;
                EXPECT_TRUE(after.count(name)) << name;
                if (after.count(name) && after.at(name) == earlier) continue;
                const std::string kept = std::string(name) + ".old";
                ASSERT_TRUE(after.count(kept)) << name;
                EXPECT_EQ(after.at(kept), earlier);
                const std::string line = "the commit journal " + journal() +
                                         " could not be read: " + dir.file(name) +
                                         " is in place; its earlier file is kept as " + dir.file(kept);
                EXPECT_NE(std::find(done.begin(), done.end(), line), done.end()) << line;
            }
        }
    }
}
// Journals no commit writes, though they read whole: one that names a file twice (the second
// time in another folder too), a file outside its folder, fewer earlier files than stand aside,
// or a new file in place that is missing. Each decides nothing: once mended every earlier file
// is at its name or kept beside it as <file>.old (none left aside for the next commit to remove),
// the file of the other folder stays, and the mend names what is wrong with the journal.
TEST_F(SetCommit, ACraftedJournalLosesNoEarlierFile) {
    TempDir other;
    const std::string a = dir.file("a.out"), b = dir.file("b.out"), c = dir.file("c.out"),
                      d = dir.file("d.out");
    struct Case {
        std::string journal, fault;
        const char* folder = "";  // a folder made in the journal's folder
    };
    const std::string sep(1, fs::path::preferred_separator);
    const Case cases[] = {
        {"undo\n11 " + a + "\n01 " + other.file("a.out") + "\nend 2\n",
         "names " + other.file("a.out") + ", a file outside its folder"},
        {"undo\n11 " + a + "\n11 " + b + "\n01 " + c + "\n01 " + a + "\n10 " + d + "\nend 5\n",
         "names a.out twice"},
        {"done\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\n11 " + b + "\nend 5\n",
         "names b.out twice"},
        {"done\n11 " + other.file("a.out") + "\nend 1\n",
         "names " + other.file("a.out") + ", a file outside its folder"},
        {"undo\nend 0\n", "does not name the earlier file " + a + ".old.tmp set aside"},
        {"done\nend 0\n", "does not name the earlier file " + a + ".old.tmp set aside"},
        {"undo\n11 " + b + "\n01 " + c + "\n10 " + d + "\nend 3\n",
         "does not name the earlier file " + a + ".old.tmp set aside"},
        {"undo\n01 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\nend 4\n",
         "does not name the earlier file " + a + ".old.tmp set aside"},
        {"done\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\nend 4\n",
         "says " + a + " is in place, where no file is"},
        // A folder at a new file's name.
        {"done\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\nend 4\n",
         "says " + a + " is in place, where a folder stands", "a.out"},
        // Spellings Windows takes for a.out (everywhere counted so).
        {"done\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\n11 " + a + ".\nend 5\n",
         "names a.out twice"},
        {"done\n11 " + a + " \n11 " + b + "\n01 " + c + "\n10 " + d + "\n11 " + a + "\nend 5\n",
         "names a.out twice"},
        {"done\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\n11 " + dir.file("sub") + sep + ".." +
             sep + "a.out\nend 5\n",
         "names a.out twice", "sub"},
        // A stream of a file, the file itself or a part of it on Windows (everywhere refused).
        {"done\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\n11 " + a + "::$DATA\nend 5\n",
         "names a.out::$DATA, a stream of a file"},
        {"undo\n11 " + a + ":s\n11 " + b + "\n01 " + c + "\n10 " + d + "\nend 4\n",
         "names a.out:s, a stream of a file"},
        {"undo\n11 " + a + "\n11 " + b + "\n01 " + c + "\n10 " + d + "\n01 " + b + ":s:$DATA\nend 5\n",
         "names b.out:s:$DATA, a stream of a file"},
    };
    const std::map<std::string, std::string> earlier = {
        {"a.out", "old a\n"}, {"b.out", "old b\n"}, {"d.out", "old d\n"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.journal);
        // And c.out come in.
        killed_after_b();
        write_text_file(dir.file("c.out"), "new c\n");
        write_text_file(other.file("a.out"), "outside\n");
        if (*k.folder) {
            fs::remove(dir.file(k.folder));
            fs::create_directory(dir.file(k.folder));
        }
        write_text_file(journal(), k.journal);
        std::vector<std::string> done;
        EXPECT_EQ(file_replace_set_mend(journal(), paths(), &done), 0);
        const auto after = folder_files(dir);
        for (const auto& [name, text] : earlier) {
            const bool kept = (after.count(name) && after.at(name) == text) ||
                              (after.count(name + ".old") && after.at(name + ".old") == text);
            EXPECT_TRUE(kept) << name;
        }
        for (const auto& f : after) EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;
        EXPECT_FALSE(after.count("x.commit"));
        EXPECT_EQ(read_text_file(other.file("a.out")), "outside\n");
        ASSERT_FALSE(done.empty());
        EXPECT_EQ(done.back(), "the commit journal " + journal() + " " + k.fault + ": removed");
    }
}

// A folder at the name a file goes aside to, or at the journal's scratch: the commit fails
// before any file moves, naming the folder, and every file stays as it was.
TEST_F(SetCommit, AFolderAtAnAsideOrJournalScratchNameIsNamed) {
    struct Case {
        const char* name;
        const char* file;  // the file whose writing it is in the way of
    };
    const Case cases[] = {
        {"a.out.old.tmp", "a.out"},
        {"b.out.old.tmp", "b.out"},
        {"d.out.old.tmp", "d.out"},
        {"x.commit.tmp", "x.commit"},
    };
    for (const Case& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        std::string failed;
        {
            FileReplaceSet set(journal());
            prepare(&set);
            fs::create_directory(dir.file(name));
            EXPECT_EQ(set.commit(&failed), 1);
        }
        EXPECT_EQ(failed, dir.file(name));
        EXPECT_TRUE(fs::is_directory(dir.file(name)));
        EXPECT_EQ(file_replace_in_the_way(dir.file(c.file)), dir.file(name));
        fs::remove(dir.file(name));
        expect_whole(false);
    }
    EXPECT_EQ(file_replace_in_the_way(dir.file("a.out")), dir.file("a.out"));
    fs::create_directory(dir.file("a.out.tmp"));
    EXPECT_EQ(file_replace_in_the_way(dir.file("a.out")), dir.file("a.out.tmp"));
}

// A link (to a file outside the folder, or leading nowhere) or a FIFO at a name of the writer's
// own (a file's scratch, a set's file's scratch or aside name, the journal or its scratch): it
// is never removed, opened nor written through, on any platform (under Wine a Unix link shows
// as its file, and the system's removal would take that file). The write is refused, naming the
// entry and what it is, and every earlier file stays as it was.
TEST_F(SetCommit, AnEntryInTheWayAtAWritersOwnNameIsNamedAndKept) {
    // CASED: a link to the file of the same folder whose name differs only in case.
    enum Make { LINK, DANGLING, FIFO, CASED };
    const char* const made_said[] = {"a link", "a link", "a FIFO", "a link"};
    TempDir outside;
    const std::string nowhere = outside.file("nowhere");
    for (const char* name : {"p.cfg.tmp", "a.out.tmp", "c.out.tmp", "a.out.old.tmp", "d.out.old.tmp",
                             "x.commit", "x.commit.tmp"})
        for (Make make : {LINK, DANGLING, FIFO, CASED}) {
            SCOPED_TRACE(std::string(name) + " " + made_said[make] +
                         (make == DANGLING ? " leading nowhere" : "") +
                         (make == CASED ? " in capitals" : ""));
            std::string upper = name;
            for (char& ch : upper) ch = (char)std::toupper((unsigned char)ch);
            const std::string victim = make == CASED ? dir.file(upper) : outside.file("victim");
            write_text_file(victim, "outside\n");
            write_text_file(dir.file("p.cfg"), "old cfg\n");
            const std::string at = dir.file(name);
            ASSERT_TRUE(make == FIFO ? fifo_make(at) : symlink_make(make == DANGLING ? nowhere : victim, at));
            const std::string way = at + ": " + made_said[make] + " stands there";
            // The file whose writing it is in the way of: the name up to its second dot.
            const std::string file = std::string(name).substr(0, std::string(name).find('.', 2));
            std::string failed;
            if (std::string(name) == "p.cfg.tmp") {
                EXPECT_EQ(replace(dir.file("p.cfg"), "new cfg\n"), -1);
            } else if (std::string(name) == "a.out.tmp" || std::string(name) == "c.out.tmp") {
                FileReplaceSet set(journal());
                EXPECT_EQ(set.open(dir.file(file), "w"), nullptr);
            } else {
                FileReplaceSet set(journal());
                prepare(&set);
                EXPECT_EQ(set.commit(&failed), 1);
                EXPECT_EQ(failed, at);
                EXPECT_EQ(file_in_the_way_said(failed), way);
            }
            if (std::string(name) != "x.commit") {
                EXPECT_EQ(file_in_the_way_said(file_replace_in_the_way(dir.file(file))), way);
            }
            EXPECT_EQ(disk_kind_here(at.c_str()), make == FIFO ? DISK_FIFO : DISK_LINK);
            EXPECT_EQ(read_text_file(victim), "outside\n");
            EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
            fifo_remove(at);
            if (make == CASED) fs::remove(victim);
            EXPECT_EQ(read_text_file(dir.file("p.cfg")), "old cfg\n");
            if (failed.empty()) {
                fs::remove(dir.file("p.cfg"));
                expect_no_scratch();
            } else {
                expect_whole(false);
            }
        }
}

// A racer swaps a writer's scratch name (a set's file's, the journal's, a single file's) between
// the file written and a link to a file outside while commits repeat: a commit either puts the
// file written in place or is refused naming the scratch, the earlier files kept; the file
// outside is never moved nor written, and no link ever stands at a file's own name.
TEST_F(SetCommit, ALinkSwappedInAtAScratchNameIsNeverPutInPlace) {
    TempDir outside;
    const std::string victim = outside.file("victim");
#ifdef _WIN32
    const int rounds = 40;
#else
    const int rounds = 400;
#endif
    for (const char* name : {"a.out.tmp", "x.commit.tmp", "p.cfg.tmp"}) {
        SCOPED_TRACE(name);
        const bool single = std::string(name) == "p.cfg.tmp";
        write_text_file(victim, "outside\n");
        write_text_file(dir.file("a.out"), "a 0\n");
        write_text_file(dir.file("b.out"), "b 0\n");
        write_text_file(dir.file("p.cfg"), "p 0\n");
        int committed = 0, refused = 0, last = 0, swaps = 0;
        {
            ScratchSwapper racer(dir.path.string(), name, victim);
            // Past the rounds only until a commit has gone through between the racer's swaps,
            // now spaced out, as a loaded machine's writer may find no window between fast ones.
            for (int k = 1; k <= 10 * rounds && (k <= rounds || committed == 0); k++) {
                if (k == rounds + 1) racer.slow();
                int result = -1;
                std::string said;
                if (single) {
                    result = replace(dir.file("p.cfg"), "p " + std::to_string(k) + "\n");
                } else {
                    FileReplaceSet set(journal());
                    bool opened = true;
                    for (const char* n : {"a.out", "b.out"}) {
                        FILE* f = set.open(dir.file(n), "w");
                        if (!f) {
                            opened = false;
                            break;
                        }
                        std::fprintf(f, "%c %d\n", n[0], k);
                        opened = set.close(f) == 0 && opened;
                    }
                    if (opened) {
                        std::string failed;
                        result = set.commit(&failed, &said);
                    }
                }
                if (result == 0) {
                    committed++;
                    last = k;
                } else if (result == 1) {
                    refused++;
                }
                // Named as it stood when refused, or by the file when it had gone by then.
                if (!said.empty())
                    EXPECT_TRUE(said.rfind(dir.file(name), 0) == 0 || said == dir.file("a.out") ||
                                said == journal())
                        << said;
                const std::string at = std::to_string(last) + "\n";
                if (single) {
                    // The earlier file goes aside at the scratch name for the instant of a swap
                    // back, where the racer's own removal may take it.
                    const DiskKind kind = disk_kind_here(dir.file("p.cfg").c_str());
                    ASSERT_TRUE(kind == DISK_FILE || kind == DISK_NONE) << k;
                    if (kind == DISK_FILE) EXPECT_EQ(read_text_file(dir.file("p.cfg")), "p " + at) << k;
                    if (kind == DISK_NONE) write_text_file(dir.file("p.cfg"), "p " + at);
                } else {
                    ASSERT_EQ(disk_kind_here(dir.file("a.out").c_str()), DISK_FILE) << k;
                    EXPECT_EQ(read_text_file(dir.file("a.out")), "a " + at) << k;
                    EXPECT_EQ(read_text_file(dir.file("b.out")), "b " + at) << k;
                    EXPECT_NE(disk_kind_here(journal().c_str()), DISK_LINK) << k;
                }
                ASSERT_EQ(read_text_file(victim), "outside\n") << k;
            }
            swaps = racer.stop();
        }
        std::printf("%s: %d committed, %d refused, %d swaps\n", name, committed, refused, swaps);
        EXPECT_GT(committed, 0);
        EXPECT_GT(swaps, 0);
        EXPECT_EQ(read_text_file(victim), "outside\n");
        fs::remove(dir.file("p.cfg"));
        fs::remove(dir.file(name));
    }
}

// What is done to a file outside while the object lives, so that a test sees it untouched.
// Natively every open (for reading too), change of mode and write, as the system tells them;
// under Wine, where the system tells none of them, the file is held open so that nobody else may
// write it: an open for writing through a link then fails, and the write it was for with it.
struct OutsideWatch {
#ifdef _WIN32
    HANDLE held = INVALID_HANDLE_VALUE;
    bool hold;
    // Held only with `hold` (a read-only file cannot be opened for writing anyway).
    OutsideWatch(const std::string& path, bool hold) : hold(hold) {
        if (hold)
            held =
                CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~OutsideWatch() {
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    }
    bool watching() const { return !hold || held != INVALID_HANDLE_VALUE; }
    int events() { return 0; }
#else
    int fd;
    OutsideWatch(const std::string& path, bool) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd >= 0 &&
            inotify_add_watch(fd, path.c_str(), IN_OPEN | IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE) < 0) {
            close(fd);
            fd = -1;
        }
    }
    ~OutsideWatch() {
        if (fd >= 0) close(fd);
    }
    bool watching() const { return fd >= 0; }
    // The events since the last call.
    int events() {
        int n = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;
                 at += sizeof(struct inotify_event) + ((struct inotify_event*)at)->len)
                n++;
        return n;
    }
#endif
    OutsideWatch(const OutsideWatch&) = delete;
    OutsideWatch& operator=(const OutsideWatch&) = delete;
};

// Whether the file may be written by its mode (the read-only attribute under Wine).
bool writable(const std::string& path) {
    return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// A link to a file outside swapped in at a writer's scratch name after the write: before a set's
// close, before a set's commit, before a single file's commit. The write is refused naming the
// link and the earlier file is kept; the file outside keeps its text and mode (natively 0644
// against the earlier file's 0600; under Wine read-only against a writable earlier file) and is
// neither opened nor changed (OutsideWatch).
TEST_F(SetCommit, ALinkAtAScratchAfterTheWriteLeavesTheFileOutsideUntouched) {
    TempDir outside;
    const std::string victim = outside.file("victim");
    enum When { SET_CLOSE, SET_COMMIT, SINGLE_COMMIT };
    const char* const said[] = {"before a set's close", "before a set's commit", "before a file's commit"};
    for (When when : {SET_CLOSE, SET_COMMIT, SINGLE_COMMIT})
        for (bool held : {false, true}) {
#ifndef _WIN32
            if (held) continue;
#endif
            SCOPED_TRACE(std::string(said[when]) + (held ? ", the file outside held" : ""));
            const std::string file = dir.file(when == SINGLE_COMMIT ? "p.cfg" : "a.out");
            const std::string scratch = file + ".tmp";
            write_text_file(victim, "outside\n");
            write_text_file(file, "old\n");
#ifdef _WIN32
            // Read-only, a write through a link cannot go unseen; held, no change of mode shows.
            SetFileAttributesA(victim.c_str(), held ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY);
#else
            fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
#endif
            const fs::perms mode = fs::status(victim).permissions();
            const auto swap = [&] {
                fs::rename(scratch, dir.file("moved"));
                ASSERT_TRUE(symlink_make(victim, scratch));
            };
            int result = -1;
            std::string way;
            {
                std::unique_ptr<OutsideWatch> watch;
                if (when == SINGLE_COMMIT) {
                    FileReplace r;
                    FILE* f = file_replace_open(file.c_str(), "w", &r);
                    ASSERT_TRUE(f);
                    std::fputs("new\n", f);
                    r.stream = nullptr;
                    EXPECT_EQ(std::fclose(f), 0);
                    swap();
                    watch = std::make_unique<OutsideWatch>(victim, held);
                    ASSERT_TRUE(watch->watching());
                    const size_t before = log.text().size();
                    result = file_replace_commit(&r);
                    way = log.text().substr(before);
                } else {
                    FileReplaceSet set(journal());
                    FILE* f = set.open(file, "w");
                    ASSERT_TRUE(f);
                    std::fputs("new\n", f);
                    if (when == SET_CLOSE) {
                        swap();
                        watch = std::make_unique<OutsideWatch>(victim, held);
                        ASSERT_TRUE(watch->watching());
                        EXPECT_EQ(set.close(f), 0);
                    } else {
                        EXPECT_EQ(set.close(f), 0);
                        swap();
                        watch = std::make_unique<OutsideWatch>(victim, held);
                        ASSERT_TRUE(watch->watching());
                    }
                    std::string failed;
                    result = set.commit(&failed, &way);
                }
                EXPECT_EQ(watch->events(), 0);
            }
            EXPECT_EQ(result, 1);
            EXPECT_NE(way.find(scratch + ": a link stands there"), std::string::npos) << way;
            EXPECT_EQ(read_text_file(victim), "outside\n");
            EXPECT_EQ(fs::status(victim).permissions(), mode);
#ifdef _WIN32
            EXPECT_EQ(writable(victim), held);
#endif
            EXPECT_EQ(read_text_file(file), "old\n");
            EXPECT_EQ(disk_kind_here(scratch.c_str()), DISK_LINK);
            fifo_remove(scratch);
            fs::remove(dir.file("moved"));
#ifdef _WIN32
            SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
            fs::remove(file);
            expect_no_scratch();
        }
}

// Which file stands at path: its inode, or under Wine its file index.
uint64_t file_number(const std::string& path) {
#ifdef _WIN32
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return known ? ((uint64_t)info.nFileIndexHigh << 32 | info.nFileIndexLow) : 0;
#else
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (uint64_t)st.st_ino : 0;
#endif
}

// Files made in the folder until one has the given number, which the system hands out again once
// no file has it (on this machine's file systems at once); that one, or the last made.
std::string file_taking_the_number(const TempDir& dir, uint64_t number, bool* same) {
    std::string made;
    *same = false;
    for (int i = 0; i < 200 && !*same; i++) {
        made = dir.file("foreign" + std::to_string(i));
        write_text_file(made, "foreign\n");
        *same = file_number(made) == number;
    }
    return made;
}

// The scratch written goes, and a file made next, which the system may give the scratch's freed
// number, is moved to its name: the commit refuses it as another file, for a set's file and a
// single file, and the earlier file is kept.
TEST_F(SetCommit, AForeignFileAtAScratchNameWithItsFreedNumberIsRefused) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "a single file" : "a set's file");
        const std::string file = dir.file(single ? "p.cfg" : "a.out");
        const std::string scratch = file + ".tmp";
        write_text_file(file, "old\n");
        int result = -1;
        std::string way;
        bool same = false;
        {
            FileReplace r;
            FileReplaceSet set(journal());
            FILE* f = single ? file_replace_open(file.c_str(), "w", &r) : set.open(file, "w");
            ASSERT_TRUE(f);
            std::fputs("new\n", f);
            if (single) {
                r.stream = nullptr;
                EXPECT_EQ(std::fclose(f), 0);
            } else {
                EXPECT_EQ(set.close(f), 0);
            }
            const uint64_t number = file_number(scratch);
            fs::rename(scratch, dir.file("moved"));
            fs::remove(dir.file("moved"));
            fs::rename(file_taking_the_number(dir, number, &same), scratch);
            if (single) {
                const size_t before = log.text().size();
                result = file_replace_commit(&r);
                way = log.text().substr(before);
            } else {
                std::string failed;
                result = set.commit(&failed, &way);
            }
        }
        std::printf("%s: the scratch's number %s\n", single ? "single" : "set",
                    same ? "taken by the foreign file" : "not given out again");
        EXPECT_EQ(result, 1);
        EXPECT_NE(way.find(scratch + ": another file stands there"), std::string::npos) << way;
        EXPECT_EQ(read_text_file(file), "old\n");
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("foreign", 0) == 0) fs::remove(e.path());
        fs::remove(file);
        expect_no_scratch();
    }
}

// A racer swaps a single file's scratch name between the file written and a link to a file
// outside while writes repeat: the file is always there, the earlier one or the new one, never
// lost (under Wine the rename goes by the name, so a link can reach the file's name for an
// instant), and the file outside is never written.
TEST_F(FileReplaceTest, ARacerAtAScratchNeverCostsTheEarlierFile) {
    TempDir outside;
    const std::string victim = outside.file("victim");
    write_text_file(victim, "outside\n");
    const std::string path = dir.file("p.cfg");
#ifdef _WIN32
    const int rounds = 300;
#else
    const int rounds = 3000;
#endif
    write_text_file(path, "p 0\n");
    int committed = 0, last = 0, swaps = 0;
    {
        ScratchSwapper racer(dir.path.string(), "p.cfg.tmp", victim);
        for (int k = 1; k <= rounds; k++) {
            if (replace(path, "p " + std::to_string(k) + "\n") == 0) {
                committed++;
                last = k;
            }
            ASSERT_EQ(disk_kind_here(path.c_str()), DISK_FILE) << k;
            ASSERT_EQ(read_text_file(path), "p " + std::to_string(last) + "\n") << k;
        }
        swaps = racer.stop();
    }
    std::printf("%d of %d committed, %d swaps\n", committed, rounds, swaps);
    EXPECT_GT(swaps, 0);
    EXPECT_EQ(read_text_file(victim), "outside\n");
    EXPECT_FALSE(fs::exists(path + ".old.tmp"));
}

#ifdef _WIN32
// A file another program holds open without delete sharing (a report in a viewer, the results
// in Results Mode) cannot be renamed: the commit fails naming it and every file stays as it was.
TEST_F(SetCommit, AFileHeldOpenStopsTheCommitAndKeepsTheEarlierFiles) {
    for (const char* name : {"a.out", "b.out", "d.out"}) {
        SCOPED_TRACE(name);
        std::string failed;
        int result;
        {
            FileReplaceSet set(journal());
            prepare(&set);
            const int held = _sopen(dir.file(name).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO);
            ASSERT_GE(held, 0);
            result = set.commit(&failed);
            _close(held);
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(failed, dir.file(name));
        expect_whole(false);
    }
}
#endif

}  // namespace
