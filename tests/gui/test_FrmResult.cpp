// The actuator result page driven as a user would, on an application object over
// a copy of the program folder and models of the shipped catalogue.
#include "gui/actuator/ActuatorFlow.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/output/TimeChart.h"
#include "gui/report/FrmPrint.h"
#include "gui/result/FrmResult.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ConditionsJson.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/NumberText.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/ActuatorReport.h"
#include "sizing/report/PrintPara.h"
#include "sizing/report/ReportPage.h"
#include "sizing/report/ReportTitle.h"
#include "support/CliRun.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// The expected texts below are written with a decimal point.
const auto* const env = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtEnvironment(testsupport::QtEnvironment::Locale::C));

// The page's entries as the language files will carry them; added to the
// copy's English file while the shipped file lacks them.
const char* const ResultEntries = R"xml(<Fragment><Forms><FrmResult>
<Item ItemName="ChartTime.LeftAxis.Title.Caption" value="Speed (mm/s)"/>
<Item ItemName="ChartTime.RightAxis.Title.Caption" value="Position (mm)"/>
<Item ItemName="ChartTime.BottomAxis.Title.Caption" value="Time (s)"/>
<Item ItemName="LblName1.Caption" value="Acceleration"/>
<Item ItemName="PnlOk.Caption" value="OK: every value is allowed"/>
<Item ItemName="PnlNG.Caption" value="NG: see the rows in red"/>
</FrmResult></Forms><Messages>
<MSGMODELMISSING>This model is no longer in the product database.</MSGMODELMISSING>
</Messages></Fragment>)xml";

