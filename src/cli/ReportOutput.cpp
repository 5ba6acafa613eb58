/*
 * Turns a result and the report options into a written report. reportRequest checks the raw
 * options into a ReportRequest. writeReportFile fills the print fields of a TPrintPara from it,
 * draws the motion chart as a BMP in a temporary folder, lays the page out and writes either a PDF
 * or an HTML file. writeReport wraps that and prints the written path as JSON. The chart file must
 * exist while LayoutReport and the writer run, which is why the temporary folder is a local of
 * writeReportFile. defaultLanguageFile reads the program folder's system settings to find which
 * language file to load.
 */
#include "cli/ReportOutput.h"

#include "cli/Commands.h"
#include "render/ChartPainter.h"
#include "render/ReportFiles.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/ReportPage.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace cli {

namespace {

// Each curve's colour is reused for its axis, so a reader can match a curve to its scale.
const QColor SpeedColour(31, 95, 191);
const QColor PositionColour(200, 40, 40);

render::TChartDescription motionChart(const sizing::TMotionResult& r, const sizing::TXMLLan* lan,
                                      const QString& screen)
{
    // Without a language every axis title is empty. Otherwise the key is built from the axis name,
    // for example ChartTime.LeftAxis.Title.Caption on the given screen.
    const auto title = [&](const char* axis) {
        return lan ? lan->FormText(screen, QStringLiteral("ChartTime.%1.Title.Caption").arg(axis))
                   : QString();
    };
    render::TChartDescription d;
    // Speed goes on the left axis and position on the right, drawn twice as thick (3.0 against
    // 1.5).
    d.Series = {{"Speed", r.Speed, SpeedColour, 1.5, render::TChartSide::Left},
                {"Position", r.Position, PositionColour, 3.0, render::TChartSide::Right}};
    d.Left = {r.Left, title("LeftAxis"), SpeedColour, true};
    d.Right = {r.Right, title("RightAxis"), PositionColour, true};
    d.Bottom = {r.Bottom, title("BottomAxis"), Qt::black, true};
    return d;
}

} // namespace

QString defaultLanguageFile()
{
    const sizing::ResultSettings settings =
        sizing::ReadResultSettings(sizing::SystemIniPath(sizing::ProgramFolder()));
    // A default language outside the known names gives an empty path, which stands for no language
    // file.
    if (!sizing::LanguageNames.contains(settings.DefaultLanguage)) return {};
    return sizing::TBaseClass::LanguageFilePath(settings.DefaultLanguage);
}

std::expected<ReportRequest, QString> reportRequest(const QHash<QString, QString>& opts)
{
    ReportRequest r;
    r.pdf = opts.value("pdf");
    r.html = opts.value("html");
    // Both empty or both given fail alike, so exactly one output passes.
    if (r.pdf.isEmpty() == r.html.isEmpty()) return std::unexpected("give one of --pdf FILE and --html FILE");
    r.caption = opts.value("caption");
    r.user = opts.value("user");
    r.remarks = opts.value("remarks");
    // Without --date today is used, in the same yyyy-MM-dd form that is validated next.
    r.date = opts.value("date", QDate::currentDate().toString("yyyy-MM-dd"));
    if (!QDate::fromString(r.date, "yyyy-MM-dd").isValid())
        return std::unexpected("--date must be YYYY-MM-DD");
    if (!r.html.isEmpty()) {
        // completeBaseName drops only the last suffix, so report.v2.html gives report.v2. A path
        // such as "dir/" or ".." leaves no name for the HTML file and its pictures.
        const QString name = QFileInfo(r.html).completeBaseName();
        if (name.isEmpty() || name == "." || name == "..") return std::unexpected("--html needs a file name");
    }
    return r;
}

std::expected<QString, QString> writeReportFile(sizing::TPrintPara para, const ReportRequest& r,
                                                const sizing::TMotionResult* motion,
                                                const sizing::TXMLLan* lan, const QString& screen,
                                                const QString& version)
{
    // As the print dialog collects its inputs.
    para.Caption = r.caption.trimmed();
    para.User = r.user.trimmed();
    para.Date = r.date;
    QString remarks = r.remarks.trimmed();
    // Line ends are unified in two steps: every CRLF becomes LF, then every LF becomes CRLF. So
    // "a\r\nb\nc" ends as "a\r\nb\r\nc" with no doubled CR.
    remarks.replace("\r\n", "\n").replace('\n', "\r\n");
    para.Remarks = sizing::WrapRemarks(remarks);
    if (lan) {
        const QString print = QStringLiteral("FrmPrint");
        para.CaptionLabel = lan->FormText(print, "LblCaption.Caption");
        para.UserLabel = lan->FormText(print, "LblUser.Caption");
        para.DateLabel = lan->FormText(print, "LblDate.Caption");
        para.RemarksLabel = lan->FormText(print, "LblRemarks.Caption");
    }

    // The chart picture lives only as long as the report is being written.
    QTemporaryDir pictures;
    if (!pictures.isValid())
        return std::unexpected(QStringLiteral("no temporary folder for the chart picture"));
    if (motion) {
        const QString file = pictures.filePath("ChartTime.bmp");
        // A failed save only leaves ChartFile unset, and the report is still written without the
        // chart.
        if (render::ChartPicture(motionChart(*motion, lan, screen), {640, 300}).save(file, "BMP"))
            para.ChartFile = file;
    }
    const sizing::TReportPage page = sizing::LayoutReport(para, version);
    if (!r.pdf.isEmpty()) {
        // The absolute path is what gets printed, so a relative --pdf is reported in full.
        const QString file = QFileInfo(r.pdf).absoluteFilePath();
        if (auto w = render::WriteReportPdf(page, file); !w) return std::unexpected(w.error());
        return file;
    }
    const QFileInfo html(r.html);
    const QString folder = html.absolutePath();
    if (auto w = render::WriteReportHtml(page, folder, html.completeBaseName()); !w)
        return std::unexpected(w.error());
    // The returned path is the folder plus the base name plus .html, the same name handed to
    // WriteReportHtml.
    return QDir(folder).filePath(html.completeBaseName() + ".html");
}

int writeReport(const sizing::TPrintPara& para, const ReportRequest& r, const sizing::TMotionResult* motion,
                const sizing::TXMLLan* lan, const QString& screen, const QString& version)
{
    const auto file = writeReportFile(para, r, motion, lan, screen, version);
    if (!file) return Fail(file.error());
    // The JSON key names which of the two outputs was written.
    PrintJson(QJsonObject{{r.pdf.isEmpty() ? "html" : "pdf", *file}});
    return 0;
}

} // namespace cli
