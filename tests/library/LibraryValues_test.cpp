// Library files refuse the values their fields' dialogs refuse, one table a library kind: the
// bound itself read unchanged, just outside it and far outside it refused naming the file, the
// line, the field and the value.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "LibraryFixtures.h"
#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Utils.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/ValueBounds.h"
#include "schedules/Schedules.h"

namespace {

struct ValueCase {
    const char* from;
    const char* to;
    const char* said;  // nullptr: read, the field then holding `value`
    float value = 0;   // read: the field's value
};

struct LibraryValues : LibraryFileWorld {
    int serial = 0;
    // Reads the fixture with `from` replaced by `to` (the first place it stands).
    int read_changed(const char* fixture, int kind, const std::string& from, const std::string& to,
                     std::string* file, int* line) {
        std::string text = read_text_file(fixture_path(fixture));
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at == std::string::npos) return -1;
        text.replace(at, from.size(), to);
        *line = 1;
        for (size_t i = 0; i < at; i++) *line += text[i] == '\n';
        *file = dir.file("changed" + std::to_string(++serial) + ".lb" + std::to_string(kind));
        write_text_file(*file, text);
        std::snprintf(path, sizeof path, "%s", file->c_str());
        library_lists_start();
        error_report(ERR_COUNT_RESET, "", 0, "");
        return library_file_read(path, description, kind);
    }
    // Runs the cases of one fixture; `field` gives the value read where a case reads.
    // `lines`: how far below the replacement's first line the refusal's line stands.
    template <class Field>
    void run_cases(const char* fixture, int kind, const ValueCase* cases, size_t n, Field field,
                   int lines = 0) {
        for (size_t i = 0; i < n; i++) {
            const ValueCase& c = cases[i];
            SCOPED_TRACE(c.to);
            const size_t mark = log.text().size();
            std::string file;
            int line = 0;
            const int r = read_changed(fixture, kind, c.from, c.to, &file, &line);
            const std::string said = log.text().substr(mark);
            if (!c.said) {
                EXPECT_EQ(r, 1) << said;
                EXPECT_FLOAT_EQ(field(), c.value);
                continue;
            }
            EXPECT_EQ(r, 0);
            EXPECT_NE(
                said.find(std::string(c.said) + ", in line " + std::to_string(line + lines) + " of " + file),
                std::string::npos)
                << said;
            EXPECT_NE(said.find("Failed to read library file: " + file), std::string::npos) << said;
        }
    }
};

const char* const CO2_LINE =
    "  1 0 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0000e-04 1000.000 0 0 0 0 0 CO2";

std::string co2(const char* molwt, const char* mdiam, const char* edens, const char* decay, const char* dm,
                const char* cc, const char* cp) {
    return std::string("  1 0 0 ") + molwt + " " + mdiam + " " + edens + " " + decay + " " + dm + " " + cc +
           " " + cp + " 0 0 0 0 0 CO2";
}