// Merges ResultEntries into the language file on disk and rewrites it with an indent of 2. The
// match is one level down in each section: a child of the fragment is copied in whole only when
// the file's section has no element with its tag. A file that already has a FrmResult element
// therefore keeps its own, and none of these items are added to it.
void AddMissingEntries(const QString& languageFile)
{
    QFile f(languageFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(f.readAll()));
    f.close();
    QDomDocument fragment;
    ASSERT_TRUE(fragment.setContent(QByteArray(ResultEntries)));
    const QDomElement root = doc.documentElement();
    for (const char* section : {"Forms", "Messages"}) {
        QDomElement target = root.firstChildElement(section);
        const QDomElement source = fragment.documentElement().firstChildElement(section);
        // Each direct child of the fragment's section is checked by tag name; importNode with deep
        // copy brings its whole subtree into the target document.
        for (QDomElement e = source.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (target.firstChildElement(e.tagName()).isNull()) target.appendChild(doc.importNode(e, true));
    }
    // Truncate makes the merged text replace the old content rather than overwrite only its
    // beginning.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(doc.toByteArray(2));
}

// Shared starting conditions: 25 degrees, the given series and type ID, the stroke also taken as
// the standard stroke, and both accelerations at 1000. The acceleration row shows 1000 unless a
// test sets a1 in the shown conditions.
sizing::TConditionJudge Base(const char* series, int type, double stroke)
{
    sizing::TConditionJudge c;
    c.Temperature = 25;
    c.TypeID = type;
    c.Series = series;
    c.Stroke = c.StrokeStd = stroke;
    c.a1 = c.a2 = 1000;
    return c;
}

// Rod type, transfer, horizontal, first guide: condition case 1.
sizing::TConditionJudge RodTransfer(double m = 3, double v = 200)
{
    // Mass 3 and speed 200 by default; the unit test reads that speed back in row 3 against its
    // allowed range of 5 - 500.
    sizing::TConditionJudge c = Base("QDR", 1, 100);
    c.m = m;
    c.V = v;
    return c;
}

// Rod type, pushing, horizontal, first guide: condition case 3.
sizing::TConditionJudge RodPushing()
{
    sizing::TConditionJudge c = Base("QDR", 1, 100);
    // Use 1 is pushing: ModelFor labels it "pushing" and the page opens with RdoUse2 checked. F
    // 100 is what row 6 later shows as "100.0".
    c.Use = 1;
    c.F = 100;
    c.m_jig = 0.5;
    c.Time_Ratio = 30;
    c.V = 20;
    return c;
}

// Slider type, transfer, horizontal, belt drive: condition case 5.
sizing::TConditionJudge SliderTransfer()
{
    // TypeID 2 marks the slider; the condition block test expects PnlSpecifications_middle hidden
    // exactly when TypeID is 2.
    sizing::TConditionJudge c = Base("QDS", 2, 300);
    c.m = 5;
    c.V = 500;
    c.Lx = c.Ly = c.Lz = 50;
    return c;
}

// The width a line edit draws its text in, as QLineEdit lays it out: the
// style's contents rectangle less the text margins and its own margin of 2.
int textRoom(const QLineEdit* field)
{
    // Builds the same frame option the field would paint with, so the style reports the contents
    // rectangle for this field's size and frame width.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // For example, a contents rectangle 200 wide with no text margins leaves 200 - 4 = 196 pixels
    // for text.
    return contents.marginsRemoved(field->textMargins()).width() - 2 * 2;
}

// The page's chart as the output module draws it.
TQtTimeChart* chartOf(TFrmResult* page)
{
    // Null when there is no page or no chart; the cast also yields null if the view is some other
    // type, so callers that dereference the result depend on the page's chart being a
    // TQtTimeChart.
    return page && page->TimeChart() ? qobject_cast<TQtTimeChart*>(page->TimeChart()->View()) : nullptr;
}

// Fixture for every test below. Each test gets a fresh temporary copy of the program folder, so
// deleting database rows or rewriting the language file touches only that copy. The session
// supplies the application, the host window and the actuator flow that the tests drive.
class FrmResultTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Order matters: the folder is copied and its language file patched before
        // SetProgramFolder and session.Open, so the opened session reads the patched copy.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        AddMissingEntries(dir.filePath("Language/English.xml"));
        sizing::SetProgramFolder(dir.path());
        // Non-interactive mode is set before Open, and the log taken right after Open discards
        // startup messages, so each test's log starts empty.
        SetNonInteractive(true);
        const QString failed = session.Open();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        TakeNonInteractiveLog();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the session closes while non-interactive mode is still
        // on.
        session.Close();
        SetNonInteractive(false);
    }

    // The first model the selection engine finds for the conditions (which
    // must pass it); the context then holds `shown` as its conditions.
    QString ModelFor(const sizing::TConditionJudge& select, int conditionCase,
                     std::optional<sizing::TConditionJudge> shown = std::nullopt)
    {
        // Runs the selection engine on `select`. A nonzero code or an empty query result counts as
        // a non-fatal failure and yields an empty model number, with the context left as it was.
        sizing::TBaseClass* base = sizing::BaseClass();
        sizing::TEngineContext ctx = base->Engine();
        QString filter;
        const int code = sizing::SelectByConditions(ctx, select, filter);
        EXPECT_EQ(code, 0);
        if (code != 0 || base->QueryResult.isEmpty()) return {};
        // The context holds `shown`, which may differ from the conditions used for selection; the
        // motor type comes from the selected row, and its name is looked up by that ID.
        sizing::TConditionJudge c = shown.value_or(select);
        c.MotorTypeID = quint8(base->QueryResult.asInteger("Motor_type_ID"));
        c.MotorType = sizing::MotorTypeNames()[c.MotorTypeID];
        base->ConditionJudge = c;
        sizing::TActuatorConditionStr& s = app->ActuatorTexts();
        // The condition texts are reset, then filled with fixed words; the report test expects
        // "type" as the value of its first input line.
        s = sizing::TActuatorConditionStr{};
        s.TypeText = "type";
        s.UseText = c.Use == 1 ? "pushing" : "transfer";
        s.MountingText = "horizontal";
        s.GuideText = "guide";
        s.DriveText = "drive";
        s.ConditionCase = conditionCase;
        return base->QueryResult.asString("Model_No");
    }

    TFrmResult* Open(int mode, const sizing::TConditionJudge& select, int conditionCase,
                     std::optional<sizing::TConditionJudge> shown = std::nullopt)
    {
        // The work mode is set before the context is built and the page is opened, so the page
        // opens in that mode.
        app->SetWorkMode(mode);
        model = ModelFor(select, conditionCase, shown);
        // The page gets an empty picture and "horizontal" as its mounting text.
        TFrmResult* page = flow->OpenResult(model, QPixmap(), "horizontal");
        EXPECT_NE(page, nullptr);
        settle();
        return page;
    }

    template <class W> W* child(TFrmResult* page, const QString& name) const
    {
        // EXPECT, not ASSERT: a missing widget is reported by name, the test goes on, and the
        // caller receives null.
        W* w = page->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString text(TFrmResult* page, const QString& name) const
    {
        // Returns the field's text, or an empty string when no such line edit exists.
        if (auto* w = child<QLineEdit>(page, name)) return w->text();
        return {};
    }
    // Types into a working value field as the user does.
    void type(TFrmResult* page, const char* box, const QString& keys)
    {
        QComboBox* b = child<QComboBox>(page, box);
        b->setFocus();
        // Selecting everything first makes the keys replace the current value instead of adding to
        // it: typing "300" over "200" leaves "300".
        b->lineEdit()->selectAll();
        QTest::keyClicks(b->lineEdit(), keys);
        settle();
    }
    void click(TFrmResult* page, const char* button)
    {
        auto* b = child<QAbstractButton>(page, button);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    static void settle()
    {
        // A second pass handles events that were posted while the first pass ran.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static bool logHas(const QStringList& log, const QString& text)
    {
        // True when any line contains the text as a substring; an empty log gives false.
        for (const QString& line : log)
            if (line.contains(text)) return true;
        return false;
    }
    static QString message(const char* key) { return sizing::BaseClass()->Lan().MessageText(key); }
    // Red means the palette's text colour equals Qt::red exactly.
    static bool isRed(QWidget* w) { return w->palette().color(QPalette::Text) == QColor(Qt::red); }

    QTemporaryDir dir;
    testsupport::ScreenSession session;
    // These references bind to members of session, which is declared earlier and so is constructed
    // before them.
    std::unique_ptr<TApplication>& app = session.app;
    std::unique_ptr<testsupport::TestHost>& host = session.host;
    std::unique_ptr<TActuatorFlow>& flow = session.flow;
    QString pageName() const { return session.PageName(); }
    // The model number chosen by the last Open; later tests reopen the page for it or delete it
    // from the database.
    QString model;
};

} // namespace

TEST_F(FrmResultTest, ARowAtItsLimitIsOkAndAboveItNgWithTheVerdictPanelsOfCheckMode)
{
    // ng is the row's expected verdict; ok and ngPanel say which verdict panel should be visible.
    const struct {
        const char* name;
        int mode;
        double a1;
        const char* rate;
        bool ng;
        bool ok, ngPanel;
    } cases[] = {
        {"selection, exactly at the bound", wmActuatorSelect, 3000, "100.0%", false, false, false},
        {"check, exactly at the bound", wmActuatorCalculat, 3000, "100.0%", false, true, false},
        {"check, above the bound", wmActuatorCalculat, 3500, "116.7%", true, false, true},
        {"check, well within", wmActuatorCalculat, 1000, "33.3%", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection always uses a1 = 1000, so the same model is chosen in every case, while the
        // page shows c.a1. The rate is a1 over 3000: 3000 gives 100.0%, 3500 gives 116.7% and 1000
        // gives 33.3%.
        sizing::TConditionJudge shown = RodTransfer();
        shown.a1 = c.a1;
        // The rod's horizontal bound is 3000 mm/s2 for a mass the 3000 class carries.
        TFrmResult* page = Open(c.mode, RodTransfer(), 1, shown);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->HasModel());
        EXPECT_EQ(text(page, "RetValue1"), QString::number(c.a1));
        EXPECT_EQ(text(page, "RetMax1"), "0 - 3000");
        EXPECT_EQ(text(page, "RetRate1"), c.rate);
        // Explanation buttons count from 0, so SBShuoming0 belongs to row 1, acceleration.
        auto* explain = child<QToolButton>(page, "SBShuoming0");
        EXPECT_EQ(explain->text(), c.ng ? "NG" : "OK");
        // The button can only be pressed when its row is NG.
        EXPECT_EQ(explain->isEnabled(), c.ng);
        EXPECT_EQ(isRed(child<QLineEdit>(page, "RetValue1")), c.ng);
        EXPECT_EQ(isRed(child<QLineEdit>(page, "RetRate1")), c.ng);
        // Row 2 keeps its normal colour, so the red marking is per row.
        EXPECT_FALSE(isRed(child<QLineEdit>(page, "RetValue2")));
        // Explanations and verdicts belong to check mode.
        EXPECT_EQ(explain->isVisible(), c.mode == wmActuatorCalculat);
        // In selection mode neither verdict panel shows, even at the bound.
        EXPECT_EQ(child<TPanel>(page, "PnlOk")->isVisible(), c.ok);
        EXPECT_EQ(child<TPanel>(page, "PnlNG")->isVisible(), c.ngPanel);
        if (c.ng) {
            // Clears the log so that only the click's message is counted.
            TakeNonInteractiveLog();
            QTest::mouseClick(explain, Qt::LeftButton);
            const QStringList log = TakeNonInteractiveLog();
            ASSERT_EQ(log.size(), 1);
            // The single message is the row caption, a colon, then the first line of
            // MSGExplaintion1, taken as the text before its first carriage return.
            EXPECT_TRUE(log[0].startsWith(child<QLabel>(page, "LblName1")->text() + ":"));
            EXPECT_TRUE(log[0].contains(QString(message("MSGExplaintion1")).section(QChar(0x0D), 0, 0)));
        }
    }
}

TEST_F(FrmResultTest, ARowsUnitButtonConvertsValueAndRangeTogetherAndKeepsTheLoadFactor)
{
    TFrmResult* page = Open(wmActuatorSelect, RodTransfer(3, 200), 1);
    ASSERT_NE(page, nullptr);
    // Rows 1 and 3: acceleration 1000 of 3000 mm/s2, speed 200 in 5 - 500 mm/s.
    ASSERT_EQ(text(page, "RetValue1"), "1000");
    ASSERT_EQ(text(page, "RetMax1"), "0 - 3000");
    // The load factors are kept so the loop can check that a unit change leaves them as they were.
    const QString rate1 = text(page, "RetRate1");
    const QString rate3 = text(page, "RetRate3");

    const struct {
        const char* unit;
        const char* value;
        const char* allowed;
    } accelerations[] = {
        {"G", "0.10", "0 - 0.31"}, {"inch/s²", "39.4", "0 - 118.1"}, {"mm/s²", "1000", "0 - 3000"}};
    for (const auto& a : accelerations) {
        SCOPED_TRACE(a.unit);
        click(page, "SBUnit1");
        EXPECT_EQ(child<TSpeedButtonEx>(page, "SBUnit1")->text(), QString::fromUtf8(a.unit));
        EXPECT_EQ(text(page, "RetValue1"), a.value);
        EXPECT_EQ(text(page, "RetMax1"), a.allowed);
        EXPECT_EQ(text(page, "RetRate1"), rate1);
        // The range's unit button moves to the same unit as the value's button.
        EXPECT_EQ(child<TSpeedButtonEx>(page, "SBUnitMax1")->ItemIndex(),
                  child<TSpeedButtonEx>(page, "SBUnit1")->ItemIndex());
    }

    // A row with a lower bound converts both bounds.
    click(page, "SBUnit3");
    // Speed 200 mm/s divided by 25.4 is 7.874, shown as "7.87"; the bounds 5 and 500 become 0.197
    // and 19.685, shown as "0.20" and "19.69". RetMax3Min and RetMax3Max each show one bound
    // alone.
    EXPECT_EQ(text(page, "RetValue3"), "7.87");
    EXPECT_EQ(text(page, "RetMax3"), "0.20 - 19.69");
    EXPECT_EQ(text(page, "RetMax3Min"), "0.20");
    EXPECT_EQ(text(page, "RetMax3Max"), "19.69");
    EXPECT_EQ(text(page, "RetRate3"), rate3);

    // A condition field switches only when it shows a positive number.
    click(page, "SBStroke_in");
    // Stroke 100 mm divided by 25.4 is 3.937, shown as "3.94".
    EXPECT_EQ(text(page, "RetStroke_in"), "3.94");
    ASSERT_EQ(text(page, "RetL_in"), "0");
    const QString unitL = child<TSpeedButtonEx>(page, "SBL_in")->text();
    // L shows 0, so the click leaves both its unit and its text as they were.
    click(page, "SBL_in");
    EXPECT_EQ(child<TSpeedButtonEx>(page, "SBL_in")->text(), unitL);
    EXPECT_EQ(text(page, "RetL_in"), "0");
}

// An emptied working value is no silent 0 and no last value: Calculate
// refuses it with the field's range message and works out nothing.
TEST_F(FrmResultTest, AnEmptiedWorkingValueIsRefusedByCalculate)
{
    // Each field gets a fresh page from Open, so the three cases do not affect each other.
    for (const char* field : {"CBV", "CBa1", "CBStroke"}) {
        SCOPED_TRACE(field);
        TFrmResult* page = Open(wmActuatorSelect, RodTransfer(3, 200), 1);
        ASSERT_NE(page, nullptr);
        QComboBox* box = child<QComboBox>(page, field);
        box->setFocus();
        box->lineEdit()->selectAll();
        // Delete after select-all leaves the editor empty.
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        settle();
        auto* calculate = child<QPushButton>(page, "SBCalculate");
        // The edit alone enables Calculate; the refusal comes from the click.
        ASSERT_TRUE(calculate->isEnabled());
        TakeNonInteractiveLog();
        calculate->click();
        settle();
        const QStringList log = TakeNonInteractiveLog();
        ASSERT_EQ(log.size(), 1);
        // Exactly one message, holding "<=" as the field's range message does.
        EXPECT_TRUE(log[0].contains("<=")) << log[0].toStdString();
        EXPECT_EQ(text(page, "RetValue1"), "") << "nothing was worked out";
        EXPECT_EQ(text(page, "RetT"), "");
        // Calculate stays enabled, so the user can enter a value and try again.
        EXPECT_TRUE(calculate->isEnabled());
    }
}

// A report never judges a value the page does not show: printing with an edited
// working value works it out first, and a row without a value prints no OK.
TEST_F(FrmResultTest, PrintingAnEditedWorkingValueWorksItOutFirst)
{
    TFrmResult* page = Open(wmActuatorSelect, RodTransfer(3, 200), 1);
    ASSERT_NE(page, nullptr);
    // After typing, the results are cleared: row 1 has no value and no row carries a judgement.
    type(page, "CBV", "300");
    ASSERT_TRUE(child<QPushButton>(page, "SBCalculate")->isEnabled());
    ASSERT_EQ(text(page, "RetValue1"), "");
    for (const sizing::TResultValue& r : page->ReportData().Results)
        EXPECT_TRUE(r.Judgement.isEmpty()) << r.Name.toStdString() << " " << r.Judgement.toStdString();

    // The print dialog comes up with the values worked out; it is closed again at once.
    QTimer::singleShot(0, page, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFrmPrint*>(w)) d->reject();
    });
    page->SkbPrintClick();
    // Calculate is disabled after printing, showing the edited value was worked out before the
    // dialog came up.
    EXPECT_FALSE(child<QPushButton>(page, "SBCalculate")->isEnabled());
    EXPECT_FALSE(text(page, "RetValue1").isEmpty());
    const sizing::TPrintPara para = page->ReportData();
    ASSERT_FALSE(para.Results.empty());
    // Every row of the report now has a value and a judgement of OK or NG.
    for (const sizing::TResultValue& r : para.Results) {
        EXPECT_FALSE(r.Value.isEmpty()) << r.Name.toStdString();
        EXPECT_TRUE(r.Judgement == "OK" || r.Judgement == "NG") << r.Name.toStdString();
    }
}

