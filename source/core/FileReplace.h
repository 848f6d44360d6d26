// Writing a file as a whole: the text goes to a scratch file beside the real file (symbolic
// links followed), and the scratch is renamed over the real file only when every byte of it was
// written. On any failure the file stays as it was.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct FileReplace {
    std::string path;     // as the caller named it, for the reports
    std::string target;   // the real file
    std::string scratch;  // target + ".tmp"
    FILE* stream = nullptr;
};

// Finds the real file behind path and the scratch name beside it, and removes a scratch file
// an earlier save left there. 0, or 1 (nothing reported) when the real file exists and may not
// be written, or the links lead nowhere.
int file_replace_prepare(const char* path, FileReplace* r);
// Flushes the written scratch to the disk and renames it over the target, which keeps its
// permissions. 0 replaced; 1 not (ERROR " Failed to write " + path, the scratch removed).
int file_replace_commit(FileReplace* r);
// Removes the scratch file.
void file_replace_abandon(FileReplace* r);
// Writes what the system holds of the closed file at path to the disk. 0 done, 1 not.
int file_data_flush(const char* path);

// Prepares and opens the scratch for writing in the given mode; nullptr (nothing reported) when
// the file may not be written or the scratch cannot be opened.
FILE* file_replace_open(const char* path, const char* mode, FileReplace* r);
// Closes the stream; when every write reached the scratch, commits it. 0 replaced; 1 not (ERROR
// " Failed to write " + path, the scratch removed, the file untouched).
int file_replace_close(FileReplace* r);

// Opens the scratch stream in place of fopen when set (tests make the writes fail with it).
extern FILE* (*file_replace_open_hook)(const char* scratch, const char* mode);

// Files written together, each through its scratch as above, and put in place together: none
// is renamed before commit, and a set that is not committed (or fails to) removes its scratch
// files and leaves every file as it was.
class FileReplaceSet {
public:
    FileReplaceSet() = default;
    ~FileReplaceSet() { abandon(); }
    FileReplaceSet(const FileReplaceSet&) = delete;
    FileReplaceSet& operator=(const FileReplaceSet&) = delete;

    // Opens the scratch of path; nullptr (nothing reported) when the file may not be written
    // or the scratch cannot be opened.
    FILE* open(const std::string& path, const char* mode);
    // Closes a stream open() gave: 0 when every write reached the scratch and the scratch is on
    // the disk; 1 not (the scratch removed, the file then left as it is at commit).
    int close(FILE* stream);
    // The file at path is removed at commit (an earlier file this set does not replace).
    void remove_at_commit(const std::string& path);
    // Removes the files named to go, then renames the closed scratch files over their files in
    // the order they were closed. 0 done; 1 when a rename failed (the name of its file in
    // `failed`, the scratch files not yet renamed removed).
    int commit(std::string* failed = nullptr);
    // Removes every scratch file of the set; the files stay as they were.
    void abandon();

private:
    struct Entry {
        FileReplace replace;
        bool closed = false;
    };
    std::vector<Entry> entries_;  // in the order closed, the open ones after them
    std::vector<std::string> gone_;
};