TEST_F(LibraryValues, SpeciesTakeNoValueTheirDialogRefuses) {
    const std::string cases_to[] = {
        co2("0", "0", "0", "0", "0", "0", "0"),
        co2("-4", "0", "0", "0", "2e-5", "6e-4", "1000"),
        co2("-1e30", "0", "0", "0", "2e-5", "6e-4", "1000"),
        co2("44", "-1e-6", "0", "0", "2e-5", "6e-4", "1000"),
        co2("44", "0", "-1000", "0", "2e-5", "6e-4", "1000"),
        co2("44", "0", "0", "-1e-4", "2e-5", "6e-4", "1000"),
        co2("44", "0", "0", "0", "-2e-5", "6e-4", "1000"),
        co2("44", "0", "0", "0", "2e-5", "1", "1000"),
        co2("44", "0", "0", "0", "2e-5", "1.5", "1000"),
        co2("44", "0", "0", "0", "2e-5", "-6e-4", "1000"),
        co2("44", "0", "0", "0", "2e-5", "6e-4", "-1"),
        co2("nan", "0", "0", "0", "2e-5", "6e-4", "1000"),
        co2("44", "0", "0", "0", "2e-5", "inf", "1000"),
        co2("44", "0", "0", "0", "2e-5", "6e-4", "warm"),
        co2("44", "0", "0", "0", "2e-5", "6e-4", "3.5e39"),
    };
    const ValueCase cases[] = {
        {CO2_LINE, cases_to[0].c_str(), nullptr, 0},
        {CO2_LINE, cases_to[1].c_str(), "Species CO2: molar mass -4 below 0"},
        {CO2_LINE, cases_to[2].c_str(), "Species CO2: molar mass -1e+30 below 0"},
        {CO2_LINE, cases_to[3].c_str(), "Species CO2: mean diameter -1e-06 below 0"},
        {CO2_LINE, cases_to[4].c_str(), "Species CO2: effective density -1000 below 0"},
        {CO2_LINE, cases_to[5].c_str(), "Species CO2: decay rate -0.0001 below 0"},
        {CO2_LINE, cases_to[6].c_str(), "Species CO2: diffusion coefficient -2e-05 below 0"},
        {CO2_LINE, cases_to[7].c_str(), nullptr, 1},
        {CO2_LINE, cases_to[8].c_str(), "Species CO2: default concentration 1.5 kg/kg outside 0 to 1"},
        {CO2_LINE, cases_to[9].c_str(), "Species CO2: default concentration -0.0006 kg/kg outside 0 to 1"},
        {CO2_LINE, cases_to[10].c_str(), "Species CO2: specific heat -1 below 0"},
        // A value that is no number names its field and its place on the line.
        {CO2_LINE, cases_to[11].c_str(), "Bad float value: nan for molar mass, value 4"},
        {CO2_LINE, cases_to[12].c_str(), "Bad float value: inf for default concentration, value 9"},
        {CO2_LINE, cases_to[13].c_str(), "Bad float value: warm for specific heat, value 10"},
        {CO2_LINE, cases_to[14].c_str(), "Bad float value: 3.5e39 for specific heat, value 10"},
    };
    run_cases("office.lb0", 0, cases, sizeof cases / sizeof *cases, [] {
        const Species* s = elmt_find_quiet(species_lib_list, "CO2");
        return s ? s->CCdef : -99.0f;
    });
}

// Every library we store (of every kind, older versions converted) reads with no value refused
// for its field's bounds.
TEST_F(LibraryValues, EveryStoredLibraryReadsWithNoValueRefused) {
    const std::string root = std::string(VORODID_FIXTURES) + "/library";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext.size() != 4 || ext.compare(0, 3, ".lb") != 0 || !std::isdigit((unsigned char)ext[3])) continue;
        SCOPED_TRACE(entry.path().string());
        const size_t mark = log.text().size();
        std::snprintf(path, sizeof path, "%s", entry.path().string().c_str());
        library_lists_start();
        error_report(ERR_COUNT_RESET, "", 0, "");
        library_file_read(path, description, ext[3] - '0');
        read++;
        const std::string said = log.text().substr(mark);
        for (size_t i = 0; i < value_bounds_count; i++) {
            const ValueBound& b = value_bounds[i];
            const std::string refusal = std::string(" ") + b.bound + ", in line ";
            for (size_t at = said.find(refusal); at != std::string::npos; at = said.find(refusal, at + 1)) {
                const size_t begin = said.rfind('\n', at) + 1;
                const std::string line = said.substr(begin, said.find('\n', at) - begin);
                if (line.find(std::string(": ") + b.field + " ") != std::string::npos) ADD_FAILURE() << line;
            }
        }
    }
    EXPECT_GT(read, 5);
}