TEST_F(FrmResultTest, EditingAWorkingValueClearsTheResultUntilCalculateWorksItOutAgain)
{
    TFrmResult* page = Open(wmActuatorSelect, RodTransfer(3, 200), 1);
    ASSERT_NE(page, nullptr);
    auto* calculate = child<QPushButton>(page, "SBCalculate");
    // A freshly opened page has nothing to recalculate.
    EXPECT_FALSE(calculate->isEnabled());
    // The total time for speed 200 is kept so the recalculated total can be compared with it.
    const QString total = text(page, "RetT");
    ASSERT_FALSE(total.isEmpty());

    // A minus sign never reaches the field.
    type(page, "CBV", "-");
    // The refused "-" leaves 200 in the field and Calculate disabled.
    EXPECT_EQ(child<QComboBox>(page, "CBV")->currentText(), "200");
    EXPECT_FALSE(calculate->isEnabled());
    type(page, "CBV", "300");
    EXPECT_EQ(child<QComboBox>(page, "CBV")->currentText(), "300");
    EXPECT_TRUE(calculate->isEnabled());
    // A valid edit clears rows, load factors, total time and chart, and disables the time unit
    // button until Calculate runs.
    EXPECT_EQ(text(page, "RetValue3"), "");
    EXPECT_EQ(text(page, "RetRate1"), "");
    EXPECT_EQ(text(page, "RetT"), "");
    EXPECT_FALSE(child<TSpeedButtonEx>(page, "SBT")->isEnabled());
    EXPECT_EQ(chartOf(page)->Series(0)->count(), 0);

    TakeNonInteractiveLog();
    QTest::mouseClick(calculate, Qt::LeftButton);
    settle();
    // A good calculation logs no message.
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    EXPECT_FALSE(calculate->isEnabled());
    EXPECT_EQ(text(page, "RetValue3"), "300");
    // 300 of the allowed 500 mm/s is 60.0%.
    EXPECT_EQ(text(page, "RetRate3"), "60.0%");
    // Acceleration is not edited, so row 1 again shows 1000.
    EXPECT_EQ(text(page, "RetValue1"), "1000");
    EXPECT_FALSE(text(page, "RetT").isEmpty());
    EXPECT_NE(text(page, "RetT"), total);
    EXPECT_TRUE(child<TSpeedButtonEx>(page, "SBT")->isEnabled());
    EXPECT_GT(chartOf(page)->Series(0)->count(), 0);
    // The speed axis follows the new speed: 300 gives 330 in steps of 110.
    EXPECT_DOUBLE_EQ(chartOf(page)->Axis(Qt::AlignLeft)->max(), 330);
    EXPECT_DOUBLE_EQ(chartOf(page)->Axis(Qt::AlignLeft)->tickInterval(), 110);
    // The context's conditions are not changed by the working values.
    EXPECT_EQ(sizing::BaseClass()->ConditionJudge.V, 200);

    // A speed the engine refuses: the judgement's message, empty rows, times still.
    type(page, "CBV", "2000");
    // Clears the log so only this calculation's messages are checked; 2000 lies above the speed
    // range of 5 - 500.
    TakeNonInteractiveLog();
    QTest::mouseClick(calculate, Qt::LeftButton);
    settle();
    const QStringList log = TakeNonInteractiveLog();
    EXPECT_TRUE(logHas(log, message("MSGJUDGE4"))) << log.join('\n').toStdString();
    // The rows stay empty while the total time is still filled, so times are worked out even when
    // the judgement fails.
    EXPECT_EQ(text(page, "RetValue1"), "");
    EXPECT_FALSE(text(page, "RetT").isEmpty());
}

