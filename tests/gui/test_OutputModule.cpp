/*
 * Tests the chart, picture, PDF, preview and print services of the output module, which is found
 * through the program folder and loaded at run time. Charts are checked by finding the QChart in a
 * view's scene and reading the Qt properties of its axes, series and legend by class name.
 * Pictures are checked by counting pixels near a colour, and PDFs by scanning the file's bytes for
 * page objects and the first media box. Dialog tests answer the modal window from a polling timer,
 * and object counts come from Qt's debugging hooks.
 */
#include "gui/core/OutputModule.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/ReportSample.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <unordered_set>

// The hooks Qt keeps for debugging tools: entries 3 and 4 are called with every
// QObject made and destroyed.
QT_BEGIN_NAMESPACE
extern Q_DECL_IMPORT quintptr qtHookData[];
QT_END_NAMESPACE

using namespace gui;

// This test program does not link the output module: it loads it as VOXA does,
// and reads what a chart shows through the properties of its Qt Charts objects.

namespace {

// Registered during static initialisation so that gtest sets the environment up before any test
// runs; gtest owns the object from then on.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// True only if the library is already in the process: RTLD_NOLOAD never loads it, and the dlclose
// drops the reference the successful dlopen took.
bool loaded(const char* library)
{
    void* h = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

constexpr const char* ModuleLibraries[] = {"libQt6Charts.so.6", "libQt6PrintSupport.so.6"};

// The program folder has to be set first, because that is where the module's library is looked up;
// later calls return the module already loaded.
TOutputModule* module()
{
    sizing::SetProgramFolder(testsupport::programDir());
    return OutputModule();
}

TChartSeries series(const char* name, QVector<QPointF> points, QColor colour, double width, TChartSide side)
{
    return {name, std::move(points), colour, width, side};
}

// Speed up to 300 mm/s and back over 0.5 s; position up to 100 mm.
TChartDescription motion()
{
    TChartDescription d;
    d.Series = {series("Speed", {{0, 0}, {0.1, 300}, {0.4, 300}, {0.5, 0}}, Qt::blue, 1.5, TChartSide::Left),
                series("Position", {{0, 0}, {0.25, 50}, {0.5, 100}}, Qt::red, 3, TChartSide::Right)};
    d.Left = {{330, 110}, "Speed (mm/s)", Qt::blue};
    d.Right = {{120, 30}, "Position (mm)", Qt::red};
    d.Bottom = {{0.6, 0.2}, "Time (s)", Qt::black};
    return d;
}

// Three curves on the left axis only, a chart title and a legend.
TChartDescription forces()
{
    TChartDescription d;
    d.Title = "Forces";
    d.Series = {series("Fx", {{0, 1}, {10, 2}}, Qt::darkGreen, 1, TChartSide::Left),
                series("Fy", {{0, 2}, {10, 3}}, Qt::magenta, 2, TChartSide::Left),
                series("Fz", {{0, 3}, {10, 4}}, Qt::darkCyan, 1, TChartSide::Left)};
    d.Left = {{5, 1}, "Force (N)", Qt::darkGreen};
    d.Right = {{}, "", Qt::black, false};
    d.Bottom = {{20, 4}, "Distance (mm)", Qt::black};
    d.Legend = true;
    return d;
}

// d with black axes, so that only the curves have the curves' colours.
TChartDescription blackAxes(TChartDescription d)
{
    // Covers all three axes, including a hidden one, so that no axis label or title can add
    // curve-coloured pixels.
    for (TChartAxis* a : {&d.Left, &d.Right, &d.Bottom})
        a->Colour = Qt::black;
    return d;
}

// The QObjects made while it lives and not destroyed yet, so that objects of
// the module, whose classes this program does not link, can be counted.
class LiveObjects {
  public:
    // Clears the set, so only objects made after construction are counted, and swaps in this
    // class's callbacks while keeping the previous hook values to put back.
    LiveObjects()
    {
        std::lock_guard lock(mutex());
        objects().clear();
        m_added = std::exchange(qtHookData[AddHook], reinterpret_cast<quintptr>(&added));
        m_removed = std::exchange(qtHookData[RemoveHook], reinterpret_cast<quintptr>(&removed));
    }
    // Restores both saved hook values, so the callbacks stop before the static set would otherwise
    // keep growing.
    ~LiveObjects()
    {
        std::lock_guard lock(mutex());
        qtHookData[AddHook] = m_added;
        qtHookData[RemoveHook] = m_removed;
    }
    // Entry 1 holds how many hook entries exist; the add and remove hooks are usable only if the
    // table reaches past entry 4.
    static bool available() { return qtHookData[1] > RemoveHook; } // the hook table's size
    // Matches by class name with inherits, so subclasses count too; e.g. count("QAbstractAxis")
    // also counts each QValueAxis.
    int count(const char* className) const
    {
        std::lock_guard lock(mutex());
        int n = 0;
        for (QObject* o : objects())
            if (o->inherits(className)) ++n;
        return n;
    }

  private:
    static constexpr int AddHook = 3;
    static constexpr int RemoveHook = 4;
    // A function-local static, so the mutex exists before the first hook call, whatever order
    // static objects are built in.
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::unordered_set<QObject*>& objects()
    {
        static std::unordered_set<QObject*> set;
        return set;
    }
    // Called by Qt for each QObject constructed, possibly from any thread, hence the lock.
    static void added(QObject* o)
    {
        std::lock_guard lock(mutex());
        objects().insert(o);
    }
    static void removed(QObject* o)
    {
        std::lock_guard lock(mutex());
        objects().erase(o);
    }
    quintptr m_added = 0;
    quintptr m_removed = 0;
};

QObject* chartOf(TTimeChart* chart)
{
    // The chart is not a child of the view but an item of its scene, so it is searched for there,
    // by class name, because this program does not link Qt Charts.
    auto* view = qobject_cast<QGraphicsView*>(chart->View());
    if (!view || !view->scene()) return nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsObject* o = item->toGraphicsObject(); o && o->inherits("QChart")) return o;
    return nullptr;
}

QList<QObject*> objectsOf(TTimeChart* chart, const char* className)
{
    QList<QObject*> found;
    // The axes and series are QObject children of the chart, so a recursive findChildren reaches
    // them; a view without a chart yields an empty list.
    if (QObject* c = chartOf(chart))
        for (QObject* o : c->findChildren<QObject*>())
            if (o->inherits(className)) found.append(o);
    return found;
}

QObject* axisOf(TTimeChart* chart, Qt::Alignment side)
{
    // Axes are told apart only by their alignment property, so at most one axis per side is
    // expected.
    for (QObject* axis : objectsOf(chart, "QValueAxis"))
        if (axis->property("alignment").value<Qt::Alignment>() == side) return axis;
    return nullptr;
}

QGraphicsObject* legendOf(TTimeChart* chart)
{
    // Searches the scene the same way as chartOf, since the legend is a separate graphics object
    // in the scene.
    auto* view = qobject_cast<QGraphicsView*>(chart->View());
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsObject* o = item->toGraphicsObject(); o && o->inherits("QLegend")) return o;
    return nullptr;
}

