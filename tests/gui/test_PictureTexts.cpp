/*
 * Tests the translation of the words in SVG pictures and the layout of the agreement text. Small
 * pictures built by labelSvg go through ParseTextTable, NeedsTranslation and TranslateSvg.
 * RenderSvg then draws them, and the result is compared with the English drawing band by band or
 * by the columns that hold ink. The bitmaps in the program folder are checked against their
 * *_LANG.svg sources and each language's text table. The render tool is run as a process on a
 * temporary folder, and the agreement source is parsed and drawn with ParseAgreementText and
 * RenderAgreement.
 */
#include "renderimg/AgreementText.h"
#include "renderimg/PictureTexts.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace renderimg;

namespace {

// Registered during static initialisation, so gtest sets up the Qt environment before any test
// here renders or measures text.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// A picture with one word label at (20, 40) and a grey box well away from it.
QByteArray labelSvg(const QString& label, const QString& extra = {})
{
    // %1 sits inside the first text tag and takes extra attributes such as data-room; %2 is the
    // label itself. arg(extra, label) fills them in that order. The bold formula label holds only
    // symbols, so every translation should leave it untouched.
    return QString(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="120" viewBox="0 0 300 120">
<rect x="0" y="0" width="300" height="120" fill="#ffffff"/>
<rect x="200" y="70" width="60" height="30" fill="#8090a0"/>
<text x="20" y="40" font-family="DejaVu Sans" font-size="12" fill="#000000" %1>%2</text>
<text x="20" y="100" font-family="DejaVu Sans" font-size="12" font-weight="bold" fill="#000000">Mp = F × L</text>
</svg>)")
        .arg(extra, label)
        .toUtf8();
}

// Columns that hold ink (anything not white) in the rows from top to bottom.
QPair<int, int> inkColumns(const QImage& img, int top, int bottom)
{
    // first starts past the right edge and last at -1, so a band with no ink yields {width, -1}.
    int first = img.width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Parses the SVG and reads the named attribute of the first text element, which in labelSvg is the
// label. If the parse fails or the attribute is absent, the result is an empty string.
QString attributeOfFirstText(const QByteArray& svg, const QString& name)
{
    QDomDocument doc;
    doc.setContent(svg);
    return doc.elementsByTagName("text").at(0).toElement().attribute(name);
}

} // namespace

// ---- the tables

TEST(PictureTextTable, LinesAreEnglishTabTranslation)
{
    QStringList errors;
    const TextTable t = ParseTextTable("# comment\n"
                                       "\n"
                                       "FRONT VIEW\tVUE DE FACE\r\n"
                                       "R  resting time\tR  temps d'arrêt\n"
                                       "no tab here\n"
                                       "FRONT VIEW\tVUE AVANT\n"
                                       "\tnothing\n",
                                       &errors);
    // Only the first FRONT VIEW line and the resting-time line become entries. The comment and the
    // blank line are skipped without an error. The line with no tab, the repeated FRONT VIEW and
    // the line with an empty English side are each reported.
    EXPECT_EQ(t.size(), 2);
    EXPECT_EQ(t.value("FRONT VIEW"), "VUE DE FACE") << "the first of a text given twice stands";
    // White space is simplified on both sides, as the pictures collapse it.
    EXPECT_EQ(t.value("R resting time"), "R temps d'arrêt");
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith("5:"));
    EXPECT_TRUE(errors[1].startsWith("6:"));
    EXPECT_TRUE(errors[2].startsWith("7:"));
}

TEST(PictureTextTable, WordsNeedTranslationSymbolsDoNot)
{
    struct Case {
        const char* text;
        bool words;
    };
    const Case cases[] = {
        {"FRONT VIEW", true},
        {"Open", true},
        {"time", true},
        {"t1 acceleration at a1", true},
        {"QDS", false},
        {"Mp = F × L", false},
        {"t1", false},
        {"ØD", false},
        {"A / B × 100 (%)", false},
        {"Fv", false},
        {"P (mounting pitch)", true},
    };
    // The expected values treat short upper-case codes, formulas and letter-digit labels as
    // symbols. Any ordinary word counts as words, even one inside parentheses next to a symbol.
    for (const Case& c : cases)
        EXPECT_EQ(NeedsTranslation(c.text), c.words) << c.text;
}

// ---- replacing the words of a picture

