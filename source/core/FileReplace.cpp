// Whole-file replacement through a scratch file.
#include "core/FileReplace.h"

#include <algorithm>

#include "core/Disk.h"
#include "core/Error.h"

FILE* (*file_replace_open_hook)(const char* scratch, const char* mode) = nullptr;
int (*file_replace_step_hook)(const char* op, const char* from, const char* to) = nullptr;

namespace {

// What stands at a scratch name in place of the file written there.
std::string scratch_said(const std::string& scratch, DiskKind found) {
    if (found == DISK_FILE) return scratch + ": another file stands there";
    if (found == DISK_NONE) return scratch + ": the file written is gone";
    return scratch + ": " + disk_kind_said(found) + " stands there";
}

}  // namespace

int file_scratch_rename(const std::string& scratch, const DiskHeld& held, const std::string& target,
                        std::string* said) {
    if (said) said->clear();
    DiskKind found = DISK_FILE;
    const DiskRenameOwn done = disk_rename_own(scratch.c_str(), held, target.c_str(), &found);
    if (done == DISK_OWN_RENAMED) return 0;
    if (done == DISK_OWN_NOT_WRITTEN && said) *said = scratch_said(scratch, found);
    return done == DISK_OWN_NOT_WRITTEN ? 2 : 1;
}

int file_replace_prepare(const char* path, FileReplace* r) {
    r->path = path;
    r->target.clear();
    r->scratch.clear();
    r->stream = nullptr;
    std::string target;
    if (!disk_link_target(path, &target)) return 1;
    // A scratch file left by a save that was killed goes; anything else there (a link, a FIFO,
    // a folder) stays, and the scratch then cannot be made.
    disk_scratch_clear((target + ".tmp").c_str());
    if (disk_read_only(target.c_str())) return 1;
    r->target = target;
    r->scratch = r->target + ".tmp";
    return 0;
}

// Only a plain file goes: the scratch this writer made, never what stood in its way.
void file_replace_abandon(FileReplace* r) {
    disk_held_release(&r->held);
    if (r->scratch.empty()) return;
    disk_file_remove(r->scratch.c_str());
}

namespace {

std::string aside_of(const std::string& target) { return target + ".old.tmp"; }

// The step hook's refusal of a file's commit and mend step.
bool step_refused(const char* op, const std::string& from, const std::string& to) {
    return file_replace_step_hook && file_replace_step_hook(op, from.c_str(), to.c_str());
}

// An aside name is only ever a commit's own: an earlier commit's file there goes (by remove),
// anything else is in the way. True when the name is free.
template <class Remove>
bool aside_free(const std::string& aside, Remove remove) {
    const DiskKind kind = disk_kind_here(aside.c_str());
    return kind == DISK_NONE || (kind == DISK_FILE && remove(aside));
}

// The earlier file at target, a plain file, takes a second name at its aside name for the commit:
// an earlier commit's file there goes, anything else is in the way (named in *way). true when
// the earlier file has the second name.
bool earlier_file_kept(const std::string& target, std::string* way) {
    if (!disk_plain_file_here(target.c_str())) return false;
    const std::string aside = aside_of(target);
    if (!aside_free(aside, [](const std::string& a) { return disk_file_remove(a.c_str()); })) {
        *way = file_in_the_way_said(aside);
        return false;
    }
    return !step_refused("link", target, aside) && disk_link_new(target.c_str(), aside.c_str());
}

// After the commit, the second name goes; a refused commit first puts the earlier file back
// where anything else (a link that reached target, or nothing) stands there.
void earlier_file_back(const std::string& target, bool refused) {
    const std::string aside = aside_of(target);
    if (refused && !(disk_plain_file_here(target.c_str()) && disk_same_file(target.c_str(), aside.c_str()))) {
        if (!step_refused("rename", aside, target) && disk_rename_over(aside.c_str(), target.c_str())) return;
        // Not put back: kept aside for the next mend rather than lost.
        if (disk_kind_here(target.c_str()) == DISK_NONE) return;
    }
    if (!step_refused("remove", aside, "")) disk_file_remove(aside.c_str());
}

}  // namespace

