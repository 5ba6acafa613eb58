/*
 * Checks how condition records are read from JSON and CSV and written back, and how the condition
 * rules judge a record. The readers accept only known, case-exact keys with values of the field's
 * kind, read missing fields as zero, refuse repeated keys, begin each refusal with the key at
 * fault and cut long echoed input short. ShownConditionInputs and CheckConditionChoices work from
 * the record alone. The limit and catalogue checks read the shipped database through a TDM and a
 * TUnitManage that are opened once for the ConditionCatalogue suite, and one test deletes rows in
 * a copied program folder.
 */
#include "sizing/actuator/ConditionsJson.h"

#include "sizing/actuator/ConditionRules.h"
#include "sizing/core/DM.h"
#include "sizing/locale/UnitManage.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace sizing;

namespace {
// QJsonDocument::object() yields an empty object for text that is not a JSON object; every call
// here passes a valid object.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

TEST(ConditionsJson, KeysAreTheRecordFieldsAndMissingOnesAreZero)
{
    // Six keys are given; every other field must read as zero or empty, as a2, Drive and Voltage
    // show below.
    auto c =
        ConditionsFromJson(parse(R"({"Series":"QDR","TypeID":1,"V":200.5,"m":5,"Mounting":1,"a1":3000})"));
    ASSERT_TRUE(c.has_value()) << c.error().toStdString();
    EXPECT_EQ(c->Series, "QDR");
    EXPECT_EQ(c->TypeID, 1);
    EXPECT_DOUBLE_EQ(c->V, 200.5);
    EXPECT_EQ(c->Mounting, 1);
    EXPECT_DOUBLE_EQ(c->a2, 0);
    EXPECT_EQ(c->Drive, 0);
    EXPECT_EQ(c->Voltage, QString());

    // Writing the record and reading it back must give the same JSON, so whatever ConditionsToJson
    // writes is accepted by ConditionsFromJson and comes back unchanged.
    const auto back = ConditionsFromJson(ConditionsToJson(*c));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(ConditionsToJson(*back), ConditionsToJson(*c));
    // The readers know 23 field names; adding or dropping a recognised field changes this count.
    EXPECT_EQ(ConditionFieldNames().size(), 23);
}

TEST(ConditionsJson, RefusalsNameTheKey)
{
    // Each text fails on exactly one key, and the message must start with that key. Names are
    // case-exact, and numbers must be finite JSON numbers that are whole for integer fields and
    // within the field's range: 256 overflows an 8-bit field, -1 is below Use's range, and
    // 3000000000 is beyond TypeID's range.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"Speed":200})", "Speed"}, // unknown key (case counts)
        {R"({"v":200})", "v"},
        {R"({"V":"200"})", "V"},             // number as text
        {R"({"Series":16})", "Series"},      // text as number
        {R"({"m":1e400})", "m"},             // not finite
        {R"({"Mounting":1.5})", "Mounting"}, // not whole
        {R"({"Mounting":256})", "Mounting"}, // beyond 8 bits
        {R"({"Use":-1})", "Use"},
        {R"({"TypeID":3000000000})", "TypeID"},
        {R"({"L":null})", "L"},
        {R"({"F":[1]})", "F"},
    };
    for (const auto& c : cases) {
        const auto r = ConditionsFromJsonText(c.json);
        ASSERT_FALSE(r.has_value()) << c.json;
        EXPECT_TRUE(r.error().startsWith(c.key)) << c.json << ": " << r.error().toStdString();
    }
}

TEST(ConditionsJson, TextThatIsNoObjectIsRefused)
{
    // Empty text, an array, cut-off text, NaN (which JSON does not allow) and a bare number are
    // all refused.
    for (const char* text : {"", "[1,2]", "{\"V\":", "{\"V\":NaN}", "42"}) {
        const auto r = ConditionsFromJsonText(text);
        EXPECT_FALSE(r.has_value()) << text;
    }
}