TEST(TranslateSvg, TranslatedTextIsReplacedAndTheRestOfThePictureKept)
{
    const QByteArray svg = labelSvg("Open");
    const TranslatedSvg t = TranslateSvg(svg, {{"Open", "Offen"}}, "German");
    EXPECT_TRUE(t.missing.isEmpty());
    EXPECT_TRUE(t.svg.contains("Offen"));
    EXPECT_FALSE(t.svg.contains(">Open<"));

    // With false as the second argument, both drawings must have the same size. Only the band
    // around the label at y 40 may change; the rows from y 60 down, holding the grey box and the
    // formula, must match pixel for pixel.
    const QImage english = RenderSvg(svg, false);
    const QImage german = RenderSvg(t.svg, false);
    ASSERT_FALSE(german.isNull());
    EXPECT_EQ(german.size(), english.size());
    EXPECT_NE(german.copy(0, 20, 150, 30), english.copy(0, 20, 150, 30)) << "the label's band";
    EXPECT_EQ(german.copy(0, 60, 300, 60), english.copy(0, 60, 300, 60)) << "the box and the formula";
}

TEST(TranslateSvg, MissingTextStaysEnglishAndIsNamed)
{
    const QByteArray svg = labelSvg("Gripping point");
    const TranslatedSvg t = TranslateSvg(svg, {{"Open", "Offen"}}, "German");
    // An untranslated label is drawn exactly as in English, so the whole image is unchanged.
    EXPECT_EQ(t.missing, QStringList{"Gripping point"}) << "the formula needs no words";
    EXPECT_EQ(RenderSvg(t.svg, false), RenderSvg(svg, false));
}

TEST(TranslateSvg, WiderTranslationShrinksIntoTheEnglishRoom)
{
    const QByteArray svg = labelSvg("Open");
    const QString longer = "Geöffnete Stellung der Finger";
    const TranslatedSvg t = TranslateSvg(svg, {{"Open", longer}}, "German");
    ASSERT_EQ(t.shrunk.size(), 1);
    // With no data-room attribute, the room is the English label's width. A translation several
    // times wider is scaled by the recorded factor, here below 0.5, and its font-size attribute
    // drops below the design size of 12.
    EXPECT_LT(t.shrunk[0].scale, 0.5);
    const double size = attributeOfFirstText(t.svg, "font-size").toDouble();
    EXPECT_LT(size, 12.0);

    // Drawn, the translation's ink ends where the English ink ended (a pixel of
    // antialiasing aside) and starts at the same place.
    const auto english = inkColumns(RenderSvg(svg, false), 20, 45);
    const auto german = inkColumns(RenderSvg(t.svg, false), 20, 45);
    EXPECT_LE(german.second, english.second + 1);
    EXPECT_NEAR(german.first, english.first, 1);
}

TEST(TranslateSvg, RoomGivenBySourceIsUsedAndRemoved)
{
    // data-room="200" gives the label 200 pixels from its x of 20, so its ink may reach x 220.
    const QByteArray svg = labelSvg("Open", R"(data-room="200")");
    // Fits in 200 pixels at 12: drawn at the design size.
    const TranslatedSvg fits = TranslateSvg(svg, {{"Open", "Geöffnete Stellung"}}, "German");
    EXPECT_TRUE(fits.shrunk.isEmpty());
    EXPECT_EQ(attributeOfFirstText(fits.svg, "font-size"), "12");
    // The room attribute is consumed and must not appear in the output.
    EXPECT_FALSE(fits.svg.contains("data-room"));
    const auto ink = inkColumns(RenderSvg(fits.svg, false), 20, 45);
    EXPECT_LE(ink.second, 20 + 200);
    // The +40 shows that the extra room was actually used, rather than the English width.
    EXPECT_GT(ink.second, inkColumns(RenderSvg(svg, false), 20, 45).second + 40);

    // Wider than the room: shrunk into it.
    const QString longer = "Geöffnete Stellung der Finger des elektrischen Greifers";
    const TranslatedSvg shrunk = TranslateSvg(svg, {{"Open", longer}}, "German");
    ASSERT_EQ(shrunk.shrunk.size(), 1);
    // The +1 allows for one pixel of antialiasing at the right edge of the room.
    EXPECT_LE(inkColumns(RenderSvg(shrunk.svg, false), 20, 45).second, 20 + 200 + 1);
}

