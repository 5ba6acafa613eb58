/*
 * Tests the licence agreement in three parts: the print helpers, the TFrmAgreement screen, and a
 * check of every shipped language. AgreementSplitRow picks a white row to cut at,
 * AgreementPrintParts cuts the picture there into 500-pixel-wide RGB888 parts, and PrintPictures
 * prints one part per page. The screen reads its captions and font from the language section of
 * the given settings file, loads the matching picture from the program folder, and writes
 * DisplayAgree only after an accept, using the answer to the show-again question.
 * AnsweringAgreement replaces that question so the tests need no message box.
 */
#include "gui/core/AppServices.h"
#include "gui/core/FrmAgreement.h"
#include "gui/core/FrmAgreementJapen.h"
#include "gui/core/SkinButton.h"
#include "gui/output/Printing.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the Qt environment with gtest before any test runs.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// The ten shipped languages; each name is both a picture name and a section in the settings file.
const char* const Languages[] = {"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                 "French",   "German",  "Italian", "Portuguese", "Russian"};

// A white picture with "text" (a gray run) on every row except the white rows given.
QImage pictureWithWhiteRows(int width, int height, const QList<int>& whiteRows)
{
    // Each non-white row gets one dark pixel at column width/3 plus y modulo 7, so no such row is
    // pure white.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        if (!whiteRows.contains(y)) img.setPixel(width / 3 + y % 7, y, qRgb(40, 40, 40));
    return img;
}

QList<int> range(int from, int to)
{
    // Both ends are included: range(940, 980) gives 41 rows.
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

} // namespace

// ---- the print split

TEST(AgreementPrint, SplitRowIsTheFirstWhiteRowAtOrAboveRow1025)
{
    // Scanning starts at row 1025, or at the last row of a shorter picture, and moves up to the
    // first pure white row; for example white rows 940 to 980 give 980. A picture with no white
    // row at or above the start gives -1.
    struct Case {
        const char* what;
        int height;
        QList<int> white;
        int split;
    };
    const QList<Case> cases = {
        {"white band between paragraphs", 1400, range(940, 980), 980},
        {"nearest white row wins", 1400, QList<int>{300, 700, 1010}, 1010},
        {"white row exactly at 1025", 1400, QList<int>{600, 1025}, 1025},
        {"white rows below 1025 do not count", 1400, QList<int>{1026, 1027, 1300}, -1},
        {"no white row", 1400, {}, -1},
        {"the top row is the last one looked at", 1400, QList<int>{0}, 0},
        {"short picture: scanning starts at its last row", 600, QList<int>{200, 599}, 599},
        {"short picture: a white row inside", 600, QList<int>{200}, 200},
        {"one-row picture", 1, QList<int>{0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgreementSplitRow(pictureWithWhiteRows(500, c.height, c.white)), c.split) << c.what;
    EXPECT_EQ(AgreementSplitRow(QImage()), -1);
}

TEST(AgreementPrint, OnlyPureWhiteCounts)
{
    // The off-white pixel in the last column makes row 1000 not pure white, so the split moves up
    // to 900.
    QImage img = pictureWithWhiteRows(500, 1200, QList<int>{900, 1000});
    img.setPixel(499, 1000, qRgb(255, 255, 254)); // the last column counts as well
    EXPECT_EQ(AgreementSplitRow(img), 900);
    // Indexed and alpha pictures are judged as 24-bit colour.
    EXPECT_EQ(AgreementSplitRow(img.convertToFormat(QImage::Format_ARGB32)), 900);
    EXPECT_EQ(
        AgreementSplitRow(pictureWithWhiteRows(500, 1200, {900}).convertToFormat(QImage::Format_Indexed8)),
        900);
}

TEST(AgreementPrint, PartsAreCutAtTheSplitRow)
{
    // Split at 980 gives rows 0 to 979 as the first part and the remaining 420 rows as the second,
    // both converted to RGB888.
    const QImage img = pictureWithWhiteRows(500, 1400, range(940, 980));
    const QVector<QImage> parts = AgreementPrintParts(img);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].size(), QSize(500, 980));
    EXPECT_EQ(parts[1].size(), QSize(500, 420));
    for (const QImage& p : parts)
        EXPECT_EQ(p.format(), QImage::Format_RGB888);
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(parts[0], rgb.copy(0, 0, 500, 980));
    EXPECT_EQ(parts[1], rgb.copy(0, 980, 500, 420));
}

TEST(AgreementPrint, WholePictureOnOnePageWhenThereIsNothingToSplit)
{
    struct Case {
        const char* what;
        int height;
        QList<int> white;
    };
    // The picture stays whole when there is no split, when the split is row 0, or when every row
    // from the split down is white; for example height 800 with rows 700 to 799 white gives split
    // 799 and one 800-row part.
    const QList<Case> cases = {
        {"no white row", 1400, {}},
        {"only the top row is white", 1400, QList<int>{0}},
        {"nothing but white below the split", 800, range(700, 799)},
    };
    for (const Case& c : cases) {
        const QVector<QImage> parts = AgreementPrintParts(pictureWithWhiteRows(500, c.height, c.white));
        ASSERT_EQ(parts.size(), 1) << c.what;
        EXPECT_EQ(parts[0].size(), QSize(500, c.height)) << c.what;
    }
    // An empty picture gives no parts at all.
    EXPECT_TRUE(AgreementPrintParts(QImage()).isEmpty());
}

TEST(AgreementPrint, PartsAreFiveHundredPixelsWide)
{
    // Wider pictures are cut, narrower ones filled with white.
    QImage wide = pictureWithWhiteRows(520, 1200, {1000});
    // The black pixel in column 519 lies outside the part once the picture is cut to its left 500
    // columns; column 499 is kept as it was.
    wide.setPixel(519, 10, qRgb(0, 0, 0));
    const QVector<QImage> w = AgreementPrintParts(wide);
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].width(), 500);
    EXPECT_EQ(w[0].pixel(499, 10), wide.pixel(499, 10));

    // The 480-pixel picture is padded on the right with white, checked at column 490.
    const QVector<QImage> n = AgreementPrintParts(pictureWithWhiteRows(480, 1200, {1000}));
    ASSERT_EQ(n.size(), 2);
    EXPECT_EQ(n[1].width(), 500);
    EXPECT_EQ(n[1].pixel(490, 50), qRgb(255, 255, 255));
}

