/*
 * Checks the translation files under the source tree's data/Language folder. It requires exactly
 * the ten expected XML files, each loading through TXMLLan with the required message keys, a font
 * name and a character set, and each offering the same form, message and data entries as English.
 * keysOf reads a file straight from the DOM into three key sets, separately from TXMLLan, so
 * comparing those sets with English.xml catches entries that are missing or extra in any language.
 * Further tests compare the source files byte for byte with the copies in the program folder. They
 * also pin selected English texts for the main window, the gripper screen, messages and units, and
 * check that every unit and item tag queried from the shipped database has a name in every file.
 */
#include "sizing/core/DM.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

// The ten file base names the tests iterate; ExactlyTheTenLanguages requires the folder to hold
// exactly these with the .xml suffix, so a new language file must be added here as well.
const QStringList languages{"Chinese", "English", "German",     "Italian", "Japanese",
                            "Korean",  "French",  "Portuguese", "Spanish", "Russian"};

// Folder of the language files in the source tree; TheProgramFolderCarriesTheSameFiles compares
// each file in it with the one under the program directory's Language folder.
QString languageDir()
{
    return testsupport::sourceDir() + "/data/Language";
}

// Converts to std::string so QString values can be streamed into gtest failure messages and
// SCOPED_TRACE.
std::string s(const QString& text)
{
    return text.toStdString();
}

// What a file offers, as "section/element/key" texts, read straight from the DOM.
struct Keys {
    // One text per element under each screen of the first section: 'screen/name X' when it has an
    // ItemName attribute, else 'screen/id X' for ParaId, else 'screen/list tag'.
    QSet<QString> forms;
    // Tag names of the children of the second section.
    QSet<QString> messages;
    // 'group/tag' for each element under each group of the third section; the data test splits it
    // back on '/' into group and tag.
    QSet<QString> data;
};