TEST_F(LibraryValues, ElementsTakeNoExponentOrCoefficientTheirDialogRefuses) {
    const ValueCase cases[] = {
        {" 1e-05 0.001 0.65\n", " 1e-05 0.001 0.5\n", nullptr, 0.5f},
        {" 1e-05 0.001 0.65\n", " 1e-05 0.001 1\n", nullptr, 1},
        {" 1e-05 0.001 0.65\n", " 1e-05 0.001 0.49\n", "Element e05qcn: flow exponent 0.49 outside 0.5 to 1"},
        {" 1e-05 0.001 0.65\n", " 1e-05 0.001 2\n", "Element e05qcn: flow exponent 2 outside 0.5 to 1"},
        {" 1e-05 0.001 0.65\n", " 1e-05 0.001 3\n", "Element e05qcn: flow exponent 3 outside 0.5 to 1"},
        {" 1e-05 0.001 0.65\n", " 1e-05 0.001 5\n", "Element e05qcn: flow exponent 5 outside 0.5 to 1"},
        {" 1e-05 0.001 0.65\n", " 1e-05 -0.001 0.65\n", "Element e05qcn: flow coefficient -0.001 below 1e-05"},
        {" 0.05 3.1 0.5 3 6 10 0.1 ", " 0.05 3.1 0.5 3 6 10 -0.1 ",
         "Element e11shaft: roughness -0.1 m below 0"},
        {" 0.00848528 0.5 0.01 0.112838 ", " 0.00848528 0.5 -0.01 0.112838 ",
         "Element e00orfc: area -0.01 m2 below 7.8e-11 m2"},
        {" 3e-06 0.0026 0.6 2 0.002 ", " 3e-06 0.0026 0.6 -2 0.002 ",
         "Element e09crack: length -2 m below 1e-05 m"},
        {" 0.0005 0.6 0.5 0.01 2 0.9 ", " 0.0005 0.6 0.5 0.01 2 -0.9 ",
         "Element e18door: width -0.9 m below 0.001 m"},
        {" 0.0005 0.6 0.5 0.01 2 0.9 ", " 0.0005 0.6 0.5 0.01 0 0.9 ", "Element e18door: height 0 m below 0.001 m"},
        {" 1e-05 0.001 0.65\n", " 1e-05 nan 0.65\n", "Bad float value: nan for flow coefficient, value 2"},
    };
    run_cases("openings.lb3", 3, cases, sizeof cases / sizeof *cases, [] {
        const FlowElement* e = elmt_find_quiet(afe_lib_list, "e05qcn");
        return e && e->data ? static_cast<const PlrData*>(e->data)->expt : -99.0f;
    });
}

