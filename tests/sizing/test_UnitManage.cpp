/*
 * Exercises TUnitManage against a small SQLite database built fresh for each fixture test. The
 * tests cover unit categories and their units, general and per-family parameters with their
 * allowed units and standard values, conversion to and from base units, fixed-point formatting,
 * and the unit schemes that pick which unit is shown. SetUp writes the tables to data/KRVData.db
 * under a temporary directory, then connects the fixture's TDM to that directory. After
 * construction a TUnitManage already holds categories, general parameters and schemes. Family
 * parameters appear only after LoadSeriesParameters or ReloadAllParameters.
 */
#include "sizing/core/DM.h"
#include "sizing/locale/UnitManage.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

// Rows are inserted out of order on purpose: the loading queries order them.
const char* const FixtureSql[] = {
    "create table UnitCategory (UnitCategoryId integer, SubUnitCategoryId integer, UnitName text, "
    "UnitNameExt text, MultiPlier real, AddNum real)",
    "insert into UnitCategory values (4, 1, 'g', 'gram', 0.001, 0), (4, 0, 'kg', 'kilogram', 1, 0),"
    " (1, 1, 'inch', 'inch', 25.4, 0), (1, 0, 'mm', 'millimetre', 1, 0), (1, 130, 'wide', '', 2, 0),"
    // degF with a multiplier that would give nonsense: the name decides in category 6
    " (6, 0, 'degC', '', 1, 0), (6, 1, 'degF', '', 2, 3), (6, 2, 'F', '', 0, 0),"
    // the same name elsewhere converts by its multiplier
    " (7, 0, '%', '', 1, 0), (7, 1, 'degF', '', 2, 1),"
    " (8, 0, 's', '', 1, 0), (8, 1, 'broken', '', 0, 5),"
    " (200, 0, 'big', '', 1, 0)",

    "create table ParaInfo (SeriesID integer, ParaId integer, ParaType integer, UnitCategoryID integer, "
    "SubUnitCategoryID integer, IsDefaultUnit integer, Avail_DecPoint integer, InputMin real, InputMax real, "
    "Confine integer, LanId integer, DefNum real)",
    // general parameters
    "insert into ParaInfo values (0, 900, 1, 1, 1, 0, 3, 0, 39.37, 3, 1033, 0), (0, 900, 1, 1, 0, 1, 0, 0, "
    "1000, 3, "
    "1033, 0),"
    " (0, 30, 1, 4, 0, 1, 2, 0, 100, 3, 1033, 0),"
    " (0, 910, 1, 1, 0, 1, 0, 0, 100, 3, 1041, 0),"
    " (0, 920, 1, 200, 0, 1, 0, 0, 100, 3, 1033, 0),"
    // a second category with an already seen unit id adds no unit
    " (0, 930, 1, 1, 0, 1, 0, 0, 10, 3, 1033, 0), (0, 930, 1, 4, 0, 0, 0, 0, 20, 3, 1033, 0),"
    " (0, 940, 1, 1, 0, 0, 0, 0, 100, 3, 1033, 0), (0, 940, 1, 1, 1, 1, 2, 0, 3.94, 3, 1033, 0),"
    " (0, 950, 1, 1, 0, 1, 0, 0, 100, 3, 1033, 0), (0, 950, 1, 1, 1, 1, 2, 0, 3.94, 3, 1033, 0),"
    " (0, 960, 1, 1, 130, 1, 0, 0, 100, 3, 1033, 0)",
    // family parameters
    "insert into ParaInfo values (1, 10, 0, 1, 0, 1, 0, 0, 400, 2, 1033, 50), (1, 10, 0, 1, 1, 0, 2, 0, "
    "15.74, 2, "
    "1033, 1.96),"
    " (1, 20, 0, 6, 0, 1, 0, 0, 40, 3, 1033, 20), (1, 20, 0, 6, 1, 0, 0, 32, 104, 3, 1033, 68),"
    " (1, 30, 0, 4, 0, 1, 2, 0, 80, 2, 1033, 1),"
    " (1, 40, 0, 2, 0, 1, 0, 0, 1800, 2, 1033, 100),"
    " (2, 10, 0, 4, 0, 1, 2, 0, 10, 3, 1033, 1)",

    "create table CommonValue (RecNumber integer, SeriesID integer, ParaID integer, ParaDisName text, "
    "UnitCategoryID integer, SubUnitCategoryID integer, LanId integer, SortNo integer, NumPopData real)",
    "insert into CommonValue values (1, 1, 10, '', 1, 0, 1033, 3, 300), (2, 1, 10, '', 1, 0, 1033, 1, 100),"
    " (3, 1, 10, '', 1, 0, 1033, 2, 200), (4, 1, 10, '', 1, 1, 1033, 2, 11.8), (5, 1, 10, '', 1, 1, 1033, 1, "
    "3.9),"
    " (6, 1, 20, '', 6, 0, 1033, 1, 25),"
    " (7, 1, 30, '', 4, 0, 1033, 1, 5),"
    " (8, 1, 40, '', 2, 0, 1041, 1, 100),"
    " (9, 2, 10, '', 4, 0, 1033, 1, 2), (10, 2, 10, '', 4, 0, 1033, 2, 1)",

    "create table UnitSchemeDetail (SchemeID integer, SeriesID integer, ItemID integer, UnitCategoryID "
    "integer, "
    "SubUnitCategoryID integer)",
    "insert into UnitSchemeDetail values (1, 1, 1, 1, 1), (1, 1, 94, 1, 0), (1, 2, 1, 4, 1),"
    " (2, 1, 5, 1, 1),"
    " (3, 1, 1, 4, 1),"
    " (4, 1, 1, 1, 130)",
};