TEST(AgreementPrint, OnePartPerPage)
{
    QTemporaryDir dir;
    // Prints the parts to a PDF at screen resolution and counts page objects; the pattern skips
    // "/Pages", so the page tree node is not counted.
    auto pages = [&](const QVector<QImage>& parts) {
        const QString pdf = dir.filePath(QString("agree%1.pdf").arg(parts.size()));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (!PrintPictures(parts, printer)) return -1;
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return int(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
    };
    // A white row at 990 splits the picture into two pages; no white row keeps it on one.
    EXPECT_EQ(pages(AgreementPrintParts(pictureWithWhiteRows(500, 1400, {990}))), 2);
    EXPECT_EQ(pages(AgreementPrintParts(pictureWithWhiteRows(500, 1400, {}))), 1);
    QPrinter unused;
    // An empty list prints nothing and reports failure.
    EXPECT_FALSE(PrintPictures({}, unused));
}

TEST(AgreementPrint, ShippedPicturesSplitBetweenParagraphs)
{
    // Reads the pictures from the shipped program folder.
    sizing::SetProgramFolder(testsupport::programDir());
    for (const char* language : Languages) {
        const QImage img = LoadAgreementPicture(language);
        ASSERT_FALSE(img.isNull()) << language;
        EXPECT_EQ(img.width(), 500) << language;
        EXPECT_GT(img.height(), 1025) << language;
        // The split must fall at row 900 or below, between 900 and 1025, and give two parts.
        EXPECT_GE(AgreementSplitRow(img), 900) << language;
        EXPECT_EQ(AgreementPrintParts(img).size(), 2) << language;
        // No text runs into the margins: below the rule under the title, ink only
        // from column 20 to column 480.
        const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
        // Below row 90, every non-white pixel of each picture must lie between columns 19 and 480.
        int first = rgb.width(), last = -1;
        for (int y = 90; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                if (rgb.pixel(x, y) != qRgb(255, 255, 255)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_GE(first, 19) << language;
        EXPECT_LE(last, 480) << language;
    }
}

// ---- the screen

class AgreementTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Each test gets a temporary program folder holding a 500x700 white English picture in
        // Language, and runs non-interactive.
        ASSERT_TRUE(m_dir.isValid());
        sizing::SetProgramFolder(m_dir.path());
        QImage picture(500, 700, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("Language")));
        ASSERT_TRUE(picture.save(m_dir.filePath("Language/English.png")));
        SetNonInteractive(true);
    }
    void TearDown() override { SetNonInteractive(false); }

    QString writeIni(const QByteArray& text)
    {
        // Each call writes System.ini in the same folder again, replacing the previous text.
        return testsupport::writeFile(m_dir.path(), "System.ini", text);
    }
    QString displayAgree(const QString& ini) const
    {
        // "(absent)" marks a missing key, apart from any value the screen writes.
        return sizing::IniFile(ini).ReadString("System", "DisplayAgree", "(absent)");
    }
    static TSkinButton* button(const QWidget& w, const char* name) { return w.findChild<TSkinButton*>(name); }

    QTemporaryDir m_dir;
};