bool legendVisible(TTimeChart* chart)
{
    QGraphicsObject* legend = legendOf(chart);
    return legend && legend->isVisible();
}

// What the chart shows of description, compared field by field.
void expectShows(TTimeChart* chart, const TChartDescription& d)
{
    QObject* c = chartOf(chart);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->property("title").toString(), d.Title);
    EXPECT_EQ(legendVisible(chart), d.Legend);

    // Asserting the count first catches curves left over from an earlier description; each
    // expected series is then found by name, so the order of children does not matter.
    const QList<QObject*> shown = objectsOf(chart, "QLineSeries");
    ASSERT_EQ(shown.size(), d.Series.size());
    for (const TChartSeries& s : d.Series) {
        SCOPED_TRACE(s.Name.toStdString());
        const auto same =
            std::ranges::find_if(shown, [&](QObject* o) { return o->property("name").toString() == s.Name; });
        ASSERT_NE(same, shown.end());
        EXPECT_EQ((*same)->property("color").value<QColor>(), s.Colour);
    }

    const struct {
        const char* what;
        Qt::Alignment side;
        const TChartAxis* axis;
    } axes[] = {{"left", Qt::AlignLeft, &d.Left},
                {"right", Qt::AlignRight, &d.Right},
                {"bottom", Qt::AlignBottom, &d.Bottom}};
    for (const auto& a : axes) {
        SCOPED_TRACE(a.what);
        QObject* axis = axisOf(chart, a.side);
        ASSERT_NE(axis, nullptr);
        // A scale is usable only if both its maximum and increment are positive; e.g. a scale of
        // {10, 0} has no increment, so the axis must show 0 to 1 with a tick every 1.
        const bool usable = a.axis->Scale.Max > 0 && a.axis->Scale.Increment > 0;
        EXPECT_DOUBLE_EQ(axis->property("min").toDouble(), 0);
        EXPECT_DOUBLE_EQ(axis->property("max").toDouble(), usable ? a.axis->Scale.Max : 1);
        EXPECT_DOUBLE_EQ(axis->property("tickInterval").toDouble(), usable ? a.axis->Scale.Increment : 1);
        EXPECT_DOUBLE_EQ(axis->property("tickAnchor").toDouble(), 0);
        // QValueAxis::TicksDynamic: a tick every interval, not a fixed count of them.
        EXPECT_EQ(axis->property("tickType").toInt(), 0);
        EXPECT_EQ(axis->property("titleText").toString(), a.axis->Title);
        EXPECT_EQ(axis->property("labelsColor").value<QColor>(), a.axis->Colour);
        EXPECT_EQ(axis->property("visible").toBool(), a.axis->Visible);
    }
}