// Each test gets its own QTemporaryDir, so statements one test runs through dm.Execute, such as
// inserts or dropped tables, never reach another test.
class UnitManageTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Without a usable directory there is nowhere to write the database, so the test stops
        // here.
        ASSERT_TRUE(dir.isValid());
        // SQLite does not create missing directories, so the data folder must exist before the
        // database file is opened inside it.
        QDir().mkpath(dir.filePath("data"));
        {
            // The scope block makes the local db and query handles go out of scope before
            // removeDatabase runs; Qt warns when a connection is removed while handles to it still
            // exist.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "unitfixture");
            db.setDatabaseName(dir.filePath("data/KRVData.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // Statements run in array order, so each table is created before its rows are
            // inserted; a failing statement prints its SQL and the driver error, and the assertion
            // ends SetUp.
            for (const char* sql : FixtureSql)
                ASSERT_TRUE(q.exec(sql)) << sql << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase("unitfixture");
        // The connection is made only after the fixture file is complete and closed, so TDM sees
        // every row.
        ASSERT_TRUE(dm.Connect().has_value());
    }

    // One allowed unit as a parameter would hold it.
    TSinglePop pop(const TUnitManage& um, int category, int unit, int decimals = 2) const
    {
        // A default TSinglePop is filled with just the fields the conversion and format methods
        // read.
        TSinglePop p;
        p.Avail_DecPoint = quint8(decimals);
        // FindUnit and FindCategory may return null for unknown or out-of-range ids; callers that
        // need a unit assert on it.
        p.Unit = um.FindUnit(category, unit);
        p.Category = um.FindCategory(category);
        return p;
    }

    // dir is declared before dm, so it is constructed first and dm receives a valid path;
    // destruction runs in reverse, releasing dm before the directory is deleted.
    QTemporaryDir dir;
    TDM dm{dir.path()};
};

TEST_F(UnitManageTest, CategoriesAreOrderedAndIdsAbove127NeverMatch)
{
    TUnitManage um(dm);
    // Six distinct UnitCategoryId values appear in the fixture: 1, 4, 6, 7, 8 and 200.
    ASSERT_EQ(um.categoryCount(), 6);
    // qint8(200) is -56, so the stored id of the last category compares equal only to its 8-bit
    // wrapped value, yet it still comes last in the list.
    const QList<int> expected{1, 4, 6, 7, 8, qint8(200)};
    for (int i = 0; i < um.categoryCount(); ++i)
        EXPECT_EQ(um.Categories()[i].CategoryId, expected[i]);

    const TSingleUnit* length = um.FindCategory(1);
    ASSERT_NE(length, nullptr);
    // Units follow sub-unit order: mm (0), inch (1), wide (130).
    ASSERT_EQ(length->Units.size(), 3);
    EXPECT_EQ(length->Units[0].UnitName, "mm");
    EXPECT_EQ(length->Units[1].UnitName, "inch");
    EXPECT_DOUBLE_EQ(length->Units[1].MultiPlier, 25.4);
    EXPECT_EQ(length->Units[2].UnitName, "wide"); // kept, but its id is out of reach

    // Category 200 is loaded but cannot be found, and an absent category also gives null.
    EXPECT_EQ(um.FindCategory(200), nullptr);
    EXPECT_EQ(um.FindCategory(3), nullptr);
    EXPECT_EQ(um.FindUnit(200, 0), nullptr);
    EXPECT_EQ(um.FindUnit(1, 130), nullptr);
    EXPECT_EQ(um.FindUnit(1, 257), nullptr); // 257 is 1 in 8 bits: no false match
    ASSERT_NE(um.FindUnit(4, 1), nullptr);
    EXPECT_EQ(um.FindUnit(4, 1)->UnitName, "g");
}

TEST_F(UnitManageTest, GeneralParametersTakeFirstSeenUnitsOfLanguage1033)
{
    TUnitManage um(dm);
    // Language 1033 holds seven general parameters: 900, 30, 920, 930, 940, 950 and 960.
    EXPECT_EQ(um.parameterCount(), 7); // 910 is in another language
    const TSinglePara* p = um.FindParameter(1, 900);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SeriesID, 0);
    EXPECT_EQ(p->LanId, 1033);
    EXPECT_EQ(p->Category, um.FindCategory(1));
    // mm was inserted after inch but comes first, because units are ordered by sub-unit id.
    ASSERT_EQ(p->Units.size(), 2);
    EXPECT_EQ(p->Units[0].Unit, um.FindUnit(1, 0));
    EXPECT_EQ(p->Units[0].IsDefaultUnit, 1);
    EXPECT_EQ(p->Units[1].Avail_DecPoint, 3);
    EXPECT_DOUBLE_EQ(p->Units[1].InputMax, 39.37);
    EXPECT_EQ(p->Units[1].Confine, 3);
    EXPECT_TRUE(p->Units[1].PopValues.isEmpty());
    EXPECT_EQ(um.FindParameter(2, 900), p); // general parameters serve every family

    EXPECT_EQ(um.FindParameter(1, 910), nullptr);

    // 920 points to category 200, which no lookup can reach, so the parameter loads with a null
    // category and a null unit.
    const TSinglePara* missingCategory = um.FindParameter(1, 920);
    ASSERT_NE(missingCategory, nullptr);
    EXPECT_EQ(missingCategory->Category, nullptr);
    EXPECT_EQ(missingCategory->Units[0].Unit, nullptr);

    // 930's second row repeats sub-unit 0 in category 4, so only the first row, with InputMax 10,
    // survives.
    const TSinglePara* firstSeen = um.FindParameter(1, 930);
    ASSERT_NE(firstSeen, nullptr);
    ASSERT_EQ(firstSeen->Units.size(), 1);
    EXPECT_DOUBLE_EQ(firstSeen->Units[0].InputMax, 10);

    // Sub-unit 130 is out of reach, so the parameter's only unit has no entry.
    EXPECT_EQ(um.FindParameter(1, 960)->Units[0].Unit, nullptr);
}