// Answers the show-again question without a box.
class AnsweringAgreement : public TFrmAgreement {
  public:
    // Replaces the show-again question with a fixed answer and counts how often it is asked.
    AnsweringAgreement(const QString& ini, int answer) : TFrmAgreement(ini), m_answer(answer) {}
    int asked = 0;

  protected:
    int askShowAgain() override
    {
        ++asked;
        return m_answer;
    }

  private:
    int m_answer;
};

TEST_F(AgreementTest, CaptionsAndFontFromTheLanguageSection)
{
    // Only some keys are set; the rest must keep their design captions.
    const QString ini = writeIni("[System]\nDefaultLanguage=English\n"
                                 "[English]\nFontName=DejaVu Serif\nlabTitle=Licence\nskbAgree=Accept\n"
                                 "skbUnAgree=Decline\nMessage1=Thanks.\n");
    TFrmAgreement w(ini);
    // The screen has a fixed 528x593 size, and the font from FontName reaches the screen and its
    // buttons.
    EXPECT_EQ(w.size(), QSize(528, 593));
    EXPECT_EQ(w.findChild<QLabel*>("labTitle")->text(), "Licence");
    EXPECT_EQ(button(w, "skbAgree")->Caption(), "Accept");
    EXPECT_EQ(button(w, "skbUnAgree")->Caption(), "Decline");
    EXPECT_EQ(w.findChild<QLabel*>("Message1")->text(), "Thanks.");
    // Missing keys keep the design captions.
    EXPECT_EQ(button(w, "skbPrint")->Caption(), "Print");
    EXPECT_EQ(button(w, "skbJapen")->Caption(), "Japanese");
    EXPECT_EQ(w.findChild<QLabel*>("Confirme")->text(), "Confirmation");
    EXPECT_EQ(w.font().family(), "DejaVu Serif");
    EXPECT_EQ(button(w, "skbAgree")->font().family(), "DejaVu Serif");
    for (const char* name : {"skbAgree", "skbUnAgree", "skbPrint", "skbJapen"})
        EXPECT_EQ(button(w, name)->SkinButtonStyle(), sbsBtn) << name;
}

