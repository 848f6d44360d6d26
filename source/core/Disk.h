// Files and folders by their narrow names. On Windows a name is in the system code page and goes
// to the C runtime or the ANSI system calls as it is (std::filesystem would read it in another
// encoding and give it back in UTF-8); elsewhere to POSIX.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

enum DiskKind { DISK_NONE, DISK_FILE, DISK_FOLDER, DISK_LINK, DISK_FIFO, DISK_OTHER };

// What path names, symbolic links followed: a plain file, a folder, something else (a device, a
// FIFO); DISK_NONE when nothing is there or it cannot be asked.
DiskKind disk_kind(const char* path);
// What stands at path itself: a symbolic link is DISK_LINK, whether it leads anywhere or not, and
// a FIFO DISK_FIFO. On Windows a file or folder reached through a link (as Wine shows a Unix
// link) is DISK_LINK, and so is a name Wine shows nothing at while a new file cannot be made
// there (a link that leads nowhere): asking that makes and removes a file of that name.
DiskKind disk_kind_here(const char* path);
#ifdef _WIN32
enum DiskLockOpen { DISK_LOCK_OPENED, DISK_LOCK_HELD, DISK_LOCK_NOT_MADE };
// Opens the lock file at path for reading and writing without sharing, deleted when it is
// closed, its C runtime descriptor in *fd: made anew, or a plain file standing at path itself
// taken (never a file a link leads to, which Wine would open and delete). DISK_LOCK_HELD when
// another holds it open or is closing it; DISK_LOCK_NOT_MADE when it cannot be made or anything
// but a plain file stands there.
DiskLockOpen disk_lock_open(const char* path, int* fd);
#endif
// A plain file stands at path itself (disk_kind_here's DISK_FILE, asked without making a file).
bool disk_plain_file_here(const char* path);
// What a kind of entry is, for messages: "a file", "a folder", "a link", "a FIFO", "a device or
// other special file"; "nothing" for DISK_NONE.
const char* disk_kind_said(DiskKind kind);
inline bool disk_exists(const char* path) { return disk_kind(path) != DISK_NONE; }
// A plain file (links followed).
inline bool disk_is_file(const char* path) { return disk_kind(path) == DISK_FILE; }

// Something other than a plain file is at path (a FIFO, a device, a pipe, a folder), which a
// reader would wait on for ever or cannot read as data; false for a plain file, and when nothing
// is there or it cannot be asked (the open then fails as usual).
bool disk_not_plain_file(const char* path);

// Length of the file in bytes (links followed); -1 when there is none or it cannot be asked.
int64_t disk_file_size(const char* path);
// Removes path only when a plain file stands there itself; a link (never what it leads to), a
// FIFO, a folder or a device stays. On Windows the file is checked on the handle that removes it.
// true when removed.
bool disk_file_remove(const char* path);
// As disk_file_remove, for a scratch an earlier run left.
inline void disk_plain_file_remove(const char* path) { disk_file_remove(path); }
// Makes a new file at path and opens it for writing in mode ("w", "wb"; "w+" reads it back too),
// never through a link nor into a FIFO: a plain file there is removed first; anything else (a
// link, a FIFO, a folder, a device) stays, and the file then cannot be made.
// With deny_write no other program may write it while it is open (Windows). nullptr when the
// file cannot be made.
FILE* disk_scratch_open(const char* path, const char* mode, bool deny_write = false);
// Makes a new, empty file of this process's own beside path: "<name>-<process id>-<n><extension>"
// (path "x/PROJECT.TMP" gives "x/PROJECT-4711-0.TMP"), at the first n where nothing stands. An
// entry at a name (a file, a link, a FIFO, a folder) is passed over and left as it is, never
// opened; no other program takes the name made, as the make is exclusive. "" when none can be
// made (the folder is gone, full or read-only, or the name does not fit).
std::string disk_own_file_make(const std::string& path);
// Renames from over to at once, only where nothing or a plain file stands at to: a link, a FIFO
// or a folder there stays as it is. from goes when it is not renamed. true when renamed.
bool disk_rename_over_plain(const char* from, const char* to);
// The process's number, as the system gives it.
unsigned long disk_process_id();
// Removes a plain file at path (as disk_file_remove); true when nothing is left there.
bool disk_scratch_clear(const char* path);
// Names of two files of one folder name the same file as the file system compares them: the case
// ignored on Windows, byte for byte elsewhere.
bool disk_names_same(const std::string& a, const std::string& b);
// Renames from to to, replacing a file of that name at once: the name never stands without a
// file. true when done.
bool disk_rename_over(const char* from, const char* to);