TEST(ConditionsJson, CsvLinesFollowTheSameRules)
{
    // SplitCsvLine keeps a quoted cell whole, commas included, and reads a doubled quote inside it
    // as one quote, so "DC""24V" becomes DC"24V.
    const QStringList header = SplitCsvLine("Series,TypeID,V,m,Voltage");
    // The quoted 1,5e2 stays one cell for V, and it must be refused rather than read with the
    // comma as a decimal point, which would give 150.
    auto c = ConditionsFromCsv(header, SplitCsvLine(R"(QDS,2,"1,5e2",,"DC""24V")"));
    ASSERT_FALSE(c.has_value()) << "a comma is no decimal separator";
    // The empty cell leaves m at 0, as a missing JSON key would.
    c = ConditionsFromCsv(header, SplitCsvLine(R"(QDS,2,150,,"DC""24V")"));
    ASSERT_TRUE(c.has_value()) << c.error().toStdString();
    EXPECT_EQ(c->Series, "QDS");
    EXPECT_DOUBLE_EQ(c->V, 150);
    EXPECT_DOUBLE_EQ(c->m, 0);
    EXPECT_EQ(c->Voltage, "DC\"24V");

    // A line with fewer cells than the header has columns is refused.
    EXPECT_FALSE(ConditionsFromCsv(header, SplitCsvLine("QDS,2,150")).has_value());
    // Only V is at fault here, since 1 and x are fitting values for m and Voltage, so the message
    // must start with V.
    const auto bad = ConditionsFromCsv(header, SplitCsvLine("QDS,2,nan,1,x"));
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(bad.error().startsWith("V"));
    const auto unknown = ConditionsFromCsv(SplitCsvLine("Speed"), SplitCsvLine("1"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_TRUE(unknown.error().startsWith("Speed"));
}

TEST(ConditionsJson, RepeatedKeysAndColumnsAreRefusedNamingThem)
{
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"m":5,"m":6})", "m"},
        {R"({"m":5,"V":1,"\u006d":6})", "m"}, // the same key, escaped
        {R"({"Series":"QDR","TypeID":1, "Series" :"QDS"})", "Series"},
    };
    // Repeats are found on decoded key names, whether the key is escaped or spaced before the
    // colon. The message starts with the key and says twice.
    for (const auto& c : cases) {
        const auto r = ConditionsFromJsonText(c.json);
        ASSERT_FALSE(r.has_value()) << c.json;
        EXPECT_TRUE(r.error().startsWith(QString(c.key) + ":") && r.error().contains("twice"))
            << c.json << ": " << r.error().toStdString();
    }
    // A key's name inside a text value is no key.
    EXPECT_TRUE(ConditionsFromJsonText(R"({"Voltage":"\"m\":","m":1})").has_value());

    // Header cells are trimmed before they are compared, so " V" repeats V.
    const auto twice = ConditionsCsvHeader(SplitCsvLine("Series,V, V"));
    ASSERT_FALSE(twice.has_value());
    EXPECT_TRUE(twice.error().startsWith("V:") && twice.error().contains("twice"))
        << twice.error().toStdString();
    const auto unknown = ConditionsCsvHeader(SplitCsvLine("Series,Speed"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_TRUE(unknown.error().startsWith("Speed:"));
    // Spaces and tabs around header names are dropped, giving the bare field names in order.
    EXPECT_EQ(ConditionsCsvHeader(SplitCsvLine(" Series ,\tV")).value_or(QStringList{}),
              (QStringList{"Series", "V"}));
}

TEST(ConditionsJson, CsvCellsAreTrimmedTextsAsNumbers)
{
    // Header names with spaces are trimmed, and cells are trimmed whether quoted or not, so both
    // lines must give the same record.
    const QStringList header = SplitCsvLine("Series ,TypeID, Voltage,V");
    for (const char* line : {"QDR , 1 , DC24V , 200 ", R"(" QDR ",1,"DC24V ",200)"}) {
        const auto c = ConditionsFromCsv(header, SplitCsvLine(line));
        ASSERT_TRUE(c.has_value()) << line << ": " << c.error().toStdString();
        EXPECT_EQ(c->Series, "QDR") << line;
        EXPECT_EQ(c->Voltage, "DC24V") << line;
        EXPECT_DOUBLE_EQ(c->V, 200) << line;
    }
}

TEST(ConditionsJson, NumbersBeyondADoubleAreTooLargeOrTooSmallNotInfinite)
{
    const struct {
        const char* json;
        const char* csv;
        const char* key;
        const char* says;
    } cases[] = {
        {R"({"m":1e-400})", "1e-400", "m", "too small"},
        {R"({"V":1,"L":-2.5E-999,"a1":3})", "-2.5E-999", "L", "too small"},
        {R"({"m":1e400})", "1e400", "m", "too large"},
    };
    // A number that underflows to zero or overflows to infinity must be called too small or too
    // large, never not finite, in JSON and CSV alike. The L case checks this with other keys
    // around it.
    for (const auto& c : cases) {
        const auto j = ConditionsFromJsonText(c.json);
        ASSERT_FALSE(j.has_value()) << c.json;
        EXPECT_TRUE(j.error().startsWith(QString(c.key) + ":") && j.error().contains(c.says) &&
                    !j.error().contains("finite"))
            << c.json << ": " << j.error().toStdString();
        // A one-column header and a single cell send the same text through the CSV number rules.
        const auto v = ConditionsFromCsv({c.key}, {c.csv});
        ASSERT_FALSE(v.has_value()) << c.csv;
        EXPECT_TRUE(v.error().startsWith(QString(c.key) + ":") && v.error().contains(c.says) &&
                    !v.error().contains("finite"))
            << c.csv << ": " << v.error().toStdString();
    }
    // Small numbers a double holds stay what they are, and 0 written long is 0.
    const auto small = ConditionsFromCsv({"L", "m"}, {"1e-300", "0.000e-999"});
    ASSERT_TRUE(small.has_value()) << small.error().toStdString();
    EXPECT_DOUBLE_EQ(small->L, 1e-300);
    // 0.000e-999 has a zero mantissa, so it is exactly 0 and not an underflow. 1e-300 lies above
    // the smallest normal double, about 2.2e-308, and is kept.
    EXPECT_EQ(small->m, 0);
}

TEST(ConditionsJson, EchoedInputIsCutShort)
{
    // A 100000-character unknown key must come back shortened: the message stays under 100
    // characters and carries U+2026 where the key was cut.
    const QString huge(100000, 'k');
    const auto r = ConditionsFromJsonText(QByteArray("{\"") + huge.toLatin1() + "\":1}");
    ASSERT_FALSE(r.has_value());
    EXPECT_LT(r.error().size(), 100) << "the key is echoed whole";
    EXPECT_TRUE(r.error().contains(QChar(0x2026)));
    // EchoText leaves short text as it is; with a limit of 10, the cut result is exactly 10
    // characters long.
    EXPECT_EQ(EchoText("QDR"), "QDR");
    EXPECT_EQ(EchoText(huge, 10).size(), 10);
}

namespace {

// A rod application of condition case 1 that the catalogue covers.
TConditionJudge rodTransfer()
{
    // This is case 1 with values inside the shipped limits listed further down, so the whole of
    // CheckConditions passes on it unchanged.
    TConditionJudge c;
    c.Temperature = 25;
    c.TypeID = 1;
    c.Series = "QDR";
    c.Stroke = c.StrokeStd = 100;
    c.V = 200;
    c.m = 5;
    c.a1 = c.a2 = 3000;
    return c;
}

TConditionJudge with(std::function<void(TConditionJudge&)> change)
{
    // Each case starts from the rod record and states only what it changes.
    TConditionJudge c = rodTransfer();
    change(c);
    return c;
}

QStringList keysOf(const QList<TConditionInput>& inputs)
{
    // Keeps the order of the inputs, so the comparison checks both which inputs are shown and the
    // order they come in.
    QStringList keys;
    for (const TConditionInput& in : inputs)
        keys << in.Key;
    return keys;
}

} // namespace

TEST(ConditionRules, ShownInputsFollowTypeUseGuideAndMounting)
{
    // A slider needs its own series code and a chosen drive, as the choice rules further down
    // require.
    auto slider = [](TConditionJudge& c) {
        c.TypeID = 2;
        c.Series = "QDS";
        c.Drive = 1;
    };
    auto table = [](TConditionJudge& c) {
        c.TypeID = 3;
        c.Series = "QDT";
    };
    const struct {
        const char* what;
        TConditionJudge c;
        QStringList middle; // between temperature and acceleration
        int strokePara;
    } cases[] = {
        {"rod positioning", rodTransfer(), {"m", "V"}, 10},
        {"rod positioning, second guide, horizontal",
         with([](auto& c) { c.Guide = 1; }),
         {"m", "V", "L"},
         10},
        {"rod positioning, second guide, vertical",
         with([](auto& c) { c.Guide = 1, c.Mounting = 1; }),
         {"m", "V"},
         10},
        {"rod pushing", with([](auto& c) { c.Use = 1; }), {"F", "m_jig", "Time_Ratio", "V"}, 10},
        {"rod pushing, second guide, horizontal",
         with([](auto& c) { c.Use = 1, c.Guide = 1; }),
         {"F", "m_jig", "Time_Ratio", "L", "V"},
         10},
        {"slider", with(slider), {"m", "V", "Lx", "Ly", "Lz"}, 11},
        {"slider, second drive",
         with([&](auto& c) { slider(c), c.Drive = 2; }),
         {"m", "V", "Lx", "Ly", "Lz"},
         12},
        {"slide table vertical",
         with([&](auto& c) { table(c), c.Mounting = 2; }),
         {"m", "V", "Lx", "Ly", "Lz"},
         13},
        {"slide table pushing",
         with([&](auto& c) { table(c), c.Use = 1; }),
         {"F", "m_jig", "Time_Ratio", "V"},
         13},
    };
    // Every list runs Stroke, StrokeStd, Temperature, then the case's own inputs, then a1 and a2.
    // Pushing shows F, m_jig, Time_Ratio and V instead of m, the rod's second guide adds L only
    // when horizontal, and slider and table add Lx, Ly and Lz.
    for (const auto& c : cases) {
        const QList<TConditionInput> in = ShownConditionInputs(c.c);
        const QStringList expected =
            QStringList({"Stroke", "StrokeStd", "Temperature"}) + c.middle + QStringList({"a1", "a2"});
        EXPECT_EQ(keysOf(in), expected) << c.what;
        ASSERT_FALSE(in.isEmpty());
        // The stroke's ParaId follows type and drive: 10 for the rod, 11 and 12 for the slider's
        // first and second drive, and 13 for the table.
        EXPECT_EQ(in[0].ParaId, c.strokePara) << c.what;
    }
}

TEST(ConditionRules, ChoicesAreThoseTheScreenOffers)
{
    const struct {
        const char* what;
        TConditionJudge c;
        const char* key; // nullptr: offered
    } cases[] = {
        {"rod", rodTransfer(), nullptr},
        {"no type", with([](auto& c) { c.TypeID = 4; }), "TypeID"},
        {"unknown series", with([](auto& c) { c.Series = "QDX"; }), "Series"},
        {"series of another type", with([](auto& c) { c.Series = "QDS"; }), "Series"},
        {"no use", with([](auto& c) { c.Use = 2; }), "Use"},
        {"slider pushing", with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Use = 1; }), "Use"},
        {"rod guide", with([](auto& c) { c.Guide = 2; }), "Guide"},
        {"guide of a slider is not read", with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Guide = 7; }),
         nullptr},
        {"slider drive", with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Drive = 0; }), "Drive"},
        {"rod mounting", with([](auto& c) { c.Mounting = 2; }), "Mounting"},
        {"slider vertical", with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Mounting = 2; }), nullptr},
        {"slider second drive vertical",
         with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Drive = 2, c.Mounting = 2; }), "Mounting"},
        {"table pushing third mounting",
         with([](auto& c) { c.TypeID = 3, c.Series = "QDT", c.Use = 1, c.Mounting = 2; }), nullptr},
        {"table mounting", with([](auto& c) { c.TypeID = 3, c.Series = "QDT", c.Mounting = 3; }), "Mounting"},
    };
    // A null key marks a record the screen offers; otherwise the message must begin with the field
    // at fault. For example, a slider's guide of 7 is not read, a slider on its second drive
    // refuses Mounting 2 while another slider case accepts it, and a table takes Mounting 2 but
    // not 3.
    for (const auto& c : cases) {
        const auto r = CheckConditionChoices(c.c);
        if (!c.key) {
            EXPECT_TRUE(r.has_value()) << c.what << ": " << r.error().toStdString();
            continue;
        }
        ASSERT_FALSE(r.has_value()) << c.what;
        EXPECT_TRUE(r.error().startsWith(QString(c.key) + ":")) << c.what << ": " << r.error().toStdString();
    }
}