TEST_F(FrmResultTest, AnUnreachablePushingStartPointGivesNoTimesAndAnEmptyChart)
{
    TFrmResult* page = Open(wmActuatorSelect, RodPushing(), 3);
    ASSERT_NE(page, nullptr);
    // Pushing conditions open with the pushing panel and the fifth time line shown and RdoUse2
    // checked.
    EXPECT_TRUE(child<QWidget>(page, "PnlPressing")->isVisible());
    EXPECT_TRUE(child<QWidget>(page, "PnlT5")->isVisible());
    EXPECT_TRUE(child<QRadioButton>(page, "RdoUse2")->isChecked());
    EXPECT_FALSE(text(page, "RetT5").isEmpty());

    // From the start the move cannot be at the pushing speed.
    type(page, "CBStartPoint", "0");
    // Clears the log so only this calculation's messages are checked.
    TakeNonInteractiveLog();
    click(page, "SBCalculate");
    const QStringList log = TakeNonInteractiveLog();
    EXPECT_TRUE(logHas(log, message("MSGPRESSSPEED"))) << log.join('\n').toStdString();
    // All five time fields, the total included, are left empty.
    for (const char* t : {"RetT1", "RetT2", "RetT3", "RetT5", "RetT"})
        EXPECT_EQ(text(page, t), "") << t;
    // With no times to show, their unit button is disabled.
    EXPECT_FALSE(child<TSpeedButtonEx>(page, "SBT1")->isEnabled());
    EXPECT_EQ(chartOf(page)->Series(0)->count(), 0);
    EXPECT_EQ(chartOf(page)->Series(1)->count(), 0);
    // The judgement itself passed: the rows are there.
    EXPECT_EQ(text(page, "RetValue6"), "100.0");

    // Choosing transfer hides the pushing lines and asks for a new calculation.
    click(page, "RdoUse1");
    EXPECT_FALSE(child<QWidget>(page, "PnlPressing")->isVisible());
    EXPECT_FALSE(child<QWidget>(page, "PnlT5")->isVisible());
    EXPECT_TRUE(child<QPushButton>(page, "SBCalculate")->isEnabled());
    // Switching to transfer clears the rows until Calculate runs again.
    EXPECT_EQ(text(page, "RetValue6"), "");
    click(page, "SBCalculate");
    EXPECT_FALSE(text(page, "RetT").isEmpty());
    // Transfer has no pushing time, so RetT5 stays empty after recalculating.
    EXPECT_EQ(text(page, "RetT5"), "");
}