TEST_F(UnitManageTest, SeriesParametersLoadOnceWithSortedStandardValues)
{
    TUnitManage um(dm);
    const int general = um.parameterCount();
    // Family parameters are not read at construction.
    EXPECT_EQ(um.FindParameter(1, 10), nullptr);

    um.LoadSeriesParameters(1);
    const TSinglePara* stroke = um.FindParameter(1, 10);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->SeriesID, 1);
    ASSERT_EQ(stroke->Units.size(), 2);
    // Standard values follow SortNo and not insertion order: SortNo 3, 1, 2 hold 300, 100, 200,
    // giving 100, 200, 300.
    EXPECT_EQ(stroke->Units[0].PopValues, (QVector<double>{100, 200, 300}));
    EXPECT_EQ(stroke->Units[1].PopValues, (QVector<double>{3.9, 11.8}));
    EXPECT_DOUBLE_EQ(stroke->Units[1].DefNum, 1.96);
    EXPECT_EQ(stroke->Units[1].Category, stroke->Category);

    // A unit without standard values does not load, nor a parameter whose values are another language's.
    ASSERT_NE(um.FindParameter(1, 20), nullptr);
    // Parameter 20 has rows for units 0 and 1, but CommonValue lists values only for unit 0.
    EXPECT_EQ(um.FindParameter(1, 20)->Units.size(), 1);
    EXPECT_EQ(um.FindParameter(1, 40), nullptr);
    // The general parameter with the same number comes first.
    EXPECT_EQ(um.FindParameter(1, 30)->SeriesID, 0);
    // Family 1's parameter 10 is no family 2 parameter.
    EXPECT_EQ(um.FindParameter(2, 10), nullptr);

    const int afterFirst = um.parameterCount();
    // Family 1 adds 10, 20 and 30. Parameter 30 is counted even though the general 30 shadows it,
    // while 40 is dropped.
    EXPECT_EQ(afterFirst, general + 3);
    um.LoadSeriesParameters(1);
    // A second load of the same family adds nothing.
    EXPECT_EQ(um.parameterCount(), afterFirst);

    um.LoadSeriesParameters(2);
    ASSERT_NE(um.FindParameter(2, 10), nullptr);
    EXPECT_EQ(um.FindParameter(2, 10)->SeriesID, 2);
    EXPECT_EQ(um.FindParameter(2, 10)->Units[0].PopValues, (QVector<double>{1, 2}));
    // Loading family 2 leaves family 1's entry at the same address.
    EXPECT_EQ(um.FindParameter(1, 10), stroke);
}

