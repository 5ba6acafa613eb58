#include "sizing/actuator/ConditionsJson.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace sizing;

namespace {
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

TEST(ConditionsJson, KeysAreTheRecordFieldsAndMissingOnesAreZero)
{
    auto c = ConditionsFromJson(parse(R"({"Series":"QDR","TypeID":1,"V":200.5,"m":5,"Mounting":1,"a1":3000})"));
    ASSERT_TRUE(c.has_value()) << c.error().toStdString();
    EXPECT_EQ(c->Series, "QDR");
    EXPECT_EQ(c->TypeID, 1);
    EXPECT_DOUBLE_EQ(c->V, 200.5);
    EXPECT_EQ(c->Mounting, 1);
    EXPECT_DOUBLE_EQ(c->a2, 0);
    EXPECT_EQ(c->Drive, 0);
    EXPECT_EQ(c->Voltage, QString());

    const auto back = ConditionsFromJson(ConditionsToJson(*c));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(ConditionsToJson(*back), ConditionsToJson(*c));
    EXPECT_EQ(ConditionFieldNames().size(), 23);
}

TEST(ConditionsJson, RefusalsNameTheKey)
{
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"Speed":200})", "Speed"},        // unknown key (case counts)
        {R"({"v":200})", "v"},
        {R"({"V":"200"})", "V"},              // number as text
        {R"({"Series":16})", "Series"},       // text as number
        {R"({"m":1e400})", "m"},              // not finite
        {R"({"Mounting":1.5})", "Mounting"},  // not whole
        {R"({"Mounting":256})", "Mounting"},  // beyond 8 bits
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
    for (const char* text : {"", "[1,2]", "{\"V\":", "{\"V\":NaN}", "42"}) {
        const auto r = ConditionsFromJsonText(text);
        EXPECT_FALSE(r.has_value()) << text;
    }
}

TEST(ConditionsJson, CsvLinesFollowTheSameRules)
{
    const QStringList header = SplitCsvLine("Series,TypeID,V,m,Voltage");
    auto c = ConditionsFromCsv(header, SplitCsvLine(R"(QDS,2,"1,5e2",,"DC""24V")"));
    ASSERT_FALSE(c.has_value()) << "a comma is no decimal separator";
    c = ConditionsFromCsv(header, SplitCsvLine(R"(QDS,2,150,,"DC""24V")"));
    ASSERT_TRUE(c.has_value()) << c.error().toStdString();
    EXPECT_EQ(c->Series, "QDS");
    EXPECT_DOUBLE_EQ(c->V, 150);
    EXPECT_DOUBLE_EQ(c->m, 0);
    EXPECT_EQ(c->Voltage, "DC\"24V");

    EXPECT_FALSE(ConditionsFromCsv(header, SplitCsvLine("QDS,2,150")).has_value());
    const auto bad = ConditionsFromCsv(header, SplitCsvLine("QDS,2,nan,1,x"));
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(bad.error().startsWith("V"));
    const auto unknown = ConditionsFromCsv(SplitCsvLine("Speed"), SplitCsvLine("1"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_TRUE(unknown.error().startsWith("Speed"));
}