TEST_F(FrmResultTest, TheChartShowsTheModelsSeriesOnExactlyItsAxes)
{
    // Rod transfer, rod pushing and slider transfer, each opened in selection mode with its
    // condition case.
    for (const auto& [name, select, conditionCase] :
         {std::tuple{"transfer", RodTransfer(), 1}, std::tuple{"pushing", RodPushing(), 3},
          std::tuple{"slider", SliderTransfer(), 5}}) {
        SCOPED_TRACE(name);
        TFrmResult* page = Open(wmActuatorSelect, select, conditionCase);
        ASSERT_NE(page, nullptr);
        // The model's motion result must be present; the chart is compared with it field by field.
        const auto& motion = page->Model()->Motion();
        ASSERT_TRUE(motion && motion->has_value());
        const sizing::TMotionResult& m = **motion;
        EXPECT_EQ(chartOf(page)->objectName(), "ChartTime");
        EXPECT_FALSE(chartOf(page)->chart()->legend()->isVisible());
        // Pairs each chart axis with the model's axis data and the side it must sit on.
        const struct {
            QValueAxis* axis;
            sizing::TAxis expected;
            Qt::Alignment side;
        } axes[] = {{chartOf(page)->Axis(Qt::AlignLeft), m.Left, Qt::AlignLeft},
                    {chartOf(page)->Axis(Qt::AlignRight), m.Right, Qt::AlignRight},
                    {chartOf(page)->Axis(Qt::AlignBottom), m.Bottom, Qt::AlignBottom}};
        for (const auto& a : axes) {
            EXPECT_EQ(a.axis->alignment(), a.side);
            // Each axis starts at 0 and uses dynamic ticks anchored at 0, spaced by the model's
            // increment.
            EXPECT_DOUBLE_EQ(a.axis->min(), 0);
            EXPECT_DOUBLE_EQ(a.axis->max(), a.expected.Max);
            EXPECT_EQ(a.axis->tickType(), QValueAxis::TicksDynamic);
            EXPECT_DOUBLE_EQ(a.axis->tickInterval(), a.expected.Increment);
            EXPECT_DOUBLE_EQ(a.axis->tickAnchor(), 0);
        }
        // The plotted points are exactly the model's speed and position lists.
        EXPECT_EQ(chartOf(page)->Series(0)->points(), m.Speed);
        EXPECT_EQ(chartOf(page)->Series(1)->points(), m.Position);
        // Speed against left and bottom, position against right and bottom.
        EXPECT_TRUE(chartOf(page)->Series(0)->attachedAxes().contains(chartOf(page)->Axis(Qt::AlignLeft)));
        EXPECT_TRUE(chartOf(page)->Series(1)->attachedAxes().contains(chartOf(page)->Axis(Qt::AlignRight)));
        // The speed line is drawn more blue than red, the position line more red than blue and
        // twice as wide.
        EXPECT_GT(chartOf(page)->Series(0)->pen().color().blue(),
                  chartOf(page)->Series(0)->pen().color().red());
        EXPECT_GT(chartOf(page)->Series(1)->pen().color().red(),
                  chartOf(page)->Series(1)->pen().color().blue());
        EXPECT_DOUBLE_EQ(chartOf(page)->Series(1)->pen().widthF(),
                         2 * chartOf(page)->Series(0)->pen().widthF());
        // The titles come from the language file.
        EXPECT_EQ(chartOf(page)->Axis(Qt::AlignLeft)->titleText(),
                  sizing::BaseClass()->Lan().FormText("FrmResult", "ChartTime.LeftAxis.Title.Caption"));
        // The times shown are the model's.
        EXPECT_EQ(text(page, "RetT"), sizing::FormatFixed(m.T, 3, QLocale()));
    }
}

