#pragma once

#include "sizing/report/PrintPara.h"
#include "sizing/result/MotionTimes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <expected>

namespace sizing {
class TXMLLan;
}

namespace cli {

// The options of a report command beside those of its result: what the print
// dialog asks for, and where the report goes (exactly one of --pdf, --html).
inline const QStringList ReportOptionNames = {"pdf", "html", "caption", "user", "date", "remarks"};

struct ReportRequest {
    QString caption;
    QString user;
    QString date; // yyyy-MM-dd
    QString remarks;
    QString pdf;
    QString html;
};

// Checks the report options: one output, a date of the form YYYY-MM-DD (today
// when not given), an HTML file name that stays in its folder.
std::expected<ReportRequest, QString> reportRequest(const QHash<QString, QString>& opts);

// Fills the dialog's fields of para as the print dialog does, draws the
// motion chart (axis titles from the screen's language entries) as the
// report's chart picture, lays the page out and writes the PDF or the HTML
// with its pictures. Prints {"pdf": file} or {"html": file}; an error exits 1.
std::expected<QString, QString> writeReportFile(sizing::TPrintPara para, const ReportRequest& request,
                                                const sizing::TMotionResult* motion,
                                                const sizing::TXMLLan* lan, const QString& screen,
                                                const QString& version);
int writeReport(const sizing::TPrintPara& para, const ReportRequest& request,
                const sizing::TMotionResult* motion, const sizing::TXMLLan* lan, const QString& screen,
                const QString& version);

// The language file of the program folder's default language (unloaded when missing).
QString defaultLanguageFile();

} // namespace cli