TEST_F(AgreementTest, MissingSettingsFileUsesEnglishAndDesignCaptions)
{
    // With no settings file the language is English, and the English picture of the fixture folder
    // still loads.
    TFrmAgreement w(m_dir.filePath("none.ini"));
    EXPECT_EQ(w.Language(), "English");
    EXPECT_EQ(w.findChild<QLabel*>("labTitle")->text(), "Terms of use");
    EXPECT_EQ(button(w, "skbAgree")->Caption(), "I agree");
    EXPECT_FALSE(w.Picture().isNull());
}

TEST_F(AgreementTest, PictureInAVerticallyScrollingArea)
{
    TFrmAgreement w(writeIni("[System]\nDefaultLanguage=English\n"));
    // The scroll area is 516x450 with no horizontal bar, and the picture is shown at its full
    // 500x700 size.
    auto* area = w.findChild<QScrollArea*>("scbAgree");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->size(), QSize(516, 450));
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.findChild<QLabel*>("imgAgree")->pixmap().size(), QSize(500, 700));
}

TEST_F(AgreementTest, JapaneseButtonHiddenForJapanese)
{
    TFrmAgreement english(writeIni("[System]\nDefaultLanguage=English\n"));
    EXPECT_FALSE(button(english, "skbJapen")->isHidden());
    // For Japanese the button that opens the Japanese view is hidden, and captions come from the
    // Japanese section.
    TFrmAgreement japanese(writeIni("[System]\nDefaultLanguage=Japanese\n[Japanese]\nskbAgree=Agree-ja\n"));
    EXPECT_TRUE(button(japanese, "skbJapen")->isHidden());
    EXPECT_EQ(button(japanese, "skbAgree")->Caption(), "Agree-ja");
    // No Japanese picture in this folder: the screen opens without it and still works.
    EXPECT_TRUE(japanese.Picture().isNull());
    // This folder holds no Japanese picture, so the label has no pixmap.
    EXPECT_TRUE(japanese.findChild<QLabel*>("imgAgree")->pixmap().isNull());
}

TEST_F(AgreementTest, LanguageNameCannotLeaveTheLanguageFolder)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    // The picture is saved one level above Language, where "../secret" would point.
    ASSERT_TRUE(img.save(m_dir.filePath("secret.png")));
    EXPECT_TRUE(LoadAgreementPicture("../secret").isNull());
    EXPECT_FALSE(LoadAgreementPicture("English").isNull());
}

TEST_F(AgreementTest, DecliningLeavesItNotAccepted)
{
    // Declining by the button and by the close button both leave the dialog rejected without the
    // question being asked, and DisplayAgree keeps its "1".
    const QString ini = writeIni("[System]\nDisplayAgree=1\n");
    {
        AnsweringAgreement w(ini, mrNo);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(button(w, "skbUnAgree"), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Accepted());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(w.asked, 0);
    }
    {
        AnsweringAgreement w(ini, mrNo);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.CloseButton(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Accepted());
    }
    EXPECT_EQ(displayAgree(ini), "1");
}

TEST_F(AgreementTest, AcceptingWritesDisplayAgreeOnlyWhenNotAskedToShowAgain)
{
    struct Case {
        int answer;
        const char* expected;
    };
    // Yes leaves DisplayAgree at "1"; No and Cancel both leave "0".
    const Case cases[] = {{mrYes, "1"}, {mrNo, "0"}, {mrCancel, "0"}};
    for (const Case& c : cases) {
        // Each answer starts from a freshly written file with DisplayAgree=1.
        const QString ini = writeIni("[System]\nDefaultLanguage=English\nDisplayAgree=1\n");
        AnsweringAgreement w(ini, c.answer);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(button(w, "skbAgree"), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w.asked, 1);
        EXPECT_TRUE(w.Accepted());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(displayAgree(ini), c.expected) << c.answer;
        // The rest of the file is left as it was.
        EXPECT_EQ(sizing::IniFile(ini).ReadString("System", "DefaultLanguage", ""), "English");
    }
}

