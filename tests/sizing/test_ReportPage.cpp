/*
 * Checks the report page layout. LayoutReport turns a TPrintPara record and a version string into
 * a TReportPage of placed texts, frames, lines and pictures on a 794 x 1123 page. ReportHtml
 * renders such a page to HTML, and WrapRemarks and IsPlainReportName are tested on their own.
 * Small helpers find text elements by their content and build records that hold only list entries.
 * Each test lays out a fresh page, and expected places are absolute page units compared for exact
 * equality.
 */
#include "sizing/report/ReportPage.h"
#include "support/ReportSample.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

// The version handed to every layout; the footer is expected to show it as "Version: 1.0.3".
const QString Version = "1.0.3";

// Collects, in page order, the text elements whose content equals text exactly; an empty result
// means the page does not show that text.
QVector<TReportText> textsOf(const TReportPage& page, const QString& text)
{
    QVector<TReportText> found;
    for (const TReportText& t : page.Texts)
        if (t.Text == text) found.append(t);
    return found;
}

// The one text element showing text; a failure when there is none or more.
TReportText textOf(const TReportPage& page, const QString& text)
{
    const QVector<TReportText> found = textsOf(page, text);
    EXPECT_EQ(found.size(), 1) << "texts showing \"" << text.toStdString() << "\"";
    // value(0) gives a default TReportText when nothing matched, so the checks that follow fail
    // with a message instead of reading past the end.
    return found.value(0);
}