TEST_F(FrmResultTest, TheConditionBlockShowsTheLinesOfTheCaseInOrder)
{
    // For each case, the panels that must be visible in top-to-bottom order, and the panels that
    // must be hidden.
    const struct {
        const char* name;
        sizing::TConditionJudge select;
        int conditionCase;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"rod transfer",
         RodTransfer(),
         1,
         {"PnlGuide_in", "Pnlm_in", "PnlV_in"},
         {"PnlDrive_in", "PnlLoadCondition1", "PnlLoadCondition2", "PnlLoadCondition4"}},
        {"rod pushing",
         RodPushing(),
         3,
         {"PnlGuide_in", "PnlLoadCondition1", "PnlV_in"},
         {"PnlDrive_in", "Pnlm_in", "PnlLoadCondition2", "PnlLoadCondition4"}},
        {"slider transfer",
         SliderTransfer(),
         5,
         {"PnlDrive_in", "Pnlm_in", "PnlV_in", "PnlLoadCondition4"},
         {"PnlGuide_in", "PnlLoadCondition1", "PnlLoadCondition2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFrmResult* page = Open(wmActuatorSelect, c.select, c.conditionCase);
        ASSERT_NE(page, nullptr);
        // Starting at -1 lets a first panel at y 0 pass; each following panel must lie strictly
        // lower.
        int previous = -1;
        for (const QString& name : c.shown) {
            QWidget* w = child<QWidget>(page, name);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
            EXPECT_GT(w->y(), previous) << name.toStdString();
            previous = w->y();
        }
        for (const QString& name : c.hidden)
            EXPECT_FALSE(child<QWidget>(page, name)->isVisible()) << name.toStdString();
        // The slider type shows no drive among the catalogue data.
        EXPECT_EQ(child<QWidget>(page, "PnlSpecifications_middle")->isVisible(), c.select.TypeID != 2);
        // The model field shows the model Open chose, and the controller field is filled.
        EXPECT_EQ(text(page, "RetModel_No"), model);
        EXPECT_FALSE(text(page, "RetController").isEmpty());
    }
}

TEST_F(FrmResultTest, AModelThatVanishedFromTheDatabaseIsReportedAndThePageStaysUsable)
{
    TFrmResult* page = Open(wmActuatorSelect, RodTransfer(), 1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasModel());
    {
        // A separate connection named "vanish" to the copy's database deletes the model's row. The
        // inner block destroys db and q before removeDatabase, as Qt requires for a connection
        // that is no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "vanish");
        db.setDatabaseName(dir.filePath("data/KRVData.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare("DELETE FROM Actuator WHERE Model_No = ?"));
        q.addBindValue(model);
        ASSERT_TRUE(q.exec());
        // At least one row was deleted, so the model really is gone.
        EXPECT_GT(q.numRowsAffected(), 0);
    }
    QSqlDatabase::removeDatabase("vanish");

    // The edit enables Calculate, which is what finds the model missing.
    type(page, "CBV", "150");
    TakeNonInteractiveLog();
    click(page, "SBCalculate");
    const QStringList log = TakeNonInteractiveLog();
    auto* notice = child<QLabel>(page, "LblModelMissing");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(model));
    // The notice holds the model number and MSGMODELMISSING, and the same message is logged.
    EXPECT_TRUE(notice->text().contains(message("MSGMODELMISSING")));
    EXPECT_TRUE(logHas(log, message("MSGMODELMISSING"))) << log.join('\n').toStdString();
    // The page drops its model along with its values, times and chart.
    EXPECT_FALSE(page->HasModel());
    EXPECT_EQ(text(page, "RetValue1"), "");
    EXPECT_EQ(text(page, "RetT"), "");
    EXPECT_EQ(chartOf(page)->Series(0)->count(), 0);

    // Shown again for the same model: the notice, nothing of the old result.
    flow->OpenResult(model, QPixmap(), "horizontal");
    settle();
    EXPECT_TRUE(notice->isVisible());
    // On reopening, the model field is empty and Calculate is disabled.
    EXPECT_EQ(text(page, "RetModel_No"), "");
    EXPECT_FALSE(child<QPushButton>(page, "SBCalculate")->isEnabled());

    // Still a working page: units switch, and Return leads back.
    click(page, "SBUnit1");
    QTest::mouseClick(child<TSkinButton>(page, "SkbReturn"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->isVisible());
    // Return in selection mode leads to "Electric", as the next test also expects.
    EXPECT_EQ(pageName(), "Electric");
}

TEST_F(FrmResultTest, ReturnAndCancelLeadToTheirPagesAndHelpTopics)
{
    // For each case: mode, button pressed, page reached, help topic afterwards and help topic
    // while the result page is shown.
    const struct {
        int mode;
        const char* button;
        const char* page;
        const char* help;
        const char* shownHelp;
    } cases[] = {
        {wmActuatorSelect, "SkbReturn", "Electric", "4-1-2.htm", "4-1-3.htm"},
        {wmActuatorCalculat, "SkbReturn", "WorkPage", "4-1-1.htm", "5-1-2.htm"},
        {wmActuatorSelect, "SkbCancel", "MainPage", "3.htm", "4-1-3.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TFrmResult* page = Open(c.mode, RodTransfer(), 1);
        ASSERT_NE(page, nullptr);
        // The result page is the host's current screen and is named "Result".
        EXPECT_EQ(pageName(), "Result");
        EXPECT_EQ(host->CurrentScreen(), page);
        EXPECT_EQ(sizing::BaseClass()->HelpTopic, c.shownHelp);
        QTest::mouseClick(child<TSkinButton>(page, c.button), Qt::LeftButton);
        settle();
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(pageName(), c.page);
        EXPECT_EQ(sizing::BaseClass()->HelpTopic, c.help);
        // A result with a model can be printed; saving belongs to the history file.
        EXPECT_TRUE(child<TSkinButton>(page, "SkbPrint")->isEnabled());
        EXPECT_FALSE(child<TSkinButton>(page, "SkbSave")->isEnabled());
    }
}

TEST_F(FrmResultTest, TheDialogsAndTheIllustrationsOpenFromThePage)
{
    // Pushing conditions, so the pushing illustration exists for the toggle checks below.
    TFrmResult* page = Open(wmActuatorSelect, RodPushing(), 3);
    ASSERT_NE(page, nullptr);
    const QString controller = text(page, "RetController");
    ASSERT_FALSE(controller.isEmpty());

    // Each dialog is modal: look at it, then close it.
    const auto whileModal = [](const std::function<void(QWidget*)>& look) {
        // The zero-delay timer runs once the click has opened the modal dialog and entered its
        // loop. If no modal is up, the look's ASSERT fails and returns from the look alone, and
        // the close is skipped.
        QTimer::singleShot(0, [look] {
            QWidget* dialog = QApplication::activeModalWidget();
            look(dialog);
            if (dialog) dialog->close();
        });
    };
    QString seen;
    // The change dialog belongs to the page and lists the page's controller in its first cell.
    whileModal([&](QWidget* d) {
        ASSERT_NE(d, nullptr);
        seen = d->objectName();
        EXPECT_EQ(d->parentWidget(), page);
        auto* grid = d->findChild<QTableWidget*>("StringGrid1");
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->item(0, 0), nullptr);
        EXPECT_EQ(grid->item(0, 0)->text(), controller);
    });
    click(page, "sbChange");
    // seen holds the object name only if the look ran on the dialog the click opened.
    EXPECT_EQ(seen, "FrmModelChange");
    // Each dialog lives for its one showing.
    EXPECT_TRUE(page->findChildren<QDialog*>().isEmpty());
    // Closing the change dialog leaves the model shown.
    EXPECT_EQ(text(page, "RetModel_No"), model);

    seen.clear();
    whileModal([&](QWidget* d) {
        ASSERT_NE(d, nullptr);
        seen = d->objectName();
        EXPECT_EQ(d->parentWidget(), page);
        auto* book = d->findChild<QStackedWidget*>("ImgBook");
        ASSERT_NE(book, nullptr);
        // Page 0 of the illustration book is expected for series QDR.
        EXPECT_EQ(book->currentIndex(), 0); // QDR
    });
    click(page, "sbSilSelect");
    EXPECT_EQ(seen, "FrmStyleImg");
    EXPECT_TRUE(page->findChildren<QDialog*>().isEmpty());

    // Chart, pushing illustration (pushing chosen), chart again.
    auto* book = child<QStackedWidget>(page, "NBChart_illustrate");
    auto* toggle = child<QPushButton>(page, "SBillustrate");
    const QString toIllustration = toggle->text();
    click(page, "SBillustrate");
    // With pushing chosen, the toggle shows page 2 and takes the text of LblReturn; a second press
    // restores the chart and the old text.
    EXPECT_EQ(book->currentIndex(), 2);
    EXPECT_EQ(toggle->text(), child<QLabel>(page, "LblReturn")->text());
    EXPECT_FALSE(child<QLabel>(page, "ImgPress")->pixmap().isNull());
    click(page, "SBillustrate");
    EXPECT_EQ(book->currentIndex(), 0);
    EXPECT_EQ(toggle->text(), toIllustration);
    click(page, "RdoUse1");
    click(page, "SBillustrate");
    // After switching to transfer, the toggle shows page 1, the position illustration.
    EXPECT_EQ(book->currentIndex(), 1);
    EXPECT_FALSE(child<QLabel>(page, "ImgPosition")->pixmap().isNull());
}

TEST_F(FrmResultTest, AStartPointBeyondTheShortenedStrokeIsNamedOnCalculate)
{
    TFrmResult* page = Open(wmActuatorSelect, RodPushing(), 3);
    ASSERT_NE(page, nullptr);
    // Stroke 100 mm, start point at 80 % of it.
    ASSERT_EQ(child<QComboBox>(page, "CBStartPoint")->currentText(), "80");
    // Shortening the stroke to 50 places the start point of 80 beyond it.
    type(page, "CBStroke", "50");
    TakeNonInteractiveLog();
    click(page, "SBCalculate");
    const QStringList log = TakeNonInteractiveLog();
    const QString startPoint =
        child<QLabel>(page, "LblStartPoint1")->text() + child<QLabel>(page, "LblStartPoint2")->text();
    // Exactly one message: the start point caption built from its two labels, a colon, the trimmed
    // MSG0017 and the new stroke 50.
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(startPoint + ":")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(message("MSG0017").trimmed())) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("50")) << log[0].toStdString();
    // Nothing is worked out, and Calculate stays enabled for another try.
    EXPECT_EQ(text(page, "RetT"), "");
    EXPECT_TRUE(child<QPushButton>(page, "SBCalculate")->isEnabled());

    // A start point within the stroke: the times are worked out.
    type(page, "CBStartPoint", "40");
    click(page, "SBCalculate");
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    EXPECT_FALSE(text(page, "RetT5").isEmpty());
    EXPECT_FALSE(text(page, "RetT").isEmpty());
}

TEST_F(FrmResultTest, AModelMissingFromTheDatabaseShowsNothingOfThePreviousModel)
{
    for (const auto& [name, select, conditionCase] :
         {std::tuple{"transfer", RodTransfer(), 1}, std::tuple{"pushing", RodPushing(), 3}}) {
        SCOPED_TRACE(name);
        TFrmResult* page = Open(wmActuatorSelect, select, conditionCase);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->HasModel());
        // A model is open with its data shown before the unknown model number is opened.
        ASSERT_FALSE(text(page, "RetStroke_in").isEmpty());

        // A model number that the database does not hold.
        flow->OpenResult("QDR99-NO-SUCH-MODEL", QPixmap(), "horizontal");
        settle();
        EXPECT_FALSE(page->HasModel());
        EXPECT_FALSE(child<TSkinButton>(page, "SkbPrint")->isEnabled()) << "nothing to print";
        // Every plain line edit is empty; the editors inside combo boxes are skipped here and
        // checked as combos below.
        for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
            if (!qobject_cast<QComboBox*>(field->parentWidget())) {
                EXPECT_EQ(field->text().toStdString(), "") << field->objectName().toStdString();
            }
        }
        for (QComboBox* box : page->findChildren<QComboBox*>()) {
            EXPECT_EQ(box->currentText().toStdString(), "") << box->objectName().toStdString();
            // The combos lose their items as well as their text.
            EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
        }
        EXPECT_EQ(chartOf(page)->Series(0)->count(), 0);
        // The axes, too, lose the previous model's scale for that of no move.
        EXPECT_DOUBLE_EQ(chartOf(page)->Axis(Qt::AlignLeft)->max(), sizing::ScaleSpeedAxis(0).Max);
        EXPECT_DOUBLE_EQ(chartOf(page)->Axis(Qt::AlignRight)->max(), sizing::ScaleLengthAxis(0).Max);
        EXPECT_DOUBLE_EQ(chartOf(page)->Axis(Qt::AlignBottom)->max(), sizing::ScaleTimeAxis(1).Max);

        // Nothing to calculate until a model is shown again.
        auto* calculate = child<QPushButton>(page, "SBCalculate");
        EXPECT_FALSE(calculate->isEnabled());
        // Neither typing nor switching to transfer enables Calculate while no model is shown.
        type(page, "CBV", "150");
        EXPECT_FALSE(calculate->isEnabled());
        click(page, "RdoUse1");
        EXPECT_FALSE(calculate->isEnabled());

        // Reopening the real model brings its data back; Calculate waits for an edit.
        flow->OpenResult(model, QPixmap(), "horizontal");
        settle();
        EXPECT_TRUE(page->HasModel());
        EXPECT_FALSE(text(page, "RetStroke_in").isEmpty());
        EXPECT_FALSE(calculate->isEnabled());
        type(page, "CBV", "150");
        EXPECT_TRUE(calculate->isEnabled());
    }
}