TEST(TranslateSvg, IdeographsAreDrawnInTheLanguagesFont)
{
    struct Case {
        const char* language;
        const char* word;
        const char* family;
    };
    const Case cases[] = {
        {"Japanese", "開", "Noto Sans CJK JP"},
        {"Chinese", "张开", "Noto Sans CJK SC"},
        {"Korean", "열림", "Noto Sans CJK KR"},
        {"Russian", "Открыт", "DejaVu Sans"},
    };
    // The English drawing with the same 80-pixel room is the reference. Each translation must lay
    // down at least 8 columns of ink in the label band and differ from it, so empty glyph boxes or
    // a blank label would fail.
    const QImage english = RenderSvg(labelSvg("Open", R"(data-room="80")"), false);
    for (const Case& c : cases) {
        const TranslatedSvg t = TranslateSvg(labelSvg("Open", R"(data-room="80")"),
                                             {{"Open", QString::fromUtf8(c.word)}}, c.language);
        // The family attribute is rewritten per language: the three CJK families for Japanese,
        // Chinese and Korean, while Russian keeps DejaVu Sans.
        EXPECT_EQ(attributeOfFirstText(t.svg, "font-family"), c.family) << c.language;
        // The glyphs are there: ink, and not the English ink.
        const QImage img = RenderSvg(t.svg, false);
        const auto ink = inkColumns(img, 20, 45);
        EXPECT_GE(ink.second - ink.first, 8) << c.language;
        EXPECT_NE(img.copy(0, 20, 150, 30), english.copy(0, 20, 150, 30)) << c.language;
    }
}

// ---- the pictures of the program folder

class ShippedPictures : public ::testing::Test {
  protected:
    // The rendered bitmaps are read from the program folder, and the *_LANG.svg sources from the
    // source tree.
    static QDir img() { return QDir(testsupport::programDir() + "/img"); }
    static QStringList sources()
    {
        // Sorted by name, so the files and any failures come in a stable order.
        return QDir(testsupport::sourceDir() + "/data/img")
            .entryList({"*_LANG.svg"}, QDir::Files, QDir::Name);
    }
    // Whether the source has a text with words, which every language words anew.
    static bool hasWords(const QString& source)
    {
        QFile f(testsupport::sourceDir() + "/data/img/" + source);
        QDomDocument doc;
        // A source that cannot be opened or parsed counts as having no words. Each language bitmap
        // is then expected to equal the English one.
        if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f)) return false;
        const QDomNodeList texts = doc.elementsByTagName("text");
        for (int i = 0; i < texts.size(); ++i)
            if (NeedsTranslation(texts.at(i).toElement().text())) return true;
        return false;
    }
};

TEST_F(ShippedPictures, EveryLanguageHasItsOwnWordsAtTheEnglishSize)
{
    // Requiring at least 15 sources means an empty or misplaced source folder fails instead of
    // passing with nothing checked.
    ASSERT_GE(sources().size(), 15);
    for (const QString& source : sources()) {
        // "Grip_LANG.svg" gives the base "Grip", and then the bitmaps "Grip_English.bmp",
        // "Grip_German.bmp" and so on.
        const QString base = source.chopped(QString("_LANG.svg").size());
        const QImage english(img().filePath(base + "_English.bmp"));
        ASSERT_FALSE(english.isNull()) << qPrintable(base);
        const bool words = hasWords(source);
        for (const QString& language : Languages()) {
            if (language == "English") continue;
            const QImage picture(img().filePath(base + "_" + language + ".bmp"));
            ASSERT_FALSE(picture.isNull()) << qPrintable(base) << " " << qPrintable(language);
            EXPECT_EQ(picture.size(), english.size()) << qPrintable(base) << " " << qPrintable(language);
            // A picture with words must differ from English in every language, and one without
            // words must equal it. This catches both a missing translation and a stray change.
            EXPECT_EQ(picture != english, words) << qPrintable(base) << " " << qPrintable(language);
        }
    }
}

