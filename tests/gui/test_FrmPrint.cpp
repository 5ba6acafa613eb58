// The print dialog and the save-path dialog of the report, on a sample record
// and without a program context (messages then show their keys).
#include "gui/core/AppServices.h"
#include "gui/report/FrmPrint.h"
#include "gui/report/FrmSetSavePath.h"
#include "support/QtEnvironment.h"
#include "support/ReportSample.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Builds the print dialog and the save-path dialog directly, with no application opened, fills
// them through SetInputs or their line edits, and checks the record Collect returns, the files the
// exports write and the message boxes recorded in non-interactive mode. sample() gives each test a
// chart picture in its own temporary folder, which the print dialog removes when closed. Without a
// program context, boxes are matched by their message keys.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

class FrmPrintTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetNonInteractive(true);
        TakeNonInteractiveLog();
    }
    // Later suites see the normal interactive mode again.
    void TearDown() override { SetNonInteractive(false); }

    // The sample record with a chart picture of its own in the temporary folder.
    sizing::TPrintPara sample()
    {
        sizing::TPrintPara p = testsupport::SampleReport();
        p.Caption.clear();
        p.User.clear();
        p.Date.clear();
        p.Remarks.clear();
        p.ChartFile = dir.filePath("ChartTime.bmp");
        QImage chart(320, 190, QImage::Format_RGB32);
        chart.fill(Qt::white);
        EXPECT_TRUE(chart.save(p.ChartFile, "BMP"));
        return p;
    }
    static QString readAll(const QString& file)
    {
        QFile f(file);
        // An unreadable file gives an empty string, so the contains checks fail instead of
        // stopping the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
};

TEST_F(FrmPrintTest, TheInputsJoinTheRecordAsEveryOutputFillsIt)
{
    TFrmPrint dialog(sample());
    EXPECT_EQ(dialog.findChild<QDateEdit*>("DtpDate")->date(), QDate::currentDate());
    const QString remarks = QString(50, 'a') + "b\nsecond";
    // Caption and user come back trimmed but unescaped; escaping is left to the HTML export.
    dialog.SetInputs("  <script>alert(1)</script> & co  ", " Maren ", remarks);
    const sizing::TPrintPara p = dialog.Collect();
    EXPECT_EQ(p.Caption, "<script>alert(1)</script> & co");
    EXPECT_EQ(p.User, "Maren");
    EXPECT_EQ(p.Date, QDate::currentDate().toString("yyyy-MM-dd"));
    // Fifty characters a line; the typed break counts from the start of the next line.
    EXPECT_EQ(p.Remarks, QString(50, 'a') + "\r\nb\r\nsecond");
    EXPECT_EQ(p.CaptionLabel, "Title");
    EXPECT_EQ(p.RemarksLabel, "Remarks");
    // The page's own texts stay as the page gave them.
    EXPECT_EQ(p.Inputs, testsupport::SampleReport().Inputs);
}

// Traced: 299 x's plus typed y, z and ! keep only y, the 300th character; a 400-character text set
// in code is cut to RemarksLength.
TEST_F(FrmPrintTest, RemarksTakeAtMostThreeHundredCharacters)
{
    TFrmPrint dialog(sample());
    auto* remarks = dialog.findChild<QPlainTextEdit*>("MemRemarks");
    remarks->setPlainText(QString(299, 'x'));
    remarks->moveCursor(QTextCursor::End);
    QTest::keyClicks(remarks, "yz!");
    EXPECT_EQ(remarks->toPlainText(), QString(299, 'x') + "y");
    remarks->setPlainText(QString(400, 'q'));
    EXPECT_EQ(remarks->toPlainText().size(), TFrmPrint::RemarksLength);
}

TEST_F(FrmPrintTest, ClosingEmptiesTheRecordAndRemovesTheChartPicture)
{
    const sizing::TPrintPara p = sample();
    {
        TFrmPrint dialog(p);
        ASSERT_TRUE(QFile::exists(p.ChartFile));
        dialog.reject();
        // Rejecting resets the record to a default TPrintPara.
        EXPECT_EQ(dialog.Para(), sizing::TPrintPara{});
    }
    // Checked after the dialog's scope ends, so removal on reject or on destruction both pass.
    EXPECT_FALSE(QFile::exists(p.ChartFile));
}

