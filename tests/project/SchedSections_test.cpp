// Species, day schedule, week schedule, wind pressure profile and occupancy schedule
// sections: each small section reads without messages and writes back byte for byte; the
// simulation set that the species section names; the rules of the readers (day types,
// closing wind points, fits, the zone of the last occupancy point); the writers' checks;
// and every reader message reached by a malformed section, which never stores a count,
// index or unit out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SectionText.h"
#include "TestSupport.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/ModelList.h"
#include "model/Zones.h"
#include "project/SchedSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

struct SchedSectionsTest : ::testing::Test, SectionText {
    ReporterReset reporter;
    LogCapture log;

    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        reader_reset();
        sched_numbers_free();
        species_sim_reset();
        schedules_reset();
        wind_profiles_reset();
        zones_reset();
        units_reset();
        elmt_tail_reset();
        project_pool_release();
    }

    // Two zones in ZnLst, as the zone section leaves them.
    void zones_make() {
        section_model_list_prepare(zone_list, 2);
        for (int32_t i = 1; i <= 2; i++) {
            auto* z = static_cast<Zone*>(project_record_alloc(sizeof(Zone), "zone"));
            z->number = i;
            ZnLst[i] = z;
        }
        zone_count = 2;
    }
};

const char* const SPECIES =
    "2 ! contaminants:\n"
    "   1 3\n"
    "3 ! species:\n"
    "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  name\n"
    "  1 1 1  28.9600  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  7.5000e-01 1000.000 0 0 0 0 0 A\n"
    "Nitrogen-like\n"
    "  2 0 0  44.0000  1.0000e-06  1.0000e+03  1.0000e-04  2.0000e-05  0.0000e+00 1000.000 0 6 0 0 0 B\n"
    " \n"
    "  3 1 0  18.0200  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  2.5000e-01 1870.000 0 0 0 0 0 H2O\n"
    " !water vapour\n"
    "-999\n";

TEST_F(SchedSectionsTest, SpeciesReadTheSimulationSetAndWriteBackUnchanged) {
    open_text(SPECIES);
    EXPECT_EQ(read_species(&species_list, &project_pool, 1), 3);
    EXPECT_EQ(errors(), 0) << log.text();
    ASSERT_EQ(ctm_count, 2);
    EXPECT_STREQ(Ctm[0]->name, "A");
    EXPECT_STREQ(Ctm[1]->name, "H2O");
    EXPECT_EQ(h2o_index, 1);
    EXPECT_EQ(species_count, 3);
    ASSERT_NE(ambient_zone.CC0, nullptr);
    EXPECT_FLOAT_EQ(ambient_zone.CC0[0], 0.75f);
    EXPECT_FLOAT_EQ(ambient_zone.CC0[1], 0.25f);
    Species* b = elmt_find_quiet(species_list, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->diam_unit, 6);
    EXPECT_STREQ(b->description, "");
    EXPECT_STREQ(Ctm[1]->description, "!water vapour");
    EXPECT_FLOAT_EQ(b->conc_factor, 1.0f);
    EXPECT_STREQ(b->conc_unit_name, units_name(UNITS_MASS_CONCENTRATION, 0));
    EXPECT_EQ(species_numbers_count, 3);
    EXPECT_EQ(species_numbers[2], b);

    EXPECT_EQ(written([](FILE* f) { write_species(species_list, f, 1); }), SPECIES);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SchedSectionsTest, ContaminantsLineOrdersCtmAndSetsTheUsedFlag) {
    // Species 3 (C) stands first on the line and species 1 (A) is marked unused in its record.
    open_text(
        "2 ! contaminants:\n   3 1\n3 ! species:\n"
        "  1 0 1 28.96 0 0 0 2e-5 1 1000 0 0 0 0 0 A\n\n"
        "  2 0 0 44 0 0 0 2e-5 0 1000 0 0 0 0 0 B\n\n"
        "  3 1 0 30 0 0 0 2e-5 0.001 1000 0 0 0 0 0 C\n\n-999\n");
    EXPECT_EQ(read_species(&species_list, &project_pool, 1), 3);
    EXPECT_EQ(errors(), 0) << log.text();
    ASSERT_EQ(ctm_count, 2);
    EXPECT_STREQ(Ctm[0]->name, "C");
    EXPECT_STREQ(Ctm[1]->name, "A");
    EXPECT_EQ(Ctm[1]->sim_use, 1);
    EXPECT_EQ(h2o_index, -1);
    std::string text = written([](FILE* f) { write_species(species_list, f, 1); });
    EXPECT_EQ(text.substr(0, text.find("3 ! species:")), "2 ! contaminants:\n   3 1\n");
}