class ConditionCatalogue : public ::testing::Test {
  protected:
    // Opens the shipped database once for the whole suite. When Connect fails, s_units stays null,
    // and SetUp then fails each test with its message instead of dereferencing null.
    static void SetUpTestSuite()
    {
        s_dm = std::make_unique<TDM>(testsupport::programDir());
        if (!s_dm->Connect()) return;
        s_units = std::make_unique<TUnitManage>(*s_dm);
        // This must run before the limit checks, which are handed *s_units.
        s_units->LoadSeriesParameters(1);
    }
    static void TearDownTestSuite()
    {
        // Released in reverse order of creation, since s_units was built from *s_dm.
        s_units.reset();
        s_dm.reset();
    }
    void SetUp() override { ASSERT_TRUE(s_units) << "the shipped database does not open"; }
    static std::unique_ptr<TDM> s_dm;
    static std::unique_ptr<TUnitManage> s_units;
};
std::unique_ptr<TDM> ConditionCatalogue::s_dm;
std::unique_ptr<TUnitManage> ConditionCatalogue::s_units;

TEST_F(ConditionCatalogue, ShownInputsKeepTheLimitsOfTheirParameters)
{
    // The shipped unit data: work mass 0 < m <= 100 kg, speed up to 1800, rod
    // stroke up to 400, slider stroke 1500 (first drive) and 800 (second),
    // L and overhangs 0 <= x <= 1000, jig mass 0 <= x <= 50.
    const struct {
        const char* what;
        TConditionJudge c;
        const char* key; // nullptr: within
        const char* range;
    } cases[] = {
        {"plain", rodTransfer(), nullptr, nullptr},
        {"negative mass", with([](auto& c) { c.m = -50; }), "m", "0 < m <= 100 kg"},
        {"no mass", with([](auto& c) { c.m = 0; }), "m", "0 < m <= 100 kg"},
        {"mass at its limit", with([](auto& c) { c.m = 100; }), nullptr, nullptr},
        {"too fast", with([](auto& c) { c.V = 1800.5; }), "V", "1800"},
        {"rod stroke", with([](auto& c) { c.Stroke = 401; }), "Stroke", "400"},
        {"standard stroke", with([](auto& c) { c.StrokeStd = 0; }), "StrokeStd", "400"},
        {"acceleration", with([](auto& c) { c.a1 = 20001; }), "a1", "20000"},
        {"deceleration", with([](auto& c) { c.a2 = -1; }), "a2", "20000"},
        {"hidden L is not read", with([](auto& c) { c.L = -5; }), nullptr, nullptr},
        {"hidden force is not read", with([](auto& c) { c.F = -5; }), nullptr, nullptr},
        {"L of the second guide", with([](auto& c) { c.Guide = 1, c.L = -5; }), "L", "0 <= L <= 1000"},
        {"temperature is the engine's", with([](auto& c) { c.Temperature = 90; }), nullptr, nullptr},
        {"jig mass", with([](auto& c) { c.Use = 1, c.F = 10, c.m_jig = 51; }), "m_jig", "50"},
        {"duty ratio is the engine's", with([](auto& c) { c.Use = 1, c.F = 10, c.Time_Ratio = 150; }),
         nullptr, nullptr},
        {"pushing without force", with([](auto& c) { c.Use = 1, c.F = 0; }), "F", "1000"},
        {"pushing does not read the mass", with([](auto& c) { c.Use = 1, c.F = 10, c.m = 0; }), nullptr,
         nullptr},
        {"slider stroke, second drive",
         with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Drive = 2, c.Stroke = c.StrokeStd = 900; }),
         "Stroke", "800"},
        {"slider stroke, first drive",
         with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Drive = 1, c.Stroke = c.StrokeStd = 900; }),
         nullptr, nullptr},
        {"slider overhang", with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Drive = 1, c.Lz = 1000.5; }),
         "Lz", "1000"},
    };
    // A null key means the record is within limits; otherwise the message starts with the field
    // and shows its range. Inputs that are not shown are not read, so L and F may be negative
    // unseen, and temperature and duty ratio are left to the engine. For example, a slider stroke
    // of 900 passes on the first drive (limit 1500) but not on the second (limit 800).
    for (const auto& c : cases) {
        const auto r = CheckConditionLimits(*s_units, c.c);
        if (!c.key) {
            EXPECT_TRUE(r.has_value()) << c.what << ": " << r.error().toStdString();
            continue;
        }
        ASSERT_FALSE(r.has_value()) << c.what;
        EXPECT_TRUE(r.error().startsWith(QString(c.key) + ":") && r.error().contains(c.range))
            << c.what << ": " << r.error().toStdString();
    }
}

