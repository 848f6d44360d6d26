// Writing a file as a whole: the text goes to a scratch file beside the real file (symbolic
// links followed), and the scratch is renamed over the real file only when every byte of it was
// written. On any failure the file stays as it was.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/Disk.h"

struct FileReplace {
    std::string path;     // as the caller named it, for the reports
    std::string target;   // the real file
    std::string scratch;  // target + ".tmp"
    FILE* stream = nullptr;
    DiskHeld held;  // the scratch, held open from its open until it is committed or abandoned
};

// Finds the real file behind path and the scratch name beside it, and removes a scratch file
// an earlier save left there. 0, or 1 (nothing reported) when the real file exists and may not
// be written, or the links lead nowhere.
int file_replace_prepare(const char* path, FileReplace* r);
// Gives the written scratch the target's permissions and flushes it to the disk, both through the
// descriptor held since its open, and renames it over the target. The earlier file has a second
// name (<target>.old.tmp) meanwhile where the file system gives one, so that a commit refused
// after its rename (a link swapped in at the scratch) puts it back. 0 replaced; 1 not (ERROR
// " Failed to write " + path, or + what stood in the way; the scratch removed).
int file_replace_commit(FileReplace* r);
// Removes the scratch file and lets its descriptor go.
void file_replace_abandon(FileReplace* r);
// Mends what a commit of the file at path that was killed left at its aside name: the earlier
// file is put back where nothing stands at the file (never over an entry), and goes where the
// file stands. Only a plain file at the aside name is touched: a link, a FIFO or a folder there
// stays. true when nothing is left there.
bool file_replace_aside_mend(const std::string& path);

// Prepares and opens the scratch for writing in the given mode, and holds it (r->held);
// nullptr (nothing reported) when the file may not be written or the scratch cannot be opened.
FILE* file_replace_open(const char* path, const char* mode, FileReplace* r);
// Closes the stream; when every write reached the scratch, commits it. 0 replaced; 1 not (ERROR
// " Failed to write " + path, the scratch removed, the file untouched).
int file_replace_close(FileReplace* r);

// Opens the scratch stream in place of fopen when set (tests make the writes fail with it).
extern FILE* (*file_replace_open_hook)(const char* scratch, const char* mode);
// Makes the scratch file at path anew and opens it (disk_scratch_open, or the hook when set).
FILE* file_scratch_open(const char* path, const char* mode, bool deny_write = false);
// Renames the scratch at scratch over target, only while the entry there is still the file held
// (disk_rename_own): 0 done; 1 the rename failed; 2 something else stands at scratch (a link
// swapped in, another file), named with what it is in *said, and target is left as it was.
int file_scratch_rename(const std::string& scratch, const DiskHeld& held, const std::string& target,
                        std::string* said);

// Called before each rename and removal of a set's commit and mend, and of a file's commit (the
// link of its aside name too) and aside mend (the paths as passed): nonzero makes the operation
// fail (tests fail or stop the commit at a chosen step with it).
extern int (*file_replace_step_hook)(const char* op, const char* from, const char* to);

// Files written together, each through its scratch as above, and put in place together: none
// is renamed before commit, and a set that is not committed (or fails to) removes its scratch
// files and leaves every file as it was.
//
// The commit moves the earlier files aside (<file>.old.tmp), renames the scratch files in and
// then removes the earlier files; a failing step puts the earlier files back. Anything but a
// plain file at an aside name or at the journal's (a link, a FIFO, a folder) is never removed
// nor written through: it stops the commit before any file moves, naming it. With a journal
// path, the commit first writes there which files it replaces and, once every new file is in
// place, that it is done: a commit killed at any point is finished or undone by
// file_replace_set_mend, so the files are either all earlier or all new.
class FileReplaceSet {
public:
    explicit FileReplaceSet(const std::string& journal = "") : journal_(journal) {}
    ~FileReplaceSet() { abandon(); }
    FileReplaceSet(const FileReplaceSet&) = delete;
    FileReplaceSet& operator=(const FileReplaceSet&) = delete;

    // Opens the scratch of path; nullptr (nothing reported) when the file may not be written
    // or the scratch cannot be opened.
    FILE* open(const std::string& path, const char* mode);
    // Closes a stream open() gave: 0 when every write reached the scratch and the scratch is on
    // the disk; 1 not (the scratch removed, the file then left as it is at commit).
    int close(FILE* stream);
    // Takes in the scratch file_replace_open gave (r is left holding nothing) and closes it as
    // close() does: 0 when every write reached it; 1 not (the scratch removed). It then goes in
    // place at commit with the set's files.
    int take(FileReplace* r);
    // The file at path is removed at commit (an earlier file this set does not replace).
    void remove_at_commit(const std::string& path);
    // Puts the closed scratch files in place of their files and removes the files named to go,
    // all or none. 0 done; 1 when a file could not be replaced or moved aside (its name in
    // `failed`, or the journal's when that could not be written; a scratch's when what stands
    // there is no longer the file written, a link swapped in): every file then stays as it
    // was and the scratch files are removed. `said` takes the name for a message, with what
    // stands in the way ("x.sim.tmp: a link stands there").
    int commit(std::string* failed = nullptr, std::string* said = nullptr);
    // Removes every scratch file of the set; the files stay as they were.
    void abandon();

private:
    struct Entry {
        FileReplace replace;
        bool closed = false;
    };
    std::string journal_;
    std::vector<Entry> entries_;  // in the order closed, the open ones after them
    std::vector<std::string> gone_;
};

// Finishes or undoes the commit of a set that was killed, from its journal, and removes the
// scratch files of `paths` a killed set left: only the files of `paths` (as the set was given
// them, their names compared as the file system does) are touched. A journal that does not read
// whole (cut before its end line, a NUL in it) decides nothing: each file of `paths` that is
// missing while its earlier file stands aside is put back, the earlier file of one that is there
// is kept beside it as <file>.old (.old2 to .old9 when taken), and what was done is added to
// `done` (a line each). 0 nothing left to mend (the journal removed); 1 a file could not be put
// back, kept or removed (the journal kept for the next try).
int file_replace_set_mend(const std::string& journal, const std::vector<std::string>& paths,
                          std::vector<std::string>* done = nullptr);
// What stands in the way of writing path: its scratch or its aside name when something other
// than a plain file stands there (a link, whether it leads anywhere or not, a FIFO, a folder);
// else path itself.
std::string file_replace_in_the_way(const std::string& path);
// The name for a message: "<name>: a link stands there" (a FIFO, a folder, ...) when something
// other than a plain file stands at name; else name itself.
std::string file_in_the_way_said(const std::string& name);
