// korimo-size actuator|gripper report and select --csv --pdf-dir: the report
// page written without a window, and what the commands refuse.
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::runCli;

// Conditions for one rod actuator, used to select a model and to report on it.
constexpr const char* RodTransfer =
    R"({"Series":"QDR","TypeID":1,"Temperature":25,"Stroke":100,"StrokeStd":100,"Use":0,"Guide":0,"Drive":1,)"
    R"("Mounting":0,"V":200,"m":5,"a1":3000,"a2":3000,"Voltage":"DC24V"})";
// Gripper conditions for the gripper report, paired with model QDPA10-S04-R3.
constexpr const char* GripWork =
    R"({"Series":"QDPA","Stroke":2,"UseFriction":true,"Mass":0.05,"Friction":0.2,"GraspPoint":30,"Overhang":15})";

class CliReport : public ::testing::Test {
  protected:
    // Writes text to a file of this name in the fixture's folder and returns its path; a later
    // call with the same name replaces the file.
    QString file(const char* name, const char* text)
    {
        return testsupport::writeFile(dir.path(), name, text);
    }
    // Model_No of the first model that select lists for RodTransfer, so the tests follow whatever
    // select ranks first.
    QString firstModel()
    {
        return runCli({"actuator", "select", "--conditions", file("rod.json", RodTransfer)})
            .json["models"]
            .toArray()
            .at(0)
            .toObject()["Model_No"]
            .toString();
    }
    // Gets the text of a PDF from pdftotext, which writes to standard output when the output name
    // is -. It waits up to 30 s.
    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QTemporaryDir dir;
};

// Without a display and without a platform named: the command picks its own.
TEST_F(CliReport, WritesThePdfAndTheHtmlWithoutADisplay)
{
    const QString model = firstModel();
    ASSERT_FALSE(model.isEmpty());
    const QString pdf = dir.filePath("rod.pdf");
    // Started directly rather than through runCli so its environment can be changed. With DISPLAY
    // and QT_QPA_PLATFORM removed, the report must still render.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(testsupport::programDir() + "/korimo-size",
            {"actuator", "report", "--conditions", file("rod.json", RodTransfer), "--model", model, "--pdf",
             pdf, "--caption", "Press <4> & co", "--date", "2026-12-13"});
    // waitForFinished returns false on timeout, which fails the test here.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    // The text checks run only where pdftotext is installed; otherwise only the file's existence
    // is checked.
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        const QString text = pdfText(pdf);
        // The angle brackets and ampersand must reach the PDF as typed.
        EXPECT_TRUE(text.contains("Press <4> & co")) << "shown as typed";
        EXPECT_TRUE(text.contains(model));
        EXPECT_TRUE(text.contains("2026-12-13"));
    }

    // The page goes into out/, which does not exist yet, so the command must create that folder.
    const CliRun html =
        runCli({"gripper", "report", "--conditions", file("grip.json", GripWork), "--model", "QDPA10-S04-R3",
                "--html", dir.filePath("out/grip.html"), "--user", "<b>Maren</b>"});
    ASSERT_EQ(html.exitCode, 0) << html.out.toStdString();
    EXPECT_EQ(html.json["html"].toString(), dir.filePath("out/grip.html"));
    // The page is written with two bitmap files beside it in the same folder.
    for (const char* name : {"grip.html", "QRImage5.bmp", "QRImgPos.bmp"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QString("out/") + name))) << name;
    QFile page(dir.filePath("out/grip.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // The user name appears with its markup escaped as entities, never as raw tags.
    EXPECT_TRUE(text.contains("&lt;b&gt;Maren&lt;/b&gt;"));
    EXPECT_FALSE(text.contains("<b>Maren"));
}

TEST_F(CliReport, RefusesWhatCannotMakeAReport)
{
    const QString model = firstModel();
    const QString rod = file("rod.json", RodTransfer);
    const QString grip = file("grip.json", GripWork);
    // A folder under a regular file cannot be made, not even by root.
    file("blocker", "x");
    // Argument mistakes exit 2; only the folders that cannot be written exit 1.
    const struct {
        const char* name;
        QStringList args;
        int exit;
    } cases[] = {
        {"no output", {"actuator", "report", "--conditions", rod, "--model", model}, 2},
        {"two outputs",
         {"actuator", "report", "--conditions", rod, "--model", model, "--pdf", dir.filePath("a.pdf"),
          "--html", dir.filePath("a.html")},
         2},
        {"a date that is none",
         {"actuator", "report", "--conditions", rod, "--model", model, "--pdf", dir.filePath("a.pdf"),
          "--date", "13.12.2026"},
         2},
        {"report options without report",
         {"actuator", "result", "--conditions", rod, "--model", model, "--pdf", dir.filePath("a.pdf")},
         2},
        {"no such model",
         {"gripper", "report", "--conditions", grip, "--model", "QDPA-NONE", "--pdf", dir.filePath("a.pdf")},
         2},
        {"unwritable folder",
         {"gripper", "report", "--conditions", grip, "--model", "QDPA10-S04-R3", "--pdf",
          dir.filePath("blocker/a.pdf")},
         1},
        {"unwritable html folder",
         {"actuator", "report", "--conditions", rod, "--model", model, "--html",
          dir.filePath("blocker/x/a.html")},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << r.out.toStdString();
        EXPECT_TRUE(r.json.contains("error")) << r.out.toStdString();
    }
    // Several cases name a.pdf or a.html as output, yet no refusal may leave either file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.html")));
}

// One PDF per line that found a model; the others get none, and the table says which.
TEST_F(CliReport, CsvWritesOnePdfPerSizedLine)
{
    // A header and four lines: V 200 sizes, V 1000 finds no model, V fast is not a number, and
    // Stroke 200 sizes.
    const QString csv =
        file("apps.csv", "Series,TypeID,Temperature,Stroke,StrokeStd,Use,Mounting,V,m,a1,a2,Drive\n"
                         "QDR,1,25,100,100,0,0,200,5,3000,3000,1\n"
                         "QDR,1,25,100,100,0,0,1000,5,3000,3000,1\n"
                         "QDR,1,25,100,100,0,0,fast,5,3000,3000,1\n"
                         "QDR,1,25,200,200,0,0,200,5,3000,3000,1\n");
    const QString folder = dir.filePath("pdfs");
    const CliRun r = runCli({"actuator", "select", "--csv", csv, "--pdf-dir", folder});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).trimmed().split('\n');
    // One output line per input line, header included, so 5.
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    EXPECT_EQ(lines[0], "code,models,first_model,pdf");
    EXPECT_TRUE(lines[1].endsWith(".pdf\"")) << lines[1].toStdString();
    // A line with no model ends with an empty pdf field.
    EXPECT_TRUE(lines[2].endsWith(",\"\"")) << lines[2].toStdString();
    // A line that cannot be read starts with error in place of a code.
    EXPECT_TRUE(lines[3].startsWith("error,")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].endsWith(".pdf\"")) << lines[4].toStdString();
    const QStringList pdfs = QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_TRUE(pdfs[0].startsWith("line2-"));
    EXPECT_TRUE(pdfs[1].startsWith("line5-"));

    // Without --pdf-dir the table keeps its three columns.
    const CliRun plain = runCli({"actuator", "select", "--csv", csv});
    // Without --pdf-dir the header has no pdf column.
    EXPECT_TRUE(plain.out.startsWith("code,models,first_model\n"));
}

} // namespace