TEST_F(UnitManageTest, PointersSurviveAppendingParameters)
{
    TUnitManage um(dm);
    const TSinglePara* general = um.FindParameter(1, 900);
    // The test holds addresses into the parameter storage; if appending family parameters moved
    // existing elements, these pointers would dangle.
    const TSinglePop* inch = &general->Units[1];
    const TUnitEntry* inchEntry = inch->Unit;
    um.LoadSeriesParameters(1);
    const TSinglePara* stroke = um.FindParameter(1, 10);
    um.LoadSeriesParameters(2);
    EXPECT_EQ(um.FindParameter(1, 900), general);
    EXPECT_EQ(&um.FindParameter(1, 900)->Units[1], inch);
    EXPECT_EQ(um.FindParameter(1, 10), stroke);
    EXPECT_EQ(stroke->ParaId, 10);
    EXPECT_EQ(inch->Unit, inchEntry);
    EXPECT_EQ(inchEntry->UnitName, "inch");
}

TEST_F(UnitManageTest, ReloadingRebuildsTheParameterList)
{
    TUnitManage um(dm);
    um.LoadSeriesParameters(1);
    // A plain reload drops every family parameter and keeps the general ones.
    um.ReloadParameters();
    EXPECT_EQ(um.FindParameter(1, 10), nullptr);
    EXPECT_NE(um.FindParameter(1, 900), nullptr);

    // This reload brings back family 2 only; family 1's parameters stay absent.
    um.ReloadAllParameters(2);
    EXPECT_NE(um.FindParameter(2, 10), nullptr);
    EXPECT_EQ(um.FindParameter(1, 20), nullptr);

    // A general parameter 10 counts as the family being loaded already.
    ASSERT_TRUE(dm.Execute("insert into ParaInfo values (0, 10, 1, 1, 0, 1, 0, 0, 100, 3, 1033, 0)"));
    // The reload reads the new general row, so parameter 10 resolves to family 0, and family 1's
    // other rows such as 20 are never loaded.
    um.ReloadAllParameters(1);
    ASSERT_NE(um.FindParameter(1, 10), nullptr);
    EXPECT_EQ(um.FindParameter(1, 10)->SeriesID, 0);
    EXPECT_EQ(um.FindParameter(1, 20), nullptr);
}