// HTML escapes what was typed and has its two pictures beside it; the PDF
// shows the typed text as it is.
TEST_F(FrmPrintTest, ExportsWriteTheFilesWithTheTypedTexts)
{
    TFrmPrint dialog(sample());
    dialog.SetInputs("<script>x</script> & y", "Maren", "");
    const QString folder = dir.filePath("out");
    // The out folder does not exist yet, so the export has to create it.
    ASSERT_TRUE(dialog.ExportHtml(folder, "report"));
    const QString html = readAll(QDir(folder).filePath("report.html"));
    EXPECT_TRUE(html.contains("&lt;script&gt;x&lt;/script&gt; &amp; y"));
    EXPECT_FALSE(html.contains("<script>"));
    for (const char* picture : {"QRImage5.bmp", "QRImgPos.bmp"}) {
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(picture))) << picture;
        EXPECT_TRUE(html.contains(picture)) << picture;
    }

    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(dialog.ExportPdf(pdf));
    // Skips only the text check; the PDF has already been written.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("<script>x</script> & y")) << shown.toStdString();
    // A successful export shows no message box.
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(FrmPrintTest, AnExportThatCannotBeWrittenSaysSoAndLeavesNothing)
{
    TFrmPrint dialog(sample());
    // A folder under a regular file cannot be made, not even by root.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(dialog.ExportHtml(dir.filePath("blocker/out"), "report"));
    EXPECT_FALSE(dialog.ExportPdf(dir.filePath("blocker/report.pdf")));
    // Each failed export records one box.
    EXPECT_EQ(TakeNonInteractiveLog().size(), 2);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    // Only the sample's chart and the blocker file remain, so neither export left a partial file
    // or folder.
    EXPECT_EQ(left, QStringList({"ChartTime.bmp", "blocker"}));
}

// The save-path dialog checks its three entries in order and never lets a
// name lead out of the chosen folder.
TEST_F(FrmPrintTest, SavePathChecksTheNamesInOrder)
{
    QDir(dir.path()).mkdir("existing");
    struct Case {
        const char* name;
        QString folder;
        QString file;
        bool chosen;
        const char* message; // the first box shown, or empty
    };
    const Case cases[] = {
        {"empty folder name, before the file name", "", "", false, "MSG9001"},
        {"empty file name", "new", "", false, "INFILENAME"},
        {"climbing out", "..", "report", false, "MSGBADNAME"},
        {"existing folder is asked about and taken", "existing", "report", true, "MSG9002"},
        {"a new folder and file", "new", "report", true, ""},
    };
    // Traced: empty folder and file report MSG9001, so the folder is checked first; ".." reports
    // MSGBADNAME; an existing folder asks with MSG9002 yet is taken; a new folder shows nothing
    // and gives folder/report.html.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSetSavePath dialog(nullptr, dir.path());
        dialog.SetPath(dir.path());
        dialog.findChild<QLineEdit*>("ediDir")->setText(c.folder);
        dialog.findChild<QLineEdit*>("ediFileName")->setText(c.file);
        dialog.btnOkClick();
        EXPECT_EQ(dialog.PathChosen(), c.chosen);
        const QStringList boxes = TakeNonInteractiveLog();
        if (*c.message) {
            ASSERT_FALSE(boxes.isEmpty()) << c.message;
            EXPECT_TRUE(boxes.first().contains(c.message)) << boxes.first().toStdString();
        }
        else {
            EXPECT_TRUE(boxes.isEmpty());
        }
        if (c.chosen) {
            // fromNativeSeparators lets the comparison hold on Windows paths too.
            EXPECT_EQ(QDir::fromNativeSeparators(dialog.ReportFile()),
                      QDir(dir.path()).filePath(c.folder + "/report.html"));
        }
    }
}

TEST_F(FrmPrintTest, SeparatorsTypedIntoTheNamesAreDropped)
{
    TfrmSetSavePath dialog(nullptr, dir.path());
    auto* folder = dialog.findChild<QLineEdit*>("ediDir");
    auto* file = dialog.findChild<QLineEdit*>("ediFileName");
    // Both separators typed are dropped: a\b/c becomes abc.
    QTest::keyClicks(folder, "a\\b/c");
    QTest::keyClicks(file, "r\\e/p");
    EXPECT_EQ(folder->text(), "abc");
    EXPECT_EQ(file->text(), "rep");
    // Closing with the frame's button chooses nothing.
    dialog.reject();
    EXPECT_FALSE(dialog.PathChosen());
}

} // namespace