int file_replace_commit(FileReplace* r) {
    // Through the descriptor held since the open: what now stands at the scratch name (a link
    // swapped in) is neither changed nor opened.
    disk_permissions_copy(r->target.c_str(), r->held);
    // The data reaches the disk before the name does, so a crash leaves the old file or the new.
    std::string said;
    bool done = disk_held_flush(r->held);
    if (done) {
        const bool kept = earlier_file_kept(r->target, &said);
        done = said.empty() && !step_refused("rename", r->scratch, r->target) &&
               file_scratch_rename(r->scratch, r->held, r->target, &said) == 0;
        // Checked: Wine refuses to rename the earlier file over a file that is open, which the
        // file written may be when a refused rename took it to target all the same.
        disk_held_release(&r->held);
        if (kept) earlier_file_back(r->target, !done);
    }
    if (!done) {
        file_replace_abandon(r);
        ERR_REPORT(SEV_ERROR, " Failed to write ", (said.empty() ? r->path : said).c_str());
        return 1;
    }
    return 0;
}

bool file_replace_aside_mend(const std::string& path) {
    std::string target;
    if (!disk_link_target(path, &target)) return false;
    const std::string aside = aside_of(target);
    // Only the earlier file a commit set aside, a plain file: anything else there stays.
    if (!disk_plain_file_here(aside.c_str())) return disk_kind_here(aside.c_str()) == DISK_NONE;
    if (disk_kind_here(target.c_str()) == DISK_NONE)
        return !step_refused("rename", aside, target) && disk_rename_new(aside.c_str(), target.c_str());
    return !step_refused("remove", aside, "") && disk_file_remove(aside.c_str());
}

FILE* file_scratch_open(const char* path, const char* mode, bool deny_write) {
    return file_replace_open_hook ? file_replace_open_hook(path, mode)
                                  : disk_scratch_open(path, mode, deny_write);
}

FILE* file_replace_open(const char* path, const char* mode, FileReplace* r) {
    if (file_replace_prepare(path, r) != 0) return nullptr;
    r->stream = file_scratch_open(r->scratch.c_str(), mode);
    if (r->stream) r->held = disk_stream_hold(r->stream);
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
    if (!written || !disk_held_flush(e.replace.held)) {
        file_replace_abandon(&e.replace);
        return 1;
    }
    e.closed = true;
    size_t closed = 0;
    while (closed < entries_.size() && entries_[closed].closed) closed++;
    entries_.insert(entries_.begin() + (std::ptrdiff_t)closed, e);
    return 0;
}

int FileReplaceSet::take(FileReplace* r) {
    FILE* stream = r->stream;
    if (!stream) {
        file_replace_abandon(r);
        return 1;
    }
    Entry e;
    e.replace = *r;
    entries_.push_back(e);
    *r = FileReplace();
    return close(stream);
}

void FileReplaceSet::remove_at_commit(const std::string& path) { gone_.push_back(path); }