// Formats a rectangle for failure messages, e.g. "(421, 165) 185 x 15".
std::string show(const QRectF& r)
{
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Only the list's entries, with nothing else on the page.
TPrintPara withInputs(QVector<TInPutNameValue> inputs)
{
    TPrintPara p;
    p.Inputs = std::move(inputs);
    return p;
}

TEST(ReportPage, FixedElementsStandWhereThePageHasThem)
{
    // SampleReport fills every field of the record, so each fixed label is expected exactly once.
    const TReportPage page = LayoutReport(testsupport::SampleReport(), Version);
    EXPECT_EQ(page.Size, QSizeF(794, 1123));
    const struct {
        QString text;
        QPointF at; // top-left corner, or for a right-aligned text its top-right corner
        TReportAlign align;
        double points;
        bool bold;
    } cases[] = {
        {"Actuator Sizing", {169, 57}, TReportAlign::Left, 12, true},
        {"Title: ", {46, 91}, TReportAlign::Left, 10, false},
        {"Press line 4", {113, 91}, TReportAlign::Left, 10, false},
        {"User: ", {400, 91}, TReportAlign::Right, 10, false},
        {"Maren Holt", {408, 91}, TReportAlign::Left, 10, false},
        {"Date: ", {659, 91}, TReportAlign::Right, 10, false},
        {"2026-12-13", {662, 91}, TReportAlign::Left, 10, false},
        {"Check result: ", {40, 121}, TReportAlign::Left, 10, false},
        {"Device", {42, 145}, TReportAlign::Left, 10, false},
        {"Model number", {200, 145}, TReportAlign::Left, 10, false},
        {"Teaching box", {41, 247}, TReportAlign::Left, 10, false},
        {"KRT-2", {200, 247}, TReportAlign::Left, 10, false},
        {"System characteristics: ", {41, 271}, TReportAlign::Left, 10, false},
        {"Input conditions: ", {423, 144}, TReportAlign::Left, 10, false},
        {"Specifications: ", {421, 549}, TReportAlign::Left, 10, false},
        {"Load factors: ", {43, 623}, TReportAlign::Left, 10, false},
        {"Remarks: ", {113, 880}, TReportAlign::Right, 10, false},
        {"KRV", {48, 1088}, TReportAlign::Left, 10, true},
        {"Version: 1.0.3", {96, 1088}, TReportAlign::Left, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TReportText t = textOf(page, c.text);
        // A right-aligned label keeps its right edge fixed, so its top-right corner is compared;
        // e.g. "User: " ends at x 400 and the user's name starts 8 units later at 408.
        const QPointF corner = c.align == TReportAlign::Right ? t.Rect.topRight() : t.Rect.topLeft();
        EXPECT_EQ(corner, c.at) << show(t.Rect);
        EXPECT_EQ(t.Align, c.align);
        EXPECT_EQ(t.PointSize, c.points);
        EXPECT_EQ(t.Bold, c.bold);
    }
    // The remarks fill their box from x 115 to 746 and y 880 to 1073, inside the frame that
    // reaches 38 + 718 = 756 and 872 + 212 = 1084.
    const TReportText remarks = textOf(page, testsupport::SampleReport().Remarks);
    EXPECT_EQ(remarks.Rect, QRectF(115, 880, 631, 193));
    EXPECT_TRUE(remarks.WordWrap);
    // "Remarks: " is right-aligned and ends at 113, so with its left at 48 the label is 65 wide.
    EXPECT_EQ(textOf(page, "Remarks: ").Rect.left(), 48);

    // The boxes with their 2-unit frames.
    for (const QRectF box :
         {QRectF(38, 140, 379, 477), QRectF(416, 140, 340, 405), QRectF(416, 544, 340, 329),
          QRectF(38, 616, 379, 257), QRectF(38, 872, 718, 212)}) {
        SCOPED_TRACE(show(box));
        // A frame must match in rectangle, pen width 2 and an empty third member; a frame that
        // differs in any of them does not count.
        EXPECT_TRUE(page.Frames.contains(TReportFrame{box, 2, {}}));
    }
    // The header picture comes first and the chart second; later tests read the chart's file
    // through Pictures[1].
    ASSERT_EQ(page.Pictures.size(), 2);
    EXPECT_EQ(page.Pictures[0].Name, "QRImage5");
    EXPECT_EQ(page.Pictures[0].Rect, QRectF(39, 38, 130, 42));
    EXPECT_EQ(page.Pictures[1].Name, "QRImgPos");
    EXPECT_EQ(page.Pictures[1].Rect, QRectF(59, 291, 324, 194));
}

TEST(ReportPage, TablesHaveTheirRulesAndDividers)
{
    const TReportPage page = LayoutReport(testsupport::SampleReport(), Version);
    // Counts the horizontal lines at height y that reach from x 40 or less to 415 or more, the
    // width of the left boxes; exactly one per y also catches a rule drawn twice.
    auto across = [&](double y) {
        return std::count_if(page.Lines.begin(), page.Lines.end(), [y](const TReportLine& l) {
            return l.Line.y1() == y && l.Line.y2() == y && l.Line.x1() <= 40 && l.Line.x2() >= 415;
        });
    };
    auto down = [&](double x, double top, double bottom) {
        // A divider matches only as an exact vertical line from top to bottom with pen 0 and an
        // empty third member.
        return page.Lines.contains(TReportLine{QLineF(x, top, x, bottom), 0, {}});
    };
    // 83 and 118 are the header's rules; 163 to 267 belong to the device table and 485 to 612 to
    // the table under the chart.
    for (double y : {163, 189, 215, 241, 267, 485, 507, 527, 548, 569, 591, 612, 83, 118})
        EXPECT_EQ(across(y), 1) << "rule at y " << y;
    // The device table's column divider runs from the box top at 140 down to its last rule at 267.
    EXPECT_TRUE(down(196, 140, 267));
    for (double x : {144, 204, 258, 345, 383})
        EXPECT_TRUE(down(x, 485, 612)) << "divider at x " << x;
}

TEST(ReportPage, ListEntriesMoveDownForEveryTwoLineName)
{
    // L, T of the inputs box: (416, 140).
    const TReportPage page = LayoutReport(withInputs({{"Alpha", "", "a", ""},
                                                      {"Beta", "second", "b", ""},
                                                      {"Gamma", "", "c", ""},
                                                      {"Delta", "line", "d", ""},
                                                      {"Epsilon", "", "e", ""}}),
                                          Version);
    const struct {
        QString text;
        QRectF rect;
        TReportAlign align;
    } cases[] = {
        {"Alpha:", {421, 165, 185, 15}, TReportAlign::Right},
        {"a", {611, 165, 150, 15}, TReportAlign::Left},
        {"Beta", {421, 182, 185, 12}, TReportAlign::Right},
        {"second:", {421, 198, 185, 10}, TReportAlign::Right},
        {"b", {611, 195, 150, 15}, TReportAlign::Left},
        {"Gamma:", {421, 215, 185, 15}, TReportAlign::Right},
        {"c", {611, 215, 150, 15}, TReportAlign::Left},
        {"Delta", {421, 232, 185, 12}, TReportAlign::Right},
        {"line:", {421, 248, 185, 10}, TReportAlign::Right},
        {"d", {611, 245, 150, 15}, TReportAlign::Left},
        {"Epsilon:", {421, 265, 185, 15}, TReportAlign::Right},
        {"e", {611, 265, 150, 15}, TReportAlign::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TReportText t = textOf(page, c.text);
        EXPECT_EQ(t.Rect, c.rect) << show(t.Rect);
        // Names are 185 wide from x 421, so each right-aligned one ends at 606.
        if (c.align == TReportAlign::Right) {
            EXPECT_EQ(t.Rect.right(), 606) << "names end at L + 190";
        }
        EXPECT_EQ(t.Align, c.align);
    }
}

TEST(ReportPage, SpecificationsAreLaidOutInTheLowerBox)
{
    const TReportPage page = LayoutReport(testsupport::SampleReport(), Version);
    // T = 544; entry 1 has a second line, so entry 2 starts 10 lower.
    EXPECT_EQ(textOf(page, "Rated power:").Rect.top(), 544 + 25);
    // "Stand-by" is the first name line of the second entry, 3 above its base of 544 + 20 + 25,
    // and its value "5W" sits 10 below that base.
    EXPECT_EQ(textOf(page, "Stand-by").Rect.top(), 544 + 20 + 22);
    EXPECT_EQ(textOf(page, "5W").Rect.top(), 544 + 20 + 10 + 25);
    EXPECT_EQ(textOf(page, "Peak").Rect.top(), 544 + 40 + 10 + 22);
    EXPECT_EQ(textOf(page, "300W").Rect.top(), 544 + 40 + 20 + 25);
    // "Body mass" is the tenth entry (9 x 20 down) and follows two two-line entries that add 20
    // between them.
    EXPECT_EQ(textOf(page, "Body mass:").Rect.top(), 544 + 180 + 20 + 25);
}

TEST(ReportPage, ASecondNameLineOfBlanksGivesAOneLineEntry)
{
    const TReportPage blank =
        LayoutReport(withInputs({{"Power", "   ", "5W", ""}, {"Next", "", "n", ""}}), Version);
    const TReportPage twoLines =
        LayoutReport(withInputs({{"Power", "stand-by", "5W", ""}, {"Next", "", "n", ""}}), Version);
    // A second name line of blanks counts as none: the first line gets the colon and the one-line
    // rectangle, and no "   :" text is made.
    EXPECT_EQ(textOf(blank, "Power:").Rect, QRectF(421, 165, 185, 15));
    EXPECT_TRUE(textsOf(blank, "   :").isEmpty());
    // The next entry is at 165 + 20 = 185 here, but at 195 after a real second name line.
    EXPECT_EQ(textOf(blank, "Next:").Rect.top(), 185);
    EXPECT_EQ(textOf(twoLines, "Next:").Rect.top(), 195) << "the same entry ten lower after a two-line name";
}

TEST(ReportPage, AValueOfMoreThanThirtyCharactersGoesIntoTheSmallCentredField)
{
    // Thirty characters is the longest value that stays in the normal 150-wide value field.
    const QString thirty(30, QLatin1Char('x'));
    const QString thirtyOne(31, QLatin1Char('y'));
    const TReportPage page =
        LayoutReport(withInputs({{"Long", "", thirty, ""}, {"Longer", "", thirtyOne, ""}}), Version);
    const TReportText normal = textOf(page, thirty);
    EXPECT_EQ(normal.Rect, QRectF(611, 165, 150, 15));
    EXPECT_EQ(normal.PointSize, 10);
    EXPECT_EQ(normal.Align, TReportAlign::Left);
    EXPECT_TRUE(normal.WordWrap);

    const TReportText small = textOf(page, thirtyOne);
    // The 31-character value gets a 220 x 30 field in 8 point, centred, with its top at the second
    // entry's base of 185.
    EXPECT_EQ(small.Rect.size(), QSizeF(220, 30));
    EXPECT_EQ(small.Rect.top(), 185);
    EXPECT_EQ(small.PointSize, 8);
    EXPECT_EQ(small.Align, TReportAlign::Centre);
    EXPECT_TRUE(small.WordWrap);
    // On the page, in the box it belongs to, past the names' centre.
    EXPECT_EQ(small.Rect.right(), 794);
    EXPECT_GE(small.Rect.left(), 416 + 100);
}

TEST(ReportPage, TheResultTableGrowsByOneRowPerRecord)
{
    // The table is 26 high per record plus 26 for the head row: 4 records give 130, 5 give 156 and
    // 0 give 26.
    const struct {
        int records;
        double height;
    } cases[] = {{4, 130}, {5, 156}, {0, 26}};
    double verdictOfFour = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        TPrintPara p = testsupport::SampleReport();
        p.Results.resize(c.records);
        const TReportPage page = LayoutReport(p, Version);
        EXPECT_TRUE(page.Frames.contains(TReportFrame{QRectF(38, 644, 378, c.height), 1, {}}));
        int rowBoxes = 0;
        for (const TReportFrame& f : page.Frames)
            if (f.Rect.size() == QSizeF(378, 27)) {
                EXPECT_EQ(f.Rect.topLeft(), QPointF(38, 670 + 26 * rowBoxes));
                ++rowBoxes;
            }
        EXPECT_EQ(rowBoxes, c.records);
        // Each column divider runs the table's full height, head row included.
        for (double x : {161, 218, 292, 350, 391})
            EXPECT_TRUE(page.Lines.contains(TReportLine{QLineF(x, 644, x, 644 + c.height), 0, {}})) << x;
        const TReportText verdict = textOf(page, "Suitable");
        // The verdict sits 5 under the table, e.g. at 644 + 130 + 5 = 779 for four records.
        EXPECT_EQ(verdict.Rect.topLeft(), QPointF(43, 644 + c.height + 5));
        if (c.records == 4) verdictOfFour = verdict.Rect.top();
        if (c.records == 5) {
            // One more record moves the verdict down by exactly one row height.
            EXPECT_EQ(verdict.Rect.top() - verdictOfFour, 26);
        }
    }
}

TEST(ReportPage, ResultCellsAndHeadsSitInTheirColumns)
{
    const TReportPage page = LayoutReport(testsupport::SampleReport(), Version);
    const struct {
        QString text;
        QRectF span; // left, top, width; height not compared
    } cases[] = {
        {"Item", {45, 650, 109, 0}}, {"Value", {168, 650, 47, 0}}, {"Allowed", {221, 650, 68, 0}},
        {"Rate", {295, 650, 52, 0}}, {"Unit", {351, 650, 38, 0}},  {"row0", {38, 676, 123, 0}},
        {"v0", {161, 676, 57, 0}},   {"a0", {218, 676, 74, 0}},    {"10%", {292, 676, 58, 0}},
        {"row4", {38, 780, 123, 0}}, {"50%", {292, 780, 58, 0}},
    };
    // Heads sit at 650, 6 under the table top, and are inset in their columns; row cells start at
    // 676 = 670 + 6, row 4 at 676 + 4 x 26 = 780, and a cell spans its column, e.g. 161 to 218
    // gives 57.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TReportText t = textOf(page, c.text);
        EXPECT_EQ(t.Rect.topLeft(), c.span.topLeft()) << show(t.Rect);
        EXPECT_EQ(t.Rect.width(), c.span.width());
        EXPECT_EQ(t.Align, TReportAlign::Centre);
    }
    // The last column reaches the table's right edge.
    const QVector<TReportText> judgements = textsOf(page, "OK");
    // The sample has five result rows, each judged "OK"; the first fills the last column from 391
    // to the table edge at 416, 17 high.
    ASSERT_EQ(judgements.size(), 5);
    EXPECT_EQ(judgements[0].Rect, QRectF(391, 676, 25, 17));
}

TEST(ReportPage, MotionAndTimesFillTheTableUnderTheChart)
{
    QTemporaryDir dir;
    // The file's content is not a bitmap; the test expects the layout to take the chart by its
    // path and to care only that the file exists.
    const QString chart = testsupport::writeFile(dir.path(), "ChartTime.bmp", "BM not really a picture");
    TPrintPara p = testsupport::SampleReport();
    p.ChartFile = chart;
    const TReportPage page = LayoutReport(p, Version);
    const struct {
        QString text;
        QPointF at;
    } cases[] = {
        {"Accel", {42, 491}}, {"3000", {147, 491}},      {"Velocity", {42, 553}}, {"Start  ", {42, 574}},
        {"180", {147, 574}},  {"Push speed", {42, 596}}, {"20", {147, 596}},      {"t1", {261, 491}},
        {"0.13", {348, 491}}, {"Total", {261, 574}},     {"1.68", {348, 574}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(textOf(page, c.text).Rect.topLeft(), c.at);
    }
    // The unit shows in the first two rows, 21 apart at 491 and 512; the rows below are at 553,
    // 574 and 596.
    const QVector<TReportText> units = textsOf(page, "mm/s2");
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].Rect.topLeft(), QPointF(208, 491));
    EXPECT_EQ(units[1].Rect.topLeft(), QPointF(208, 512));
    // The second part of a two-part name is right-aligned in a 40-wide field at x 261.
    const TReportText name2 = textOf(page, "point");
    EXPECT_EQ(name2.Rect.topLeft(), QPointF(261, 596));
    EXPECT_EQ(name2.Rect.width(), 40);
    EXPECT_EQ(name2.Align, TReportAlign::Right);
    EXPECT_EQ(page.Pictures[1].File, chart);

    // Four records leave rows 5 and 6 empty.
    p.Motion.resize(4);
    // With the motion list cut to four records, the texts of rows 5 and 6 are no longer made.
    const TReportPage four = LayoutReport(p, Version);
    EXPECT_TRUE(textsOf(four, "Start  ").isEmpty());
    EXPECT_TRUE(textsOf(four, "point").isEmpty());
    EXPECT_TRUE(textsOf(four, "Push speed").isEmpty());

    // A chart file that is gone leaves the chart area empty.
    p.ChartFile = dir.filePath("gone.bmp");
    // A missing chart file keeps the picture entry but leaves its File empty.
    EXPECT_TRUE(LayoutReport(p, Version).Pictures[1].File.isEmpty());
}