// Counts pixels whose red, green and blue each differ by less than 60 from colour, so anti-aliased
// curve edges still count; e.g. (220, 30, 20) is near Qt::red, (180, 0, 0) is not.
int pixelsNear(const QImage& image, const QRect& area, QColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

// Pages that note which of them were painted.
struct TPaintLog {
    QList<int> painted;
    // The default size is the report's A4 page; painted records indices in call order, and the
    // lambda captures this, so the log must outlive every use of the returned source.
    TPageSource pages(int count, QSizeF size = {794, 1123})
    {
        TPageSource p;
        p.PageCount = count;
        p.PageSize = size;
        p.PaintPage = [this](QPainter& painter, int index) {
            painted.append(index);
            // Draws a frame and a page label so that each page has visible content.
            painter.drawRect(QRectF(38, 38, 718, 45));
            painter.drawText(QPointF(46, 60), QStringLiteral("Page %1").arg(index + 1));
        };
        return p;
    }
};

QByteArray readAll(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened reads as empty, which fails later checks rather than crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pdfPages(const QByteArray& pdf)
{
    // The [^s] excludes the /Pages tree node, so only leaf page objects are counted.
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// The size of the first page, in points.
QSizeF pdfPageSize(const QByteArray& pdf)
{
    // Only a media box starting at 0 0 matches, and only the first one is read; no match gives an
    // empty size, which fails the size checks.
    const auto m = QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]")
                       .match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Runs action while the modal dialog it opens is answered by answer(dialog).
template <typename Action>
auto withDialog(Action action, const std::function<void(QWidget*)>& answer, QString* seen)
{
    // The timer polls every 20 ms from inside the modal loop that action() runs; without it
    // action() would block forever waiting for an answer.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *seen = QString::fromLatin1(w->metaObject()->className());
            // Stopped before answering, so a dialog that closes later is answered only once.
            timer->stop();
            answer(w);
        }
    });
    timer->start();
    return action();
}

} // namespace

TEST(OutputModule, ChartsComeWithTheModuleOnly)
{
    // Holds only while nothing in the process has loaded the module, since a loaded library stays;
    // this is the first test in the file.
    for (const char* library : ModuleLibraries)
        EXPECT_FALSE(loaded(library)) << "the screens alone must not need " << library;
    sizing::SetProgramFolder(testsupport::programDir());
    QString why;
    TOutputModule* output = OutputModule(&why);
    ASSERT_NE(output, nullptr) << why.toStdString();
    for (const char* library : ModuleLibraries)
        EXPECT_TRUE(loaded(library)) << library;
    // A second call must return the same module rather than load it again.
    EXPECT_EQ(OutputModule(), output) << "loaded once";

    QWidget page;
    TTimeChart* chart = output->CreateChart(&page, "ChartTime", motion());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->View()->parent(), &page);
    EXPECT_EQ(chart->View()->objectName(), "ChartTime");
    // The screens find the chart behind a plain widget, as the translation does.
    EXPECT_EQ(qobject_cast<TTimeChart*>(chart->View()), chart);
    chart->SetAxisTitle(Qt::AlignRight, "Weg (mm)");
    EXPECT_EQ(chart->AxisTitle(Qt::AlignRight), "Weg (mm)");
    // Changing the right title must leave the left one as the description set it.
    EXPECT_EQ(chart->AxisTitle(Qt::AlignLeft), "Speed (mm/s)");
}

