// The help as the program folder carries it: every topic the screens open, in
// every language, with every link and picture in place; and the help window's
// fall-back to English where a language lacks a page.
#include "gui/core/FrmHelp.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the shared Qt environment with GoogleTest during static initialization, before any
// test runs; the pointer is kept only so that the call is made.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Each name is a folder under HELP, and every topic below must resolve in each of them.
const QStringList Languages{"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                            "French",   "German",  "Italian", "Portuguese", "Russian"};

// The topics the screens open (F1 and the help buttons), and the contents page.
const QStringList Topics{"0",     "3",     "3-1-1", "3-1-2", "3-1-3", "3-1-4", "3-3",
                         "4-1-1", "4-1-2", "4-1-3", "4-1-4", "4-2-1", "4-2-2", "4-2-3",
                         "5-1-1", "5-1-2", "5-2-1", "5-2-2", "5-2-3", "6-2"};

// An absent or unreadable file gives an empty string, so a missing page fails the title check
// below instead of stopping the loop.
QString text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(HelpPages, EveryTopicInEveryLanguageWithItsLinksAndPictures)
{
    // HelpPagePath resolves pages under whatever folder is set here, so this must run before the
    // loop.
    sizing::SetProgramFolder(testsupport::programDir());
    // Captures each href or src target without its #fragment: href="3-3.htm#top" yields 3-3.htm,
    // while a bare href="#top" does not match, because the capture must start with a character
    // other than '#'.
    static const QRegularExpression reference(R"((?:href|src)="([^"#]+)(?:#[^"]*)?")");
    for (const QString& language : Languages) {
        for (const QString& topic : Topics) {
            SCOPED_TRACE((language + "/" + topic).toStdString());
            const QString page = sizing::HelpPagePath(language, topic + ".htm");
            ASSERT_FALSE(page.isEmpty()) << "no page";
            const QString html = text(page);
            EXPECT_TRUE(html.contains("<title>")) << "no title";
            int pictures = 0;
            for (auto m = reference.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                // Anything with a scheme counts as leaving the help; continue skips the file
                // check, which could only fail for it.
                if (target.contains("://")) {
                    ADD_FAILURE() << "a page leads outside the help: " << target.toStdString();
                    continue;
                }
                // Targets are resolved against the folder of the page itself, so paths such as ../
                // reach shared folders.
                EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).dir().filePath(target)))
                    << "missing: " << target.toStdString();
                // Adds one for each .png reference, so one picture linked twice counts twice.
                pictures += target.endsWith(".png");
            }
            // Topic 0 is the contents page and is not required to show a picture.
            if (topic != "0") {
                EXPECT_GE(pictures, 1) << "a page shows its screen";
            }
        }
    }
}

TEST(HelpPages, APageALanguageLacksOpensInEnglishAndAMissingOneIsSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    sizing::SetProgramFolder(dir.path());
    ASSERT_TRUE(QFile::remove(dir.filePath("HELP/German/4-1-1.htm")));
    TFrmHelp help;
    help.ShowTopic("German", "4-1-1.htm");
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith("/HELP/English/4-1-1.htm"))
        << help.browser()->source().toString().toStdString();
    help.ShowTopic("German", "4-1-2.htm");
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith("/HELP/German/4-1-2.htm"));

    help.ShowTopic("German", "9-9-9.htm");
    EXPECT_TRUE(help.browser()->toPlainText().contains("9-9-9.htm")) << "the page says which topic it lacks";
    sizing::SetProgramFolder(testsupport::programDir());
}