TEST(ReportPage, WithoutAPropertyTitleTheCharacteristicsStayEmpty)
{
    QTemporaryDir dir;
    TPrintPara p = testsupport::SampleReport();
    p.ChartFile = testsupport::writeFile(dir.path(), "ChartTime.bmp", "x");
    // Without a property title, the characteristics label, the table's texts and the chart are all
    // left out, although the chart file exists.
    p.PropertyTitle.clear();
    const TReportPage page = LayoutReport(p, Version);
    for (const QString text : {": ", "Accel", "3000", "t1", "0.13"})
        EXPECT_TRUE(textsOf(page, text).isEmpty()) << text.toStdString();
    ASSERT_EQ(page.Pictures.size(), 2);
    // The chart entry remains, so there are still two pictures, but it has no file.
    EXPECT_TRUE(page.Pictures[1].File.isEmpty());
}

TEST(ReportPage, FillingTwiceShowsOnlyTheSecondRecord)
{
    TPrintPara first = testsupport::SampleReport();
    TPrintPara second = testsupport::SampleReport();
    second.Inputs = {{"Only", "", "one", ""}};
    second.Specs.resize(2);
    second.Results.resize(4);
    second.Verdict = "Unsuitable";
    const TReportPage before = LayoutReport(first, Version);
    // Layout must carry nothing over from an earlier call: the second page lacks the first
    // record's other inputs, specs, fifth result row and verdict.
    const TReportPage after = LayoutReport(second, Version);
    // The same record laid out twice gives equal pages.
    EXPECT_EQ(after, LayoutReport(second, Version));
    EXPECT_TRUE(textsOf(after, "Type:").isEmpty());
    EXPECT_TRUE(textsOf(after, "Lead:").isEmpty());
    EXPECT_TRUE(textsOf(after, "row4").isEmpty());
    EXPECT_TRUE(textsOf(after, "Suitable").isEmpty());
    EXPECT_EQ(textOf(after, "Only:").Rect.top(), 165);
    EXPECT_LT(after.Texts.size(), before.Texts.size());
}