TEST_F(AgreementTest, WithoutInteractionTheQuestionAnswersYes)
{
    // The plain screen asks the question itself; in non-interactive mode it answers yes, so
    // DisplayAgree stays "1".
    const QString ini = writeIni("[System]\nDisplayAgree=1\n");
    TFrmAgreement w(ini);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(button(w, "skbAgree"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.Accepted());
    EXPECT_EQ(displayAgree(ini), "1");
}

TEST_F(AgreementTest, JapaneseViewTakesItsCaptionsFromTheScreen)
{
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(m_dir.filePath("Language/Japanese.png")));
    QFont font("DejaVu Serif");
    // The view takes its title, its two button captions and its font from its arguments, and loads
    // Japanese.png from the fixture folder.
    TFrmAgreement_Japen view("Licence", "Print it", "Shut", font);
    EXPECT_EQ(view.size(), QSize(528, 593));
    EXPECT_EQ(view.findChild<QLabel*>("labTitle")->text(), "Licence");
    EXPECT_EQ(button(view, "skbPrint")->Caption(), "Print it");
    EXPECT_EQ(button(view, "skbClose")->Caption(), "Shut");
    EXPECT_EQ(view.font().family(), "DejaVu Serif");
    EXPECT_EQ(view.Picture().size(), QSize(500, 300));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(button(view, "skbClose"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(view.isVisible());
}

// ---- every language

// The visible buttons of the row: inside the screen's width, apart from one
// another, on one line, each wide enough for its caption.
void expectButtonRowFits(const QWidget& w, const char* what)
{
    // Takes the visible buttons of sbsBtn style, sorted left to right. Each must start at x 0 or
    // later, end by column 515, share the leftmost button's y and be at least 16 pixels wider than
    // its caption. Each must also start 8 or more past the previous one's right edge: a button at
    // x 10 and 112 wide ends at 121, so the next starts at 129 or later.
    QList<TSkinButton*> row;
    for (TSkinButton* b : w.findChildren<TSkinButton*>())
        if (b->SkinButtonStyle() == sbsBtn && !b->isHidden()) row << b;
    ASSERT_FALSE(row.isEmpty()) << what;
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    for (int i = 0; i < row.size(); ++i) {
        TSkinButton* b = row[i];
        const QString name = b->objectName();
        EXPECT_GE(b->x(), 0) << what << " " << qPrintable(name);
        EXPECT_LE(b->geometry().right(), 515) << what << " " << qPrintable(name);
        EXPECT_EQ(b->y(), row[0]->y()) << what << " " << qPrintable(name);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->Caption()) + 16, b->width())
            << what << " " << qPrintable(name) << " \"" << qPrintable(b->Caption()) << "\"";
        if (i > 0) {
            EXPECT_GE(b->x(), row[i - 1]->geometry().right() + 8) << what << " " << qPrintable(name);
        }
    }
}