TEST_F(SchedSectionsTest, LibrarySpeciesLeaveTheSimulationSetAndWriteNoContaminants) {
    open_text(SPECIES);
    read_species(&species_list, &project_pool, 1);
    reader_close();
    Species** project_ctm = Ctm;

    // A library file names no contaminants.
    std::string library_text = SPECIES;
    library_text.replace(0, library_text.find("3 ! species:"), "0 ! contaminants:\n");
    Species* library = nullptr;
    open_text(library_text);
    EXPECT_EQ(read_species(&library, &project_pool, 0), 3);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(Ctm, project_ctm);
    EXPECT_EQ(ctm_count, 2);
    EXPECT_EQ(h2o_index, 1);

    std::string text = written([&](FILE* f) { write_species(library, f, 0); });
    EXPECT_EQ(text.substr(0, text.find("! #")), "0 ! contaminants:\n3 ! species:\n");
    for (Species* s = library; s; s = s->next) EXPECT_EQ(s->sim_use, 0) << s->name;
    EXPECT_EQ(errors(), 0);
}

TEST_F(SchedSectionsTest, SpeciesWriterRefusesAUsedCountOtherThanTheSet) {
    open_text(SPECIES);
    read_species(&species_list, &project_pool, 1);
    elmt_find_quiet(species_list, "B")->sim_use = 1;
    written([](FILE* f) { write_species(species_list, f, 1); });
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find(" nctm mis-match"), std::string::npos);
}

const char* const DAY_SCHEDULES =
    "2 ! day-schedules:\n"
    "! # npts shap utyp ucnv name\n"
    "  1    2    0    1    0 always\n"
    "On all day\n"
    " 00:00:00 1\n"
    " 24:00:00 1\n"
    "  2    4    1    5    1 warm\n"
    " *thermostat\n"
    " 00:00:00 293.15\n"
    " 08:30:00 295.15\n"
    " 17:00:15 291.5\n"
    " 24:00:00 293.15\n"
    "-999\n";

const char* const WEEK_SCHEDULES =
    "2 ! week-schedules:\n"
    "! # utyp ucnv name\n"
    "  1    1    0 plain\n"
    "Always on\n"
    " 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "  2    5    1 zz\n"
    " \n"
    " 2 1 1 1 1 1 2 2 2 2 2 2\n"
    "-999\n";

TEST_F(SchedSectionsTest, DayAndWeekSchedulesWriteBackUnchanged) {
    open_text(std::string(DAY_SCHEDULES) + WEEK_SCHEDULES);
    EXPECT_EQ(read_day_schedules(&day_schedule_list, &project_pool), 2);
    EXPECT_EQ(read_week_schedules(&week_schedule_list, 2, &project_pool), 2);
    EXPECT_EQ(errors(), 0) << log.text();

    DaySchedule* warm = day_schedule_numbers[2];
    EXPECT_STREQ(warm->name, "warm");
    EXPECT_STREQ(warm->description, "*thermostat");
    EXPECT_EQ(warm->count, 4);
    EXPECT_EQ(warm->capacity, 4);
    EXPECT_EQ(warm->times[2], 17 * 3600 + 15);
    EXPECT_FLOAT_EQ(warm->values[2], 291.5f);
    WeekSchedule* zz = week_schedule_numbers[2];
    EXPECT_EQ(zz->days[0], warm);
    EXPECT_EQ(zz->days[1], day_schedule_numbers[1]);
    EXPECT_STREQ(zz->description, "");
    EXPECT_EQ(warm->use_count, 0);  // references from week schedules are not counted

    std::string text = written([](FILE* f) {
        int32_t days = write_day_schedules(day_schedule_list, f);
        write_week_schedules(week_schedule_list, days, f);
    });
    EXPECT_EQ(text, std::string(DAY_SCHEDULES) + WEEK_SCHEDULES);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SchedSectionsTest, WeekScheduleReaderRules) {
    // utyp 0 is dimensionless; day schedule 9 of 8 is refused and the day type stays empty.
    open_text(
        "1 ! day-schedules:\n  1 2 0 1 0 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n"
        "1 ! week-schedules:\n  1 0 0 w\n\n 1 1 1 1 1 1 1 1 1 1 1 9\n-999\n");
    read_day_schedules(&day_schedule_list, &project_pool);
    read_week_schedules(&week_schedule_list, 8, &project_pool);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Bad day-schedule: 9"), std::string::npos) << log.text();
    WeekSchedule* w = week_schedule_numbers[1];
    EXPECT_EQ(w->unit_category, 1);
    EXPECT_EQ(w->days[10], day_schedule_numbers[1]);
    EXPECT_EQ(w->days[11], nullptr);

    // Saving it again names the schedule with the empty day type.
    error_report(ERR_COUNT_RESET, "", 0, "");
    std::string text = written([](FILE* f) {
        int32_t days = write_day_schedules(day_schedule_list, f);
        write_week_schedules(week_schedule_list, days, f);
    });
    EXPECT_NE(text.find(" 1 1 1 1 1 1 1 1 1 1 1 0\n"), std::string::npos);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Bad week-schedule: w"), std::string::npos);
}