TEST_F(UnitManageTest, ConversionsFollowMultiplierAndTheFahrenheitRule)
{
    TUnitManage um(dm);
    const struct {
        int category, unit;
        double base, inUnit; // FromBase(base) == inUnit
        double backToBase;   // ToBase(inUnit)
    } cases[] = {
        {4, 1, 1.5, 1500, 1.5},   // g
        {1, 1, 25.4, 1, 25.4},    // inch
        {6, 1, 100, 212, 421},    // "degF" in 6: rule out, data in (212 × 2 − 3)
        {6, 2, 100, 212, 212},    // "F" with multiplier 0: rule out, identity in
        {7, 1, 100, 50.5, 100},   // "degF" elsewhere: (100 + 1) / 2
        {8, 1, 7, 7, 7},          // multiplier 0: a data error, no division
        {1, 0, 12.5, 12.5, 12.5}, // base unit
    };
    // FromBase gives (base + AddNum) / MultiPlier and ToBase gives value × MultiPlier − AddNum.
    // For g, 1.5 / 0.001 = 1500 and 1500 × 0.001 = 1.5. In category 6 FromBase uses the Fahrenheit
    // formula instead: 100 × 9/5 + 32 = 212. A multiplier of 0 leaves the value unchanged in both
    // directions, even with AddNum 5.
    for (const auto& c : cases) {
        const TSinglePop u = pop(um, c.category, c.unit);
        ASSERT_NE(u.Unit, nullptr) << c.category << "/" << c.unit;
        EXPECT_DOUBLE_EQ(TUnitManage::FromBase(u, c.base), c.inUnit) << c.category << "/" << c.unit;
        EXPECT_DOUBLE_EQ(TUnitManage::ToBase(u, c.inUnit), c.backToBase) << c.category << "/" << c.unit;
    }
    EXPECT_DOUBLE_EQ(TUnitManage::ToBase(pop(um, 4, 1), 1500), 1.5);
    // 2 inch goes to base as 2 × 25.4 = 50.8, then to g as 50.8 / 0.001 = 50800; the mismatched
    // categories are not checked.
    EXPECT_DOUBLE_EQ(TUnitManage::Convert(pop(um, 1, 1), pop(um, 4, 1), 2),
                     50800); // ids only matter for degF
    EXPECT_DOUBLE_EQ(TUnitManage::Convert(pop(um, 1, 0), pop(um, 1, 1), 50.8), 2);

    // A unit the data could not resolve converts as the base unit.
    TSinglePop missing;
    // A default TSinglePop has no unit entry, so both directions return the value unchanged.
    EXPECT_DOUBLE_EQ(TUnitManage::FromBase(missing, 3.5), 3.5);
    EXPECT_DOUBLE_EQ(TUnitManage::ToBase(missing, 3.5), 3.5);
    // The zero multiplier passes 7 through, and the unit's single decimal place gives "7.0".
    EXPECT_EQ(TUnitManage::FormatFromBase(pop(um, 8, 1, 1), 7, QLocale::c()), "7.0");
}

