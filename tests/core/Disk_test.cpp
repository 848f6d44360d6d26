// Files and folders by their narrow names, in folders named with a letter outside ASCII (their
// names in the system code page on Windows): kinds, sizes, removal, a rename over an existing
// file, read-only files, one file under two names, free space, the current folder, a folder
// made; and the folder part of a name and a name joined to a folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "CodePageFolders.h"
#include "FifoPath.h"
#include "TestSupport.h"
#include "core/CodePage.h"
#include "core/Disk.h"

namespace {

TEST(DiskFolders, FileOperationsInFoldersNamedOutsideAscii) {
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    const std::string here = disk_current_folder();
    ASSERT_FALSE(here.empty());
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        const std::string a = CodePageFolders::in(folder, "a.txt"), b = CodePageFolders::in(folder, "b.txt");
        write_text_file(a, "12345");
        EXPECT_EQ(disk_kind(folder.c_str()), DISK_FOLDER);
        EXPECT_EQ(disk_kind(a.c_str()), DISK_FILE);
        EXPECT_EQ(disk_kind_here(a.c_str()), DISK_FILE);
        EXPECT_EQ(disk_kind(b.c_str()), DISK_NONE);
        EXPECT_TRUE(disk_exists(a.c_str()));
        EXPECT_EQ(disk_file_size(a.c_str()), 5);
        EXPECT_EQ(disk_file_size(folder.c_str()), -1);
        EXPECT_EQ(disk_file_size(b.c_str()), -1);
        EXPECT_EQ(disk_parent_folder(a), folder);

        // One file under another spelling of its name; another file is not it.
        const std::string dotted = CodePageFolders::in(CodePageFolders::in(folder, "."), "a.txt");
        EXPECT_TRUE(disk_same_file(a.c_str(), dotted.c_str()));
        write_text_file(b, "other");
        EXPECT_FALSE(disk_same_file(a.c_str(), b.c_str()));
        EXPECT_FALSE(disk_same_file(a.c_str(), CodePageFolders::in(folder, "none").c_str()));

        // The rename takes the place of the existing file.
        EXPECT_TRUE(disk_rename_over(b.c_str(), a.c_str()));
        EXPECT_EQ(read_text_file(a), "other");
        EXPECT_FALSE(disk_exists(b.c_str()));
        EXPECT_FALSE(disk_rename_over(b.c_str(), a.c_str()));

        EXPECT_FALSE(disk_read_only(a.c_str()));
        writable_set(a, false);
        EXPECT_TRUE(disk_read_only(a.c_str()));
        write_text_file(b, "scratch");
        FILE* open = std::fopen(b.c_str(), "r+b");
        ASSERT_TRUE(open);
        DiskHeld held = disk_stream_hold(open);
        std::fclose(open);
        EXPECT_TRUE(held.id.known);
        disk_permissions_copy(a.c_str(), held);
        EXPECT_TRUE(disk_held_flush(held));
        disk_held_release(&held);
        EXPECT_EQ(held.fd, -1);
        EXPECT_FALSE(disk_held_flush(held));
        EXPECT_TRUE(disk_read_only(b.c_str()));
        writable_set(a, true);
        writable_set(b, true);
        EXPECT_FALSE(disk_read_only(CodePageFolders::in(folder, "none").c_str()));

        uint64_t bytes = 0;
        EXPECT_TRUE(disk_free_ask(folder.c_str(), &bytes));
        EXPECT_GT(bytes, 0u);

        EXPECT_TRUE(disk_current_folder_set(folder.c_str()));
        EXPECT_EQ(disk_current_folder(), folder);
        EXPECT_EQ(disk_kind("a.txt"), DISK_FILE);
        EXPECT_TRUE(disk_current_folder_set(here.c_str()));

        const std::string sub = CodePageFolders::in(folder, "sub");
        EXPECT_TRUE(disk_folder_make(sub.c_str()));
        EXPECT_TRUE(disk_folder_make(sub.c_str()));
        EXPECT_EQ(disk_kind(sub.c_str()), DISK_FOLDER);
        EXPECT_FALSE(
            disk_folder_make(CodePageFolders::in(CodePageFolders::in(folder, "none"), "sub").c_str()));

        // Removal takes files only.
        EXPECT_FALSE(disk_file_remove(sub.c_str()));
        disk_plain_file_remove(sub.c_str());
        EXPECT_EQ(disk_kind(sub.c_str()), DISK_FOLDER);
        disk_plain_file_remove(b.c_str());
        EXPECT_FALSE(disk_exists(b.c_str()));
        EXPECT_TRUE(disk_file_remove(a.c_str()));
        EXPECT_FALSE(disk_file_remove(a.c_str()));
        EXPECT_EQ(disk_kind(a.c_str()), DISK_NONE);
    }
    EXPECT_FALSE(disk_temp_folder().empty());
    EXPECT_EQ(disk_kind(disk_temp_folder().c_str()), DISK_FOLDER);
}