// Fans' flows and fan-off areas, a fan's cut-off ratio and a stair's occupant density: the bound
// read, beyond it refused naming the element, the field and the value.
TEST_F(LibraryValues, FansAndStairsTakeOnlyWhatTheirDialogsTake) {
    const ValueCase openings[] = {
        {" 0.05 0\n", " 0 0\n", nullptr, 0},
        {" 0.05 0\n", " -0.05 0\n", "Element e20cmf: flow -0.05 kg/s below 0"},
        {" 0.04 1\n", " -1e30 1\n", "Element e21cvf: flow -1e+30 m3/s below 0"},
        {" 1.2041 0.75 120 0.1\n", " 1.2041 0.75 120 0.95\n", nullptr, 0.95f},
        {" 1.2041 0.75 120 0.1\n", " 1.2041 0.75 120 0.001\n", nullptr, 0.001f},
        {" 1.2041 0.75 120 0.1\n", " 1.2041 0.75 120 0.96\n",
         "Element e22fan: cut-off ratio 0.96 outside 0.001 to 0.95"},
        {" 1.2041 0.75 120 0.1\n", " 1.2041 0.75 120 0\n",
         "Element e22fan: cut-off ratio 0 outside 0.001 to 0.95"},
        {" -50 3 0.01 1\n", " -50 3 -0.01 1\n", "Element e22fan: fan-off area -0.01 m2 below 0.0001 m2"},
        {" -50 3 0.01 1\n", " -50 3 0.0001 1\n", nullptr, 0.1f},
        {" -50 3 0.01 1\n", " -50 3 9e-05 1\n", "Element e22fan: fan-off area 9e-05 m2 below 0.0001 m2"},
        {" 0.02 2.3 0.5 3 12.5 0.1 1 ", " 0.02 2.3 0.5 3 12.5 3 1 ", nullptr, 3},
        {" 0.02 2.3 0.5 3 12.5 0.1 1 ", " 0.02 2.3 0.5 3 12.5 3.5 1 ",
         "Element e10stair: occupant density 3.5 persons/m2 outside 0 to 3"},
        {" 0.02 2.3 0.5 3 12.5 0.1 1 ", " 0.02 2.3 0.5 3 12.5 -1 1 ",
         "Element e10stair: occupant density -1 persons/m2 outside 0 to 3"},
    };
    run_cases("openings.lb3", 3, openings, sizeof openings / sizeof *openings, [] {
        const FlowElement* cmf = elmt_find_quiet(afe_lib_list, "e20cmf");
        const FlowElement* fan = elmt_find_quiet(afe_lib_list, "e22fan");
        const FlowElement* stair = elmt_find_quiet(afe_lib_list, "e10stair");
        const float flow = static_cast<const ForcedFlowData*>(cmf->data)->flow;
        const float cutoff = static_cast<const FanData*>(fan->data)->cutoff;
        const float density = static_cast<const PlrStairData*>(stair->data)->density;
        // The one changed of the three (the others hold the fixture's 0.05, 0.1 and 0.1).
        return flow != 0.05f ? flow : cutoff != 0.1f ? cutoff : density;
    });
    const ValueCase ducts[] = {
        {" 0.1 0\n 0.2", " -0.1 0\n 0.2", "Element d33cmf: flow -0.1 kg/s below 0"},
        {" 0.08 2\n", " -0.08 2\n", "Element d34cvf: flow -0.08 m3/s below 0"},
        {" 120 0.1\n 120 -40 -60 -50 4", " 120 1\n 120 -40 -60 -50 4",
         "Element d32fan: cut-off ratio 1 outside 0.001 to 0.95"},
        {" 120 0.1\n 120 -40 -60 -50 4", " 120 0.5\n 120 -40 -60 -50 4", nullptr, 0.5f},
    };
    run_cases("ducts.lb4", 4, ducts, sizeof ducts / sizeof *ducts, [] {
        const FlowElement* e = elmt_find_quiet(dfe_lib_list, "d32fan");
        return e && e->data ? static_cast<const DuctFanData*>(e->data)->fan.cutoff : -99.0f;
    });
}

TEST_F(LibraryValues, DuctElementsTakeNoNegativeRoughness) {
    const ValueCase cases[] = {
        {" 9e-05 0 0\n", " 0 0 0\n", nullptr, 0},
        {" 9e-05 0 0\n", " -9e-05 0 0\n", "Element d28dwc: roughness -9e-05 m below 0"},
        {" 1e-05 0.002 0.6\n", " 1e-05 0.002 1.5\n", "Element d30fcn: flow exponent 1.5 outside 0.5 to 1"},
    };
    run_cases("ducts.lb4", 4, cases, sizeof cases / sizeof *cases, [] {
        const FlowElement* e = elmt_find_quiet(dfe_lib_list, "d28dwc");
        return e && e->data ? static_cast<const DuctDwcData*>(e->data)->roughness : -99.0f;
    });
}

