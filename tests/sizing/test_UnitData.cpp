// Checks on the unit data shipped in data/KRVData.db.
#include "sizing/core/DM.h"
#include "sizing/locale/UnitManage.h"
#include "support/TestSupport.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace sizing;

namespace {

// What the screens bind: family, ParaId, scheme item, the list position a screen selects by default
// (-1: none). Items 900 and up are the result pages' display fields, bound to general parameters.
struct Binding {
    // Family, ParaId, scheme item and default list position, in the order the table rows use.
    int family, paraId, item, defaultIndex;
    // True where the row binds a general parameter, which is expected to be stored under SeriesID
    // 0.
    bool general;
};

// One ParaId can serve several items (900 serves items 900, 901, 920 and 921), and several ParaIds
// can share one item (10 to 13 all use item 1).
const Binding Bindings[] = {
    // actuator condition screen
    {1, 10, 1, 0, false},
    {1, 11, 1, 0, false},
    {1, 12, 1, 0, false},
    {1, 13, 1, 0, false},
    {1, 20, 2, 1, false},
    {1, 30, 3, 3, false},
    {1, 40, 4, 2, false},
    {1, 50, 5, 2, false},
    {1, 60, 6, 2, false},
    {1, 70, 7, 1, false},
    {1, 90, 9, 3, false},
    {1, 100, 10, 0, false},
    {1, 110, 11, 0, false},
    {1, 120, 12, 1, false},
    {1, 130, 13, 1, false},
    {1, 140, 14, 1, false},
    // duty ratio calculator
    {1, 150, 15, 0, false},
    {1, 160, 16, 0, false},
    // actuator result page: working values
    {1, 170, 17, 0, false},
    {1, 180, 18, 0, false},
    {1, 190, 19, 0, false},
    {1, 200, 20, 0, false},
    {1, 210, 21, 0, false},
    {1, 220, 22, 0, false},
    // actuator result page: display fields
    {1, 900, 900, -1, true},
    {1, 900, 901, -1, true},
    {1, 910, 902, -1, true},
    {1, 920, 903, -1, true},
    {1, 930, 904, -1, true},
    {1, 930, 905, -1, true},
    {1, 920, 906, -1, true},
    {1, 960, 907, -1, true},
    {1, 930, 908, -1, true},
    {1, 940, 909, -1, true},
    {1, 950, 910, -1, true},
    {1, 930, 911, -1, true},
    {1, 920, 912, -1, true},
    {1, 960, 913, -1, true},
    {1, 940, 914, -1, true},
    {1, 920, 915, -1, true},
    {1, 910, 916, -1, true},
    {1, 940, 917, -1, true},
    {1, 940, 918, -1, true},
    {1, 940, 919, -1, true},
    {1, 900, 920, -1, true},
    {1, 900, 921, -1, true},
    {1, 970, 922, -1, true},
    {1, 970, 923, -1, true},
    {1, 970, 924, -1, true},
    {1, 970, 925, -1, true},
    {1, 970, 926, -1, true},
    // gripper condition pages
    {2, 10, 1, 0, false},
    {2, 11, 1, 0, false},
    {2, 12, 1, 0, false},
    {2, 20, 2, 0, false},
    {2, 21, 2, 0, false},
    {2, 30, 3, 0, false},
    {2, 40, 4, 0, false},
    {2, 50, 5, 3, false},
    {2, 51, 5, 3, false},
    {2, 52, 5, 3, false},
    {2, 60, 6, 3, false},
    {2, 61, 6, 3, false},
    {2, 70, 7, -1, false},
    {2, 71, 7, -1, false},
    {2, 80, 8, -1, false},
    {2, 90, 9, -1, false},
    {2, 100, 10, -1, false},
    {2, 110, 11, -1, false},
    {2, 120, 12, -1, false},
    {2, 130, 13, -1, false},
    // gripper motion time
    {2, 140, 14, 0, false},
    {2, 150, 15, 3, false},
    {2, 160, 16, 3, false},
    {2, 170, 17, 0, false},
    {2, 180, 18, 0, false},
    {2, 190, 19, 0, false},
    // gripper result page (the moment rows pass item 0: shown in N·m whatever the scheme)
    {2, 1010, 900, -1, true},
    {2, 1010, 901, -1, true},
    {2, 1010, 902, -1, true},
    {2, 1010, 903, -1, true},
    {2, 1010, 904, -1, true},
    {2, 1020, 905, -1, true},
    {2, 1030, 906, -1, true},
    {2, 1020, 907, -1, true},
    {2, 1140, 908, -1, true},
    {2, 1150, 909, -1, true},
    {2, 1160, 910, -1, true},
    {2, 1170, 911, -1, true},
    {2, 1180, 912, -1, true},
    {2, 1190, 913, -1, true},
    {2, 1200, 914, -1, true},
    {2, 1210, 915, -1, true},
    {2, 1220, 916, -1, true},
    {2, 1230, 917, -1, true},
    {2, 1240, 918, -1, true},
    {2, 1250, 919, -1, true},
    {2, 1040, 0, -1, true},
};

bool withinLimits(double v, const TSinglePop& u)
{
    // A hair of slack for values stored as decimal text.
    const double eps = 1e-9 * std::max(1.0, std::fabs(v));
    // Confine picks which ends are inclusive: 0 neither, 1 the minimum, 2 the maximum, 3 both; any
    // other value counts as outside.
    switch (u.Confine) {
    case 0: return u.InputMin < v - eps && v + eps < u.InputMax;
    case 1: return u.InputMin <= v + eps && v + eps < u.InputMax;
    case 2: return u.InputMin < v - eps && v <= u.InputMax + eps;
    case 3: return u.InputMin <= v + eps && v <= u.InputMax + eps;
    // eps scales with the value: for v = 2000 it is 2e-6, for v below 1 it stays 1e-9.
    default: return false;
    }
}

// One step of the unit's last shown decimal, in the base unit.
double stepInBase(const TSinglePop& u)
{
    // With Avail_DecPoint 2 and MultiPlier 25.4 the step is 0.01 × 25.4 = 0.254 in the base unit.
    return std::pow(10.0, -u.Avail_DecPoint) * std::fabs(u.Unit->MultiPlier);
}

class UnitDataTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running when the database can't be opened.
    void SetUp() override { ASSERT_TRUE(dm.Connect().has_value()) << "build the program folder first"; }