const char* const WIND_PROFILES =
    "2 ! wind pressure profiles:\n"
    "1 5 3 flat\n"
    "Trigonometric\n"
    "   0.0  0.600\n"
    "  90.0 -0.300\n"
    " 180.0 -0.500\n"
    " 270.0 -0.300\n"
    " 360.0  0.600\n"
    "2 4 2 wall\n"
    "Spline\n"
    "   0.0  0.400\n"
    " 120.0 -0.200\n"
    " 240.0 -0.200\n"
    " 360.0  0.400\n"
    "-999\n";

TEST_F(SchedSectionsTest, WindProfilesWriteBackUnchangedWithTheirFits) {
    open_text(WIND_PROFILES);
    EXPECT_EQ(read_wind_profiles(&wind_profile_list, &project_pool), 2);
    EXPECT_EQ(errors(), 0) << log.text();
    WindProfile* flat = wind_profile_numbers[1];
    EXPECT_EQ(flat->fit, WIND_FIT_TRIG);
    ASSERT_NE(flat->trig, nullptr);
    EXPECT_NEAR(wind_profile_trig_eval(90.0f, flat->trig), -0.3f, 1e-5);
    WindProfile* wall = wind_profile_numbers[2];
    EXPECT_EQ(wall->fit, WIND_FIT_SPLINE);
    ASSERT_NE(wall->spline, nullptr);
    EXPECT_NEAR(wind_profile_cp(wall, 120.0f), -0.2f, 1e-5);
    EXPECT_EQ(written([](FILE* f) { write_wind_profiles(wind_profile_list, f); }), WIND_PROFILES);
}

TEST_F(SchedSectionsTest, WindProfileReaderClosesTheProfileAndMendsTheFit) {
    open_text(
        "3 ! wind pressure profiles:\n"
        "1 5 1 a\n\n 0 0.6\n 90 0.1\n 180 -0.5\n 270 0.1\n 360 0.5\n"
        "2 2 0 b\n\n 0 0.3\n 360 0.3\n"
        "3 2 4 c\n\n 0 0.3\n 360 0.3\n-999\n");
    EXPECT_EQ(read_wind_profiles(&wind_profile_list, &project_pool), 3);
    EXPECT_EQ(errors(), 0) << log.text();
    WindProfile* a = wind_profile_numbers[1];
    EXPECT_FLOAT_EQ(a->cp[4], 0.6f);
    for (int k = 5; k < WIND_PROFILE_SLOTS; k++) EXPECT_FLOAT_EQ(a->angle[k], 360.0f) << k;
    EXPECT_EQ(wind_profile_numbers[2]->fit, WIND_FIT_LINEAR);
    EXPECT_EQ(wind_profile_numbers[3]->fit, WIND_FIT_LINEAR);
}

const char* const OCCUPANCY =
    "2 ! occupancy schedules:\n"
    "1 4 0 office\n"
    "Work day\n"
    " 00:00:00 -1   0.000   0.000   0.000\n"
    " 08:00:00 2   3.500   4.250   1.200\n"
    " 17:00:00 0   0.000   0.000   0.000\n"
    " 24:00:00 0   0.000   0.000   0.000\n"
    "2 3 1 visit\n"
    " \n"
    " 00:00:00 1   1.000   2.000   0.500\n"
    " 12:00:00 -1   0.000   0.000   0.000\n"
    " 24:00:00 -1   0.000   0.000   0.000\n"
    "-999\n";

