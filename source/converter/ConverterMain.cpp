// ZOWPCONV: the WPC converter program. Command line: the path location data file (.pld).
// Exit code 0 when the WPC file is written; 2 or more on a failure (bit 0 flow path mapping
// errors, bit 1 species mapping errors).
#include <cstdio>
#include <string>
#include <vector>

#include "converter/WpcConvert.h"
#include "core/CodePage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
#ifdef _WIN32
    // Taken in wide form: the system's narrow form would name another file by look-alike letters.
    for (const std::wstring& wide : code_page_arguments()) {
        std::string narrow;
        if (!code_page_from_wide(wide, &narrow)) {
            std::fprintf(stderr, "%s\n", code_page_refusal_text(code_page_shown(wide)).c_str());
            return 4;
        }
        args.push_back(narrow);
    }
#else
    for (int i = 1; i < argc; i++) args.push_back(argv[i]);
#endif
    if (args.empty()) {
        std::fprintf(stderr, "usage: ZOWPCONV <project>.pld\n");
        return 4;
    }
    std::string log;
    int code = wpc_convert(args[0], &log);
    std::fputs(log.c_str(), code ? stderr : stdout);
    return code;
}