    // Both families loaded into one manager, as after both screens were created.
    void loadBoth(TUnitManage& um)
    {
        // Family 1 is loaded before family 2; the tests then look up parameters of both through
        // the same manager.
        um.LoadSeriesParameters(1);
        um.LoadSeriesParameters(2);
    }

    DataTable query(const QString& sql)
    {
        DataTable t;
        // A failed query is a non-fatal failure with the SQL and the database error; the empty
        // table is still returned, so the caller carries on.
        EXPECT_TRUE(dm.RunCommand(sql, t)) << sql.toStdString() << " " << dm.lastError().toStdString();
        return t;
    }

    // Opened on the test program folder, where the unit data is expected.
    TDM dm{testsupport::programDir()};
};

TEST_F(UnitDataTest, CategoriesAreTheFixedUnitSet)
{
    const struct {
        int category, unit;
        const char* name;
        double multiplier, add;
    } units[] = {
        {1, 0, "mm", 1, 0},
        {1, 1, "inch", 25.4, 0},
        {2, 0, "mm/s", 1, 0},
        {2, 1, "inch/s", 25.4, 0},
        {3, 0, "mm/s2", 1, 0},
        {3, 1, "G", 9806.65, 0},
        {3, 2, "inch/s2", 25.4, 0},
        {4, 0, "kg", 1, 0},
        {4, 1, "g", 0.001, 0},
        {4, 2, "lb", 0.45359237, 0},
        {5, 0, "N", 1, 0},
        {5, 1, "kgf", 9.80665, 0},
        {5, 2, "lbf", 4.4482216152605, 0},
        {6, 0, "degC", 1, 0},
        {6, 1, "degF", 0.555555555555556, 17.7777777777778},
        {7, 0, "%", 1, 0},
        {8, 0, "s", 1, 0},
        {8, 1, "ms", 0.001, 0},
        {9, 0, "N.m", 1, 0},
        {9, 1, "kgf.m", 9.80665, 0},
        {9, 2, "lbf.in", 0.112984829027617, 0},
        {10, 0, "c/min", 1, 0},
        {10, 1, "c/s", 60, 0},
        {11, 0, "-", 1, 0},
    };
    TUnitManage um(dm);
    int count = 0;
    // Units summed over all categories must match the table, so the database has no unit the table
    // lacks.
    for (const TSingleUnit& c : um.Categories())
        count += int(c.Units.size());
    EXPECT_EQ(count, int(std::size(units)));
    for (const auto& u : units) {
        // FindUnit gives null for a pair it doesn't know, which stops this round.
        const TUnitEntry* e = um.FindUnit(u.category, u.unit);
        ASSERT_NE(e, nullptr) << u.name;
        EXPECT_EQ(e->UnitName, QString(u.name));
        EXPECT_DOUBLE_EQ(e->MultiPlier, u.multiplier) << u.name;
        EXPECT_DOUBLE_EQ(e->AddNum, u.add) << u.name;
    }

    // Every unit converts to the base and back, the Fahrenheit rule included.
    for (const TSingleUnit& c : um.Categories())
        for (const TUnitEntry& e : c.Units) {
            // A list entry with zero limits; only the unit and category pointers are set.
            const TSinglePop p{0, 0, 0, 0, 0, 0, {}, &e, &c};
            // −40 is where Celsius and Fahrenheit meet; 12345.678 tests precision with a relative
            // tolerance.
            for (double x : {-40.0, 0.0, 1.0, 212.0, 12345.678})
                EXPECT_NEAR(TUnitManage::ToBase(p, TUnitManage::FromBase(p, x)), x,
                            1e-9 * std::max(1.0, std::fabs(x)))
                    << e.UnitName.toStdString();
        }
    // With MultiPlier 0.5556 and AddNum 17.78, 212 × 0.5556 = 117.78 and 117.78 − 17.78 = 100, so
    // these values pin the offset as subtracted after scaling.
    const TSinglePop fahrenheit{0, 0, 0, 0, 0, 0, {}, um.FindUnit(6, 1), um.FindCategory(6)};
    EXPECT_NEAR(TUnitManage::ToBase(fahrenheit, 212), 100, 1e-9);
    EXPECT_NEAR(TUnitManage::ToBase(fahrenheit, 32), 0, 1e-9);
}

