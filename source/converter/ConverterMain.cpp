// ZOWPCONV: the WPC converter program. Command line: the path location data file (.pld).
// Exit code 0 when the WPC file is written; 2 or more on a failure (bit 0 flow path mapping
// errors, bit 1 species mapping errors).
#include <cstdio>
#include <string>

#include "converter/WpcConvert.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ZOWPCONV <project>.pld\n");
        return 4;
    }
    std::string log;
    int code = wpc_convert(argv[1], &log);
    std::fputs(log.c_str(), code ? stderr : stdout);
    return code;
}