namespace {

// The system's operations on the files of a set's commit and mend.
bool set_rename_over(const std::string& from, const std::string& to) {
    if (file_replace_step_hook && file_replace_step_hook("rename", from.c_str(), to.c_str())) return false;
    return disk_rename_over(from.c_str(), to.c_str());
}

// A scratch file of the set renamed into place, only while it is the file held (else what
// stands there in *said): 0 done, 1 not, 2 not the file written.
int set_rename_scratch(const std::string& scratch, const DiskHeld& held, const std::string& to,
                       std::string* said) {
    if (said) said->clear();
    if (file_replace_step_hook && file_replace_step_hook("rename", scratch.c_str(), to.c_str())) return 1;
    return file_scratch_rename(scratch, held, to, said);
}

bool set_remove(const std::string& path) {
    if (file_replace_step_hook && file_replace_step_hook("remove", path.c_str(), "")) return false;
    return disk_file_remove(path.c_str());
}

// A plain file (no link, no folder) is at path.
bool plain_file(const std::string& path) { return disk_plain_file_here(path.c_str()); }

bool real_file(const std::string& path, std::string* target) {
    return disk_link_target(path, target);
}

// One file of a set's commit.
struct SetItem {
    std::string path;    // as the set was given it
    std::string target;  // the real file
    bool had = false;    // an earlier file is there: it goes aside while the commit runs
    bool fresh = false;  // the scratch takes its place
    DiskHeld* held = nullptr;  // the scratch's, held by the set's entry until it is in place
};

std::string file_name_of(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The journal, through its scratch: "undo" or "done", then per file its two flags and its path,
// then "end" and the count of files, which tells a journal read whole from one cut at a line end.
bool journal_write(const std::string& journal, const char* state, const std::vector<SetItem>& items,
                   std::string* said = nullptr) {
    const std::string scratch = journal + ".tmp";
    FILE* f = disk_scratch_open(scratch.c_str(), "wb");
    if (!f) {
        if (said && file_in_the_way_said(scratch) != scratch) *said = file_in_the_way_said(scratch);
        return false;
    }
    DiskHeld held = disk_stream_hold(f);
    bool ok = std::fprintf(f, "%s\n", state) > 0;
    for (const SetItem& i : items)
        ok = ok && std::fprintf(f, "%d%d %s\n", i.had, i.fresh, i.path.c_str()) > 0;
    ok = ok && std::fprintf(f, "end %zu\n", items.size()) > 0;
    if (std::fclose(f) != 0) ok = false;
    ok = ok && disk_held_flush(held) && set_rename_scratch(scratch, held, journal, said) == 0;
    disk_held_release(&held);
    if (!ok && plain_file(scratch)) set_remove(scratch);
    return ok;
}

enum JournalRead { JOURNAL_READ, JOURNAL_NONE, JOURNAL_UNREADABLE };

// JOURNAL_NONE for a file that is not a journal (its lines as journal_write writes them).
JournalRead journal_read(const std::string& journal, std::string* state, std::vector<SetItem>* items) {
    FILE* f = std::fopen(journal.c_str(), "rb");
    if (!f) return JOURNAL_UNREADABLE;
    std::string text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < (1u << 20);)
        text.append(buffer, got);
    std::fclose(f);
    // No name holds a NUL.
    if (text.find('\0') != std::string::npos) return JOURNAL_NONE;
    size_t at = text.find('\n');
    if (at == std::string::npos) return JOURNAL_NONE;
    *state = text.substr(0, at);
    if (*state != "undo" && *state != "done") return JOURNAL_NONE;
    for (size_t next; (next = text.find('\n', at + 1)) != std::string::npos; at = next) {
        const std::string line = text.substr(at + 1, next - at - 1);
        if (line == "end " + std::to_string(items->size()))
            return next + 1 == text.size() ? JOURNAL_READ : JOURNAL_NONE;
        if (line.size() < 4 || (line[0] != '0' && line[0] != '1') || (line[1] != '0' && line[1] != '1') ||
            line[2] != ' ')
            return JOURNAL_NONE;
        SetItem i;
        i.had = line[0] == '1';
        i.fresh = line[1] == '1';
        i.path = line.substr(3);
        items->push_back(i);
    }
    // Cut before its end line.
    return JOURNAL_NONE;
}

// Puts the earlier files back and takes the new ones away: true when every file is as it was.
bool set_undo(const std::vector<SetItem>& items) {
    bool ok = true;
    for (const SetItem& i : items) {
        const std::string aside = aside_of(i.target);
        if (i.had) {
            if (plain_file(aside) && !set_rename_over(aside, i.target)) ok = false;
        } else if (i.fresh && plain_file(i.target) && !set_remove(i.target)) {
            ok = false;
        }
    }
    return ok;
}

// Removes the earlier files set aside: true when none is left.
bool set_finish(const std::vector<SetItem>& items) {
    bool ok = true;
    for (const SetItem& i : items)
        if (i.had && plain_file(aside_of(i.target)) && !set_remove(aside_of(i.target))) ok = false;
    return ok;
}

}  // namespace

static int set_mend(const std::string& journal, const std::vector<std::string>& paths, bool scratch,
                    std::vector<std::string>* done);