TEST(ReportPage, RemarksAreWrappedAtFiftyCharacters)
{
    const QString crlf = "\r\n";
    const QString a50(50, QLatin1Char('a'));
    const QString b10(10, QLatin1Char('b'));
    const struct {
        const char* what;
        QString in;
        QString out;
    } cases[] = {
        {"empty", "", ""},
        {"fifty characters stay one line", a50, a50},
        {"fifty-one give a line of fifty and one of one", a50 + "z", a50 + crlf + "z"},
        {"a break within the first fifty cuts there", "abc" + crlf + a50 + b10,
         "abc" + crlf + a50 + crlf + b10},
        {"a later break counts from the next piece", a50 + b10 + crlf + "tail",
         a50 + crlf + b10 + crlf + "tail"},
        {"a break starting at character fifty belongs to the first line", QString(49, 'c') + crlf + b10,
         QString(49, 'c') + crlf + b10},
        {"a break starting at fifty-one does not", a50 + crlf + b10, a50 + crlf + crlf + b10},
        {"a short text keeps its breaks", "x" + crlf + "y", "x" + crlf + "y"},
        {"a hundred and one", a50 + a50 + "z", a50 + crlf + a50 + crlf + "z"},
        {"a character of two code units at the fiftieth place moves to the next line",
         QString(49, 'c') + QString::fromUtf8("\xF0\x9F\x94\xA7") + "zz",
         QString(49, 'c') + crlf + QString::fromUtf8("\xF0\x9F\x94\xA7") + "zz"},
    };
    // Lines are cut after 50 code units with CRLF. A CRLF that starts at or before place 50 ends
    // the piece there and counting begins again after it; one at place 51 comes after the inserted
    // break and so gives an empty line. A character of two code units reaching past place 50 is
    // not split but starts the next line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as std::string so gtest prints both texts when they differ.
        EXPECT_EQ(WrapRemarks(c.in).toStdString(), c.out.toStdString());
    }
}