TEST_F(LibraryValues, DaySchedulesKeepTheirTimesInOrderAndTemperaturesAbove0K) {
    const ValueCase cases[] = {
        {" 08:30:00 295.15\n", " 08:30:00 0.0001\n", nullptr, 0.0001f},
        {" 08:30:00 295.15\n", " 08:30:00 0\n", "Day-schedule warm: temperature 0 K below 0.0001 K"},
        {" 08:30:00 295.15\n", " 08:30:00 -300\n", "Day-schedule warm: temperature -300 K below 0.0001 K"},
        {" 08:30:00 295.15\n", " 08:30:00 -1e-3\n", "Day-schedule warm: temperature -0.001 K below 0.0001 K"},
        {" 17:00:15 291.5\n", " 08:00:00 291.5\n",
         "Day-schedule warm: time (s) 28800 not after the point before it"},
        {" 08:30:00 295.15\n", " 00:00:00 295.15\n",
         "Day-schedule warm: time (s) 0 not after the point before it"},
    };
    run_cases("office.lb1", 1, cases, sizeof cases / sizeof *cases, [] {
        const DaySchedule* d = elmt_find_quiet(day_schedule_lib_list, "warm");
        return d && d->count > 1 ? d->values[1] : -99.0f;
    });
}

// A fraction schedule's values within 0 to 1, as its dialog takes them.
TEST_F(LibraryValues, FractionDaySchedulesHoldValuesWithin0To1) {
    const ValueCase cases[] = {
        {" 24:00:00 1\n", " 24:00:00 0\n", nullptr, 0},
        {" 24:00:00 1\n", " 24:00:00 0.25\n", nullptr, 0.25f},
        {" 24:00:00 1\n", " 24:00:00 1.001\n", "Day-schedule always: fraction 1.001 outside 0 to 1"},
        {" 24:00:00 1\n", " 24:00:00 -0.5\n", "Day-schedule always: fraction -0.5 outside 0 to 1"},
        {" 24:00:00 1\n", " 24:00:00 40\n", "Day-schedule always: fraction 40 outside 0 to 1"},
    };
    run_cases("office.lb1", 1, cases, sizeof cases / sizeof *cases, [] {
        const DaySchedule* d = elmt_find_quiet(day_schedule_lib_list, "always");
        return d && d->count > 1 ? d->values[1] : -99.0f;
    });
}

// A super element's nodes hold what their dialogs take: the schedule node of SE_sched made a
// running average, a hysteresis, an exponential delay or a constant.
TEST_F(LibraryValues, ControlNodesTakeOnlyWhatTheirDialogsTake) {
    const char* const from = "  1 sch   1 0 0   0   0 on\nScheduled value\n 2\n";
    // The node keeps its kind's input count, as the reader requires.
    auto node = [](const char* kind, const char* line) {
        const int inputs = control_type_inputs[keyword_index(kind, control_type_keywords)];
        return std::string("  1 ") + kind + "   1 0 " + std::to_string(inputs) +
               "   0   0 on\nScheduled value\n" + line + "\n";
    };
    const std::string to[] = {
        node("rav", " 00:00:10"),
        node("rav", " 24:00:00"),
        node("rav", " 00:00:09"),
        node("rav", " 0"),
        node("hys", " 0.5 2 0"),
        node("hys", " 0.0001 1.0001 0"),
        node("hys", " 0.6 2.5 0"),
        node("hys", " -0.2 0.833333 0"),
        node("dlx", " 04:00:00 00:00:00"),
        node("dlx", " 04:00:01 0"),
        node("dlx", " 0 05:00:00"),
        node("set", " 0"),
        node("set", " -3"),
        node("ubs", " -0.1"),
        node("mod", " 0 -2"),
    };
    const ValueCase cases[] = {
        {from, to[0].c_str(), nullptr, 10},
        {from, to[1].c_str(), nullptr, 86400},
        {from, to[2].c_str(), "Control node on: time span (s) 9 outside 10 to 86400"},
        {from, to[3].c_str(), "Control node on: time span (s) 0 outside 10 to 86400"},
        {from, to[4].c_str(), nullptr, 0.5f},
        {from, to[5].c_str(), nullptr, 0.0001f},
        {from, to[6].c_str(), "Control node on: slack 0.6 outside 0.0001 to 0.5"},
        {from, to[7].c_str(), "Control node on: slack -0.2 outside 0.0001 to 0.5"},
        {from, to[8].c_str(), nullptr, 14400},
        {from, to[9].c_str(), "Control node on: rising time constant (s) 14401 outside 0 to 14400"},
        {from, to[10].c_str(), "Control node on: falling time constant (s) 18000 outside 0 to 14400"},
        {from, to[11].c_str(), nullptr, 0},
        {from, to[12].c_str(), "Control node on: value -3 below 0"},
        {from, to[13].c_str(), "Control node on: band width -0.1 below 0"},
        {from, to[14].c_str(), "Control node on: gain -2 below 1e-16"},
    };
    // Each refusal names the node's data line, two after the one replaced begins.
    run_cases(
        "office.lb5", 5, cases, sizeof cases / sizeof *cases,
        []() -> float {
            const SuperElement* e = nullptr;
            for (const SuperElement* x = super_element_lib_list; x; x = x->next)
                if (std::string(x->name) == "SE_sched") e = x;
            if (!e || e->count < 1 || !e->nodes[1] || !e->nodes[1]->data) return -99.0f;
            const void* d = e->nodes[1]->data;
            switch (e->nodes[1]->kind) {
                case CTRL_RAV:
                    return (float)static_cast<const ControlRunAvgData*>(d)->span;
                case CTRL_HYS:
                    return static_cast<const ControlHysteresisData*>(d)->slack;
                case CTRL_DLX:
                    return (float)static_cast<const ControlDelayExpData*>(d)->rising;
                default:
                    return static_cast<const ControlValueData*>(d)->value;
            }
        },
        2);
}