TEST_F(FrmResultTest, TheMomentLoadFactorRowShowsADimensionlessRatio)
{
    TFrmResult* page = Open(wmActuatorSelect, SliderTransfer(), 5);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(child<QWidget>(page, "PnlRow8")->isVisible());
    // The unit name comes from the language file's data table and must be present.
    const auto dimensionless = sizing::BaseClass()->Lan().DataText("UnitCategory", "110", "UnitName");
    ASSERT_TRUE(dimensionless.has_value());
    EXPECT_EQ(child<TSpeedButtonEx>(page, "SBUnit8")->text().toStdString(), dimensionless->toStdString());
    EXPECT_NE(child<TSpeedButtonEx>(page, "SBUnit8")->text(), "%");
    // Its value and allowable range are the ratio's; its load factor a percentage.
    EXPECT_TRUE(text(page, "RetMax8").endsWith("1")) << text(page, "RetMax8").toStdString();
    EXPECT_TRUE(text(page, "RetRate8").endsWith("%"));
    // Recalculating keeps it.
    type(page, "CBV", "400");
    click(page, "SBCalculate");
    EXPECT_EQ(child<TSpeedButtonEx>(page, "SBUnit8")->text().toStdString(), dimensionless->toStdString());
}

TEST_F(FrmResultTest, TheConditionBlockShowsItsTextsWhole)
{
    for (const QSize size : {QSize(1024, 738), QSize(1280, 900)}) {
        SCOPED_TRACE(size.width());
        // The main window's notebook at that window size: the frame takes 12 across and 69 down.
        host->Window()->resize(size - QSize(12, 69));
        TFrmResult* page = Open(wmActuatorSelect, RodTransfer(), 1);
        ASSERT_NE(page, nullptr);
        // Long condition texts are set after the page opened, then the page is opened again so
        // that it reads them.
        sizing::TActuatorConditionStr& texts = app->ActuatorTexts();
        texts.TypeText = "Slide table type";
        texts.UseText = "Positioning (transfer)";
        texts.MountingText = "Vertical, pushing downward";
        texts.GuideText = "External guide";
        flow->OpenResult(model, QPixmap(), "horizontal");
        settle();
        for (const char* name :
             {"RetType_in", "RetApplication_in", "RetGuide_in", "RetMounting_in", "RetMotor_type_in"}) {
            SCOPED_TRACE(name);
            auto* field = child<QLineEdit>(page, name);
            ASSERT_TRUE(field->isVisible());
            ASSERT_FALSE(field->text().isEmpty());
            // The text's width must be strictly less than the room the field draws it in.
            EXPECT_GT(textRoom(field), field->fontMetrics().horizontalAdvance(field->text()))
                << field->text().toStdString();
        }
    }
}

