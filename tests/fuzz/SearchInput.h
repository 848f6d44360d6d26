// What the Find & Replace / Options fuzz target and its corpus test share: the bytes of an
// input drive the calls the Find, Find & Replace and Options windows make on an opened
// project, with the values their fields let a user type (names from the offered lists or any
// text, numbers within the fields' limits). Afterwards the project must pack and save, open
// again with no message and save to the same text; an applied grid must hold every key cell
// inside its border. Nothing may end the program.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "model/Levelw.h"
#include "model/Search.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "zaroredaz/Layers.h"

namespace search_input {

struct Fatal {
    int code;
};

// Reads the input a byte, a number or a text at a time; zeros once it is used up.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t below(int32_t n) { return n > 0 ? byte() % n : 0; }
    // A fraction in 0..1.
    double fraction() { return (byte() * 256 + byte()) / 65535.0; }
    std::string text() {
        std::string s;
        for (int n = below(12); n > 0; n--) s += (char)(' ' + below(95));
        return s;
    }
};

inline void collect(const char* text, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(text);
}

// A value a numeric field takes: within its limits (-999 none) and as typed (finite).
inline float typed_number(Bytes& in, NumericProp p) {
    const bool lo = p.minimum != REPLACE_NO_LIMIT, hi = p.maximum != REPLACE_NO_LIMIT;
    const double f = in.fraction();
    if (lo && hi) return (float)(p.minimum + f * (p.maximum - p.minimum));
    static const double spans[] = {1, 10, 1000, 1e6, 1e30};
    const double span = spans[in.below(5)];
    if (lo) return (float)(p.minimum + f * span);
    if (hi) return (float)(p.maximum - f * span);
    return (float)((f * 2 - 1) * span);
}

// A choice: one of the offered values, or any text.
inline std::string typed_choice(Bytes& in, int32_t kind, int32_t side, int32_t code) {
    std::vector<std::string> offered;
    replace_values_each(kind, side, code, collect, &offered);
    if (offered.empty() || in.below(8) == 0) return in.text();
    return offered[(size_t)in.below((int32_t)offered.size())];
}

inline void find_and_replace(Bytes& in) {
    const int32_t kind = in.below(REPLACE_KIND_COUNT);
    switch (in.below(5)) {
        case 0: {  // Find All
            replace_use_choice = in.below(2);
            replace_use_number = in.below(2);
            const int32_t choices = replace_prop_count(replace_search_props[kind][0]);
            const int32_t numbers = replace_prop_count(replace_search_props[kind][1]);
            if (!choices) replace_use_choice = 0;
            if (!numbers) replace_use_number = 0;
            const int32_t code = in.below(choices);
            const int32_t position = in.below(numbers);
            const std::string text = typed_choice(in, kind, 0, code);
            const NumericProp p = replace_search_numeric(kind, position);
            float lower = typed_number(in, p), upper = typed_number(in, p);
            if (lower > upper) std::swap(lower, upper);
            replace_search_run(kind, code, text.c_str(), position, lower, upper, 1 + in.below(3), in.below(2),
                               in.below(2));
            break;
        }
        case 1: {  // Replace All
            const int32_t choices = replace_prop_count(replace_target_props[kind][0]);
            const int32_t numbers = replace_prop_count(replace_target_props[kind][1]);
            replace_set_choice = choices ? in.below(2) : 0;
            replace_set_number = numbers ? in.below(2) : 0;
            const int32_t code = in.below(choices);
            const int32_t position = in.below(numbers);
            const std::string text = typed_choice(in, kind, 1, code);
            replace_new_colour = (int16_t)(in.below(17) - 1);
            replace_apply(kind, code, text.c_str(), position,
                          typed_number(in, replace_target_numeric(kind, position)));
            break;
        }
        case 2: {  // the description of a listed item
            char labels[DESCRIBE_SIZE], values[DESCRIBE_SIZE], units[DESCRIBE_SIZE];
            const char* missing = nullptr;
            replace_item_describe_text(in.below(8) ? kind : -1, in.below(12), in.below(11),
                                       (int16_t)in.below(6), labels, values, units, &missing);
            int32_t col, row;
            Level* level;
            replace_locate_item(in.below(12), kind, &col, &row, &level);
            break;
        }
        case 3: {  // Find by number or name
            const int32_t find = in.below(FIND_KIND_COUNT);
            if (in.below(2)) {
                if (FindItem* item = find_item_by_number(in.below(find_list_count(find) + 2), find))
                    find_hit_push(item);
            } else {
                std::vector<std::string> names;
                find_names_each(find, collect, &names);
                const std::string text = names.empty() || in.below(4) == 0
                                             ? in.text()
                                             : names[(size_t)in.below((int32_t)names.size())];
                find_by_name(find, text.c_str());
            }
            find_advance();
            break;
        }
        default:  // Find undefined
            find_undefined_icons();
            find_advance();
            break;
    }
}

