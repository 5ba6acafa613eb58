// The selection judged on the in-memory copy of table Actuator against the
// selection made by statements, on the shipped catalogue: the same code and
// the same rows in the same order for thousands of random applications,
// values on the rows' own limits, and values that are no numbers.
#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace sizing;

namespace {

QString Describe(const TConditionJudge& c)
{
    return QStringLiteral(
               "%1 type %2 stroke %3/%4 T %5 use %6 guide %7 drive %8 mounting %9 V %10 m %11 L %12 "
               "F %13 jig %14 ratio %15 Lx %16 Ly %17 Lz %18 a1 %19 a2 %20")
        .arg(c.Series)
        .arg(c.TypeID)
        .arg(c.Stroke)
        .arg(c.StrokeStd)
        .arg(c.Temperature)
        .arg(c.Use)
        .arg(c.Guide)
        .arg(c.Drive)
        .arg(c.Mounting)
        .arg(c.V, 0, 'g', 17)
        .arg(c.m, 0, 'g', 17)
        .arg(c.L, 0, 'g', 17)
        .arg(c.F, 0, 'g', 17)
        .arg(c.m_jig, 0, 'g', 17)
        .arg(c.Time_Ratio, 0, 'g', 17)
        .arg(c.Lx, 0, 'g', 17)
        .arg(c.Ly, 0, 'g', 17)
        .arg(c.Lz, 0, 'g', 17)
        .arg(c.a1, 0, 'g', 17)
        .arg(c.a2, 0, 'g', 17);
}

// Random applications of every type, use, guide, drive and mounting (now and
// then one the screen never offers), at the catalogue's strokes and at a
// stroke it lacks. A value is drawn from a range around the catalogue's
// limits, or is exactly a limit of some row (where <= and < part), or now and
// then no number at all or negative.
class Applications {
  public:
    Applications(const DataTable& rows, unsigned stream) : m_rows(rows), m_random(stream) {}

    TConditionJudge Next()
    {
        TConditionJudge c;
        c.TypeID = Pick({1, 2, 3});
        c.Series = c.TypeID == 1 ? "QDR" : c.TypeID == 2 ? "QDS" : "QDT";
        static const double strokes[] = {25, 50, 75, 100, 150, 200, 300, 400, 500, 800, 1200, 1500, 1700};
        c.StrokeStd = strokes[Uniform(0, std::size(strokes) - 1)];
        c.Stroke = c.StrokeStd - Pick({0, 0, 5, 20});
        c.Temperature = Chance(0.05) ? Pick({-10.0, 60.0, 0.0, 40.0, 40.5}) : Real(0, 40);
        c.Use = c.TypeID == 2 ? 0 : Pick({0, 1});
        c.Guide = c.TypeID == 1 ? Pick({0, 1}) : 0;
        c.Drive = c.TypeID == 2 ? Pick({1, 2}) : 1;
        c.Mounting = c.TypeID == 1 ? Pick({0, 1}) : Pick({0, 1, 2});
        if (Chance(0.02)) c.Mounting = 3; // no such choice
        c.V = Value("V_Max_horizontal", 1, 500);
        c.m = Value("m_Max_horizontal", 0, 12);
        c.L = Value("st_max", 0, 100);
        c.F = Value("F_Max_1", 0, 300);
        c.m_jig = Value("m_Max_vertical", 0, 3);
        c.Time_Ratio = Chance(0.05) ? Pick({-1.0, 100.0, 101.0}) : Real(0, 100);
        c.Lx = Value("Lx_sh_Max", 0, 150);
        c.Ly = Value("Ly_kb_Max", 0, 150);
        c.Lz = Value("Lz_st_Max", 0, 150);
        c.a1 = Value("a_Max", 100, 4000);
        c.a2 = Chance(0.5) ? c.a1 : Value("a_Max", 100, 4000);
        if (Chance(0.1)) c.a1 = c.a2 = Pick({2000.0, 3000.0});
        return c;
    }

  private:
    double Value(const char* column, double low, double high)
    {
        if (Chance(0.03))
            return Pick(
                {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0});
        if (Chance(0.25)) {
            const double v =
                m_rows.value(Uniform(0, m_rows.rowCount() - 1), QLatin1String(column)).toDouble();
            // A limit itself, or the nearest numbers beside it.
            return Pick({v, v, std::nextafter(v, 1e9), std::nextafter(v, -1e9), v + 1e-12});
        }
        return Real(low, high);
    }
    template <class T> T Pick(std::initializer_list<T> choices)
    {
        return *(choices.begin() + Uniform(0, choices.size() - 1));
    }
    int Pick(std::initializer_list<int> choices) { return Pick<int>(choices); }
    std::size_t Uniform(std::size_t low, std::size_t high)
    {
        return std::uniform_int_distribution<std::size_t>(low, high)(m_random);
    }
    double Real(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    const DataTable& m_rows;
    std::mt19937 m_random;
};

// A plain horizontal rod application most rods of the series carry.
TConditionJudge RodApplication()
{
    TConditionJudge c;
    c.TypeID = 1;
    c.Series = "QDR";
    c.Temperature = 25;
    c.Stroke = c.StrokeStd = 100;
    c.V = 200;
    c.m = 5;
    c.a1 = c.a2 = 3000;
    return c;
}

class CatalogueSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(testsupport::programDir()); }

