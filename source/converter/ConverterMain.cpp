// ZOWPCONV: the WPC converter program. Command line: the path location data file (.pld).
// Exit code 0 when the WPC file is written; 2 or more on a failure (bit 0 flow path mapping
// errors, bit 1 species mapping errors).
#include <cstdio>
#include <string>
#include <vector>

#include "converter/WpcConvert.h"
#include "core/CodePage.h"

int main(int argc, char** argv) {
    // Taken in wide form on Windows: the system's narrow form would name another file by
    // look-alike letters.
    std::string refused;
    const std::vector<std::string> args = code_page_program_arguments(argc, argv, &refused);
    if (!refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        return 4;
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: ZOWPCONV <project>.pld\n");
        return 4;
    }
    std::string log;
    int code = wpc_convert(args[0], &log);
    std::fputs(log.c_str(), code ? stderr : stdout);
    return code;
}