TEST_F(ShippedPictures, EveryTableWordsEveryPictureText)
{
    QStringList texts;
    for (const QString& source : sources()) {
        QFile f(testsupport::sourceDir() + "/data/img/" + source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // An empty table names every text with words as missing.
        for (const QString& t : TranslateSvg(f.readAll(), {}, "German").missing)
            if (!texts.contains(t)) texts << t;
    }
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& language : Languages()) {
        if (language == "English") continue;
        QFile f(testsupport::sourceDir() + "/data/img/texts/" + language + ".txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(language);
        QStringList errors;
        const TextTable table = ParseTextTable(f.readAll(), &errors);
        // A table must also parse without errors, not merely contain every text.
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(language) << ": " << qPrintable(errors.join("; "));
        for (const QString& t : texts)
            EXPECT_TRUE(table.contains(t)) << qPrintable(language) << ": " << qPrintable(t);
    }
}

// ---- the tool

TEST(RenderTool, MissingWordsAreDrawnInEnglishWithAWarning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder holds one source picture and two tables. French translates the label; German has
    // only a comment.
    testsupport::writeFile(dir.path(), "src/Label_LANG.svg", labelSvg("Open"));
    testsupport::writeFile(dir.path(), "texts/French.txt", "Open\tOuverte\n");
    testsupport::writeFile(dir.path(), "texts/German.txt", "# nothing yet\n");

    QProcess p;
    // The arguments are the texts folder after --texts, then the output folder, then the sources.
    p.start(KORIMO_RENDERIMG,
            {"--texts", dir.filePath("texts"), dir.filePath("out"), dir.filePath("src/Label_LANG.svg")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString warnings = QString::fromUtf8(p.readAllStandardError());
    // Warnings go to standard error, prefixed with the language that lacks the text.
    EXPECT_TRUE(warnings.contains("German: no translation of \"Open\"")) << qPrintable(warnings);
    EXPECT_FALSE(warnings.contains("French: no translation")) << qPrintable(warnings);

    const QImage english(dir.filePath("out/Label_English.bmp"));
    ASSERT_FALSE(english.isNull());
    // Every language gets a bitmap, whether or not the folder has a table for it.
    for (const QString& language : Languages())
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("out/Label_" + language + ".bmp")))
            << qPrintable(language);
    // With no translation, German is drawn exactly as English. French differs but keeps the
    // English size.
    EXPECT_EQ(QImage(dir.filePath("out/Label_German.bmp")), english);
    EXPECT_NE(QImage(dir.filePath("out/Label_French.bmp")), english);
    EXPECT_EQ(QImage(dir.filePath("out/Label_French.bmp")).size(), english.size());
}

// ---- the agreement text

TEST(AgreementLayout, SourceNeedsTitleSubtitleAndSections)
{
    struct Case {
        const char* what;
        const char* source;
        bool valid;
    };
    // A valid source needs a title line, a subtitle line and at least one "## " section. Each
    // invalid case must give an empty title, at least one error and a null image from
    // RenderAgreement.
    const Case cases[] = {
        {"complete", "Title\nSubtitle\n\n## 1. One\nText.\n_ Note.\n", true},
        {"empty", "", false},
        {"no subtitle", "Title\n", false},
        {"no section", "Title\nSubtitle\nText only.\n", false},
    };
    for (const Case& c : cases) {
        QStringList errors;
        const AgreementText t = ParseAgreementText(QString::fromUtf8(c.source), &errors);
        EXPECT_EQ(!t.title.isEmpty(), c.valid) << c.what;
        EXPECT_EQ(errors.isEmpty(), c.valid) << c.what;
        EXPECT_EQ(RenderAgreement(t, "English").isNull(), !c.valid) << c.what;
    }
    const AgreementText t = ParseAgreementText("Title\nSubtitle\n## 1. One\nText.\n_ Note.\n");
    // The title and subtitle are not blocks. "## " starts a heading and loses its marker, a plain
    // line is a paragraph, and a line starting with "_ " is a note.
    ASSERT_EQ(t.blocks.size(), 3);
    EXPECT_EQ(t.blocks[0].kind, AgreementText::Block::Heading);
    EXPECT_EQ(t.blocks[0].text, "1. One");
    EXPECT_EQ(t.blocks[1].kind, AgreementText::Block::Paragraph);
    EXPECT_EQ(t.blocks[2].kind, AgreementText::Block::Note);
}

TEST(AgreementLayout, LongWordsWrapInsideTheMargins)
{
    // One very long paragraph, and one word longer than the line.
    QString source = "Title\nSubtitle\n## 1. Section\n";
    // Sixty repeats make one paragraph far wider than the page. The 90-letter word is longer than
    // a line, so it has to be broken inside the word.
    for (int i = 0; i < 60; ++i)
        source += "Wortzusammensetzung ";
    source += "\n" + QString(90, QChar('W')) + "\n";
    const QImage img = RenderAgreement(ParseAgreementText(source), "German");
    ASSERT_FALSE(img.isNull());
    // The width is fixed at AgreementWidth, however much text there is; only the height grows.
    EXPECT_EQ(img.width(), AgreementWidth);
    // Below the rule (row 84) no ink left of the margin or right of the text width.
    const auto ink = inkColumns(img, 90, img.height());
    // The -1 allows for antialiasing at the left margin.
    EXPECT_GE(ink.first, AgreementMargin - 1);
    EXPECT_LE(ink.second, AgreementWidth - AgreementMargin);
    EXPECT_GT(img.height(), 400) << "the paragraph took many lines";
}