TEST(DiskPaths, FolderPartAndJoin) {
    struct Case {
        const char* path;
        const char* parent;
    };
    const Case parents[] = {
        {"a.prj", ""},
        {"", ""},
        {"/a.prj", "/"},
        {"/x/a.prj", "/x"},
        {"x/y/a.prj", "x/y"},
        {"x//a.prj", "x"},
#ifdef _WIN32
        {"C:\\a.prj", "C:\\"},
        {"C:a.prj", "C:"},
        {"C:\\x\\caf\xE9\\a.prj", "C:\\x\\caf\xE9"},
        {"\\\\server\\share\\a.prj", "\\\\server\\share"},
        {"C:/x\\a.prj", "C:/x"},
#endif
    };
    for (const Case& c : parents) EXPECT_EQ(disk_parent_folder(c.path), c.parent) << c.path;

    struct Join {
        const char* folder;
        const char* name;
        const char* joined;
    };
#ifdef _WIN32
    const Join joins[] = {
        {"C:\\p", "v.cvf", "C:\\p\\v.cvf"},
        {"C:\\p\\", "v.cvf", "C:\\p\\v.cvf"},
        {"C:\\p", "D:\\v.cvf", "D:\\v.cvf"},
        {"C:\\p", "\\v.cvf", "\\v.cvf"},
        {"", "v.cvf", "v.cvf"},
        {"C:\\p", "sub\\v.cvf", "C:\\p\\sub\\v.cvf"},
    };
#else
    const Join joins[] = {
        {"/p", "v.cvf", "/p/v.cvf"}, {"/p/", "v.cvf", "/p/v.cvf"},        {"/p", "/q/v.cvf", "/q/v.cvf"},
        {"", "v.cvf", "v.cvf"},      {"/p", "sub/v.cvf", "/p/sub/v.cvf"},
    };
#endif
    for (const Join& j : joins)
        EXPECT_EQ(disk_path_join(j.folder, j.name), j.joined) << j.folder << " " << j.name;
}

// The names Windows keeps for its devices, taken as the device whatever the folder, the case, the
// extension and the blanks before it; the system's own check (Windows) adds nothing for the rest.
TEST(DiskPaths, DeviceNamesAsWindowsKeepsThem) {
    struct Case {
        std::string path, device;
    };
    std::vector<Case> cases = {
        {"CON", "CON"},
        {"con.prj", "CON"},
        {"x/Prn.txt.prj", "PRN"},
        {"aux .prj", "AUX"},
        {"NUL  ..prj", "NUL"},
        {"conin$.prj", "CONIN$"},
        {"CONOUT$", "CONOUT$"},
        {"Clock$.sim", "CLOCK$"},
        {"com0.prj", "COM0"},
        {"COM9.prj", "COM9"},
        {"lpt0.log", "LPT0"},
        {"LPT5 .prj", "LPT5"},
        {"CONSOLE.prj", ""},
        {"nully.prj", ""},
        {"COM10.prj", ""},
        {"LPT.prj", ""},
        {"COMA.prj", ""},
        {"CLOCK.prj", ""},
        {"CONIN.prj", ""},
        {"xCON.prj", ""},
        {"COM1x.prj", ""},
        {"", ""},
    };
    // The ports with a superscript one, two or three, as the argument arrives.
#ifdef _WIN32
    for (const wchar_t* wide : {L"COM\u00B9.prj", L"lpt\u00B2.prj", L"Com\u00B3"}) {
        std::string narrow;
        if (!code_page_from_wide(wide, &narrow)) continue;  // a code page without superscripts
        std::string device = narrow.substr(0, narrow.find('.'));
        for (char& c : device)
            if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        cases.push_back({narrow, device});
    }
#else
    cases.push_back({"COM\xC2\xB9.prj", "COM\xC2\xB9"});  // UTF-8
    cases.push_back({"lpt\xC2\xB2.prj", "LPT\xC2\xB2"});
    cases.push_back({"x/Com\xC2\xB3", "COM\xC2\xB3"});
    cases.push_back({"COM\xB9.prj", "COM\xB9"});  // the Western code page
    cases.push_back({"LPT\xB3 .prj", "LPT\xB3"});
    cases.push_back({"COM\xC2\xB4.prj", ""});  // an acute accent
    cases.push_back({"COM\xB9\xB9.prj", ""});
    cases.push_back({"COM\xC2.prj", ""});
#endif
    for (const Case& c : cases) EXPECT_EQ(disk_device_name(c.path), c.device) << c.path;
}