// Each chart view and each chart picture leaves no chart object behind.
TEST(OutputModule, ChartsAndPicturesLeaveNoChartBehind)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(LiveObjects::available());
    // Created after the module is loaded, so only objects made by the charts below are counted.
    const LiveObjects live;
    {
        QWidget page;
        for (const TChartDescription& d : {motion(), forces(), motion()})
            output->CreateChart(&page, "Chart", d);
        EXPECT_EQ(live.count("QChart"), 3) << "one chart for each view";
    }
    // The page's destructor deletes the child views, and each view's chart must go with it.
    EXPECT_EQ(live.count("QChart"), 0) << "the views are gone";

    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(output->ChartImage(motion(), QSize(200, 100)).isNull());
    // Pictures are drawn from temporary charts, so after three pictures none of their charts, axes
    // or series may remain.
    EXPECT_EQ(live.count("QChart"), 0) << "the pictures are drawn";
    EXPECT_EQ(live.count("QAbstractAxis"), 0);
    EXPECT_EQ(live.count("QAbstractSeries"), 0);
}

TEST(OutputModule, AFileThatIsNoModuleGivesTheReason)
{
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath("libvoxa_output.so");
    testsupport::writeFile(dir.path(), "libvoxa_output.so", "not a library");
    // Both a missing path and a file that is not a library must fail, each naming the file in the
    // reason.
    for (const QString& file : {dir.filePath("missing/libvoxa_output.so"), notALibrary}) {
        QString why;
        EXPECT_EQ(LoadOutputModule(file, &why), nullptr);
        EXPECT_TRUE(why.contains(file)) << why.toStdString();
    }
}

TEST(OutputModule, TheShippedModuleIsBuiltForThisInterface)
{
    sizing::SetProgramFolder(testsupport::programDir());
    const QString file = sizing::ProgramFile(OutputModuleFile);
    QString why;
    EXPECT_NE(LoadOutputModule(file, &why), nullptr) << why.toStdString();
    // RTLD_NOLOAD only finds the library that LoadOutputModule already loaded; the exported symbol
    // named by OutputModuleInterface is read as the interface string compiled into it.
    void* library = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto* iid = static_cast<const char*>(dlsym(library, OutputModuleInterface));
    dlclose(library);
    ASSERT_NE(iid, nullptr);
    EXPECT_STREQ(iid, KORIMO_OUTPUT_MODULE_IID);
}

TEST(OutputModule, AChartShowsItsDescription)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    TChartDescription noScales = motion();
    // Each scale here lacks a positive maximum or increment, so every axis falls back to 0 to 1.
    noScales.Left.Scale = {};
    noScales.Right.Scale = {-5, 1};
    noScales.Bottom.Scale = {10, 0};
    const struct {
        const char* what;
        TChartDescription description;
    } cases[] = {{"speed and position", motion()},
                 {"three curves on one axis, titled, with a legend", forces()},
                 {"axes without a usable scale run from 0 to 1", noScales}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        TTimeChart* chart = output->CreateChart(&page, "Chart", c.description);
        expectShows(chart, c.description);
        // Points are not checked through Qt properties, so they are compared in order through the
        // description the chart returns.
        const TChartDescription shown = chart->Description();
        ASSERT_EQ(shown.Series.size(), c.description.Series.size());
        for (qsizetype i = 0; i < shown.Series.size(); ++i)
            EXPECT_EQ(shown.Series[i].Points, c.description.Series[i].Points);
    }
}

TEST(OutputModule, ANewDescriptionReplacesTheOld)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    QWidget page;
    TTimeChart* chart = output->CreateChart(&page, "Chart", forces());
    // Showing a chart with fewer series after one with more must remove the extra curves, which
    // expectShows catches by its series count.
    chart->Show(motion());
    expectShows(chart, motion());
    chart->Show(forces());
    expectShows(chart, forces());

    // Titles and fonts changed on the chart are part of what it shows next.
    chart->SetAxisTitle(Qt::AlignBottom, "Zeit (s)");
    // The callback maps each font the chart uses; the changed family must reach the title, axis
    // title, label and legend fonts.
    chart->AdjustFonts([](const QFont& f) {
        QFont g = f;
        g.setFamilies({"VoxaProbeSans"});
        return g;
    });
    const TChartDescription changed = chart->Description();
    EXPECT_EQ(changed.Bottom.Title, "Zeit (s)");
    EXPECT_EQ(axisOf(chart, Qt::AlignBottom)->property("titleText").toString(), "Zeit (s)");
    for (const QFont& f : {changed.TitleFont, changed.AxisTitleFont, changed.LabelFont})
        EXPECT_EQ(f.families().value(0), "VoxaProbeSans");
    EXPECT_EQ(axisOf(chart, Qt::AlignLeft)->property("titleFont").value<QFont>().families().value(0),
              "VoxaProbeSans");
    EXPECT_EQ(axisOf(chart, Qt::AlignLeft)->property("labelsFont").value<QFont>().families().value(0),
              "VoxaProbeSans");
    EXPECT_EQ(legendOf(chart)->property("font").value<QFont>().families().value(0), "VoxaProbeSans");
}