QString unescaped(QString s)
{
    // "&amp;" is replaced last, so an escaped "&amp;lt;" turns into "&lt;" and not into "<".
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    return s.replace("&amp;", "&");
}

TEST(ReportPage, HtmlEscapesEveryTextAndShowsTheModelsTexts)
{
    TPrintPara p = testsupport::SampleReport();
    // Each of these fields holds markup or quotes that must reach the HTML only in escaped form.
    p.Caption = "<script>alert(\"x\")</script>";
    p.User = "Smith & Sons 'Ltd'";
    p.Inputs[0].Value = "<b>bold</b> & more";
    p.Title = "A < B";
    const TReportPage page = LayoutReport(p, Version);
    const QString html = ReportHtml(page);

    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_FALSE(html.contains("<script")) << "no markup of the record gets through";
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"));
    EXPECT_TRUE(html.contains("Smith &amp; Sons &#39;Ltd&#39;"));
    EXPECT_TRUE(html.contains("<title>A &lt; B</title>"));
    // Pictures are referred to by their name plus ".bmp".
    EXPECT_TRUE(html.contains("src=\"QRImage5.bmp\""));
    EXPECT_TRUE(html.contains("src=\"QRImgPos.bmp\""));
    EXPECT_FALSE(html.contains(".jpg"));

    // Every text element, in order, with its place.
    static const QRegularExpression text(
        "<div class=\"t( w)?\" "
        "style=\"left:([0-9.]+)px;top:([0-9.]+)px;width:([0-9.]+)px;[^\"]*\">(.*?)</div>",
        QRegularExpression::DotMatchesEverythingOption);
    // Each match yields left, top, width and the unescaped content; the optional " w" class is
    // matched but not compared, and height is set to 0 because the pattern does not read it.
    QVector<TReportText> found;
    for (auto it = text.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        TReportText t;
        t.Rect = QRectF(m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(), 0);
        t.Text = unescaped(m.captured(5));
        found.append(t);
    }
    // One div per text element in page order, so match i is compared with page.Texts[i].
    ASSERT_EQ(found.size(), page.Texts.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Text, page.Texts[i].Text) << i;
        EXPECT_EQ(found[i].Rect.topLeft(), page.Texts[i].Rect.topLeft()) << i;
        EXPECT_EQ(found[i].Rect.width(), page.Texts[i].Rect.width()) << i;
    }
}

