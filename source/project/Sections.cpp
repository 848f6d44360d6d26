// Shared grammar of the project and library file sections.
#include "core/Printf.h"
#include "project/Sections.h"

#include <sys/types.h>
#include <cstdio>
#include <cstring>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "model/Zones.h"
#include "project/SharedWriters.h"

void* section_record_alloc(PoolBlock** pool, size_t size, const char* tag) {
    section_pool_ready(pool);
    // Pool room comes zeroed.
    return pool_alloc(pool, size, tag);
}

void section_count_write(FILE* f, int32_t n, const char* title) {
    file_printf(f, "%d ! %s\n", (int)n, title);
}

void section_end_write(FILE* f) { file_printf(f, "%d\n", (int)SECTION_END); }

int64_t section_data_left() {
    if (reader_in_memory) return reader_size > reader_pos ? reader_size - reader_pos : 0;
    if (!fg_unxt) return 0;
    // The stream is read with fgetc only, so its position can be taken and put back.
    off_t here = ftello(fg_unxt);
    if (here < 0 || fseeko(fg_unxt, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(fg_unxt);
    fseeko(fg_unxt, here, SEEK_SET);
    return end > here ? (int64_t)(end - here) : 0;
}

int64_t section_count_limit() { return section_data_left() / 2; }

void section_invalid_report(const char* message, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)number);
    error_report(SEV_ERROR, __FILE__, __LINE__, message, text, "");
}

int32_t section_count_read(const char* invalid_message) {
    int32_t n = read_int(1);
    if (n < 0 || n > section_count_limit()) {
        section_invalid_report(invalid_message, n);
        return 0;
    }
    return n;
}

int32_t section_record_number_read(int32_t i, const char* mismatch_message) {
    int32_t number = read_int(1);
    if (number != i) section_invalid_report(mismatch_message, i);
    return number;
}

bool section_errors() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

int section_end_read() {
    if (read_short(1) == SECTION_END) return 0;
    error_report(SEV_ERROR, __FILE__, __LINE__, "PRJ read error; see LOG file", "");
    return 1;
}

int section_ref_valid(int32_t number, int32_t count, const char* message, int32_t referrer) {
    if (number >= 0 && number <= count) return 1;
    section_invalid_report(message, referrer);
    return 0;
}

Zone* section_zone_resolve(int32_t number, Zone* const* zones, int32_t count, const char* message,
                           int32_t referrer) {
    if (number == -1) return &ambient_zone;
    return section_ref_resolve(number, zones, count, message, referrer);
}