TEST_F(UnitDataTest, EveryBoundParameterExistsWithOneDefaultAndTheBaseUnitFirst)
{
    TUnitManage um(dm);
    loadBoth(um);
    for (const Binding& b : Bindings) {
        SCOPED_TRACE(testing::Message() << "family " << b.family << " ParaId " << b.paraId);
        const TSinglePara* p = um.FindParameter(b.family, b.paraId);
        ASSERT_NE(p, nullptr);
        // General parameters sit under SeriesID 0, family ones under their family number.
        EXPECT_EQ(p->SeriesID, b.general ? 0 : b.family);
        EXPECT_EQ(p->LanId, 1033);
        ASSERT_NE(p->Category, nullptr);
        ASSERT_FALSE(p->Units.isEmpty());
        int defaults = 0;
        for (const TSinglePop& u : p->Units) {
            ASSERT_NE(u.Unit, nullptr);
            ASSERT_EQ(u.Category, p->Category);
            // The same pointer: each unit entry points into the manager's own category table, not
            // at a copy.
            EXPECT_EQ(um.FindUnit(p->Category->CategoryId, u.Unit->UnitId), u.Unit);
            defaults += u.IsDefaultUnit == 1;
            EXPECT_GE(u.Confine, 0);
            EXPECT_LE(u.Confine, 3);
            EXPECT_LT(u.InputMin, u.InputMax);
            // A general parameter's default may be 0 even where 0 lies outside its limits.
            EXPECT_TRUE(withinLimits(u.DefNum, u) || (b.general && u.DefNum == 0))
                << u.Unit->UnitName.toStdString();
        }
        // Exactly one unit in the list is marked default.
        EXPECT_EQ(defaults, 1);
        // The default unit is the category's base unit, at position 0.
        EXPECT_EQ(p->Units[0].IsDefaultUnit, 1);
        // The base unit is the category's first unit, scale 1 and offset 0.
        EXPECT_EQ(p->Units[0].Unit->UnitId, p->Category->Units[0].UnitId);
        EXPECT_EQ(p->Units[0].Unit->MultiPlier, 1);
        EXPECT_EQ(p->Units[0].Unit->AddNum, 0);
        // Every unit the category has is offered.
        EXPECT_EQ(p->Units.size(), p->Category->Units.size());
    }
}

