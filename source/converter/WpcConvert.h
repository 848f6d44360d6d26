// The WPC converter: reads a path location data file (.pld) and the external wind and
// contaminant file (EWC) it names, and writes the WPC file it names, with wind pressures from
// a surface-averaged wind pressure coefficient correlation for low-rise buildings.
#pragma once
#include <string>
#include <vector>

struct PldFile {
    std::string ewc_path, wpc_path, description;
    double Xref = 0, Yref = 0, Zref = 0, angle = 0;
    double lat = 0, lon = 0;
    double box[6] = {0, 0, 0, 0, 0, 0};  // Xmin Xmax Ymin Ymax Zmin Zmax
    int time_shift = 0, start_day = 1, end_day = 1;
    int pressures = 0, species_count = 0;
    double epsS = 0, epsP = 0;
    std::vector<std::string> species;
    struct Location {
        double X, Y, Z;
    };
    std::vector<Location> locations;
};

// Reads a .pld file; an empty message when read, else what is wrong, naming the line, the field
// and the value: a line holding more than its fields, a latitude outside -90..90, a longitude
// outside -180..180, a bounding box whose minimum lies above its maximum or that has no size in
// plan, a negative tolerance, a pressures flag other than 0 or 1, a location id out of turn, or
// more location lines than the count. A rotation angle outside -360..360 adds a WARNING line to
// `warnings` (more than a turn outside it is refused). The EWC and WPC files it names by a
// relative name lie in its own folder (the project's).
std::string pld_file_read(const std::string& path, PldFile* out, std::string* warnings);

// Surface-averaged Cp of a wall of a low-rise building for the wind incidence angle (degrees,
// from the wall's outward normal) and the ratio of the wall's width to the building's depth.
double wall_cp(double incidence, double side_ratio);

// Outward normal azimuth (degrees from north, clockwise) of the plan face of the bounding box
// nearest to (X, Y), with the face's width and the building's depth across it.
void wall_of(const PldFile& pld, double X, double Y, double* azimuth, double* width, double* depth);

// An empty message when the WPC file the .pld file names may be written: a name, and not the
// .pld file itself or the EWC file (compared by file identity, links and other spellings too).
std::string wpc_output_check(const std::string& pld_path, const PldFile& pld);

// Runs the conversion; returns the exit code: 0 written; 2 or more a failure, bit 0 for flow
// path mapping errors, bit 1 for species mapping errors; 4 a file that cannot be read or
// written, dates that run backwards, an EWC file that does not reach the first and the last
// day of the .pld file's dates, or a value of the .pld or EWC file no building or air can have
// (named with its file, line and field; the EWC file's air values have the weather file's
// bounds, air_value_fault). An EWC wind direction or a .pld rotation outside its range but
// within a turn of it adds a WARNING line to `log`. The WPC file is written through a scratch file, so an
// older one stays whole when the writing fails. Messages go to `log`.
int wpc_convert(const std::string& pld_path, std::string* log);
