// The run settings the benchmarks' generated projects share: the lines between the grid's and the
// run's dates, and those between the dates and the contaminants.
#pragma once
#include <cstdio>
#include <string>

// From the weather to the density varying during the time step: the airflow and contaminant
// simulation methods and `tsdens` as given, steady weather at 20 C, no input files.
inline std::string bench_project_settings(int airflow, int contaminants, int tsdens) {
    std::string t;
    // A line with one whole number filled in.
    const auto put = [&t](const char* format, int value) {
        char line[128];
        std::snprintf(line, sizeof line, format, value);
        t += line;
    };
    t += "! Ta       Pb      Ws    Wd    rh  day u..\n"
         "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation\n"
         "293.150 101325.0  1.000 270.0 0.000 1 2 0 0 1 ! wind pressure test\n"
         "null ! no weather file\n"
         "null ! no contaminant file\n"
         "null ! no continuous values file\n"
         "null ! no discrete values file\n"
         "null ! no WPC file\n"
         "null ! no EWC file\n"
         "WPC description\n"
         "!  Xref    Yref    Zref   angle u\n"
         "   0.000   0.000   0.000   0.00 0\n"
         "! epsP epsS  tShift  dStart dEnd wp mf\n"
         "  0.01 0.01 00:00:00   1/1   1/1  0  0\n"
         "! latd  longtd   tznr  altd  Tgrnd u..\n"
         " 40.00  -90.00  -6.00     0 283.15 2 0\n"
         "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n";
    put("%6d      1     30   1e-05   1e-06    0.75   0 50.00   0\n", airflow);
    t += "!   slae rs aflmaxi aflcnvg aflinit Tadj\n"
         "      0   1    100   1e-06      1    0\n"
         "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n";
    put("%5d             30  1.00e-04  1.00e-15 1.250         0 ! (cyclic)\n", contaminants);
    t += "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (non-trace)\n"
         "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (trace)\n"
         "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n"
         "     0       1       0    0.100     0    0\n"
         "!tsdens relax tsmaxi\n";
    put("%6d   0.75    20\n", tsdens);
    return t;
}

// From the restart to the end of the reference values.
inline std::string bench_project_restart() {
    return "!restart  date  time\n"
           "      0  Jan01 00:00:00\n"
           "!list doDlg pfsave zfsave zcsave\n"
           "   1     1      1      1      1\n"
           "!vol ach -bw cbw exp -bw age -bw\n"
           "  0   0   0   0   0   0   0   0 \n"
           "!...\n"
           " 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n"
           "2 ! rvals:\n"
           "1.2041 9.8055 \n"
           "!valZ valD valC\n"
           "   0    0    0\n"
           "-999\n";
}