TEST_F(UnitDataTest, LimitsDescribeTheSameRangeInEveryUnit)
{
    TUnitManage um(dm);
    loadBoth(um);
    for (const TSinglePara& p : um.Parameters()) {
        const TSinglePop& base = p.Units[0];
        // Starts at 1: each non-base unit is compared with Units[0].
        for (int i = 1; i < p.Units.size(); ++i) {
            const TSinglePop& u = p.Units[i];
            SCOPED_TRACE(testing::Message() << "ParaId " << p.ParaId << " family " << p.SeriesID << " "
                                            << u.Unit->UnitName.toStdString());
            const double step = stepInBase(u);
            const double lo = TUnitManage::ToBase(u, u.InputMin);
            const double hi = TUnitManage::ToBase(u, u.InputMax);
            // Within one shown step, and never wider than the base range.
            EXPECT_NEAR(lo, base.InputMin, step);
            EXPECT_NEAR(hi, base.InputMax, step);
            EXPECT_GE(lo, base.InputMin - 1e-9);
            // The upper slack is relative to the base maximum, while the lower slack above is an
            // absolute 1e-9.
            EXPECT_LE(hi, base.InputMax + 1e-9 * base.InputMax);
            EXPECT_EQ(u.Confine, base.Confine);
            // General parameters are skipped, since their defaults may be 0 outside the limits.
            if (p.SeriesID != 0) {
                EXPECT_NEAR(TUnitManage::ToBase(u, u.DefNum), base.DefNum, step);
            }
        }
    }
}

TEST_F(UnitDataTest, StandardValuesAscendWithinLimitsAndMatchAcrossUnits)
{
    TUnitManage um(dm);
    loadBoth(um);
    int familyParameters = 0;
    for (const TSinglePara& p : um.Parameters()) {
        // Only family parameters carry standard value lists.
        if (p.SeriesID == 0) continue;
        ++familyParameters;
        const TSinglePop& base = p.Units[0];
        for (const TSinglePop& u : p.Units) {
            SCOPED_TRACE(testing::Message() << "ParaId " << p.ParaId << " family " << p.SeriesID << " "
                                            << u.Unit->UnitName.toStdString());
            ASSERT_FALSE(u.PopValues.isEmpty());
            // No list holds more than 127 values.
            EXPECT_LE(u.PopValues.size(), 127);
            // greater_equal finds the first pair whose earlier value is not below the later one;
            // finding none means strictly ascending.
            EXPECT_TRUE(std::adjacent_find(u.PopValues.begin(), u.PopValues.end(),
                                           std::greater_equal<double>()) == u.PopValues.end());
            for (double v : u.PopValues)
                EXPECT_TRUE(withinLimits(v, u)) << v;
            // The same list in every unit, so that a default chosen by position is the same quantity.
            ASSERT_EQ(u.PopValues.size(), base.PopValues.size());
            for (int i = 0; i < u.PopValues.size(); ++i)
                EXPECT_NEAR(TUnitManage::ToBase(u, u.PopValues[i]), base.PopValues[i], stepInBase(u)) << i;
        }
    }
    // 24 and 26 are the counts of non-general Bindings rows for families 1 and 2.
    EXPECT_EQ(familyParameters, 24 + 26);
}

TEST_F(UnitDataTest, StrokesInOtherUnitsMapBackToTheirStandardStroke)
{
    TUnitManage um(dm);
    um.LoadSeriesParameters(1);
    for (int paraId : {10, 11, 12, 13, 190}) {
        const TSinglePara* p = um.FindParameter(1, paraId);
        ASSERT_NE(p, nullptr);
        // The standard strokes in the base unit, ascending as checked elsewhere.
        const QVector<double>& standard = p->Units[0].PopValues;
        for (int i = 1; i < p->Units.size(); ++i)
            for (int k = 0; k < p->Units[i].PopValues.size(); ++k) {
                // The standard stroke is the smallest standard value not below the typed one.
                const double typed = TUnitManage::ToBase(p->Units[i], p->Units[i].PopValues[k]);
                // The 1e-9 slack lets a converted value a hair below a standard stroke still land
                // on it, e.g. 9.9999999999 finds 10.
                const auto next = std::lower_bound(standard.begin(), standard.end(), typed - 1e-9);
                ASSERT_NE(next, standard.end()) << paraId << " " << typed;
                // The k-th value in another unit must round up to the k-th standard stroke, so
                // positions line up across units.
                EXPECT_EQ(*next, standard[k]) << paraId << " " << p->Units[i].PopValues[k];
            }
    }
}

