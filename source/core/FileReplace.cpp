// Whole-file replacement through a scratch file.
#include "core/FileReplace.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/Disk.h"
#include "core/Error.h"

FILE* (*file_replace_open_hook)(const char* scratch, const char* mode) = nullptr;

int file_data_flush(const char* path) {
#ifdef _WIN32
    int fd = _open(path, _O_RDWR | _O_BINARY);
    if (fd < 0) return 1;
    int failed = _commit(fd) != 0;
    if (_close(fd) != 0) failed = 1;
#else
    int fd = open(path, O_RDONLY);
    if (fd < 0) return 1;
    int failed = fsync(fd) != 0;
    if (close(fd) != 0) failed = 1;
#endif
    return failed;
}

int file_replace_prepare(const char* path, FileReplace* r) {
    r->path = path;
    r->target.clear();
    r->scratch.clear();
    r->stream = nullptr;
    std::string target;
    if (!disk_link_target(path, &target)) return 1;
    // A scratch file left by a save that was killed; only a plain file is taken away.
    disk_plain_file_remove((target + ".tmp").c_str());
    if (disk_read_only(target.c_str())) return 1;
    r->target = target;
    r->scratch = r->target + ".tmp";
    return 0;
}

void file_replace_abandon(FileReplace* r) {
    if (r->scratch.empty()) return;
    disk_file_remove(r->scratch.c_str());
}

int file_replace_commit(FileReplace* r) {
    disk_permissions_copy(r->target.c_str(), r->scratch.c_str());
    // The data reaches the disk before the name does, so a crash leaves the old file or the new.
    if (file_data_flush(r->scratch.c_str()) != 0 ||
        !disk_rename_over(r->scratch.c_str(), r->target.c_str())) {
        file_replace_abandon(r);
        ERR_REPORT(SEV_ERROR, " Failed to write ", r->path.c_str());
        return 1;
    }
    return 0;
}

FILE* file_replace_open(const char* path, const char* mode, FileReplace* r) {
    if (file_replace_prepare(path, r) != 0) return nullptr;
    r->stream = file_replace_open_hook ? file_replace_open_hook(r->scratch.c_str(), mode)
                                       : std::fopen(r->scratch.c_str(), mode);
    return r->stream;
}

int file_replace_close(FileReplace* r) {
    FILE* f = r->stream;
    r->stream = nullptr;
    bool written = f && std::fflush(f) == 0 && !std::ferror(f);
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        file_replace_abandon(r);
        ERR_REPORT(SEV_ERROR, " Failed to write ", r->path.c_str());
        return 1;
    }
    return file_replace_commit(r);
}

FILE* FileReplaceSet::open(const std::string& path, const char* mode) {
    Entry e;
    if (!file_replace_open(path.c_str(), mode, &e.replace)) {
        file_replace_abandon(&e.replace);
        return nullptr;
    }
    entries_.push_back(e);
    return e.replace.stream;
}

int FileReplaceSet::close(FILE* stream) {
    size_t at = 0;
    while (at < entries_.size() && (entries_[at].closed || entries_[at].replace.stream != stream)) at++;
    if (!stream || at == entries_.size()) return 1;
    Entry e = entries_[at];
    entries_.erase(entries_.begin() + (std::ptrdiff_t)at);
    e.replace.stream = nullptr;
    bool written = std::fflush(stream) == 0 && !std::ferror(stream);
    if (std::fclose(stream) != 0) written = false;
    if (!written || file_data_flush(e.replace.scratch.c_str()) != 0) {
        file_replace_abandon(&e.replace);
        return 1;
    }
    e.closed = true;
    size_t closed = 0;
    while (closed < entries_.size() && entries_[closed].closed) closed++;
    entries_.insert(entries_.begin() + (std::ptrdiff_t)closed, e);
    return 0;
}

void FileReplaceSet::remove_at_commit(const std::string& path) { gone_.push_back(path); }

int FileReplaceSet::commit(std::string* failed) {
    for (const Entry& e : entries_)
        if (!e.closed) {
            if (failed) *failed = e.replace.path;
            abandon();
            return 1;
        }
    for (const std::string& path : gone_) {
        std::string target;
        if (disk_link_target(path, &target)) disk_plain_file_remove(target.c_str());
    }
    gone_.clear();
    while (!entries_.empty()) {
        FileReplace& r = entries_.front().replace;
        disk_permissions_copy(r.target.c_str(), r.scratch.c_str());
        if (!disk_rename_over(r.scratch.c_str(), r.target.c_str())) {
            if (failed) *failed = r.path;
            abandon();
            return 1;
        }
        entries_.erase(entries_.begin());
    }
    return 0;
}

void FileReplaceSet::abandon() {
    for (Entry& e : entries_) {
        if (e.replace.stream) std::fclose(e.replace.stream);
        e.replace.stream = nullptr;
        file_replace_abandon(&e.replace);
    }
    entries_.clear();
    gone_.clear();
}