// The report takes the page as it shows it: the lines of the case, the working
// values and times of the page's choice, the catalogue data, the rows of the
// case and, in a check, the verdict.
TEST_F(FrmResultTest, TheReportRecordRepeatsThePage)
{
    // For each case: the number of input, motion and specification lines, and the row numbers that
    // the report's results must list.
    const struct {
        const char* name;
        int mode;
        sizing::TConditionJudge select;
        int conditionCase;
        int inputs;
        int motion;
        int specs;
        QList<int> rows;
    } cases[] = {
        {"rod transfer, selection", wmActuatorSelect, RodTransfer(), 1, 12, 4, 10, {1, 2, 3, 4}},
        {"rod pushing, check", wmActuatorCalculat, RodPushing(), 3, 14, 6, 10, {1, 2, 3, 6, 7}},
        {"slider transfer, check", wmActuatorCalculat, SliderTransfer(), 5, 15, 4, 9, {1, 2, 3, 4, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFrmResult* page = Open(c.mode, c.select, c.conditionCase);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->HasModel());
        // A unit the engineer switched is the unit the report names.
        click(page, "SBUnit1");
        click(page, "SBStroke_in");
        // The chart file is removed first, so the image checked at the end must have been written
        // by ReportData.
        QFile::remove(TFrmResult::ChartFilePath());
        const sizing::TPrintPara para = page->ReportData();
        const auto caption = [&](const char* name) { return child<QLabel>(page, name)->text(); };
        const auto unitOf = [&](const char* name) { return child<TSpeedButtonEx>(page, name)->text(); };

        EXPECT_EQ(para.Title, host->WorkTitle());
        // The mode text is INFOCALCULATE in a check and INFOCHOOSE in a selection.
        EXPECT_EQ(para.ModeText, message(c.mode == wmActuatorCalculat ? "INFOCALCULATE" : "INFOCHOOSE"));
        EXPECT_EQ(para.RateTitle, caption("LblRateResult"));
        EXPECT_EQ(para.Device.Actuator, text(page, "RetModel_No"));
        EXPECT_EQ(para.Device.Controller, text(page, "RetController"));

        ASSERT_EQ(para.Inputs.size(), c.inputs);
        EXPECT_EQ(para.Inputs[0].Name, caption("LblType_in"));
        EXPECT_EQ(para.Inputs[0].Value, "type");
        const auto stroke = std::find_if(para.Inputs.begin(), para.Inputs.end(),
                                         [&](const auto& r) { return r.Name == caption("LblStroke_in"); });
        ASSERT_NE(stroke, para.Inputs.end());
        // The stroke line is the field's trimmed text with the switched unit appended directly,
        // with no space.
        EXPECT_EQ(stroke->Value, text(page, "RetStroke_in").trimmed() + unitOf("SBStroke_in"));
        EXPECT_EQ(para.Inputs.last().Name, caption("LblMotor_type_in"));

        ASSERT_EQ(para.Motion.size(), c.motion);
        EXPECT_EQ(para.Motion[0].Value, child<QComboBox>(page, "CBa1")->currentText().trimmed());
        EXPECT_EQ(para.Motion[0].Unit, unitOf("SBa1"));
        // There are always five time lines. In a transfer the total is fourth and the fifth is
        // empty; in a pushing case T5 is fourth and the total fifth.
        ASSERT_EQ(para.Times.size(), 5);
        EXPECT_EQ(para.Times[0].Value, text(page, "RetT1").trimmed());
        if (page->Pushing()) {
            EXPECT_EQ(para.Times[3].Value, text(page, "RetT5").trimmed());
            EXPECT_EQ(para.Times[4].Value, text(page, "RetT").trimmed());
        }
        else {
            EXPECT_EQ(para.Times[3].Value, text(page, "RetT").trimmed());
            EXPECT_EQ(para.Times[4], sizing::TResultValue{});
        }

        ASSERT_EQ(para.Specs.size(), c.specs);
        // The rated power line appends "W" to the field's trimmed text.
        EXPECT_EQ(para.Specs[0].Value, text(page, "RetPower_rated").trimmed() + "W");
        EXPECT_EQ(para.Specs[2].Name2, caption("LblPower_instantaneous2"));

        ASSERT_EQ(para.Results.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            const QString n = QString::number(c.rows[i]);
            SCOPED_TRACE(n.toStdString());
            // Result i repeats row n's caption, value, range, rate and unit; its judgement is the
            // text of explanation button n - 1.
            EXPECT_EQ(para.Results[i].Name, caption(("LblName" + n).toLatin1()));
            EXPECT_EQ(para.Results[i].Value, text(page, "RetValue" + n));
            EXPECT_EQ(para.Results[i].Allowed, text(page, "RetMax" + n));
            EXPECT_EQ(para.Results[i].Rate, text(page, "RetRate" + n));
            EXPECT_EQ(para.Results[i].Unit, unitOf(("SBUnit" + n).toLatin1()));
            EXPECT_EQ(para.Results[i].Judgement,
                      child<QToolButton>(page, "SBShuoming" + QString::number(c.rows[i] - 1))->text());
        }
        // In a check, the verdict is the language text of whichever verdict panel is visible; a
        // selection has no verdict.
        if (c.mode == wmActuatorCalculat) {
            auto* ok = child<QWidget>(page, "PnlOk");
            const sizing::TXMLLan& lan = sizing::BaseClass()->Lan();
            EXPECT_EQ(para.Verdict,
                      lan.FormText("FrmResult", ok->isVisible() ? "PnlOk.Caption" : "PnlNG.Caption"));
            EXPECT_FALSE(para.Verdict.isEmpty());
        }
        else {
            EXPECT_TRUE(para.Verdict.isEmpty());
        }
        ASSERT_FALSE(para.ChartFile.isEmpty());
        // The chart file must load as a BMP image.
        EXPECT_FALSE(QImage(para.ChartFile, "BMP").isNull());
    }
}

// The same result printed from the page and from the command line gives the
// same page: the report's HTML, texts and places, compared whole.
TEST_F(FrmResultTest, TheCommandLineReportIsThePagesReport)
{
    const struct {
        const char* name;
        int mode;
        sizing::TConditionJudge select;
        int conditionCase;
    } cases[] = {
        {"rod transfer, selection", wmActuatorSelect, RodTransfer(), 1},
        {"rod pushing, check", wmActuatorCalculat, RodPushing(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFrmResult* page = Open(c.mode, c.select, c.conditionCase);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->HasModel());
        const sizing::TXMLLan& lan = sizing::BaseClass()->Lan();
        // The context's conditions are the ones written to JSON for the command line, so both
        // sides start from the same input.
        const sizing::TConditionJudge shown = sizing::BaseClass()->ConditionJudge;
        // The condition screen's texts, as it would have left them.
        app->ActuatorTexts() = sizing::ActuatorConditionTexts(lan, shown);

        sizing::TPrintPara para = page->ReportData();
        // The title is built from the language file and the mode, instead of taken from the host
        // window.
        para.Title = sizing::WorkTitleText(lan, c.mode);
        TFrmPrint dialog(para);
        // The same caption, user and remarks go to the command line below; the caption's <, > and
        // & must come out alike on both sides.
        dialog.SetInputs("Press <4> & co", "Maren", "Checked.");
        const QString pageHtml = sizing::ReportHtml(dialog.Page());

        QTemporaryDir out;
        QFile conditions(out.filePath("conditions.json"));
        ASSERT_TRUE(conditions.open(QIODevice::WriteOnly));
        conditions.write(QJsonDocument(sizing::ConditionsToJson(shown)).toJson());
        conditions.close();
        // Runs against the same program folder copy, with the same model and mode and today's
        // date.
        const testsupport::CliRun run =
            testsupport::runCli({"--home",       dir.path(),
                                 "actuator",     "report",
                                 "--conditions", conditions.fileName(),
                                 "--model",      model,
                                 "--mode",       QString::number(c.mode),
                                 "--html",       out.filePath("cli.html"),
                                 "--caption",    "Press <4> & co",
                                 "--user",       "Maren",
                                 "--remarks",    "Checked.",
                                 "--date",       QDate::currentDate().toString("yyyy-MM-dd")});
        // A nonzero exit fails the case and prints the command's output.
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
        QFile cli(out.filePath("cli.html"));
        ASSERT_TRUE(cli.open(QIODevice::ReadOnly));
        // The two reports must match as whole texts.
        EXPECT_EQ(QString::fromUtf8(cli.readAll()), pageHtml);
    }
}