int FileReplaceSet::commit(std::string* failed, std::string* said) {
    std::string way;
    const auto refuse = [&](const std::string& name) {
        if (failed) *failed = name;
        if (said) *said = way.empty() ? file_in_the_way_said(name) : way;
        abandon();
        return 1;
    };
    for (const Entry& e : entries_)
        if (!e.closed) return refuse(e.replace.path);
    std::vector<SetItem> items;
    for (Entry& e : entries_) {
        SetItem i;
        i.path = e.replace.path;
        i.target = e.replace.target;
        i.had = plain_file(i.target);
        i.fresh = true;
        i.held = &e.replace.held;
        items.push_back(i);
    }
    for (const std::string& path : gone_) {
        SetItem i;
        i.path = path;
        if (real_file(path, &i.target) && plain_file(i.target)) {
            i.had = true;
            items.push_back(i);
        }
    }
    // A commit of these files that was killed is finished or undone first.
    if (!journal_.empty()) {
        std::vector<std::string> paths;
        for (const SetItem& i : items) paths.push_back(i.path);
        if (set_mend(journal_, paths, false, nullptr) != 0) return refuse(journal_);
        for (SetItem& i : items) i.had = plain_file(i.target);
    }
    for (const SetItem& i : items) {
        if (i.had && i.fresh) disk_permissions_copy(i.target.c_str(), *i.held);
        const std::string aside = aside_of(i.target);
        if (!aside_free(aside, set_remove)) return refuse(aside);
    }
    if (!journal_.empty()) {
        const DiskKind kind = disk_kind_here(journal_.c_str());
        if (kind != DISK_NONE && kind != DISK_FILE) return refuse(journal_);
    }
    if (!journal_.empty() && !journal_write(journal_, "undo", items, &way))
        return refuse(way.empty() ? file_replace_in_the_way(journal_) : journal_ + ".tmp");
    const auto undo = [&](const std::string& name) {
        // Wine renames no earlier file back over a file that is open.
        for (Entry& e : entries_) disk_held_release(&e.replace.held);
        if (set_undo(items) && !journal_.empty()) set_remove(journal_);
        return refuse(name);
    };
    // A file another program holds open stops the commit here, before any file is new.
    for (const SetItem& i : items)
        if (i.had && !set_rename_over(i.target, aside_of(i.target))) return undo(i.path);
    for (const SetItem& i : items) {
        if (!i.fresh) continue;
        if (set_rename_scratch(i.target + ".tmp", *i.held, i.target, &way) != 0)
            return undo(way.empty() ? i.path : i.target + ".tmp");
        // In place and checked: an undo renames the earlier file over it.
        disk_held_release(i.held);
    }
    if (!journal_.empty() && !journal_write(journal_, "done", items, &way))
        return undo(way.empty() ? journal_ : journal_ + ".tmp");
    entries_.clear();
    gone_.clear();
    // An earlier file that cannot be removed now goes at the next mend.
    if (set_finish(items) && !journal_.empty()) set_remove(journal_);
    return 0;
}

// The earlier file at aside moved to a name of its own beside target that no commit takes
// (<target>.old, else .old2 to .old9), never over a file; "" when it cannot be.
static std::string set_keep(const std::string& aside, const std::string& target) {
    for (int n = 1; n <= 9; n++) {
        const std::string kept = target + ".old" + (n > 1 ? std::to_string(n) : "");
        if (disk_kind_here(kept.c_str()) != DISK_NONE) continue;
        if (file_replace_step_hook && file_replace_step_hook("rename", aside.c_str(), kept.c_str()))
            return "";
        return disk_rename_new(aside.c_str(), kept.c_str()) ? kept : "";
    }
    return "";
}

// Without a journal that reads whole, each file of paths that is missing while its earlier file
// stands aside is put back, and the earlier file of one that is there is kept beside it (the
// next commit would remove it at its aside name); what was done is added to `done`. true when
// no earlier file is left aside.
static bool set_put_back(const std::string& lead, const std::vector<std::string>& paths,
                         std::vector<std::string>* done) {
    bool ok = true;
    std::string target;
    for (const std::string& p : paths) {
        if (!real_file(p, &target)) continue;
        const std::string aside = aside_of(target);
        if (!plain_file(aside)) continue;
        if (disk_kind_here(target.c_str()) != DISK_NONE) {
            const std::string kept = set_keep(aside, target);
            if (kept.empty()) ok = false;
            if (done)
                done->push_back(lead + target + " is in place; its earlier file " +
                                (kept.empty() ? "could not be kept from " + aside : "is kept as " + kept));
            continue;
        }
        const bool back = set_rename_over(aside, target);
        if (!back) ok = false;
        if (done)
            done->push_back(lead + target + (back ? " put back from " : " could not be put back from ") +
                            aside);
    }
    return ok;
}

// The folders of two paths are one: spelt alike, or leading to one folder.
static bool folders_same(const std::string& a, const std::string& b) {
    const std::string x = disk_parent_folder(a), y = disk_parent_folder(b);
    return x == y || disk_same_file(x.empty() ? "." : x.c_str(), y.empty() ? "." : y.c_str());
}

