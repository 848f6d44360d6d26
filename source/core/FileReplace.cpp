// Whole-file replacement through a scratch file.
#include "core/FileReplace.h"

#include <filesystem>
#include <system_error>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/Error.h"

namespace fs = std::filesystem;

FILE* (*file_replace_open_hook)(const char* scratch, const char* mode) = nullptr;

// The file a chain of symbolic links ends at (path itself when it is none); false for a chain
// that loops or cannot be read.
static bool link_target(const fs::path& path, fs::path* out) {
    fs::path p = path;
    for (int hops = 0; hops < 40; hops++) {
        std::error_code ec;
        fs::file_status st = fs::symlink_status(p, ec);
        if (ec || !fs::is_symlink(st)) {
            *out = p;
            return true;
        }
        fs::path to = fs::read_symlink(p, ec);
        if (ec) return false;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return false;
}

// An existing file without any write permission (the read-only attribute on Windows), or one
// this user may not write.
static bool read_only(const fs::path& p) {
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) return false;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((st.permissions() & write) == fs::perms::none) return true;
#ifndef _WIN32
    if (access(p.c_str(), W_OK) != 0) return true;
#endif
    return false;
}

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

// A scratch file left by a save that was killed; only a plain file is taken away.
static void leftover_remove(const fs::path& scratch) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(scratch, ec))) fs::remove(scratch, ec);
}

int file_replace_prepare(const char* path, FileReplace* r) {
    r->path = path;
    r->target.clear();
    r->scratch.clear();
    r->stream = nullptr;
    fs::path target;
    if (!link_target(fs::path(path), &target)) return 1;
    leftover_remove(target.string() + ".tmp");
    if (read_only(target)) return 1;
    r->target = target.string();
    r->scratch = r->target + ".tmp";
    return 0;
}

void file_replace_abandon(FileReplace* r) {
    if (r->scratch.empty()) return;
    std::error_code ec;
    fs::remove(r->scratch, ec);
}

int file_replace_commit(FileReplace* r) {
    std::error_code ec;
    fs::file_status st = fs::status(r->target, ec);
    if (!ec && fs::exists(st)) fs::permissions(r->scratch, st.permissions(), ec);
    ec.clear();
    // The data reaches the disk before the name does, so a crash leaves the old file or the new.
    if (file_data_flush(r->scratch.c_str()) != 0) {
        file_replace_abandon(r);
        ERR_REPORT(SEV_ERROR, " Failed to write ", r->path.c_str());
        return 1;
    }
    fs::rename(r->scratch, r->target, ec);
    if (ec) {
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
    std::error_code ec;
    for (const std::string& path : gone_) {
        fs::path target;
        if (link_target(fs::path(path), &target) && fs::is_regular_file(fs::symlink_status(target, ec)))
            fs::remove(target, ec);
    }
    gone_.clear();
    while (!entries_.empty()) {
        FileReplace& r = entries_.front().replace;
        fs::file_status st = fs::status(r.target, ec);
        if (!ec && fs::exists(st)) fs::permissions(r.scratch, st.permissions(), ec);
        ec.clear();
        fs::rename(r.scratch, r.target, ec);
        if (ec) {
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