TEST(OutputModule, ClearingEmptiesTheCurvesAndKeepsTheAxes)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    QWidget page;
    // Black axes leave red and blue only to the curves, so the pixel counts below can see them.
    TTimeChart* chart = output->CreateChart(&page, "Chart", blackAxes(motion()));
    // Clearing must keep both series, with their names and colours, and only drop their points.
    chart->Clear();
    const TChartDescription cleared = chart->Description();
    ASSERT_EQ(cleared.Series.size(), 2);
    for (const TChartSeries& s : cleared.Series)
        EXPECT_TRUE(s.Points.isEmpty()) << s.Name.toStdString();
    TChartDescription expected = blackAxes(motion());
    for (TChartSeries& s : expected.Series)
        s.Points.clear();
    expectShows(chart, expected);

    // Nothing of the curves is drawn any more.
    chart->View()->resize(400, 300);
    const QImage drawn = chart->View()->grab().toImage();
    EXPECT_EQ(pixelsNear(drawn, drawn.rect(), Qt::red), 0);
    EXPECT_EQ(pixelsNear(drawn, drawn.rect(), Qt::blue), 0);
}

TEST(OutputModule, AChartPictureHasTheSizeAskedAndItsCurves)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    // Each size must be matched exactly, and each curve must cover more than a quarter of the
    // width in pixels; e.g. 324 wide needs over 81 red pixels.
    for (const QSize size : {QSize(324, 194), QSize(648, 388), QSize(800, 200)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const QImage picture = output->ChartImage(blackAxes(motion()), size);
        ASSERT_EQ(picture.size(), size);
        EXPECT_GT(pixelsNear(picture, picture.rect(), Qt::red), size.width() / 4) << "the position curve";
        EXPECT_GT(pixelsNear(picture, picture.rect(), Qt::blue), size.width() / 4) << "the speed curve";
    }
    // A zero width gives a null image instead of a picture.
    EXPECT_TRUE(output->ChartImage(motion(), QSize(0, 100)).isNull());

    // Drawn into part of a larger picture, the chart stays inside it.
    QImage sheet(600, 400, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    const QRect target(100, 150, 324, 194);
    {
        QPainter p(&sheet);
        output->RenderChart(blackAxes(motion()), p, target);
    }
    EXPECT_GT(pixelsNear(sheet, target, Qt::red), target.width() / 4);
    // Whitening the target in a copy leaves only what was drawn outside it, which must be all
    // white: 600 x 400 = 240000 pixels.
    QImage outside = sheet;
    QPainter(&outside).fillRect(target, Qt::white);
    EXPECT_EQ(pixelsNear(outside, outside.rect(), Qt::white), outside.width() * outside.height());
}

TEST(OutputModule, APdfHasOnePageForEachPageOfTheSource)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    QTemporaryDir dir;
    const struct {
        const char* what;
        int pages;
        QSizeF size;
        // The expected sizes in points are three quarters of the page sizes; e.g. 794 x 0.75 =
        // 595.5 and 1123 x 0.75 = 842.25, within the 1-point tolerance.
        QSizeF points;
    } cases[] = {{"the report's A4 page", 2, {794, 1123}, {595, 842}},
                 {"one page", 1, {794, 1123}, {595, 842}},
                 {"landscape A4", 3, {1123, 794}, {842, 595}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPaintLog log;
        // The page count names each file, so the three cases write different files.
        const QString file = dir.filePath(QString("report%1.pdf").arg(c.pages));
        const TOutputResult written = output->ExportPdf(log.pages(c.pages, c.size), file);
        ASSERT_TRUE(written.has_value()) << written.error().Reason.toStdString();
        const QByteArray pdf = readAll(file);
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pdfPages(pdf), c.pages);
        const QSizeF size = pdfPageSize(pdf);
        EXPECT_NEAR(size.width(), c.points.width(), 1);
        EXPECT_NEAR(size.height(), c.points.height(), 1);
        QList<int> all;
        for (int i = 0; i < c.pages; ++i)
            all.append(i);
        // Every page must be painted exactly once and in order, so any repeated or skipped page
        // fails.
        EXPECT_EQ(log.painted, all);
    }
}