inline std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Opens the file as the Open command does: -1 refused, 0 opened with a message, 1 with none.
inline int open_as(const std::string& path) {
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
    message_box_reset();
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    reader_reset();
    project_new_model();
    if (project_open_model() != 1) return -1;
    return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") == 0 && message_box_history().empty();
}

inline int save_as(const std::string& path) {
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
    return project_pack_and_save();
}

// The Options sheet's Size page: rows, columns and shifts within the page's limits, then Save.
inline std::string options_apply(Bytes& in) {
    options_work_fill();
    options_extent_compute();
    OptionsWork& w = options_work;
    // Kept small for the fuzzer's pace; the page takes up to 32767.
    w.cols = (int16_t)(options_width_min() + in.below(120));
    w.rows = (int16_t)(options_height_min() + in.below(120));
    const int32_t hmin = options_shift_h_min(), hmax = options_shift_h_max();
    const int32_t vmin = options_shift_v_min(), vmax = options_shift_v_max();
    w.shift_h = options_shift_even((int16_t)(hmin + in.below(hmax - hmin + 1)));
    w.shift_v = options_shift_even((int16_t)(vmin + in.below(vmax - vmin + 1)));
    if (config_apply() != 0) return "";
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (LevelIcon* k = lv->icons; k; k = k->next)
            if (k->row < 1 || k->row > grid_rows - 2 || k->col < 1 || k->col > grid_cols - 2)
                return "a key cell lies outside the applied grid";
    return "";
}

// Opens `folder`/start.prj, runs the input's calls and checks what they left. "" when all
// went as it should, else what did not.
inline std::string input_check(const std::string& folder, const uint8_t* data, size_t size) {
    std::string failed;
    program_exit_set_hook([](int code) { throw Fatal{code}; });
    try {
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", (folder + "start.bkp").c_str());
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", (folder + "start.tmp").c_str());
        grid_rows = 58;
        grid_cols = 66;
        sketch_arrays_free();
        sketch_arrays_alloc();
        if (open_as(folder + "start.prj") != 1) return "the start project does not open with no message";
        find_reset();
        replace_reset();
        Bytes in{data, size};
        for (int ops = 0; ops < 24 && in.more(); ops++) find_and_replace(in);
        message_box_reset();
        if (save_as(folder + "first.prj") != 0) {
            failed = "the edited project does not save";
        } else {
            const int opened = open_as(folder + "first.prj");
            if (opened != 1) {
                failed = "the saved project does not open with no message";
                for (const ShownBox& box : message_box_history())
                    failed += "\n" + box.caption + ":" + box.text;
            } else if (save_as(folder + "second.prj") != 0) {
                failed = "the saved project does not save again";
            } else if (text_of(folder + "second.prj") != text_of(folder + "first.prj")) {
                failed = "the second save differs from the first";
            } else {
                failed = options_apply(in);
            }
        }
    } catch (const Fatal& e) {
        failed = "the program was ended (" + std::to_string(e.code) + ")";
    }
    program_exit_set_hook(nullptr);
    find_reset();
    replace_reset();
    project_free_all();
    sketch_arrays_free();
    return failed;
}

}  // namespace search_input