TEST(AgreementLanguages, EveryLanguageShowsItsPictureAndCaptions)
{
    sizing::SetProgramFolder(testsupport::programDir());
    SetNonInteractive(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The shipped settings file is copied once per language, and only DefaultLanguage is changed
    // in each copy.
    QFile shipped(testsupport::sourceDir() + "/data/System.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray settings = shipped.readAll();
    const sizing::IniFile english(testsupport::writeFile(dir.path(), "English.ini", settings));
    const QString englishAgree = english.ReadString("English", "skbAgree", "");
    ASSERT_FALSE(englishAgree.isEmpty());
    const QStringList labels = {"Message1", "Message2", "Display", "UnDisplay", "Confirme"};
    const QStringList buttons = {"skbAgree", "skbUnAgree", "skbPrint", "skbJapen"};

    for (const char* language : Languages) {
        const QString ini = testsupport::writeFile(dir.path(), QString(language) + ".ini", settings);
        ASSERT_TRUE(sizing::IniFile(ini).WriteString("System", "DefaultLanguage", language));
        const sizing::IniFile section(ini);
        const auto caption = [&](const QString& key) {
            return section.ReadString(language, key, "(missing)");
        };
        // Every caption key, the close caption and FontName must exist in each language's section.
        for (const QString& key : labels + buttons + QStringList{"labTitle", "skbClose", "FontName"})
            EXPECT_NE(caption(key), "(missing)") << language << " " << qPrintable(key);

        TFrmAgreement w(ini);
        EXPECT_EQ(w.Language(), language);
        const QImage picture = LoadAgreementPicture(language);
        ASSERT_FALSE(picture.isNull()) << language;
        EXPECT_EQ(w.Picture(), picture) << language;
        EXPECT_EQ(w.findChild<QLabel*>("imgAgree")->pixmap().size(), picture.size()) << language;

        EXPECT_EQ(w.findChild<QLabel*>("labTitle")->text(), caption("labTitle")) << language;
        for (const QString& name : labels)
            EXPECT_EQ(w.findChild<QLabel*>(name)->text(), caption(name))
                << language << " " << qPrintable(name);
        for (const QString& name : buttons)
            EXPECT_EQ(w.findChild<TSkinButton*>(name)->Caption(), caption(name))
                << language << " " << qPrintable(name);
        EXPECT_EQ(w.font().family(), caption("FontName")) << language;
        // A translated agree caption must differ from the English one.
        if (QString(language) != "English") {
            EXPECT_NE(w.findChild<TSkinButton*>("skbAgree")->Caption(), englishAgree) << language;
        }
        EXPECT_EQ(w.findChild<TSkinButton*>("skbJapen")->isHidden(), QString(language) == "Japanese");
        expectButtonRowFits(w, language);

        // The Japanese view is built from the same section's captions and the screen's font.
        TFrmAgreement_Japen view(caption("labTitle"), caption("skbPrint"), caption("skbClose"), w.font());
        EXPECT_EQ(w.findChild<TSkinButton*>("skbPrint")->Caption(), caption("skbPrint"));
        EXPECT_EQ(view.findChild<TSkinButton*>("skbClose")->Caption(), caption("skbClose")) << language;
        expectButtonRowFits(view, language);
    }
    SetNonInteractive(false);
}

TEST(AgreementLanguages, ButtonsGrowWithTheirCaptionsAndStayInTheRow)
{
    sizing::SetProgramFolder(testsupport::programDir());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        const char* section;
        bool designWidths;
    };
    // The design captions keep every button 112 wide; longer captions widen their buttons, which
    // must still fit in the row.
    const Case cases[] = {
        {"design captions", "", true},
        {"one long caption", "skbUnAgree=Ich stimme den Bedingungen nicht zu\n", false},
        {"every caption long",
         "skbAgree=Ich stimme allen zu\nskbUnAgree=Ich stimme nicht zu, nein\nskbPrint=Ausdrucken bitte\n"
         "skbJapen=Auf Japanisch\n",
         false},
    };
    for (const Case& c : cases) {
        const QString ini = testsupport::writeFile(
            dir.path(), "System.ini",
            QByteArray("[System]\nDefaultLanguage=English\n[English]\nFontName=DejaVu Sans\n") + c.section);
        TFrmAgreement w(ini);
        expectButtonRowFits(w, c.what);
        if (c.designWidths) {
            for (const char* name : {"skbAgree", "skbUnAgree", "skbPrint", "skbJapen"})
                EXPECT_EQ(w.findChild<TSkinButton*>(name)->width(), 112) << c.what << " " << name;
        }
        else {
            EXPECT_GT(w.findChild<TSkinButton*>("skbUnAgree")->width(), 112) << c.what;
        }
    }
}