TEST_F(SchedSectionsTest, OccupancySchedulesWriteBackUnchanged) {
    zones_make();
    open_text(OCCUPANCY);
    EXPECT_EQ(read_occupancy_schedules(&occupancy_schedule_list, &project_pool), 2);
    EXPECT_EQ(errors(), 0) << log.text();
    OccupancySchedule* office = occupancy_schedule_numbers[1];
    EXPECT_EQ(office->zones[0], &ambient_zone);
    EXPECT_EQ(office->zones[1], ZnLst[2]);
    EXPECT_EQ(office->zones[2], nullptr);
    EXPECT_EQ(office->zones[3], nullptr);  // the point before it has no zone either
    EXPECT_FLOAT_EQ(office->y[1], 4.25f);
    EXPECT_EQ(occupancy_schedule_numbers[2]->length_unit, 1);
    EXPECT_EQ(written([](FILE* f) { write_occupancy_schedules(occupancy_schedule_list, f); }), OCCUPANCY);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SchedSectionsTest, OccupancyPointWithoutZoneAtTheEndOfTheDayStaysWhereItWas) {
    zones_make();
    open_text(
        "2 ! occupancy schedules:\n"
        "1 3 0 a\n\n 00:00:00 1 0 0 0\n 12:00:00 0 0 0 0\n 24:00:00 0 0 0 0\n"
        "2 3 0 b\n\n 00:00:00 1 0 0 0\n 12:00:00 2 0 0 0\n 24:00:00 0 0 0 0\n-999\n");
    read_occupancy_schedules(&occupancy_schedule_list, &project_pool);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(occupancy_schedule_numbers[1]->zones[1], nullptr);
    EXPECT_EQ(occupancy_schedule_numbers[1]->zones[2], nullptr);
    EXPECT_EQ(occupancy_schedule_numbers[2]->zones[2], ZnLst[2]);
}