TEST(OutputModule, AnExportThatCannotBeWrittenFailsWithTheReason)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    QTemporaryDir dir;
    const QString kept = testsupport::writeFile(dir.path(), "kept.pdf", "the old report");
    TPaintLog log;
    TPageSource noPainter = log.pages(2);
    noPainter.PaintPage = nullptr;
    const struct {
        const char* what;
        TPageSource pages;
        QString file;
    } cases[] = {
        {"a folder that does not exist", log.pages(2), dir.filePath("missing/report.pdf")},
        {"a folder in place of the file", log.pages(2), dir.path()},
        {"no pages, over an existing report", log.pages(0), kept},
        {"pages without a painter", noPainter, dir.filePath("nopainter.pdf")},
        {"pages without a size", log.pages(2, {0, 1123}), dir.filePath("nosize.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must fail without a cancellation and with a reason.
        const TOutputResult written = output->ExportPdf(c.pages, c.file);
        ASSERT_FALSE(written.has_value());
        EXPECT_FALSE(written.error().Cancelled);
        EXPECT_FALSE(written.error().Reason.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/report.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("nopainter.pdf")));
    // A failed export must not overwrite the report already in the file.
    EXPECT_EQ(readAll(kept), "the old report");
    // The reason for a missing folder must name the target file.
    EXPECT_TRUE(output->ExportPdf(log.pages(1), dir.filePath("missing/report.pdf"))
                    .error()
                    .Reason.contains(dir.filePath("missing/report.pdf")));
    // Preview and print refuse such pages before any window opens.
    EXPECT_FALSE(output->Preview(log.pages(0), nullptr).has_value());
    EXPECT_FALSE(output->Print(noPainter, nullptr).has_value());
    EXPECT_FALSE(output->PrintPictures({}, nullptr));
    // Covers every failing case above: none of them painted a page.
    EXPECT_TRUE(log.painted.isEmpty());
}

TEST(OutputModule, TheReportPageIsOneA4PageAsTheRenderLibraryPaintsIt)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    const sizing::TReportPage page = sizing::LayoutReport(testsupport::SampleReport(), "1.0.3");
    const TPageSource pages = ReportPages(page);
    EXPECT_EQ(pages.PageCount, 1);
    EXPECT_EQ(pages.PageSize, QSizeF(794, 1123));

    // A white RGB32 image of the page size, so that painting it can be compared pixel for pixel
    // with the render library's picture.
    QImage painted(794, 1123, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter p(&painted);
        pages.PaintPage(p, 0);
    }
    EXPECT_EQ(painted, render::ReportPageImage(page));

    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    const TOutputResult written = output->ExportPdf(pages, file);
    ASSERT_TRUE(written.has_value()) << written.error().Reason.toStdString();
    const QByteArray pdf = readAll(file);
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_NEAR(pdfPageSize(pdf).width(), 595, 1);
    EXPECT_NEAR(pdfPageSize(pdf).height(), 842, 1);
}

TEST(OutputModule, ThePreviewPaintsEveryPage)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    TPaintLog log;
    QString seen;
    // Rejecting the preview through a queued call closes it after the timer handler returns;
    // closing a preview counts as success, and both pages must have been painted for it.
    const TOutputResult shown =
        withDialog([&] { return output->Preview(log.pages(2), nullptr); },
                   [](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); }, &seen);
    EXPECT_EQ(seen, "QPrintPreviewDialog");
    EXPECT_TRUE(shown.has_value()) << shown.error().Reason.toStdString();
    EXPECT_TRUE(log.painted.contains(0));
    EXPECT_TRUE(log.painted.contains(1));
}

TEST(OutputModule, APrintCancelledInThePrinterDialogIsNoFailure)
{
    TOutputModule* output = module();
    ASSERT_NE(output, nullptr);
    TPaintLog log;
    QString seen;
    // The printer dialog is rejected before any page can be painted.
    const TOutputResult printed =
        withDialog([&] { return output->Print(log.pages(2), nullptr); },
                   [](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); }, &seen);
    EXPECT_FALSE(seen.isEmpty()) << "a printer dialog";
    ASSERT_FALSE(printed.has_value());
    // A cancel is reported as an error marked Cancelled, with an empty reason and no pages
    // painted.
    EXPECT_TRUE(printed.error().Cancelled);
    EXPECT_TRUE(printed.error().Reason.isEmpty());
    EXPECT_TRUE(log.painted.isEmpty());
}