TEST_F(ConditionCatalogue, SeriesAndModelMustBeOfTheCatalogue)
{
    // The plain rod record passes the series check and the whole of CheckConditions.
    EXPECT_TRUE(CheckSeriesInCatalogue(*s_dm, rodTransfer()).has_value());
    EXPECT_TRUE(CheckConditions(*s_dm, *s_units, rodTransfer()).has_value());
    for (const TConditionJudge& c :
         {with([](auto& c) { c.Series = "QDX"; }), with([](auto& c) { c.Series = "QDR' OR '1'='1"; })}) {
        const auto r = CheckSeriesInCatalogue(*s_dm, c);
        ASSERT_FALSE(r.has_value()) << c.Series.toStdString();
        EXPECT_TRUE(r.error().startsWith("Series:")) << r.error().toStdString();
        EXPECT_FALSE(CheckConditions(*s_dm, *s_units, c).has_value());
    }

    const QString rodModel = "QDR16AS-0100-M-R3-N-DC24";
    const QString sliderModel = "QDS16BAS-0100-R3-DC24";
    EXPECT_TRUE(CheckModelInCatalogue(*s_dm, rodTransfer(), rodModel).has_value());
    const TConditionJudge slider = with([](auto& c) { c.TypeID = 2, c.Series = "QDS", c.Drive = 1; });
    EXPECT_TRUE(CheckModelInCatalogue(*s_dm, slider, sliderModel).has_value());
    const struct {
        TConditionJudge c;
        QString model;
        const char* says;
    } refused[] = {
        {rodTransfer(), "NOSUCHMODEL", "not in the catalogue"},
        {rodTransfer(), "", "no model"},
        {rodTransfer(), "QDR16AS' OR '1'='1", "not in the catalogue"},
        {with([](auto& c) { c.Series = "QDS"; }), rodModel, "\"QDS\", type 1"},
        {with([](auto& c) { c.Series = "Q%1%2"; }), rodModel, "\"Q%1%2\", type 1"}, // a text with arg markers
        {rodTransfer(), sliderModel, "QDS"},
        {slider, rodModel, "QDR"},
    };
    // Each refusal starts with model and names the cause. A series of the wrong type is quoted
    // together with the type, a code holding %1%2 must appear literally, and a model of the other
    // series is refused for either record.
    for (const auto& c : refused) {
        const auto r = CheckModelInCatalogue(*s_dm, c.c, c.model);
        ASSERT_FALSE(r.has_value()) << c.model.toStdString();
        EXPECT_TRUE(r.error().startsWith("model") && r.error().contains(c.says))
            << c.model.toStdString() << ": " << r.error().toStdString();
    }
}

TEST(ConditionCatalogueCopy, ASeriesTheCatalogueLacksIsRefused)
{
    // Works on a copied program folder, so deleting the QDT rows leaves the shipped database
    // untouched.
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    QSqlQuery q(dm.database());
    ASSERT_TRUE(q.exec("delete from Actuator where Series='QDT'"));
    TConditionJudge c = rodTransfer();
    EXPECT_TRUE(CheckSeriesInCatalogue(dm, c).has_value());
    c.TypeID = 3;
    c.Series = "QDT";
    // QDT passes the choice rules, which go by codes alone, yet the catalogue check refuses it
    // once the database lacks it, so the two checks are separate.
    ASSERT_TRUE(CheckConditionChoices(c).has_value()) << "a code the engine knows";
    const auto r = CheckSeriesInCatalogue(dm, c);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().startsWith("Series:") && r.error().contains("QDT")) << r.error().toStdString();
}