// A day whose last point lies before 24:00:00 (a hand-written file) ends as the dialog ends every
// day: a 24:00:00 point in the zone of the last point, which keeps its move; the save writes that
// point and reads back unchanged. A day that ends at 24:00:00 is read as it stands.
TEST_F(SchedSectionsTest, OccupancyDayEndingBefore2400KeepsItsLastMove) {
    struct Case {
        const char* what;
        const char* points;
        int count;
        int last_zone;  // of the 24:00:00 point: 0 none, else ZnLst's
        const char* written_end;
    };
    const Case cases[] = {
        {"a move to Z2 at 12:00", "2\n 00:00:00 1 0 0 0\n 12:00:00 2 1.5 2 0.5\n", 3, 2,
         " 12:00:00 2   1.500   2.000   0.500\n 24:00:00 2   0.000   0.000   0.000\n"},
        {"one point", "1\n 00:00:00 1 0 0 0\n", 2, 1, " 24:00:00 1   0.000   0.000   0.000\n"},
        {"leaving at 17:00", "2\n 00:00:00 2 0 0 0\n 17:00:00 0 0 0 0\n", 3, 0,
         " 17:00:00 0   0.000   0.000   0.000\n 24:00:00 0   0.000   0.000   0.000\n"},
        {"a day that ends at 24:00", "3\n 00:00:00 1 0 0 0\n 12:00:00 2 0 0 0\n 24:00:00 1 0 0 0\n", 3, 1,
         " 24:00:00 1   0.000   0.000   0.000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clean();
        zones_make();
        const std::string points = c.points;
        const std::string count = points.substr(0, points.find('\n'));
        open_text("1 ! occupancy schedules:\n1 " + count + " 0 a\n\n" + points.substr(points.find('\n') + 1) +
                  "-999\n");
        ASSERT_EQ(read_occupancy_schedules(&occupancy_schedule_list, &project_pool), 1);
        EXPECT_EQ(errors(), 0) << log.text();
        const OccupancySchedule* o = occupancy_schedule_numbers[1];
        ASSERT_EQ(o->count, c.count);
        EXPECT_EQ(o->times[c.count - 1], SCHEDULE_DAY_END);
        EXPECT_EQ(o->zones[c.count - 1], c.last_zone ? ZnLst[c.last_zone] : nullptr);
        const std::string text =
            written([](FILE* f) { write_occupancy_schedules(occupancy_schedule_list, f); });
        EXPECT_NE(text.find(std::string(c.written_end) + "-999\n"), std::string::npos) << text;
        // Read back, the day is the one written.
        clean();
        zones_make();
        open_text(text);
        ASSERT_EQ(read_occupancy_schedules(&occupancy_schedule_list, &project_pool), 1);
        EXPECT_EQ(occupancy_schedule_numbers[1]->count, c.count);
        EXPECT_EQ(written([](FILE* f) { write_occupancy_schedules(occupancy_schedule_list, f); }), text);
        EXPECT_EQ(errors(), 0) << log.text();
    }
}

// The most points a block holds: a day of as many that ends before 24:00:00 has no room for its
// end point and is refused at its count's line; one point fewer gets its end point, and a day of
// as many that ends at 24:00:00 is read as it stands.
TEST_F(SchedSectionsTest, OccupancyDayOfTheMostPointsABlockHolds) {
    const int most = (PROJECT_POOL_BLOCK - POOL_HEAD) / (int)sizeof(Zone*);
    auto day = [](int count, bool ends) {
        std::string text = "1 ! occupancy schedules:\n1 " + std::to_string(count) + " 0 a\n\n";
        for (int k = 0; k < count; k++) {
            const int t = ends && k == count - 1 ? SCHEDULE_DAY_END : k * 20;
            char line[64];
            std::snprintf(line, sizeof line, " %02d:%02d:%02d %d 0 0 0\n", t / 3600, t / 60 % 60, t % 60,
                          1 + k % 2);
            text += line;
        }
        return text + "-999\n";
    };
    struct Case {
        int count;
        bool ends;
        int read;  // points read, 0 refused
    };
    const Case cases[] = {{most, false, 0}, {most - 1, false, most}, {most, true, most}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.ends ? " ending at 24:00:00" : ""));
        clean();
        zones_make();
        open_text(day(c.count, c.ends));
        const int before = errors();
        read_occupancy_schedules(&occupancy_schedule_list, &project_pool);
        if (!c.read) {
            const std::string refusal = "Invalid point count, Occ 1: " + std::to_string(c.count) + " in line 2";
            EXPECT_NE(log.text().find(refusal), std::string::npos) << log.text();
            continue;
        }
        EXPECT_EQ(errors(), before) << log.text();
        const OccupancySchedule* o = occupancy_schedule_numbers[1];
        ASSERT_EQ(o->count, c.read);
        EXPECT_EQ(o->times[c.read - 1], SCHEDULE_DAY_END);
        // In the zone of the day's last move.
        EXPECT_EQ(o->zones[c.read - 1], ZnLst[1 + (c.count - 1) % 2]);
    }
}

TEST_F(SchedSectionsTest, OccupancyWriterRefusesAZoneOutsideTheList) {
    zones_make();
    open_text(OCCUPANCY);
    read_occupancy_schedules(&occupancy_schedule_list, &project_pool);
    Zone stray = {};
    stray.number = 3;
    occupancy_schedule_numbers[2]->zones[0] = &stray;
    std::string text = written([](FILE* f) { write_occupancy_schedules(occupancy_schedule_list, f); });
    EXPECT_NE(text.find(" 00:00:00 3 "), std::string::npos);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Invalid zone number, schedule 2"), std::string::npos);
}

TEST_F(SchedSectionsTest, EmptySectionsReadWithoutNumberArrays) {
    open_text(
        "0 ! contaminants:\n0 ! species:\n-999\n0 ! day-schedules:\n-999\n0 ! week-schedules:\n-999\n"
        "0 ! wind pressure profiles:\n-999\n0 ! occupancy schedules:\n-999\n");
    EXPECT_EQ(read_species(&species_list, &project_pool, 1), 0);
    EXPECT_EQ(read_day_schedules(&day_schedule_list, &project_pool), 0);
    EXPECT_EQ(read_week_schedules(&week_schedule_list, 0, &project_pool), 0);
    EXPECT_EQ(read_wind_profiles(&wind_profile_list, &project_pool), 0);
    EXPECT_EQ(read_occupancy_schedules(&occupancy_schedule_list, &project_pool), 0);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(ctm_count, 0);
    EXPECT_EQ(Ctm, nullptr);
    EXPECT_EQ(species_numbers, nullptr);
    EXPECT_EQ(day_schedule_numbers, nullptr);
    EXPECT_EQ(occupancy_schedule_numbers, nullptr);
    std::string text = written([](FILE* f) {
        write_species(species_list, f, 1);
        write_week_schedules(week_schedule_list, 0, f);
        write_occupancy_schedules(occupancy_schedule_list, f);
    });
    EXPECT_EQ(
        text,
        "0 ! contaminants:\n0 ! species:\n-999\n0 ! week-schedules:\n-999\n0 ! occupancy schedules:\n-999\n");
}