TEST_F(UnitDataTest, ListsAreLongEnoughForTheScreensDefaults)
{
    TUnitManage um(dm);
    loadBoth(um);
    for (const Binding& b : Bindings) {
        if (b.general) continue;
        const TSinglePara* p = um.FindParameter(b.family, b.paraId);
        ASSERT_NE(p, nullptr);
        for (const TSinglePop& u : p->Units)
            EXPECT_GT(u.PopValues.size(), std::max(b.defaultIndex, 0))
                << b.family << "/" << b.paraId << " " << u.Unit->UnitName.toStdString();
    }
    // The gripper's motion time starts from the fourth acceleration preset, which is 2000 mm/s2.
    EXPECT_EQ(um.FindParameter(2, 150)->Units[0].PopValues[3], 2000);
    // Index 3 is the defaultIndex bound for both ParaIds 150 and 160 of family 2.
    EXPECT_EQ(um.FindParameter(2, 160)->Units[0].PopValues[3], 2000);
}

TEST_F(UnitDataTest, SchemeOneShowsEveryBoundItemInAUnitOfItsParameter)
{
    TUnitManage um(dm);
    loadBoth(um);
    for (const Binding& b : Bindings) {
        // Item 0 rows have no scheme entry, so they are skipped.
        if (b.item == 0) continue;
        SCOPED_TRACE(testing::Message() << "family " << b.family << " item " << b.item);
        int category = 0, unit = 0;
        // Fills the category and unit that scheme 1 gives the item; false means no entry.
        ASSERT_TRUE(um.SchemeUnit(1, b.family, b.item, category, unit));
        const TSinglePara* p = um.FindParameter(b.family, b.paraId);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(category, p->Category->CategoryId);
        // Shown is an index into the parameter's unit list.
        const TUnitManage::ShownUnit shown = um.ChooseShownUnit(*p, 1, b.family, b.item);
        EXPECT_EQ(p->Units[shown.Shown].Unit->UnitId, unit);
        // Scheme 1 is inch-pound: wherever the category has a second unit, the base unit is not shown.
        if (p->Category->Units.size() > 1 && p->Category->CategoryId != 8) {
            EXPECT_NE(shown.Shown, 0);
        }
    }
}

TEST_F(UnitDataTest, SeriesDetailAndSchemeOneCoverTheSameItems)
{
    TUnitManage um(dm);
    std::map<std::pair<int, int>, std::pair<int, int>> detail; // (family, item) -> default (category, unit)
    DataTable t =
        query("select SeriesID, ItemID, DefUnitCategoryID, DefSubUnitCategoryID, ItemTag from SeriesDetail");
    // The table is walked with first, eof and next, one row per item.
    for (t.first(); !t.eof(); t.next()) {
        detail[{t.asInteger("SeriesID"), t.asInteger("ItemID")}] = {t.asInteger("DefUnitCategoryID"),
                                                                    t.asInteger("DefSubUnitCategoryID")};
        // Each item's default unit must exist in the unit tables.
        EXPECT_NE(um.FindUnit(t.asInteger("DefUnitCategoryID"), t.asInteger("DefSubUnitCategoryID")),
                  nullptr);
    }
    for (const Binding& b : Bindings)
        if (b.item != 0) {
            // Every bound item except item 0 has a detail row.
            EXPECT_TRUE(detail.count({b.family, b.item})) << b.family << "/" << b.item;
        }

    t = query(
        "select SeriesID, ItemID, UnitCategoryID, SubUnitCategoryID from UnitSchemeDetail where SchemeID=1");
    // As many scheme rows as detail items; each of them must also be found in the detail map.
    EXPECT_EQ(t.rowCount(), int(detail.size()));
    for (t.first(); !t.eof(); t.next()) {
        const auto it = detail.find({t.asInteger("SeriesID"), t.asInteger("ItemID")});
        ASSERT_NE(it, detail.end()) << t.asInteger("ItemID");
        // The scheme may change the unit but not the category of an item.
        EXPECT_EQ(t.asInteger("UnitCategoryID"), it->second.first);
        EXPECT_NE(um.FindUnit(t.asInteger("UnitCategoryID"), t.asInteger("SubUnitCategoryID")), nullptr);
    }

    t = query("select SchemeID, SchemeName from UnitSchemeMaster");
    // A single scheme, numbered 1.
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.asInteger("SchemeID"), 1);
    EXPECT_EQ(t.asString("SchemeName"), "Inch-pound");
}

