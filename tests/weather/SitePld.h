// A one-species EWC file of one record and the PLD file that converts it into a WPC file of two
// flow paths, for the converter program's tests.
#pragma once
#include <string>

#include "TestSupport.h"

inline void site_pld_write(const std::string& ewc, const std::string& wpc, const std::string& pld) {
    write_text_file(ewc, "EWCfile VorodiD 1.0\nsite data\n1 CO2\n1/1 00:00:00 4 0 293.15 101325 0.0006\n");
    write_text_file(pld, ewc + " ! EWC file\n" + wpc +
                             " ! WPC file\nconverted\n!  Xref    Xref    Yref   angle\n"
                             "  0.000   0.000   0.000   0.00\n   0.0000    0.0000 ! no latitude/longitude\n"
                             "!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n"
                             "  0.000  20.000   0.000  10.000   1.000   1.000\n"
                             "!step  shift   start  end\n    0 00:00:00   1/1   1/1\n"
                             " 1 1 0.01 ! pressures flag, # species, mapping tolerence\n"
                             "! species name m.wt\nCO2 44.00\n"
                             " 2 0.01 ! number of flow paths and mapping tolerance\n"
                             "! id#    X       Y       Z\n   1  10.000  10.000   1.000\n"
                             "   2  10.000   0.000   1.000\n-999\n");
}