// Every message of the readers, each from a small malformed section; the first ERROR of the
// log must be the one named.
TEST_F(SchedSectionsTest, MalformedSectionsReportTheirMessages) {
    enum Reader { SPECIES_R, DAY_R, WEEK_R, WIND_R, OCC_R };
    const std::string sp1 = "  1 0 0 1 0 0 0 0 0 0 ";  // number .. Cp of a species without units
    const std::string week_days = " 1 1 1 1 1 1 1 1 1 1 1 1\n";
    const std::string day = "1 ! day-schedules:\n  1 2 0 1 0 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n";
    struct Case {
        Reader reader;
        std::string text;
        const char* message;
    } cases[] = {
        {SPECIES_R, "0 ! c:\n1 ! s:\n  2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 A\n\n-999\n",
         "Species number mis-match: 1: 2 in line 3 of "},
        {SPECIES_R, "0 ! c:\n-4 ! s:\n-999\n", "Invalid species count: -4"},
        {SPECIES_R, "0 ! c:\n90000 ! s:\n-999\n", "Invalid species count: 90000"},
        {SPECIES_R, "600 ! c:\n 1\n0 ! s:\n-999\n", "Invalid contaminant count: 600"},
        {SPECIES_R, "1 ! c:\n 2\n1 ! s:\n" + sp1 + "0 0 0 0 0 A\n\n-999\n",
         "Invalid species number, contaminant 1"},
        {SPECIES_R, "1 ! c:\n 0\n1 ! s:\n" + sp1 + "0 0 0 0 0 A\n\n-999\n",
         "Invalid species number, contaminant 1"},
        {SPECIES_R, "0 ! c:\n1 ! s:\n" + sp1 + "46 0 0 0 0 A\n\n-999\n", "Invalid unit index, species 1"},
        {SPECIES_R, "0 ! c:\n1 ! s:\n" + sp1 + "0 0 0 0 3 A\n\n-999\n", "Invalid unit index, species 1"},
        {SPECIES_R, "0 ! c:\n1 ! s:\n" + sp1 + "0 -1 0 0 0 A\n\n-999\n", "Invalid unit index, species 1"},
        {SPECIES_R, "0 ! c:\n1 ! s:\n" + sp1 + "0 0 0 0 0 A\n" + std::string(71, 'x') + "\n-999\n",
         "Buffer overflow: "},
        {SPECIES_R, "0 ! c:\n1 ! s:\n" + sp1 + "0 0 0 0 0 A\n\n-998\n", "Section end mark -998 is not -999, in line 5"},
        {SPECIES_R, "0 ! c:\n1 ! s:\n" + sp1 + "0 0 0 0 0 ABCDEFGHIJKLMNOPQ\n\n-999\n", "Buffer overflow: "},
        {DAY_R, "1 ! d:\n  3 2 0 1 0 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n",
         "Day-schedule number mis-match: 1: 3 in line 2 of "},
        {DAY_R, "1 ! d:\n  1 -2 0 1 0 d\n\n-999\n", "Invalid point count, day-schedule 1"},
        {DAY_R, "1 ! d:\n  1 9000 0 1 0 d\n\n 00:00:00 1\n-999\n", "Invalid point count, day-schedule 1"},
        {DAY_R, "1 ! d:\n  1 2 0 25 0 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n",
         "Invalid unit category, day-schedule 1"},
        {DAY_R, "1 ! d:\n  1 2 0 5 9 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n",
         "Invalid unit index, day-schedule 1"},
        {DAY_R, "1 ! d:\n  1 2 0 1 2 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n",
         "Invalid unit index, day-schedule 1"},
        // Category 0 has no units to show the values in.
        {DAY_R, "1 ! d:\n  1 2 0 0 0 d\n\n 00:00:00 1\n 24:00:00 1\n-999\n",
         "Invalid unit category, day-schedule 1"},
        {DAY_R, "1 ! d:\n  1 2 0 1 0 d\n\n 00:00:00 1\n 24:00:01 1\n-999\n", " is not a valid time"},
        {WEEK_R, day + "1 ! w:\n  2 1 0 w\n\n" + week_days + "-999\n", "Week-schedule number mis-match: 1: 2 in line "},
        {WEEK_R, day + "1 ! w:\n  1 1 0 w\n\n 1 1 1 1 1 0 1 1 1 1 1 1\n-999\n", "Bad day-schedule: 0"},
        {WEEK_R, day + "1 ! w:\n  1 1 0 w\n\n 1 1 1 1 1 2 1 1 1 1 1 1\n-999\n", "Bad day-schedule: 2"},
        {WEEK_R, day + "1 ! w:\n  1 30 0 w\n\n" + week_days + "-999\n",
         "Invalid unit category, week-schedule 1"},
        {WEEK_R, day + "1 ! w:\n  1 1 2 w\n\n" + week_days + "-999\n", "Invalid unit index, week-schedule 1"},
        {WIND_R, "1 ! p:\n2 2 1 p\n\n 0 1\n 360 1\n-999\n", "Wind number mis-match: 1: 2 in line 2 of "},
        {WIND_R, "1 ! p:\n1 18 1 p\n\n 0 1\n 360 1\n-999\n", "Invalid point count, wind profile 1"},
        {WIND_R, "1 ! p:\n1 1 1 p\n\n 0 1\n-999\n", "Invalid point count, wind profile 1"},
        {WIND_R, "1 ! p:\n1 0 1 p\n\n-999\n", "Invalid point count, wind profile 1"},
        {OCC_R, "1 ! o:\n2 2 0 o\n\n 00:00:00 1 0 0 0\n 24:00:00 1 0 0 0\n-999\n",
         "Occpancy-schedule number mis-match: 1: 2 in line 2 of "},
        {OCC_R, "1 ! o:\n1 2 0 o\n\n 00:00:00 3 0 0 0\n 24:00:00 1 0 0 0\n-999\n",
         "Invalid zone number, Occ 1"},
        {OCC_R, "1 ! o:\n1 2 0 o\n\n 00:00:00 -2 0 0 0\n 24:00:00 1 0 0 0\n-999\n",
         "Invalid zone number, Occ 1"},
        {OCC_R, "1 ! o:\n1 -1 0 o\n\n-999\n", "Invalid point count, Occ 1"},
        {OCC_R, "1 ! o:\n1 5000 0 o\n\n 00:00:00 1 0 0 0\n-999\n", "Invalid point count, Occ 1"},
        {OCC_R, "1 ! o:\n1 2 7 o\n\n 00:00:00 1 0 0 0\n 24:00:00 1 0 0 0\n-999\n",
         "Invalid unit index, Occ 1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        clean();
        error_report(ERR_COUNT_RESET, "", 0, "");
        LogCapture case_log;
        zones_make();
        // Pad the file so that the counts tested against the pool, not the rest of the file.
        open_text(c.text + std::string(40000, '\n'));
        switch (c.reader) {
            case SPECIES_R:
                read_species(&species_list, &project_pool, 1);
                break;
            case DAY_R:
                read_day_schedules(&day_schedule_list, &project_pool);
                break;
            case WEEK_R:
                read_day_schedules(&day_schedule_list, &project_pool);
                read_week_schedules(&week_schedule_list, 1, &project_pool);
                break;
            case WIND_R:
                read_wind_profiles(&wind_profile_list, &project_pool);
                break;
            case OCC_R:
                read_occupancy_schedules(&occupancy_schedule_list, &project_pool);
                break;
        }
        EXPECT_GT(errors(), 0);
        std::string text = case_log.text();
        size_t first = text.find("ERROR");
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(c.message, first), std::string::npos) << text;
        EXPECT_LT(text.find(c.message, first), text.find("ERROR", first + 1)) << text;
        // Nothing out of range was kept.
        for (Species* s = species_list; s; s = s->next) {
            EXPECT_TRUE(section_unit_valid(UNITS_MASS_CONCENTRATION, s->conc_unit));
            EXPECT_TRUE(section_unit_valid(UNITS_SPECIFIC_HEAT, s->cp_unit));
        }
        for (int32_t j = 0; j < ctm_count; j++) EXPECT_NE(Ctm[j], nullptr);
        for (WindProfile* p = wind_profile_list; p; p = p->next) EXPECT_LE(p->count, WIND_PROFILE_SLOTS);
    }
}

}  // namespace
