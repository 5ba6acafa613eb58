/*
 * Checks the report renderer against the page model it draws. A global test environment creates a
 * headless QGuiApplication before any test runs, so painting has fonts. Each test either lays out
 * the sample report or builds a TReportPage by hand, then renders it to an image, a PDF file or an
 * HTML folder and probes the result. Image checks count pixels near a colour, or darker than
 * mid-grey, inside chosen rectangles. PDF checks run pdftotext and pdfimages and are skipped when
 * those tools are absent. Failure cases check that a refused write returns an error and leaves the
 * temporary folder exactly as it was.
 */
#include "render/ChartPainter.h"
#include "render/ReportFiles.h"
#include "render/ReportPainter.h"
#include "sizing/report/ReportPage.h"
#include "support/ReportSample.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace render;
using sizing::TReportPage;

namespace {

// Painting needs fonts, hence an application object; no window is opened.
class GuiEnvironment : public ::testing::Environment {
  public:
    // Runs once before the first test and creates the application that every painting test depends
    // on.
    void SetUp() override
    {
        // A platform already chosen by the caller is kept; only an unset variable falls back to
        // offscreen, so no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt requires argc and argv to stay valid for the whole life of the application object, so
        // they are static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "voxa-render-test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroys the application before Google Test tears down, while the objects it still refers to
    // are alive.
    void TearDown() override { m_app.reset(); }

  private:
    std::unique_ptr<QGuiApplication> m_app;
};
// Registering through a namespace-scope initializer adds the environment during static
// initialisation, before main runs the tests; Google Test takes ownership of the object.
const auto* const env = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// The program version passed to every LayoutReport call.
const QString Version = "1.0.3";

// Lists hidden entries too, sorted by name, so a leftover temporary or dot file from a failed
// write makes the list comparisons fail.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// An unreadable or missing file gives an empty array instead of an error.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pixels of image within rect whose colour is within 60 of colour in each channel.
int pixelsNear(const QImage& image, const QRect& rect, QColor colour)
{
    // The rectangle is clipped to the image first, so a rectangle that reaches past the picture's
    // edge only counts pixels that exist.
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel must differ by strictly less than 60, so anti-aliased edges blended
            // towards white fall out of the count.
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

// Counts pixels whose grey value is below 128 inside the clipped rectangle; text and frames are
// found this way whatever their exact colour.
int darkPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

// An image of one colour, saved to disk as a chart or picture file so its pixels are easy to find
// again.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Two curves on separate vertical axes: blue speed on the left, thin, and red position on the
// right, thicker. Their distinct colours let the chart tests count each curve on its own.
TChartDescription motion()
{
    TChartDescription d;
    d.Series = {{"Speed", {{0, 0}, {0.1, 300}, {0.4, 300}, {0.5, 0}}, Qt::blue, 1.5, TChartSide::Left},
                {"Position", {{0, 0}, {0.25, 50}, {0.5, 100}}, Qt::red, 3, TChartSide::Right}};
    d.Left = {{330, 110}, "Speed (mm/s)", Qt::black};
    d.Right = {{120, 30}, "Position (mm)", Qt::black};
    d.Bottom = {{0.6, 0.2}, "Time (s)", Qt::black};
    return d;
}

// Lays out the sample report with a 100 x 50 red chart file and checks the painted A4 page region
// by region.
TEST(ReportRender, APaintedPageShowsItsTextsFramesAndPictures)
{
    QTemporaryDir dir;
    const QString chart = dir.filePath("ChartTime.png");
    ASSERT_TRUE(solid({100, 50}, Qt::red).save(chart));
    sizing::TPrintPara p = testsupport::SampleReport();
    p.ChartFile = chart;
    const QImage page = ReportPageImage(sizing::LayoutReport(p, Version));
    // The page image must be 794 x 1123 pixels, the size the rectangles below are measured in.
    ASSERT_EQ(page.size(), QSize(794, 1123));

    EXPECT_GT(darkPixels(page, QRect(169, 57, 150, 20)), 50) << "the title";
    EXPECT_GT(darkPixels(page, QRect(48, 1088, 30, 17)), 20) << "the footer";
    // The strip is 2 x 400 = 800 pixels, so more than 700 dark ones means the frame covers the
    // box's left edge along almost all of this strip.
    EXPECT_GT(darkPixels(page, QRect(37, 140, 2, 400)), 700)
        << "the left box's 2-unit frame, centred on its edge";
    // A region inside the inputs box, below its list of rows, must be entirely empty.
    EXPECT_EQ(darkPixels(page, QRect(430, 480, 300, 50)), 0) << "the inputs box below its list";
    // The chart picture at its own size, centred in its place; the logo in the header.
    EXPECT_EQ(pixelsNear(page, QRect(59, 291, 324, 194), Qt::red), 100 * 50);
    // The chart keeps its 100 x 50 size and is centred in its 324 x 194 place at (59, 291): x = 59
    // + 162 - 50 = 171 and y = 291 + 97 - 25 = 363. Both counts equal 5000, so the place holds no
    // red outside the picture.
    EXPECT_EQ(pixelsNear(page, QRect(171, 363, 100, 50), Qt::red), 100 * 50);
    // The header's logo area must contain a good number of pixels in the logo colour.
    EXPECT_GT(pixelsNear(page, QRect(39, 38, 130, 42), QColor(0x1f, 0x4e, 0x8c)), 300);
}

// The file is 648 x 388, exactly twice the place, so it must shrink by half to fit.
TEST(ReportRender, APictureLargerThanItsPlaceIsScaledDownToFit)
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.png");
    ASSERT_TRUE(solid({648, 388}, Qt::red).save(big));
    TReportPage page;
    // A page holding only this one picture, so any red found anywhere comes from it.
    page.Pictures.append({QRectF(59, 291, 324, 194), "QRImgPos", big});
    const QImage drawn = ReportPageImage(page);
    // Slightly fewer than 324 x 194 pixels are required, which allows for blended pixels along the
    // scaled edges.
    EXPECT_GT(pixelsNear(drawn, QRect(59, 291, 324, 194), Qt::red), 320 * 190);
    QImage outside = drawn;
    // The place is painted over in white on a copy; any red that remains must have been drawn
    // outside the place.
    QPainter(&outside).fillRect(QRect(59, 291, 324, 194), Qt::white);
    EXPECT_EQ(pixelsNear(outside, outside.rect(), Qt::red), 0);
}

// Each size must give an image of exactly that size, with at least a quarter of its width in
// pixels for each curve. The blue count is the speed curve and the red count is the position
// curve.
TEST(ReportRender, AChartPictureHasItsSizeAndItsCurvesInsideIt)
{
    for (const QSize size : {QSize(324, 194), QSize(648, 388), QSize(800, 200)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const QImage picture = ChartPicture(motion(), size);
        ASSERT_EQ(picture.size(), size);
        EXPECT_GT(pixelsNear(picture, picture.rect(), Qt::red), size.width() / 4) << "the position curve";
        EXPECT_GT(pixelsNear(picture, picture.rect(), Qt::blue), size.width() / 4) << "the speed curve";
    }
    // A zero width gives a null image instead of a picture.
    EXPECT_TRUE(ChartPicture(motion(), QSize(0, 100)).isNull());

    // A curve beyond its axis is cut at the plot's edge, never drawn over the titles.
    TChartDescription high = motion();
    // The position curve rises to 10000, far above its axis, so unclipped it would run off the top
    // of the plot.
    high.Series[1].Points = {{0, 0}, {0.3, 10000}, {0.6, 10000}};
    const QImage clipped = ChartPicture(high, {324, 194});
    // The top two rows must have no red at all: the curve is cut at the plot's edge and does not
    // reach the title area.
    EXPECT_EQ(pixelsNear(clipped, QRect(0, 0, 324, 2), Qt::red), 0);

    // Drawn into part of a larger picture, the chart stays inside it.
    QImage sheet = solid({600, 400}, Qt::white);
    const QRect target(100, 150, 324, 194);
    {
        QPainter painter(&sheet);
        // Paints into a 324 x 194 target inside a 600 x 400 white sheet through a caller's
        // painter.
        PaintChart(painter, motion(), target);
    }
    EXPECT_GT(pixelsNear(sheet, target, Qt::red), target.width() / 4);
    QImage outside = sheet;
    QPainter(&outside).fillRect(target, Qt::white);
    // Every pixel outside the target must still be white, so the chart draws nothing beyond the
    // rectangle it was given.
    EXPECT_EQ(pixelsNear(outside, outside.rect(), Qt::white), outside.width() * outside.height());
}

// Each scale makes the number of ticks huge, undefined or negative. Drawing must still finish
// within 2 seconds and give an image of the requested size.
TEST(ReportRender, AnAxisWithTooManyTicksIsDrawnInTime)
{
    const struct {
        const char* what;
        sizing::TAxis scale;
    } cases[] = {{"a tiny increment", {1e9, 1e-9}},
                 {"no increment", {10, 0}},
                 {"a negative maximum", {-5, 1}},
                 {"not a number", {std::numeric_limits<double>::quiet_NaN(), 1}},
                 {"infinite", {std::numeric_limits<double>::infinity(), 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TChartDescription d = motion();
        d.Bottom.Scale = c.scale;
        d.Left.Scale = c.scale;
        const auto start = std::chrono::steady_clock::now();
        const QImage picture = ChartPicture(d, {324, 194});
        // Measured with the steady clock, so a change of the wall clock during the run cannot
        // affect the limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(picture.size(), QSize(324, 194));
    }
}

// One word found by pdftotext and its box, already converted from points.
struct TPdfWord {
    QString text;
    QRectF box; // in page units
};

// The words of a one-page PDF with their boxes, by pdftotext -bbox, turned from
// points into page units of the A4 report page.
QVector<TPdfWord> pdfWords(const QString& pdf)
{
    // Runs the external pdftotext tool and reads its bbox output, which pdftotext writes to
    // standard output when the output file is "-".
    QProcess run;
    run.start("pdftotext", {"-bbox", pdf, "-"});
    // A timeout after 30 s or a non-zero exit gives an empty list, which the caller's non-empty
    // check then reports.
    if (!run.waitForFinished(30000) || run.exitCode() != 0) return {};
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    // Converts points to page units. A4 of 595.2756 x 841.8898 points is 793.70 x 1122.52 at 96
    // per inch, so the fit scales are about 0.99962 and 0.99957. The smaller scale wins, so one
    // point is about 1.3339 page units.
    const double units = 96.0 / 72.0 / std::min(595.2756 * 96 / 72 / 794, 841.8898 * 96 / 72 / 1123);
    QVector<TPdfWord> words;
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only the &amp; entity is turned back into "&"; any other entity in a word stays as
        // pdftotext wrote it.
        words.append({m.captured(5).replace("&amp;", "&"),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * units,
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * units)});
    }
    return words;
}

// Both tools are needed: pdftotext for the text tests and pdfimages for the picture test.
bool havePdfTools()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdfimages").isEmpty();
}

// Writes the sample report as a PDF and checks that chosen words stand where the page model's text
// rectangles put them, within 3 units.
TEST(ReportRender, PdfTextsStandWhereThePageModelHasThem)
{
    if (!havePdfTools()) GTEST_SKIP() << "pdftotext and pdfimages (poppler-utils) are not installed";
    QTemporaryDir dir;
    const TReportPage page = sizing::LayoutReport(testsupport::SampleReport(), Version);
    const QString file = dir.filePath("report.pdf");
    const TRenderResult written = WriteReportPdf(page, file);
    ASSERT_TRUE(written.has_value()) << written.error().toStdString();
    // The folder must hold only the PDF afterwards, with no temporary files left next to it.
    EXPECT_EQ(entries(dir.path()), QStringList{"report.pdf"});

    const QVector<TPdfWord> words = pdfWords(file);
    ASSERT_FALSE(words.isEmpty());
    // Single words of the page, each compared at the edge its text is aligned to.
    const QString cases[] = {
        "Title:", "User:", "Date:", "Device", "KRT-2",    "KRV",  "Type:", "in0",  "Motor", "in13",   "Accel",
        "3000",   "t1",    "row0",  "row4",   "Suitable", "Peak", "Lead:", "10mm", "Item",  "Allowed"};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        QVector<sizing::TReportText> model;
        for (const sizing::TReportText& t : page.Texts)
            if (t.Text.trimmed().split(' ').contains(text)) model.append(t);
        ASSERT_EQ(model.size(), 1);
        const sizing::TReportText& t = model[0];
        QVector<TPdfWord> found;
        for (const TPdfWord& w : words)
            if (w.text == text) found.append(w);
        ASSERT_EQ(found.size(), 1);
        const QRectF box = found[0].box;
        constexpr double Tolerance = 3;
        // The top edge is compared for every word, whatever its alignment.
        EXPECT_NEAR(box.top(), t.Rect.top(), Tolerance);
        const bool oneWord = t.Text.trimmed() == text;
        const double size = t.PointSize * 96 / 72;
        // Only the edge the text is aligned to can be checked. The left edge is compared only when
        // the text begins with the word.
        if (t.Align == sizing::TReportAlign::Left && t.Text.startsWith(text)) {
            EXPECT_NEAR(box.left(), t.Rect.left(), Tolerance);
        }
        else if (t.Align == sizing::TReportAlign::Right && t.Text.trimmed().endsWith(text)) {
            // "Name: " ends with its blank at the edge; a blank of the sans face is 0.278 em.
            const double blank = t.Text.endsWith(' ') ? 0.278 * size : 0;
            EXPECT_NEAR(box.right(), t.Rect.right() - blank, Tolerance);
        }
        else if (t.Align == sizing::TReportAlign::Centre && oneWord) {
            // A centred text is checked only when it is this word alone; with several words, the
            // word's own centre is not the rectangle's centre.
            EXPECT_NEAR(box.center().x(), t.Rect.center().x(), Tolerance);
        }
        // pdftotext boxes a word from its font's ascent to its descent: about 1.34 em.
        EXPECT_GT(box.height(), 1.1 * size) << "set at its point size";
        EXPECT_LT(box.height(), 1.5 * size) << "set at its point size";
    }
}

// Saves a 648 x 388 chart, lays the report out with it and lists the PDF's images with pdfimages.
TEST(ReportRender, ThePdfHoldsTheChartAtItsOwnResolution)
{
    if (!havePdfTools()) GTEST_SKIP() << "pdftotext and pdfimages (poppler-utils) are not installed";
    QTemporaryDir dir;
    const QString chart = dir.filePath("ChartTime.png");
    // The chart is twice the size of its place on the page, so a resampled copy in the PDF would
    // show up as a different size.
    ASSERT_TRUE(ChartPicture(motion(), {648, 388}).save(chart));
    sizing::TPrintPara p = testsupport::SampleReport();
    p.ChartFile = chart;
    const QString file = dir.filePath("report.pdf");
    ASSERT_TRUE(WriteReportPdf(sizing::LayoutReport(p, Version), file).has_value());
    QProcess run;
    run.start("pdfimages", {"-list", file});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString list = QString::fromUtf8(run.readAllStandardOutput());
    // Matches the rows of the pdfimages list that belong to page 1 and are of type image, and
    // captures each one's width and height.
    static const QRegularExpression image("^\\s*1\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)",
                                          QRegularExpression::MultilineOption);
    QStringList sizes;
    for (auto it = image.globalMatch(list); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(m.captured(1) + "x" + m.captured(2));
    }
    // The chart must be embedded at its full 648 x 388 pixels, not reduced to the size of its
    // place.
    EXPECT_TRUE(sizes.contains("648x388")) << list.toStdString();
}

// Tests run as root, for whom every folder is writable: a path under a regular
// file is one that nobody can make.
TEST(ReportRender, APdfThatCannotBeWrittenLeavesNothing)
{
    // A regular file, so paths below it cannot be made; the second file stands in as an older
    // report that must survive the failed writes.
    QTemporaryDir dir;
    const QString plain = testsupport::writeFile(dir.path(), "plain.txt", "a file, not a folder");
    const QString kept = testsupport::writeFile(dir.path(), "kept.pdf", "the old report");
    const TReportPage page = sizing::LayoutReport(testsupport::SampleReport(), Version);
    TReportPage noSize = page;
    // A page with a zero size cannot be printed, so writing it over kept.pdf must fail without
    // touching the old file.
    noSize.Size = {0, 0};
    const struct {
        const char* what;
        TReportPage page;
        QString file;
    } cases[] = {{"a folder under a regular file", page, plain + "/sub/report.pdf"},
                 {"a file under a regular file", page, plain + "/report.pdf"},
                 {"a folder in place of the file", page, dir.path()},
                 {"a page without a size, over a report", noSize, kept}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TRenderResult written = WriteReportPdf(c.page, c.file);
        ASSERT_FALSE(written.has_value());
        // The error must contain the target path in the platform's native separators.
        EXPECT_TRUE(written.error().contains(QDir::toNativeSeparators(c.file)))
            << written.error().toStdString();
    }
    // After all four failures, the folder holds only the two files it started with, and both keep
    // their contents.
    EXPECT_EQ(entries(dir.path()), (QStringList{"kept.pdf", "plain.txt"}));
    EXPECT_EQ(readAll(kept), "the old report");
    EXPECT_EQ(readAll(plain), "a file, not a folder");
}

// The chart is 324 x 194 red, and the caption holds markup and an ampersand that must reach the
// HTML escaped.
TEST(ReportRender, HtmlExportWritesThePageAndItsTwoBitmaps)
{
    QTemporaryDir dir;
    const QString chart = dir.filePath("ChartTime.png");
    ASSERT_TRUE(solid({324, 194}, Qt::red).save(chart));
    sizing::TPrintPara p = testsupport::SampleReport();
    p.ChartFile = chart;
    p.Caption = "<script>x</script> & more";
    const TReportPage page = sizing::LayoutReport(p, Version);
    const QString folder = dir.filePath("export");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Stale .jpg pictures and a longer older page are already in the export folder.
    testsupport::writeFile(folder, "QRImage5.jpg", "stale");
    testsupport::writeFile(folder, "QRImgPos.jpg", "stale");
    testsupport::writeFile(folder, "report.html", "an older export, longer than nothing");

    const TRenderResult written = WriteReportHtml(page, folder, "report");
    ASSERT_TRUE(written.has_value()) << written.error().toStdString();
    // The stale .jpg files are gone and the two pictures are written as .bmp next to the page
    // named after the given name.
    EXPECT_EQ(entries(folder), (QStringList{"QRImage5.bmp", "QRImgPos.bmp", "report.html"}));
    const QByteArray html = readAll(QDir(folder).filePath("report.html"));
    // The file must equal ReportHtml byte for byte; since the old file was longer, a leftover tail
    // from it would break the equality.
    EXPECT_EQ(html, sizing::ReportHtml(page).toUtf8());
    EXPECT_TRUE(html.contains("&lt;script&gt;x&lt;/script&gt; &amp; more"));

    const QImage logo(QDir(folder).filePath("QRImage5.bmp"), "BMP");
    // The logo bitmap is 130 x 42 and must contain the logo colour, so it is actually drawn and
    // not left blank.
    ASSERT_EQ(logo.size(), QSize(130, 42));
    EXPECT_GT(pixelsNear(logo, logo.rect(), QColor(0x1f, 0x4e, 0x8c)), 300) << "the logo is drawn";
    const QImage bmp(QDir(folder).filePath("QRImgPos.bmp"), "BMP");
    ASSERT_EQ(bmp.size(), QSize(324, 194));
    // The chart bitmap keeps its 324 x 194 size and is all red.
    EXPECT_EQ(pixelsNear(bmp, bmp.rect(), Qt::red), 324 * 194);
}

TEST(ReportRender, HtmlExportWithoutAChartWritesAnEmptyChartBitmap)
{
    QTemporaryDir dir;
    const TReportPage page = sizing::LayoutReport(testsupport::SampleReport(), Version);
    // A folder that is missing is made, one level.
    const QString folder = dir.filePath("new");
    ASSERT_TRUE(WriteReportHtml(page, folder, "r").has_value());
    EXPECT_EQ(entries(folder), (QStringList{"QRImage5.bmp", "QRImgPos.bmp", "r.html"}));
    const QImage bmp(QDir(folder).filePath("QRImgPos.bmp"), "BMP");
    ASSERT_EQ(bmp.size(), QSize(324, 194));
    // With no chart file, the bitmap still has the size of the chart's place but is entirely
    // white.
    EXPECT_EQ(pixelsNear(bmp, bmp.rect(), Qt::white), 324 * 194);
}

// Each case gives a bad folder or a bad name. Every write must fail with a non-empty message and
// create nothing.
TEST(ReportRender, HtmlExportThatCannotBeWrittenLeavesNothing)
{
    QTemporaryDir dir;
    const QString plain = testsupport::writeFile(dir.path(), "plain.txt", "a file, not a folder");
    const QString folder = dir.filePath("out");
    ASSERT_TRUE(QDir().mkdir(folder));
    const TReportPage page = sizing::LayoutReport(testsupport::SampleReport(), Version);
    const struct {
        const char* what;
        QString folder;
        QString name;
    } cases[] = {
        {"a folder under a regular file", plain + "/sub", "report"},
        {"a regular file as the folder", plain, "report"},
        {"two missing levels", dir.filePath("a/b"), "report"},
        {"no folder", "", "report"},
        {"a name that climbs out", folder, "../report"},
        {"a name with a separator", folder, "sub/report"},
        {"a name with a backslash", folder, "sub\\report"},
        {"an empty name", folder, ""},
        {"a name of dots", folder, ".."},
        {"a name with a line break", folder, "re\nport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TRenderResult written = WriteReportHtml(page, c.folder, c.name);
        ASSERT_FALSE(written.has_value());
        EXPECT_FALSE(written.error().isEmpty());
    }
    // Nothing is created beside the fixtures, not even the missing "a" of "a/b".
    EXPECT_EQ(entries(dir.path()), (QStringList{"out", "plain.txt"}));
    // No name that climbs out or carries separators leaves a file in the valid folder, and no
    // partial export is left there either.
    EXPECT_TRUE(entries(folder).isEmpty());
    EXPECT_EQ(readAll(plain), "a file, not a folder");
}

} // namespace