#ifndef _WIN32
// A link is followed to the file it leads to, through a chain and a relative name; a loop has
// no end; the link itself is a link to disk_kind_here, and its removal leaves the file.
TEST(DiskLinks, LinksAreFollowedToTheirFile) {
    TempDir dir;
    const std::string real = dir.file("real.txt");
    write_text_file(real, "x");
    ASSERT_EQ(symlink(real.c_str(), dir.file("abs").c_str()), 0);
    ASSERT_EQ(symlink("abs", dir.file("rel").c_str()), 0);
    ASSERT_EQ(symlink("loop2", dir.file("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", dir.file("loop2").c_str()), 0);
    std::string target;
    EXPECT_TRUE(disk_link_target(dir.file("rel"), &target));
    EXPECT_EQ(target, real);
    EXPECT_TRUE(disk_link_target(real, &target));
    EXPECT_EQ(target, real);
    EXPECT_FALSE(disk_link_target(dir.file("loop1"), &target));
    EXPECT_EQ(disk_kind(dir.file("rel").c_str()), DISK_FILE);
    EXPECT_EQ(disk_kind_here(dir.file("rel").c_str()), DISK_LINK);
    EXPECT_TRUE(disk_same_file(dir.file("rel").c_str(), real.c_str()));
}
#endif

// Every entry that is no plain file of the folder's own, each with a file or folder outside the
// folder behind it: disk_kind_here tells what it is (under Wine too, where a Unix link shows as
// what it leads to, one that leads nowhere shows nothing and a FIFO shows no attributes), and
// neither a removal nor a scratch made at its name removes, opens or writes through it.
TEST(DiskEntries, WhatStandsAtANameIsToldAndNeverRemovedButAPlainFile) {
    TempDir dir, outside;
    const std::string nowhere = outside.file("nowhere");
    const std::string folder_outside = outside.file("folder");
    ASSERT_TRUE(disk_folder_make(folder_outside.c_str()));
    // CASED: a link to X.SIM.TMP in the same folder (which Wine took for the name itself).
    enum Make { LINK, DANGLING, FOLDER_LINK, FIFO, FOLDER, FILE_, CASED };
    struct Case {
        Make make;
        DiskKind kind;
        const char* said;
    };
    const Case cases[] = {
        {LINK, DISK_LINK, "a link"},  {DANGLING, DISK_LINK, "a link"},   {FOLDER_LINK, DISK_LINK, "a link"},
        {FIFO, DISK_FIFO, "a FIFO"},  {FOLDER, DISK_FOLDER, "a folder"}, {FILE_, DISK_FILE, "a file"},
        {CASED, DISK_LINK, "a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said + std::string(" ") + std::to_string(c.make));
        const std::string victim = c.make == CASED ? dir.file("X.SIM.TMP") : outside.file("victim");
        write_text_file(victim, "outside\n");
        const std::string at = dir.file("x.sim.tmp");
        bool made = true;
        if (c.make == LINK || c.make == CASED) made = symlink_make(victim, at);
        if (c.make == DANGLING) made = symlink_make(nowhere, at);
        if (c.make == FOLDER_LINK) made = symlink_make(folder_outside, at);
        if (c.make == FIFO) made = fifo_make(at);
        if (c.make == FOLDER) made = disk_folder_make(at.c_str());
        if (c.make == FILE_) write_text_file(at, "scratch\n");
        ASSERT_TRUE(made);
        EXPECT_EQ(disk_kind_here(at.c_str()), c.kind);
        EXPECT_EQ(disk_plain_file_here(at.c_str()), c.make == FILE_);
        EXPECT_STREQ(disk_kind_said(disk_kind_here(at.c_str())), c.said);
        EXPECT_EQ(disk_file_remove(at.c_str()), c.make == FILE_);
        EXPECT_EQ(disk_kind_here(at.c_str()), c.make == FILE_ ? DISK_NONE : c.kind);
        FILE* f = disk_scratch_open(at.c_str(), "wb");
        EXPECT_EQ(f != nullptr, c.make == FILE_);
        if (f) std::fclose(f);
        EXPECT_EQ(disk_kind_here(at.c_str()), c.make == FILE_ ? DISK_FILE : c.kind);
        EXPECT_EQ(disk_scratch_clear(at.c_str()), c.make == FILE_);
        EXPECT_EQ(read_text_file(victim), "outside\n");
        EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
        EXPECT_EQ(disk_kind(folder_outside.c_str()), DISK_FOLDER);
        if (c.make == FOLDER)
            std::filesystem::remove(at);
        else if (c.make != FILE_)
            fifo_remove(at);
        // Under Wine the name shows X.SIM.TMP while it stands.
        if (c.make == CASED) std::filesystem::remove(victim);
        EXPECT_EQ(disk_kind_here(at.c_str()), DISK_NONE);
    }
}

}  // namespace