TEST_F(LibraryValues, SourceSinkElementsTakeNoValueBelowTheirDialogsLimits) {
    const ValueCase cases[] = {
        {" 1e-06 2e-07 3 4\n", " 0 0 3 4\n", nullptr, 0},
        {" 1e-06 2e-07 3 4\n", " -1e-06 2e-07 3 4\n",
         "Source/sink element a_ccf: generation rate -1e-06 below 0"},
        {" 1e-06 2e-07 3 4\n", " 1e-06 -1e+30 3 4\n",
         "Source/sink element a_ccf: removal rate -1e+30 below 0"},
    };
    run_cases("office.lb0", 0, cases, sizeof cases / sizeof *cases, [] {
        const SourceSinkElement* e = elmt_find_quiet(cse_lib_list, "a_ccf");
        return e && e->data ? static_cast<const CcfData*>(e->data)->G : -99.0f;
    });
    const ValueCase filter[] = {
        {"2 cef 0.5 0.05 50 1 2 cef1", "2 cef 0.001 1e-8 0.01 1 2 cef1", nullptr, 0.001f},
        {"2 cef 0.5 0.05 50 1 2 cef1", "2 cef 0.0009 0.05 50 1 2 cef1",
         "Filter element cef1: area 0.0009 m2 below 0.001 m2"},
        {"2 cef 0.5 0.05 50 1 2 cef1", "2 cef 0.5 -1 50 1 2 cef1",
         "Filter element cef1: depth -1 m below 1e-08 m"},
        {"2 cef 0.5 0.05 50 1 2 cef1", "2 cef 0.5 0.05 0 1 2 cef1",
         "Filter element cef1: density 0 kg/m3 below 0.01 kg/m3"},
    };
    run_cases("office.lb0", 0, filter, sizeof filter / sizeof *filter, [] {
        const FilterElement* e = elmt_find_quiet(filter_element_lib_list, "cef1");
        return e ? e->area : -99.0f;
    });
    const ValueCase peak[] = {
        {" 5 2 3600 1 2\n", " 5 2 1 1 2\n", nullptr, 1},
        {" 5 2 3600 1 2\n", " 5 2 0.5 1 2\n", "Source/sink element k_pkm: time of peak 0.5 s below 1 s"},
        {" 5 2 3600 1 2\n", " 5 0 3600 1 2\n", "Source/sink element k_pkm: fitting parameter 0 below 1e-07"},
    };
    run_cases("office.lb0", 0, peak, sizeof peak / sizeof *peak, [] {
        const SourceSinkElement* e = elmt_find_quiet(cse_lib_list, "k_pkm");
        return e && e->data ? static_cast<const PkmData*>(e->data)->tp : -99.0f;
    });
}

