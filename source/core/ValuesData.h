// Continuous and discrete values files (.cvf, .dvf): the one reader of the editor and the solver.
//
//     ContinuousValuesFile VorodiD 2.1      (DiscreteValuesFile for a DVF)
//     description line
//     mm/dd mm/dd                           first and last date
//     count
//     name                                  one per line, at most 15 characters
//     mm/dd hh:mm:ss value ...              records: one value per name, in time order
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : int { VALUES_NAME_MAX = 15 };

struct ValuesData {
    std::string description;
    int32_t start_day = 1, end_day = 1;  // days of the year of the header's dates
    int32_t count = 0;                   // named values
    std::vector<std::string> names;
    std::vector<double> keys;            // depth 3: s since the start of the year, ascending
    std::vector<std::vector<double>> rows;
};

// Reads the values file of kind "CVF" or "DVF": depths 1 and 2 the header (type line,
// description, dates, count, names), 3 also the records. 0 read; 1 refused: the fault is reported
// (ERROR, after WARNING "Bad " + kind + ": " + path for a wrong type line), *why gets its text
// and out is emptied. Records before the previous one are refused, except once over the year's
// end of a file whose last date comes before its first.
int values_data_read(const char* path, const char* kind, int depth, ValuesData* out, std::string* why);