TEST_F(UnitDataTest, TablesOfTheSettingsScreenAreConsistent)
{
    // Standard values: unique, increasing row numbers; the protected ones exist; SortNo 1..n in value order.
    DataTable t =
        query("select RecNumber, SeriesID, ParaID, UnitCategoryID, SubUnitCategoryID, LanId, SortNo, "
              "NumPopData from CommonValue order by RecNumber");
    QSet<int> recs;
    // Keyed by series, parameter, category and unit; each list keeps SortNo and value in RecNumber
    // order.
    std::map<std::tuple<int, int, int, int>, std::vector<std::pair<int, double>>> lists;
    for (t.first(); !t.eof(); t.next()) {
        recs.insert(t.asInteger("RecNumber"));
        EXPECT_EQ(t.asInteger("LanId"), 1033);
        lists[{t.asInteger("SeriesID"), t.asInteger("ParaID"), t.asInteger("UnitCategoryID"),
               t.asInteger("SubUnitCategoryID")}]
            .push_back({t.asInteger("SortNo"), t.asFloat("NumPopData")});
    }
    // A set as large as the row count means no record number repeats.
    EXPECT_EQ(recs.size(), t.rowCount());
    for (int r : {104, 105, 106, 107, 108, 109, 652, 653, 654, 655, 656, 657})
        EXPECT_TRUE(recs.contains(r)) << r;
    for (const auto& [key, values] : lists) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SortNo must run 1, 2, 3 … along record order, and the values must strictly increase
            // along it.
            EXPECT_EQ(values[i].first, int(i) + 1) << std::get<1>(key);
            if (i > 0) {
                EXPECT_LT(values[i - 1].second, values[i].second) << std::get<1>(key);
            }
        }
    }

    // No general parameter shares a number with a family parameter (it would hide it).
    t = query("select ParaId from ParaInfo where ParaType=1 intersect select ParaId from ParaInfo where "
              "ParaType=0");
    // intersect returns ParaIds used by both kinds; there must be none.
    EXPECT_EQ(t.rowCount(), 0);
    t = query("select count(*) as n from ParaInfo where LanId<>1033 or (ParaType=1 and SeriesID<>0) or "
              "(ParaType=0 and SeriesID not in (1, 2))");
    // Counts rows in another language, general rows with a family, or family rows outside families
    // 1 and 2; all must be zero.
    EXPECT_EQ(t.asInteger("n"), 0);

    // The settings screen lists exactly the family parameters that have standard values.
    t = query(
        "select distinct SeriesID, ParaId from ParaInfo where ParaType=0 except select SeriesID, ParaID from "
        "SeriesItems");
    // Both except queries come back empty, so the two sets of (series, parameter) pairs are equal.
    EXPECT_EQ(t.rowCount(), 0);
    t = query("select SeriesID, ParaID from SeriesItems except select distinct SeriesID, ParaId from "
              "ParaInfo where "
              "ParaType=0");
    EXPECT_EQ(t.rowCount(), 0);
    t = query("select distinct SeriesID, SeriesTag from SeriesItems order by SeriesID");
    ASSERT_EQ(t.rowCount(), 2);
    // Ordered by SeriesID, the tags are 1 then 2, matching their series.
    EXPECT_EQ(t.asInteger("SeriesTag"), 1);
    t.next();
    EXPECT_EQ(t.asInteger("SeriesTag"), 2);

    t = query("select SeriesName, ALLAREA, ASIA, EUROPE, NORTHAMERICA from Series order by SeriesName");
    ASSERT_EQ(t.rowCount(), 2);
    // Two series; the first by name is the electric actuator.
    EXPECT_EQ(t.asString("SeriesName"), "Electric actuator");
    // Every area flag is set for both series.
    for (; !t.eof(); t.next())
        for (const char* area : {"ALLAREA", "ASIA", "EUROPE", "NORTHAMERICA"})
            EXPECT_TRUE(t.asBoolean(area));
}

} // namespace