    void Open(const QString& folder, const QString& database = {})
    {
        dm = std::make_unique<TDM>(folder);
        if (!database.isEmpty()) dm->setDatabasePath(database);
        ASSERT_TRUE(dm->Connect().has_value());
        curves = std::make_unique<TCurveReader>(*dm);
        catalogue = std::make_unique<TActuatorCatalogue>(*dm);
    }

    // A copy of the shipped database the test may change.
    void OpenCopy(const QTemporaryDir& dir)
    {
        const QString copy = dir.filePath("KRVData.db");
        ASSERT_TRUE(QFile::copy(testsupport::programDir() + "/data/KRVData.db", copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        Open(testsupport::programDir(), copy);
    }

    TEngineContext ctx() { return TEngineContext{*dm, result, *curves, {}, {}, catalogue.get()}; }

    // The statements' answer: the code and, on 0, the IDs in the order of the rows.
    std::pair<int, QVector<qint64>> ByStatements(const TConditionJudge& c)
    {
        TEngineContext e = ctx();
        QString filter;
        const int code = SelectByConditions(e, c, filter);
        QVector<qint64> ids;
        if (code == 0)
            for (int r = 0; r < result.rowCount(); ++r)
                ids.append(result.value(r, "ID").toLongLong());
        return {code, ids};
    }

    // Compares both answers; the number of applications that differed.
    int Differences(int count, unsigned stream, QMap<int, int>* codes = nullptr)
    {
        TEngineContext e = ctx();
        if (!catalogue->Ensure()) {
            ADD_FAILURE() << catalogue->failure().toStdString();
            return count;
        }
        Applications apps(catalogue->Rows(), stream);
        int differed = 0;
        for (int i = 0; i < count; ++i) {
            const TConditionJudge c = apps.Next();
            const auto [code, ids] = ByStatements(c);
            const TCatalogueSelection memory = SelectFromCatalogue(e, c);
            if (codes) ++(*codes)[code];
            if (memory.Code == code && memory.IDs == ids) continue;
            if (++differed <= 5)
                ADD_FAILURE() << Describe(c).toStdString() << "\n  statements: " << code << " with "
                              << ids.size() << " rows, memory: " << memory.Code << " with "
                              << memory.IDs.size() << " rows";
        }
        return differed;
    }

    std::unique_ptr<TDM> dm;
    DataTable result;
    std::unique_ptr<TCurveReader> curves;
    std::unique_ptr<TActuatorCatalogue> catalogue;
};

TEST_F(CatalogueSelectionTest, RandomApplicationsGetTheStatementsAnswers)
{
    QMap<int, int> codes;
    EXPECT_EQ(Differences(10000, 20261213, &codes), 0);
    // The draw must reach every step of the chains, the selected rows included.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_GE(codes.value(code), 3) << "code " << code;
}

TEST_F(CatalogueSelectionTest, TheModelNumbersFollowTheRows)
{
    const TConditionJudge c = RodApplication();
    TEngineContext e = ctx();
    const TCatalogueSelection s = SelectFromCatalogue(e, c);
    ASSERT_EQ(s.Code, 0);
    ASSERT_EQ(s.IDs.size(), s.ModelNos.size());
    ASSERT_FALSE(s.IDs.isEmpty());
    for (int i = 0; i < s.IDs.size(); ++i) {
        DataTable row;
        ASSERT_TRUE(
            dm->RunCommand(QStringLiteral("Select Model_No From Actuator Where ID=%1").arg(s.IDs[i]), row));
        EXPECT_EQ(row.value(0, 0).toString(), s.ModelNos[i]);
    }
    // The query result the screens read is not touched.
    EXPECT_FALSE(result.isOpen());
}

// A copy made when the database changed under it: a reconnect drops it.
TEST_F(CatalogueSelectionTest, AReconnectReadsTheCatalogueAgain)
{
    QTemporaryDir dir;
    OpenCopy(dir);
    const TConditionJudge c = RodApplication();
    TEngineContext e = ctx();
    const int before = int(SelectFromCatalogue(e, c).IDs.size());
    ASSERT_GT(before, 1);
    DataTable none;
    dm->RunCommand("Delete From Actuator Where Series='QDR' And Stroke=100 And Size_DB=16", none);
    dm->Close();
    ASSERT_TRUE(dm->Connect().has_value());
    const TCatalogueSelection after = SelectFromCatalogue(e, c);
    EXPECT_LT(after.IDs.size(), before);
    EXPECT_EQ(after.IDs, ByStatements(c).second);
}

// A table that lacks a column a step reads: -1 and the reason, as by statements.
TEST_F(CatalogueSelectionTest, AMissingColumnEndsWithTheDatabaseCode)
{
    QTemporaryDir dir;
    OpenCopy(dir);
    DataTable none;
    ASSERT_TRUE(dm->RunCommand("Alter Table Actuator Drop Column V_Max_horizontal", none))
        << dm->lastError().toStdString();
    dm->Close();
    ASSERT_TRUE(dm->Connect().has_value());
    const TConditionJudge c = RodApplication();
    TEngineContext e = ctx();
    const TCatalogueSelection s = SelectFromCatalogue(e, c);
    EXPECT_EQ(s.Code, JudgeCode::DatabaseError);
    EXPECT_TRUE(e.QueryFailure.contains("V_Max_horizontal")) << e.QueryFailure.toStdString();
    EXPECT_EQ(ByStatements(c).first, JudgeCode::DatabaseError);
}

} // namespace
