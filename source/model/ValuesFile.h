// Headers of the continuous and discrete values files (.cvf, .dvf) that the control nodes of
// the kinds "cvf" and "dvf" take their signals from. Only the header is read here: type,
// description, period and the names of the values.
#pragma once
#include <cstdint>

enum : int { VALUES_NAME_SIZE = 16, VALUES_DESC_SIZE = 256 };

struct ValuesFileInfo {
    int32_t count;                    // named values; 0 when no file is read
    char (*names)[VALUES_NAME_SIZE];  // count names (tag "cdvfN"), or none
    char description[VALUES_DESC_SIZE];
    int32_t start_day;  // day of the year of the first date; 1 when no file is read
    int32_t end_day;    // of the last date; 1 when no file is read
};

// The headers of the project's CVF and DVF.
extern ValuesFileInfo cvf_info;
extern ValuesFileInfo dvf_info;

// Releases the names of both infos and resets them.
void values_files_reset();
// Releases the info's names and resets it: count 0, no names, empty description, days 1.
void values_file_info_clear(ValuesFileInfo* info);

// Reads the header of the values file `path` (a relative name lies in the project's folder) of
// kind "CVF" or "DVF" into info. Depth 0 only resets the info; 1 reads the type line,
// description, dates and count; 2 also the names. 0 read; 1 not read: the info is reset and
// path (writable, at least 5 bytes) becomes "null". An empty or "null" path is not read and
// reports nothing. At both depths the file must hold the count's names (ERROR "File has fewer
// named values than its count: ").
int values_file_read(char* path, const char* kind, ValuesFileInfo* info, int depth);
enum : int { VALUES_PATH_KEPT = 260 };
// The project's values file at open: as values_file_read with depth 2, but a file that is
// missing or cannot be read keeps its path (at most 259 characters) for the next save, with
// WARNING "Values file not found: " or "Values file could not be read: " and the path. 0 read
// or no file named, 1 kept unread.
int values_file_read_kept(char* path, const char* kind, ValuesFileInfo* info);
// 1 when name is not one of the info's names (exact comparison), 0 when it is.
int values_file_lacks_name(const ValuesFileInfo* info, const char* name);
// 1 when the path can name the project's values file and be read back from the project file
// as it was written: not empty, shorter than `size`, no control characters, no blank or
// comment mark ("!") at its ends and no "!" after a blank (the line's comment would begin
// there). 0 otherwise.
int values_file_name_valid(const char* path, int size);
