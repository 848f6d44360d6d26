// Wide names taken into the system code page (Windows-1252 here): names it holds come in letter
// for letter, a name it can only give by look-alike letters is refused; the form that shows a
// refused name; the current folder in a folder the code page cannot hold.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WideNameFolders.h"
#include "core/CodePage.h"
#include "core/Disk.h"

namespace {

TEST(CodePage, NamesTheCodePageHoldsComeInAndOthersAreRefused) {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are for Windows-1252";
    struct Case {
        const wchar_t* wide;
        bool held;
        const char* narrow;
    };
    const Case cases[] = {
        {L"", true, ""},
        {L"C:\\plans\\house.prj", true, "C:\\plans\\house.prj"},
        {L"caf\u00E9", true, "caf\xE9"},
        {L"M\u00FCller", true, "M\xFCller"},
        {L"Stra\u00DFe", true,
         "Stra\xDF"
         "e"},
        {L"\u20AC", true, "\x80"},
        // The system's narrow form gives look-alikes: Isik, ??????, ?, A.
        {L"I\u015F\u0131k", false, ""},
        {L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", false, ""},
        {L"\u5BB6", false, ""},
        {L"\uFF21", false, ""},
        {L"x\xD800y", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8_of(c.wide));
        std::string narrow = "junk";
        EXPECT_EQ(code_page_from_wide(c.wide, &narrow), c.held);
        EXPECT_EQ(narrow, c.narrow);
        if (c.held) EXPECT_EQ(code_page_to_wide(narrow), c.wide);
    }
}

TEST(CodePage, ARefusedNameIsShownWithTheLettersTheCodePageCannotHoldByNumber) {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are for Windows-1252";
    struct Case {
        const wchar_t* wide;
        const char* shown;
    };
    const Case cases[] = {
        {L"C:\\I\u015F\u0131k\\x.prj", "C:\\I<U+015F><U+0131>k\\x.prj"},
        {L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", "<U+0395><U+03BB><U+03BB><U+03AC><U+03B4><U+03B1>"},
        {L"caf\u00E9 \u5BB6", "caf\xE9 <U+5BB6>"},
        {L"\U0001F3E0.prj", "<U+1F3E0>.prj"},
    };
    for (const Case& c : cases) EXPECT_EQ(code_page_shown(c.wide), c.shown);
}

TEST(CodePage, TheCurrentFolderIsNoLookAlike) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    const std::wstring here = code_page_current_folder();
    ASSERT_TRUE(SetCurrentDirectoryW(folders.paths[0].c_str()));
    const std::string inside = disk_current_folder();
    SetCurrentDirectoryW(here.c_str());
    EXPECT_EQ(inside, "");
}

}  // namespace