// Sections are taken by position, not by tag name: the first three child elements of the root are
// read as forms, messages and data. A file that cannot be opened or parsed gives empty sets
// instead of failing here, so the caller's comparisons report it.
Keys keysOf(const QString& path)
{
    Keys keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return keys;
    QDomDocument doc;
    if (!doc.setContent(f.readAll())) return keys;
    // If the root has fewer than three child elements the later sections are null elements, and
    // their loops below run zero times.
    const QDomElement forms = doc.documentElement().firstChildElement();
    const QDomElement messages = forms.nextSiblingElement();
    const QDomElement data = messages.nextSiblingElement();
    for (QDomElement screen = forms.firstChildElement(); !screen.isNull();
         screen = screen.nextSiblingElement())
        for (QDomElement e = screen.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // ItemName takes precedence over ParaId, and an element with neither is keyed by its
            // tag; e.g. an element with ItemName="A" under screen S gives 'S/name A'.
            const QString key = e.hasAttribute("ItemName") ? "name " + e.attribute("ItemName")
                                : e.hasAttribute("ParaId") ? "id " + e.attribute("ParaId")
                                                           : "list " + e.tagName();
            // Set insertion, so an element repeated within a screen counts once.
            keys.forms << screen.tagName() + "/" + key;
        }
    for (QDomElement e = messages.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        keys.messages << e.tagName();
    for (QDomElement group = data.firstChildElement(); !group.isNull(); group = group.nextSiblingElement())
        for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            keys.data << group.tagName() + "/" + e.tagName();
    return keys;
}

// Sorted list copy of a set, so EXPECT_EQ compares in a fixed order and prints readable
// differences.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

// Only regular files matching *.xml are listed; both lists are sorted before comparing so
// directory order does not matter, and any extra or missing file fails.
TEST(LanguageFiles, ExactlyTheTenLanguages)
{
    QStringList files = QDir(languageDir()).entryList({"*.xml"}, QDir::Files);
    QStringList expected;
    for (const QString& l : languages)
        expected << l + ".xml";
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
}

TEST(LanguageFiles, EveryFileLoadsAndHoldsWhatEnglishHolds)
{
    // English is the reference for every language; the assert stops the test when it yields no
    // form entries, since an unreadable English file would give empty reference sets.
    const Keys english = keysOf(languageDir() + "/English.xml");
    ASSERT_FALSE(english.forms.isEmpty());
    for (const QString& language : languages) {
        SCOPED_TRACE(s(language));
        const QString path = languageDir() + "/" + language + ".xml";
        // Loaded through the program's own reader first; an ASSERT inside the loop returns from
        // the whole test, so a load failure skips the remaining languages and prints loadError.
        const TXMLLan lan(path);
        ASSERT_TRUE(lan.isLoaded()) << s(lan.loadError());
        // MissingMessageKeys against the required list must be empty, and the loop below also
        // requires every required message to have non-blank text after trimming.
        EXPECT_EQ(lan.MissingMessageKeys(RequiredMessageKeys()), QStringList());
        for (const QString& key : RequiredMessageKeys()) {
            const auto text = lan.TryMessageText(key);
            EXPECT_TRUE(text.has_value() && !text->trimmed().isEmpty()) << s(key);
        }
        EXPECT_FALSE(lan.FontName().isEmpty());
        EXPECT_TRUE(lan.CharSet().has_value());

        // The same file read again through keysOf; each of the three sets must equal English's
        // exactly, so a language can neither lack nor add an entry.
        const Keys keys = keysOf(path);
        EXPECT_EQ(sorted(keys.forms), sorted(english.forms));
        EXPECT_EQ(sorted(keys.messages), sorted(english.messages));
        EXPECT_EQ(sorted(keys.data), sorted(english.data));
        // Every data entry must resolve through DataText with an empty second argument, using the
        // group and tag split from 'group/tag'.
        for (const QString& entry : keys.data) {
            const QStringList parts = entry.split('/');
            const auto text = lan.DataText(parts[0], QString(), parts[1]);
            EXPECT_TRUE(text.has_value() && !text->isEmpty()) << s(entry);
        }
    }
}

// Compares each source file with its copy under programDir()/Language byte for byte, so the
// program folder copy has to be refreshed whenever a language file is edited.
TEST(LanguageFiles, TheProgramFolderCarriesTheSameFiles)
{
    for (const QString& language : languages) {
        SCOPED_TRACE(s(language));
        QFile source(languageDir() + "/" + language + ".xml");
        QFile shipped(testsupport::programDir() + "/Language/" + language + ".xml");
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        EXPECT_EQ(source.readAll(), shipped.readAll());
    }
}

TEST(LanguageFiles, EnglishMainWindowAndNames)
{
    const TXMLLan lan(languageDir() + "/English.xml");
    ASSERT_TRUE(lan.isLoaded());
    EXPECT_EQ(lan.MessageText("MSG001"), "VOXA");
    EXPECT_EQ(lan.MessageText("MSGJUDGE13"), "No model of this series is offered with the entered stroke.");

    // Each main-window control needs a non-empty Caption, looked up on screen FrmMainShell as the
    // control name plus '.Caption'.
    const QStringList captions{"labMainTitle",
                               "LblExtMainTitle",
                               "LblSelect",
                               "LblCalculat",
                               "skbActuatorSelect",
                               "skbGurippaSelect",
                               "skbActuatorCalculat",
                               "skbGurippaCalculat",
                               "skbRotarySelect",
                               "skbRotaryCalculat",
                               "skbNew",
                               "skbHistory",
                               "skbOtherSet",
                               "sbkHelp",
                               "skbUpdate",
                               "sbExit",
                               "ActuatorSelectNewHint",
                               "RotarySelectNewHint",
                               "GurippaSelectNewHint",
                               "ActuatorCalculatNewHint",
                               "RotaryCalculatNewHint",
                               "GurippaCalculatNewHint",
                               "labHint",
                               "LblVersion"};
    for (const QString& control : captions)
        EXPECT_FALSE(lan.FormText("FrmMainShell", control + ".Caption").isEmpty()) << s(control);
    // Hints are looked up the same way with '.Hint'; this list includes window buttons such as
    // sbClose and sbMin that have no caption check above.
    const QStringList hints{"skbActuatorSelect",
                            "skbGurippaSelect",
                            "skbActuatorCalculat",
                            "skbGurippaCalculat",
                            "skbRotarySelect",
                            "skbRotaryCalculat",
                            "skbNew",
                            "skbHistory",
                            "skbOtherSet",
                            "sbkHelp",
                            "skbUpdate",
                            "sbExit",
                            "sbClose",
                            "sbMin",
                            "sbMax",
                            "sbNormal",
                            "sbHelp",
                            "SeriesButton"};
    for (const QString& control : hints)
        EXPECT_FALSE(lan.FormText("FrmMainShell", control + ".Hint").isEmpty()) << s(control);
    EXPECT_EQ(lan.FormText("FrmMainShell", "LblExtMainTitle.Caption"), "VOXA Electric Actuator Sizing");
    EXPECT_EQ(lan.FormText("FrmMainShell", "skbNew.Caption"), "New");
    EXPECT_FALSE(lan.FormText("FrmShell", "CloseButton.Hint").isEmpty());

    // SeriesItems texts are looked up by numeric id through FormTextById; each pair pins the
    // English name for one id.
    const QList<std::pair<int, QString>> series{{1, "Electric actuator"},
                                                {2, "Electric gripper"},
                                                {10, "Stroke (rod)"},
                                                {11, "Stroke (slider, belt)"},
                                                {12, "Stroke (slider, screw)"},
                                                {13, "Stroke (slide table)"},
                                                {20, "Ambient temperature"},
                                                {30, "Work mass"},
                                                {40, "Speed"},
                                                {50, "Acceleration"},
                                                {60, "Deceleration"},
                                                {70, "Pushing force"},
                                                {90, "Jig mass"},
                                                {100, "Duty ratio"},
                                                {110, "Distance L"},
                                                {120, "Overhang Lx"},
                                                {130, "Overhang Ly"},
                                                {140, "Overhang Lz"},
                                                {150, "Duty time A"},
                                                {160, "Duty time B"}};
    for (const auto& [id, name] : series)
        EXPECT_EQ(lan.FormTextById("SeriesItems", id), name) << id;

    const QStringList motors{"Step motor", "Servo motor", "All motor types"};
    // Motor type names sit in the Actuator group under indexes 0 to 2, in the order of motors.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*lan.DataText("Actuator", QString::number(i), "MotorType"), motors[i]);
    EXPECT_EQ(*lan.DataText("Actuator", "1", "Drive"), "Belt");
    EXPECT_EQ(*lan.DataText("Actuator", "2", "Drive"), "Screw");
}

// The gripper screen is translated by these names; a caption or hint lost from
// the file leaves the screen with its design text in every language.
TEST(LanguageFiles, GripperScreenCaptionsAndHints)
{
    const TXMLLan lan(languageDir() + "/English.xml");
    ASSERT_TRUE(lan.isLoaded());
    const QString screen = "FrmGurippaSelect";
    const QStringList captions{
        // use conditions
        "LblSeries", "LblStroke", "LblMass", "LblFriction", "LblGrasp", "LblGraspPoint", "LblOverhang",
        "LblModel", "RBFriction", "RBGrasp", "SkbNext", "SkbExit",
        // external loads
        "KBVertical_Load", "KBMoment_Pitch", "KBMoment_Yaw", "KBMoment_Role", "SkbBack2", "SkbNext2",
        "SkbReturn",
        // result: equipment, specifications, load table
        "panChrst1", "panChrst2", "PnlResultTitle1", "PnlResultTitle2", "LblDevice", "LblNumber",
        "LblModel_No", "LblController", "LblSoftware", "LblTeaching_box", "sbSilSelect", "LblSpecifications",
        "LblSTR_ALL", "LblHAND_SHOW", "LblOC_SP", "LblOA_SP", "LblGB_S", "LblGB_NS1", "LblSHOCK1",
        "LblSHOCK2", "LblOND_H", "LblSTD_H", "LblWEIGHT_H", "LblPOWER", "LblPOWER_MIN1", "LblPOWER_MAX1",
        "LblPOWER_MAX2", "LblDetermine", "LblContent", "LblUnit", "LblValue", "LblMax", "LblRate",
        "LblContent1", "LblContent2", "LblMoment1", "LblMoment2", "LblMoment3", "LblMoment4", "PnlOk",
        "PnlNG",
        // motion time
        "LblProperty", "RdoUse1", "RdoUse2", "LblSP", "LblACC", "LblDEC", "LblSTR_CAL", "LblOASP",
        "LblOABegin1", "LblOABegin2", "SBCalculate", "LblT1", "LblT2", "LblT3", "LblT5", "LblT",
        "LblInstruction1", "LblInstruction2", "LblInstruction3", "Lblillustrate", "LblReturn",
        // input values and buttons
        "PnlInputValue", "LblModel_in", "LblSTR_in", "LblWEIGHT_in", "LblFRI_PRAR_in", "LblHAND_in",
        "LblHAND_LEN_in", "LblHAND_STR_in", "LblVertical_Load_in", "LblFV_in", "LblMoment_Pitch_in",
        "LblMP_F_in", "LblMP_L_in", "LblMoment_Yaw_in", "LblMY_F_in", "LblMY_H_in", "LblMoment_Role_in",
        "LblMR_F_in", "LblMR_L_in", "SkbSave", "SkbPrint", "SkbReturn3", "SkbCancel"};
    // Captions must be non-blank after trimming, so whitespace-only text fails.
    for (const QString& control : captions)
        EXPECT_FALSE(lan.FormText(screen, control + ".Caption").trimmed().isEmpty()) << s(control);
    // The second line of a two-line name may be empty: the page then hides it.
    for (const QString& control : QStringList{"LblGB_NS2", "LblPOWER_MIN2"})
        EXPECT_TRUE(lan.HasFormText(screen, control + ".Caption")) << s(control);
    const QStringList hints{"CBSeries",     "CBStroke",    "CBMass",      "CBFriction",  "CBGrasp",
                            "CBGraspPoint", "CBOverhang",  "CBModel",     "RetFv",       "RetMP_F",
                            "RetMP_L",      "RetMY_F",     "RetMY_H",     "RetMR_F",     "RetMR_L",
                            "CBSP",         "CBACC",       "CBDEC",       "CBSTR_CAL",   "CBOASP",
                            "CBOABegin",    "SBShuoming1", "SBShuoming2", "SBShuoming3", "SBShuoming4",
                            "SBShuoming5",  "SBShuoming6", "sbChange",    "SBillustrate"};
    // Hints get the same non-blank check as the captions, with '.Hint' appended to each control
    // name.
    for (const QString& control : hints)
        EXPECT_FALSE(lan.FormText(screen, control + ".Hint").trimmed().isEmpty()) << s(control);
    // The out-of-range message names the pushing start position by both lines joined as they are.
    EXPECT_EQ(lan.FormText(screen, "LblOABegin1.Caption") + lan.FormText(screen, "LblOABegin2.Caption"),
              "Pushing start position Sp");
}

// A gripper message says what failed, then what to change.
TEST(LanguageFiles, GripperMessagesSayWhatToChange)
{
    const TXMLLan lan(languageDir() + "/English.xml");
    ASSERT_TRUE(lan.isLoaded());
    for (const char* key :
         {"MSGJUDGEFL", "MSGJUDGEFA", "MSGJUDGEFC", "MSGJUDGEFD", "MSGJUDGEFV", "MSGJUDGELH", "MSGJUDGELHB",
          "MSGJUDGEMP", "MSGJUDGEMY", "MSGJUDGEMR", "MSGOUTSTR", "MSGSHUOMING1"}) {
        // Each message holds its two parts separated by a carriage return; splitting on '\r' must
        // give exactly two non-blank pieces, so an extra break or a missing one fails.
        const QStringList lines = lan.MessageText(key).split(QChar(u'\r'));
        ASSERT_EQ(lines.size(), 2) << key;
        EXPECT_FALSE(lines[0].trimmed().isEmpty()) << key;
        EXPECT_FALSE(lines[1].trimmed().isEmpty()) << key;
    }
}

TEST(LanguageFiles, EnglishUnitNames)
{
    struct Unit {
        int category, sub;
        const char* shortName;
        const char* longName;
    };
    // Full English unit table; the test checks each pair's texts and that the file holds no
    // UnitCategory entries beyond these.
    const Unit units[] = {
        {1, 0, "mm", "millimetre"},
        {1, 1, "inch", "inch"},
        {2, 0, "mm/s", "millimetre per second"},
        {2, 1, "inch/s", "inch per second"},
        {3, 0, "mm/s²", "millimetre per second squared"},
        {3, 1, "G", "standard gravity"},
        {3, 2, "inch/s²", "inch per second squared"},
        {4, 0, "kg", "kilogram"},
        {4, 1, "g", "gram"},
        {4, 2, "lb", "pound"},
        {5, 0, "N", "newton"},
        {5, 1, "kgf", "kilogram-force"},
        {5, 2, "lbf", "pound-force"},
        {6, 0, "°C", "degree Celsius"},
        {6, 1, "°F", "degree Fahrenheit"},
        {7, 0, "%", "percent"},
        {8, 0, "s", "second"},
        {8, 1, "ms", "millisecond"},
        {9, 0, "N·m", "newton metre"},
        {9, 1, "kgf·m", "kilogram-force metre"},
        {9, 2, "lbf·in", "pound-force inch"},
        {10, 0, "c/min", "cycles per minute"},
        {10, 1, "c/s", "cycles per second"},
        {11, 0, "-", "dimensionless"},
    };
    const TXMLLan lan(languageDir() + "/English.xml");
    QSet<QString> expected;
    for (const Unit& u : units) {
        // Category and sub are joined as decimal text with no separator: category 10, sub 1 gives
        // index '101'; category 1, sub 0 gives '10'.
        const QString index = QString::number(u.category) + QString::number(u.sub);
        EXPECT_EQ(*lan.DataText("UnitCategory", index, "UnitName"), QString::fromUtf8(u.shortName))
            << s(index);
        EXPECT_EQ(*lan.DataText("UnitCategory", index, "UnitNameExt"), QString::fromUtf8(u.longName))
            << s(index);
        // keysOf writes 'group/tag', so the element tag itself is expected to be UnitName or
        // UnitNameExt followed by the index.
        expected << "UnitCategory/UnitName" + index << "UnitCategory/UnitNameExt" + index;
    }
    // Exactly these units and nothing else.
    QSet<QString> present;
    // Collects every UnitCategory entry actually in the file to compare against expected.
    for (const QString& entry : keysOf(languageDir() + "/English.xml").data)
        if (entry.startsWith("UnitCategory/")) present << entry;
    EXPECT_EQ(sorted(present), sorted(expected));
}

// The names the screens look up for database rows: every unit and every item tag
// of the shipped database has its entry in every language file.
TEST(LanguageFiles, NameEveryUnitAndItemOfTheShippedDatabase)
{
    // Opens the shipped database from the program folder; Connect must return a value for the test
    // to go on.
    sizing::TDM dm(testsupport::programDir());
    ASSERT_TRUE(dm.Connect().has_value());
    sizing::DataTable units, tags;
    ASSERT_TRUE(dm.RunCommand("select UnitCategoryId, SubUnitCategoryId from UnitCategory", units));
    // Series tags and item tags from both tables, all read under the column name Tag; union also
    // drops duplicate tags.
    ASSERT_TRUE(dm.RunCommand("select SeriesTag as Tag from SeriesItems union select ItemTag from SeriesItems "
                              "union select ItemTag from SeriesDetail",
                              tags));
    // Both queries must return rows, else the loops below would check nothing.
    ASSERT_GT(units.rowCount(), 0);
    ASSERT_GT(tags.rowCount(), 0);
    const QDir dir(languageDir());
    // Iterates whatever XML files the folder holds, not the fixed language list.
    for (const QString& file : dir.entryList({"*.xml"}, QDir::Files)) {
        const TXMLLan lan(dir.filePath(file));
        // The same result tables are rewound with first() for each file.
        for (units.first(); !units.eof(); units.next()) {
            // Index built as in EnglishUnitNames: the two ids concatenated as text.
            const QString index = units.asString("UnitCategoryId") + units.asString("SubUnitCategoryId");
            const auto name = lan.DataText("UnitCategory", index, "UnitName");
            EXPECT_TRUE(name && !name->isEmpty()) << s(file) << " UnitName" << s(index);
        }
        // Every tag must have a non-empty SeriesItems text by id in this file.
        for (tags.first(); !tags.eof(); tags.next())
            EXPECT_FALSE(lan.FormTextById("SeriesItems", tags.asInteger("Tag")).isEmpty())
                << s(file) << " SeriesItems " << tags.asInteger("Tag");
    }
}