TEST(FormatFixed, RoundsHalfAwayFromZeroWithTheLocaleSeparator)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int decimals;
        // The cases hold references; c and german are declared above and outlive the array.
        const QLocale& locale;
        const char* expected;
    } cases[] = {
        {3, 2, c, "3.00"},
        {3, 2, german, "3,00"},
        {3, 0, german, "3"},
        {2.675, 2, c, "2.68"}, // the binary double lies just below 2.675
        {1.005, 2, c, "1.01"},
        {0.125, 2, c, "0.13"},
        {-2.5, 0, c, "-3"},
        {2.5, 0, c, "3"},
        {-0.001, 2, c, "0.00"}, // no "-0.00"
        {9.995, 2, c, "10.00"},
        {99.96, 1, c, "100.0"},
        {1234567.891, 2, german, "1234567,89"}, // no grouping
        {0.000123, 3, c, "0.000"},
        {0.0005, 3, c, "0.001"},
        {1.15 * 100, 0, c, "115"}, // 114.99999999999999 in binary
        {1e20, 1, c, "100000000000000000000.0"},
        {-1234.5678, 3, c, "-1234.568"},
        {0, 4, c, "0.0000"},
        {std::nan(""), 2, c, "-"},
        {inf, 2, c, "-"},
        {-inf, 0, c, "-"},
    };
    // Rounding follows the decimal value as written and not the binary double, as 2.675 and 1.15 ×
    // 100 show. A result that rounds to zero loses its sign, and NaN or either infinity gives "-".
    for (const auto& k : cases)
        EXPECT_EQ(FormatFixed(k.value, k.decimals, k.locale), QString(k.expected))
            << k.value << " " << k.decimals;
}

TEST_F(UnitManageTest, FormatFromBaseConvertsThenFormats)
{
    TUnitManage um(dm);
    // Kilogram is the base unit, so 3 is formatted with two decimals in each locale's separator.
    EXPECT_EQ(TUnitManage::FormatFromBase(pop(um, 4, 0, 2), 3, QLocale::c()), "3.00");
    EXPECT_EQ(TUnitManage::FormatFromBase(pop(um, 4, 0, 2), 3, QLocale(QLocale::French, QLocale::France)),
              "3,00");
    EXPECT_EQ(TUnitManage::FormatFromBase(pop(um, 4, 1, 0), 1.5, QLocale::c()), "1500");
    // 100 mm / 25.4 = 3.93700…, cut to three decimals.
    EXPECT_EQ(TUnitManage::FormatFromBase(pop(um, 1, 1, 3), 100, QLocale::c()), "3.937");
    // 37 × 9/5 + 32 = 98.6 by the Fahrenheit rule in category 6.
    EXPECT_EQ(TUnitManage::FormatFromBase(pop(um, 6, 1, 1), 37, QLocale::c()), "98.6");
}

TEST_F(UnitManageTest, SchemeUnitFindsTheRowOrReportsZeroIds)
{
    TUnitManage um(dm);
    const struct {
        int scheme, family, item, category, unit;
    } cases[] = {
        {1, 1, 1, 1, 1}, {1, 2, 1, 4, 1}, {1, 1, 94, 1, 0}, {1, 1, 5, 0, 0},
        {2, 1, 5, 1, 1}, {9, 1, 1, 0, 0}, {2, 2, 5, 0, 0},
    };
    // The lookup keys on scheme, family and item. Any missing combination, including the unknown
    // scheme 9, still returns true with zero ids.
    for (const auto& c : cases) {
        int category = -1, unit = -1;
        EXPECT_TRUE(um.SchemeUnit(c.scheme, c.family, c.item, category, unit)) << c.scheme << "/" << c.item;
        EXPECT_EQ(category, c.category) << c.scheme << "/" << c.item;
        EXPECT_EQ(unit, c.unit) << c.scheme << "/" << c.item;
    }

    // Once the table is gone and schemes are reloaded, the lookup fails and overwrites the -1
    // outputs with 0.
    ASSERT_TRUE(dm.Execute("drop table UnitSchemeDetail"));
    um.LoadSchemes();
    int category = -1, unit = -1;
    EXPECT_FALSE(um.SchemeUnit(1, 1, 1, category, unit));
    EXPECT_EQ(category, 0);
    EXPECT_EQ(unit, 0);
}