// A number standing after a line's last field (a decimal comma splits one in two) is refused
// with its line, as the other files refuse it, unless a field after the split one refuses first.
TEST_F(LibraryValues, ANumberAfterALinesLastFieldIsRefused) {
    const struct {
        const char* fixture;
        int kind;
        const char* from;
        const char* to;
        const char* said;
    } cases[] = {
        // The fields after a split one are out of step: the first that cannot be is refused.
        {"office.lb0", 0, "  1 0 0  44.0000 ", "  1 0 0  44,0 ",
         "Bad short integer: 1000.000 for concentration unit, value 11"},
        {"openings.lb3", 3, " 1e-05 0.001 0.65\n", " 1e-05 0.001 0.65 7\n",
         "7 stands after the line's last field"},
        {"office.lb1", 1, " 08:30:00 295.15\n", " 08:30:00 295,15\n",
         "15 stands after the line's last field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const size_t mark = log.text().size();
        std::string file;
        int line = 0;
        EXPECT_EQ(read_changed(c.fixture, c.kind, c.from, c.to, &file, &line), 0);
        const std::string said = log.text().substr(mark);
        EXPECT_NE(said.find(std::string(c.said) + ", in line " + std::to_string(line) + " of " + file),
                  std::string::npos)
            << said;
    }
}

}  // namespace

// A value that is no number is refused in every kind of library naming its field, its place on
// its line, the line and the file.
TEST_F(LibraryValues, AValueThatIsNoNumberNamesItsField) {
    struct Row {
        const char* fixture;
        int kind;
        const char* from;
        const char* to;    // {} stands for the value
        const char* said;  // {} stands for the value
        int lines;         // the refusal's line below the replacement's first line
    };
    const std::string hysteresis = "  1 hys   1 0 " + std::to_string(control_type_inputs[CTRL_HYS]) +
                                   "   0   0 on\nScheduled value\n 0.5 {} 0\n";
    const Row rows[] = {
        {"office.lb0", 0, " 1e-06 2e-07 3 4\n", " 1e-06 {} 3 4\n",
         "Bad float value: {} for removal rate, value 2", 0},
        {"office.lb0", 0, "2 cef 0.5 0.05 50 1 2 cef1", "2 cef 0.5 {} 50 1 2 cef1",
         "Bad float value: {} for depth, value 4", 0},
        {"office.lb0", 0, " 5 2 3600 1 2\n", " 5 2 {} 1 2\n", "Bad float value: {} for time of peak, value 3",
         0},
        {"office.lb1", 1, " 08:30:00 295.15\n", " 08:30:00 {}\n", "Bad float value: {} for value, value 2",
         0},
        {"openings.lb3", 3, " 1e-05 0.001 0.65\n", " 1e-05 0.001 {}\n",
         "Bad float value: {} for flow exponent, value 3", 0},
        {"office.lb5", 5, "  1 sch   1 0 0   0   0 on\nScheduled value\n 2\n", hysteresis.c_str(),
         "Bad float value: {} for slack factor, value 2", 2},
    };
    auto filled = [](std::string text, const char* value) { return text.replace(text.find("{}"), 2, value); };
    for (const Row& row : rows)
        for (const char* value : {"warm", "nan", "-inf", "3.5e39"}) {
            const std::string to = filled(row.to, value), said = filled(row.said, value);
            const ValueCase c[] = {{row.from, to.c_str(), said.c_str()}};
            run_cases(
                row.fixture, row.kind, c, 1, [] { return 0.0f; }, row.lines);
        }
}