TEST(ReportPage, HtmlLeavesOutPicturesWhoseNameIsNoFileName)
{
    // A page holding nothing but pictures, each with an empty File.
    TReportPage page;
    for (const char* name : {"../up", "a/b", "", "ok_name-1"})
        page.Pictures.append({QRectF(0, 0, 10, 10), name, QString()});
    const QString html = ReportHtml(page);
    // Only "ok_name-1" gets an img: the names with "..", a slash, or nothing at all are dropped;
    // "x.y" and "a b" are checked only through IsPlainReportName.
    EXPECT_TRUE(html.contains("src=\"ok_name-1.bmp\""));
    EXPECT_EQ(html.count("<img"), 1);
    for (const char* name : {"../up", "a/b", "", "ok_name-1", "x.y", "a b"})
        EXPECT_EQ(IsPlainReportName(name), QString(name) == "ok_name-1") << name;
}

} // namespace

// The gripper hands over a list of fixed length, filled from the top: the
// places left empty write nothing, and the entries keep their places.
TEST(ReportPage, EmptyListPlacesWriteNothing)
{
    sizing::TPrintPara p = testsupport::SampleReport();
    // The two default entries stand for the list's empty places.
    p.Inputs = {{"Stroke", "", "2.0mm", ""}, {}, {}};
    const sizing::TReportPage page = sizing::LayoutReport(p, "1.0");
    int colons = 0;
    for (const sizing::TReportText& t : page.Texts)
        if (t.Text == ":") ++colons;
    // An empty place would show as ":" from its empty name plus the colon, so none is expected.
    EXPECT_EQ(colons, 0);
    const auto stroke = std::find_if(page.Texts.begin(), page.Texts.end(),
                                     [](const sizing::TReportText& t) { return t.Text == "Stroke:"; });
    ASSERT_NE(stroke, page.Texts.end());
    // "Stroke" keeps the first place, 25 under the inputs box top at 140.
    EXPECT_DOUBLE_EQ(stroke->Rect.top(), 140 + 25);
}