// The caller's files of a journal read whole, by their names as the file system compares them
// (the folder may be spelt otherwise), into `known`: "" when the journal is one a commit of
// them wrote, else what no commit writes (a file named twice or outside the journal's folder, an
// earlier file aside that it does not name, a new file it says is in place missing).
static std::string journal_known(const std::string& journal, const std::string& state,
                                 std::vector<SetItem>* items, const std::vector<std::string>& paths,
                                 std::vector<SetItem>* known) {
    // The name as the system takes it: on Windows x.sim. and x.sim (a blank), sub\..\x.sim name x.sim.
    const auto name_of = [](const std::string& path) { return file_name_of(disk_resolved_name(path)); };
    std::vector<std::string> names;
    for (const SetItem& i : *items) {
        // A stream (x.sim:s, x.sim::$DATA) is the file itself or a part of it.
        const std::string named = name_of(i.path);
        if (named.find(':') != std::string::npos) return "names " + named + ", a stream of a file";
        if (!folders_same(disk_resolved_name(i.path), journal))
            return "names " + i.path + ", a file outside its folder";
        const std::string name = name_of(i.path);
        for (const std::string& n : names)
            if (disk_names_same(n, name)) return "names " + name + " twice";
        names.push_back(name);
    }
    std::vector<bool> taken(paths.size());
    for (SetItem& i : *items) {
        const auto same = [&](const std::string& p) { return disk_names_same(name_of(p), name_of(i.path)); };
        const auto at = std::find_if(paths.begin(), paths.end(), same);
        if (at == paths.end()) continue;
        // Spelt otherwise (on Windows, in another case).
        const size_t k = (size_t)(at - paths.begin());
        if (taken[k]) return "names " + file_name_of(*at) + " twice";
        taken[k] = true;
        if (!real_file(*at, &i.target)) continue;
        i.path = *at;
        // A new file in place is a plain file: anything else there (a folder) is no commit's.
        const DiskKind kind = state == "done" && i.fresh ? disk_kind_here(i.target.c_str()) : DISK_FILE;
        if (kind == DISK_NONE) return "says " + i.target + " is in place, where no file is";
        if (kind != DISK_FILE)
            return "says " + i.target + " is in place, where " + disk_kind_said(kind) + " stands";
        known->push_back(i);
    }
    std::string target;
    for (const std::string& p : paths) {
        if (!real_file(p, &target) || !plain_file(aside_of(target))) continue;
        const auto named = [&](const SetItem& i) { return i.had && i.target == target; };
        if (std::none_of(known->begin(), known->end(), named))
            return "does not name the earlier file " + aside_of(target) + " set aside";
    }
    return "";
}

// The mend; with `scratch`, the scratch files of paths go too (not while a set of them commits).
static int set_mend(const std::string& journal, const std::vector<std::string>& paths, bool scratch,
                    std::vector<std::string>* done) {
    std::string state;
    std::vector<SetItem> items, known;
    int left = 0;
    if (plain_file(journal)) {
        std::string fault = "could not be read";
        if (journal_read(journal, &state, &items) == JOURNAL_READ)
            fault = journal_known(journal, state, &items, paths, &known);
        const std::string lead = "the commit journal " + journal + " " + fault + ": ";
        if (fault.empty()) {
            if (!(state == "done" ? set_finish(known) : set_undo(known))) left = 1;
        } else if (!set_put_back(lead, paths, done)) {
            // Whether the commit was finished is not known: no file is left missing.
            left = 1;
        }
        if (!left && !set_remove(journal)) left = 1;
        if (!fault.empty() && done) done->push_back(lead + (left ? "kept" : "removed"));
    }
    if (plain_file(journal + ".tmp")) set_remove(journal + ".tmp");
    std::string target;
    if (scratch)
        for (const std::string& p : paths)
            if (real_file(p, &target) && plain_file(target + ".tmp")) set_remove(target + ".tmp");
    return left;
}

int file_replace_set_mend(const std::string& journal, const std::vector<std::string>& paths,
                          std::vector<std::string>* done) {
    return set_mend(journal, paths, true, done);
}

std::string file_replace_in_the_way(const std::string& path) {
    std::string target;
    if (!disk_link_target(path, &target)) return path;
    for (const std::string& name : {target + ".tmp", aside_of(target)}) {
        const DiskKind kind = disk_kind_here(name.c_str());
        if (kind != DISK_NONE && kind != DISK_FILE) return name;
    }
    return path;
}

std::string file_in_the_way_said(const std::string& name) {
    const DiskKind kind = disk_kind_here(name.c_str());
    if (kind == DISK_NONE || kind == DISK_FILE) return name;
    return name + ": " + disk_kind_said(kind) + " stands there";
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