TEST_F(UnitManageTest, ShownUnitFollowsSchemeThenDefault)
{
    TUnitManage um(dm);
    um.LoadSeriesParameters(1);
    const TSinglePara& stroke = *um.FindParameter(1, 10);         // mm (default), inch
    const TSinglePara& defaultSecond = *um.FindParameter(1, 940); // mm, inch (default)
    // 940 and 950 are general parameters, found here through family 1.
    const TSinglePara& twoDefaults = *um.FindParameter(1, 950);   // both flagged
    using S = TUnitManage::ShownUnit;
    const struct {
        const TSinglePara& para;
        int scheme, item;
        S current;
        int shown, def;
    } cases[] = {
        {stroke, 0, 1, S{1, 0}, 0, 0},         // no scheme: the default unit
        {stroke, 1, 1, S{}, 1, 0},             // scheme 1 names inch
        {stroke, 2, 1, S{}, 0, 0},             // scheme 2 does not mention item 1
        {stroke, 2, 1, S{1, 0}, 1, 0},         // ... and leaves the shown unit as it was
        {stroke, 3, 1, S{1, 0}, 1, 0},         // names a unit the parameter lacks
        {defaultSecond, 0, 94, S{}, 1, 1},     // no scheme: position 1
        {defaultSecond, 2, 94, S{}, 0, 1},     // unmatched scheme: position 0, not the default
        {defaultSecond, 1, 94, S{1, 1}, 0, 1}, // scheme 1 names mm
        {twoDefaults, 0, 95, S{}, 1, 1},       // the last flagged unit wins
    };
    for (const auto& c : cases) {
        // Scheme 0 always gives the default unit. A scheme whose row names a unit of this
        // parameter gives that unit's position. Otherwise the current Shown is kept. In every case
        // Default is the last unit flagged as default.
        const S r = um.ChooseShownUnit(c.para, c.scheme, 1, c.item, c.current);
        EXPECT_EQ(r.Shown, c.shown) << c.para.ParaId << " scheme " << c.scheme;
        EXPECT_EQ(r.Default, c.def) << c.para.ParaId << " scheme " << c.scheme;
    }

    // A unit id above 127 in a scheme matches no unit, not even one read from the same number.
    TSinglePara wide;
    wide.Category = um.FindCategory(1);
    TSinglePop w;
    w.Category = wide.Category;
    w.Unit = &wide.Category->Units[2]; // read from 130
    // The second unit's entry is the one read from sub-unit 130, which scheme 4 names for item 1.
    wide.Units = {TSinglePop{1, 0, 0, 100, 3, 0, {}, um.FindUnit(1, 0), wide.Category}, w};
    // The scheme's 130 matches no position, so Shown keeps its starting value 0.
    EXPECT_EQ(um.ChooseShownUnit(wide, 4, 1, 1).Shown, 0);

    // Without a scheme table the default unit is shown.
    ASSERT_TRUE(dm.Execute("drop table UnitSchemeDetail"));
    um.LoadSchemes();
    // With the table present, scheme 2 gave position 0 for item 94; without it, the default
    // position 1 is used.
    EXPECT_EQ(um.ChooseShownUnit(defaultSecond, 2, 1, 94).Shown, 1);
}

TEST(UnitManageWithoutDatabase, StaysEmpty)
{
    QTemporaryDir dir;
    // This directory has no data/KRVData.db and Connect is never called.
    TDM dm(dir.path());
    TUnitManage um(dm);
    um.LoadSeriesParameters(1);
    EXPECT_EQ(um.categoryCount(), 0);
    EXPECT_EQ(um.parameterCount(), 0);
    // The scheme table stays closed, so SchemeUnit reports failure.
    EXPECT_FALSE(um.SchemeTable().isOpen());
    int category = 5, unit = 5;
    EXPECT_FALSE(um.SchemeUnit(1, 1, 1, category, unit));
    EXPECT_EQ(um.FindParameter(1, 10), nullptr);
}

} // namespace