// The name as the system opens it: on Windows its full form (the blanks and dots that end its
// last part dropped, a device's name as \\.\NAME); elsewhere path with those blanks and dots
// dropped as well, so that both refuse the same names. path itself when it cannot be had.
std::string disk_resolved_name(const std::string& path);
// The device the last part of path names (CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM0 to
// COM9 and LPT0 to LPT9, the ports with a superscript 1, 2 or 3 too, with any extension and the
// blanks before it, the case ignored), as Windows opens it in place of a file; "" for none. A
// superscript is taken in the code page on Windows, elsewhere in UTF-8 or as its Western
// code page's byte.
std::string disk_device_name(const std::string& path);
// The longest path the programs name a file by, and one more (Windows' MAX_PATH).
constexpr size_t DISK_PATH_LIMIT = 260;
// A file can be named by path: the name (on Windows its full form too, which the system's narrow
// calls take) within DISK_PATH_LIMIT - 1 bytes, each of its parts within 255 (letters on
// Windows); the same everywhere, so that a folder moved between systems keeps working.
bool disk_name_fits(const std::string& path);

// Renames from to to only while nothing stands at to (never over a file); true when done.
bool disk_rename_new(const char* from, const char* to);

// Which file an open file is: its volume and index on Windows, its device and inode elsewhere.
struct DiskFileId {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool known = false;
};
// A second descriptor of an open file (a handle of its own on Windows), kept while the file is put
// in place: while it is open no other file takes the file's identity, and the file's mode and data
// go through it, never through a name.
struct DiskHeld {
    intptr_t fd = -1;  // the descriptor, or on Windows the handle; -1 none
    DiskFileId id;
};
// Takes a second descriptor of the file stream is open on; fd -1 when it cannot.
DiskHeld disk_stream_hold(FILE* stream);
// Closes the descriptor (nothing when there is none).
void disk_held_release(DiskHeld* held);
// Writes what the system holds of the file to the disk; true when done.
bool disk_held_flush(const DiskHeld& held);
enum DiskRenameOwn { DISK_OWN_RENAMED, DISK_OWN_FAILED, DISK_OWN_NOT_WRITTEN };
// Renames from over to as disk_rename_over, only when what stands at from itself is the plain
// file `held` is open on (the file a writer wrote there, never a link, nor another file put in
// its place). On Windows the rename goes through a handle to that very file, checked against the
// one held; natively it exchanges the two names (a plain rename where nothing or no plain file is at to).
// Either way the entry that reached to is checked after against the held file: one swapped in
// at from between the check and the rename is exchanged back natively (moved back to from, or
// removed, without an exchange), and under Wine, which renames by the handle's name, renamed
// over by an empty file that then goes, so that no link stands at to (nor is what it leads to
// touched). DISK_OWN_NOT_WRITTEN: *found tells what stood at from (DISK_FILE another plain
// file, DISK_NONE nothing), or DISK_LINK for what reached to; DISK_OWN_FAILED: the system
// refused the rename, or nothing is held.
DiskRenameOwn disk_rename_own(const char* from, const DiskHeld& held, const char* to, DiskKind* found);
// Gives the plain file at from a second name, to, where nothing stands (never over an entry);
// true when done (false too where the file system has no such names).
bool disk_link_new(const char* from, const char* to);

// An existing file that may not be written: no write permission (the read-only attribute on
// Windows), or one this user may not write.
bool disk_read_only(const char* path);
// Gives the held file the permissions of `from` (on Windows its read-only attribute) through its
// descriptor; nothing when `from` does not exist.
void disk_permissions_copy(const char* from, const DiskHeld& to);
// Both names lead to one existing file or folder (another spelling, case, a link).
bool disk_same_file(const char* a, const char* b);
// Bytes free for this user on the disk of the folder ("" the current one) in *bytes; false when
// it cannot be asked.
bool disk_free_ask(const char* folder, uint64_t* bytes);
// As disk_free_ask; 0 when it cannot be asked.
inline uint64_t disk_free_bytes(const char* folder) {
    uint64_t bytes = 0;
    return disk_free_ask(folder, &bytes) ? bytes : 0;
}
// The file a chain of symbolic links from path ends at (path itself when it is none, and always
// on Windows); false for a chain that loops or cannot be read.
bool disk_link_target(const std::string& path, std::string* out);

// The current folder; "" when it cannot be asked (on Windows also when the system code page cannot
// hold its name).
std::string disk_current_folder();
// Makes folder the current folder; true when done.
bool disk_current_folder_set(const char* folder);
// Makes the folder (its parent must exist); true when made or a folder is there already.
bool disk_folder_make(const char* folder);
// The folder for temporary files; "" when there is none.
std::string disk_temp_folder();

// The folder part of path, without the separator before the name (a root keeps its own); ""
// when path names no folder.
std::string disk_parent_folder(const std::string& path);
// A name that starts at a root (on Windows a drive or a leading separator).
bool disk_path_absolute(const std::string& name);
// name when it is absolute or folder is empty, else name in folder.
std::string disk_path_join(const std::string& folder, const std::string& name);
