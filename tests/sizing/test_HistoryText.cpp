/*
 * Tests for the history-file text format and for restore planning. THistoryText builds and parses
 * INI-like sections of "key=value" lines, and each section is closed by a DecimalSeparator line.
 * ParseHistoryFile and ReadScrambledHistory check a plain or scrambled buffer against the sections
 * expected for a THistoryKind, and free helpers map extensions and work modes to kinds and read
 * numbers, integers and booleans. PlanHistoryRestore turns one section plus a list of
 * THistoryControl entries into THistoryValue entries, fills defaults for missing keys, and stops
 * at the first bad value, naming its key in the error.
 */
#include "sizing/history/HistoryScrambler.h"
#include "sizing/history/HistoryText.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

using K = THistoryControlKind;

// Wraps body lines in the one section and the closing separator line that both SEG and CEG accept,
// so cases only spell out the keys they test; the body lines must end in CRLF themselves.
QByteArray gripperFile(const QByteArray& lines)
{
    return "[FrmGurippaSelect]\r\n" + lines + "DecimalSeparator=.\r\n";
}

// EndSection takes that section's decimal separator and writes it as the closing
// "DecimalSeparator=" line, so each section carries its own separator, and an empty section still
// gets that line; a non-ASCII value is written as its UTF-8 bytes.
TEST(HistoryText, WritesSectionsWithCrLfUtf8AndTheClosingSeparatorLine)
{
    THistoryText t;
    t.BeginSection("FrmSelectionActuator");
    t.AddLine("CBStroke.Text", "300");
    t.AddLine("REModel_No.Text", QString::fromUtf8("型番-Ä"));
    t.EndSection(',');
    t.BeginSection("FrmResult");
    t.EndSection('.');
    EXPECT_EQ(t.ToBytes(), QByteArray("[FrmSelectionActuator]\r\nCBStroke.Text=300\r\nREModel_No.Text=") +
                               QString::fromUtf8("型番-Ä").toUtf8() +
                               "\r\nDecimalSeparator=,\r\n[FrmResult]\r\nDecimalSeparator=.\r\n");
    // What was written reads back the same way.
    const THistoryText back = THistoryText::FromBytes(t.ToBytes());
    // Sections come back in the order they were written, and the UTF-8 value survives the round
    // trip byte for byte.
    EXPECT_EQ(back.Sections(), QStringList({"FrmSelectionActuator", "FrmResult"}));
    EXPECT_EQ(back.Read("FrmSelectionActuator", "REModel_No.Text", "-"), QString::fromUtf8("型番-Ä"));
    EXPECT_TRUE(back.Complete());
}

// Section and key lookups ignore case, the spaces around a key and a value are dropped, a lone LF
// is accepted as a line end, and a line without "=" is skipped rather than read as a key.
TEST(HistoryText, ReadsKeysWithoutRegardToCaseAndTheRestOfTheLineTrimmed)
{
    const THistoryText t = THistoryText::FromBytes("[frmresult]\r\n"
                                                   "CBa1.Text=  3000  \r\n"
                                                   "cba1.text=second\r\n"
                                                   "SBa1.CurNum=1=2\r\n"
                                                   "a line without equals\r\n"
                                                   "  Padded.Key =x\n"
                                                   "DecimalSeparator=.\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {{"FrmResult", "CBA1.TEXT", "3000"},  // first of two equal keys
                 {"FRMRESULT", "SBa1.CurNum", "1=2"}, // value is the rest after the first "="
                 {"FrmResult", "Padded.Key", "x"},
                 {"FrmResult", "a line without equals", "<none>"},
                 {"FrmGurippaSelect", "CBa1.Text", "<none>"}};
    // The key is streamed on failure so the case that failed shows in the output.
    for (const auto& c : cases)
        EXPECT_EQ(t.Read(c.section, c.key, "<none>"), QString::fromUtf8(c.expected)) << c.key;
}

// Each refused case only requires the error text to contain one fixed word, so the rest of the
// message can be worded freely.
TEST(HistoryText, ABadFileIsRefusedWithAReason)
{
    const QByteArray good = gripperFile("CBSeries.ItemIndex=1\r\n");
    // Deterministic byte noise, generated in the test so that no data file is needed.
    QByteArray garbage(3000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    const struct {
        const char* what;
        QByteArray plain;
        THistoryKind kind;
        const char* reason;
    } cases[] = {
        {"empty", QByteArray(), THistoryKind::SEG, "empty"},
        {"too large", QByteArray(MaxHistoryFileBytes + 1, 'a'), THistoryKind::SEG, "larger"},
        {"ten megabytes", QByteArray(10 * 1024 * 1024, '['), THistoryKind::SEG, "larger"},
        {"garbage", garbage, THistoryKind::SEG, "no history text"},
        {"nul bytes", QByteArray("[FrmGurippaSelect]\r\n\0\0\0", 23), THistoryKind::SEG, "no history text"},
        {"no section", "CBSeries.ItemIndex=1\r\n", THistoryKind::SEG, "no history text"},
        {"cut in a line", good.left(good.size() - 5), THistoryKind::SEG, "incomplete"},
        {"cut before the separator line", "[FrmGurippaSelect]\r\nCBSeries.ItemIndex=1\r\n", THistoryKind::SEG,
         "incomplete"},
        {"a section short", "[FrmSelectionActuator]\r\nDecimalSeparator=.\r\n", THistoryKind::CEA,
         "incomplete"},
        {"another kind", good, THistoryKind::SEA, "not a SEA"},
        {"sections out of order",
         "[FrmResult]\r\nDecimalSeparator=.\r\n[FrmSelectionActuator]\r\nDecimalSeparator=.\r\n",
         THistoryKind::CEA, "not a CEA"},
    };
    // In "cut in a line", good ends in "DecimalSeparator=.\r\n", and dropping five bytes leaves
    // "DecimalSeparato" with no line end. "a section short" gives CEA only one of its two
    // sections, and "sections out of order" gives both sections but swapped, which is refused as
    // the wrong kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ParseHistoryFile(c.plain, c.kind);
        // ASSERT_FALSE ends the test on an accepted case, so error() is only read when the result
        // holds an error.
        ASSERT_FALSE(r.has_value());
        EXPECT_TRUE(r.error().contains(QLatin1String(c.reason))) << r.error().toStdString();
    }
    // The same one-section text is accepted as both SEG and CEG, since each of these kinds has
    // exactly one section.
    EXPECT_TRUE(ParseHistoryFile(good, THistoryKind::SEG).has_value());
    EXPECT_TRUE(ParseHistoryFile(good, THistoryKind::CEG).has_value());
    // Scrambled, as it lies on disk.
    QByteArray onDisk = good;
    // ReadScrambledHistory accepts the bytes only after ScrambleHistoryBytes has run on them;
    // handing it the plain text fails.
    ScrambleHistoryBytes(onDisk);
    EXPECT_TRUE(ReadScrambledHistory(onDisk, THistoryKind::SEG).has_value());
    EXPECT_FALSE(ReadScrambledHistory(good, THistoryKind::SEG).has_value());
}

// Lengths one below, at and one above 65536 are tried, because the scrambler treats them
// differently; each must still read back with its full value.
TEST(HistoryText, FilesAroundTheSixteenBitLengthOpenAgain)
{
    for (qsizetype length : {65535, 65536, 65537}) {
        SCOPED_TRACE(length);
        const QByteArray head = "[FrmGurippaSelect]\r\nCBStroke.Text=";
        const QByteArray tail = "\r\nDecimalSeparator=.\r\n";
        // Pads the value with '7's so the buffer is exactly length bytes. With a head of 34 bytes
        // and a tail of 22, a length of 65535 gives a value of 65479 bytes.
        const QByteArray plain = head + QByteArray(length - head.size() - tail.size(), '7') + tail;
        ASSERT_EQ(plain.size(), length);
        QByteArray onDisk = plain;
        ScrambleHistoryBytes(onDisk);
        // 65536 bytes stay as they are; 65537 have their first byte scrambled only.
        EXPECT_EQ(onDisk == plain, length == 65536);
        if (length == 65537) EXPECT_EQ(onDisk.mid(1), plain.mid(1));
        const auto text = ReadScrambledHistory(onDisk, THistoryKind::SEG);
        ASSERT_TRUE(text.has_value()) << text.error().toStdString();
        // Comparing the length of the value read back shows that the whole value came through
        // unscrambling and parsing, not only its start.
        EXPECT_EQ(text->Read("FrmGurippaSelect", "CBStroke.Text", "").size(),
                  length - head.size() - tail.size());
    }
}

// A kind is found from the extension alone, without regard to case or folders, while a name with
// no dot or an unknown extension gives no kind. For each known kind, its work mode and its
// extension must map back to the same kind, and its section count is fixed.
TEST(HistoryText, KindsExtensionsAndModes)
{
    const struct {
        const char* file;
        std::optional<THistoryKind> kind;
        int mode;
        qsizetype sections;
    } cases[] = {{"/a/b/work.SEA", THistoryKind::SEA, 0, 3},
                 {"work.cea", THistoryKind::CEA, 3, 2},
                 {"x.Seg", THistoryKind::SEG, 2, 1},
                 {"x.CEG", THistoryKind::CEG, 5, 1},
                 {"x.ini", std::nullopt, -1, 0},
                 {"SEA", std::nullopt, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(HistoryKindOfFile(c.file), c.kind);
        // Mode and section count are checked only for files that have a kind.
        if (!c.kind) continue;
        EXPECT_EQ(HistoryWorkMode(*c.kind), c.mode);
        EXPECT_EQ(HistoryKindOfWorkMode(c.mode), c.kind);
        EXPECT_EQ(HistorySections(*c.kind).size(), c.sections);
        EXPECT_EQ(HistoryKindOfExtension(HistoryExtension(*c.kind)), c.kind);
    }
    // The mapping from modes is partial: only 0, 2, 3 and 5 belong to a kind here.
    EXPECT_EQ(HistoryKindOfWorkMode(1), std::nullopt);
}

// HistoryReadReal accepts only the separator it is given, so "1,5" is refused under '.' and the
// reverse. It also refuses grouping spaces, a second separator, overflow to infinity, "nan", a
// dangling exponent and empty text, while spaces around the number are allowed.
TEST(HistoryText, NumbersReadOnlyWithTheirOwnSeparator)
{
    const struct {
        const char* text;
        char separator;
        std::optional<double> expected;
    } reals[] = {{"3000", '.', 3000},
                 {"1.5", '.', 1.5},
                 {"1,5", ',', 1.5},
                 {"1,5", '.', std::nullopt},
                 {"1.5", ',', std::nullopt},
                 {"-2.5e-3", '.', -0.0025},
                 {" 7 ", '.', 7},
                 {"1.2.3", '.', std::nullopt},
                 {"", '.', std::nullopt},
                 {"abc", '.', std::nullopt},
                 {"1e", '.', std::nullopt},
                 {"1e999", '.', std::nullopt},
                 {"nan", '.', std::nullopt},
                 {"1 000", '.', std::nullopt}};
    for (const auto& c : reals)
        EXPECT_EQ(HistoryReadReal(c.text, QLatin1Char(c.separator)), c.expected)
            << c.text << " " << c.separator;
    // HistoryNumberText must write enough digits that reading back with the same separator gives
    // the exact double, including 1/3 and 1e-300.
    for (double v : {0.0, 1.0 / 3.0, 1e-300, 123456789.123, -0.1})
        for (char sep : {'.', ','})
            EXPECT_EQ(HistoryReadReal(HistoryNumberText(v, QLatin1Char(sep)), QLatin1Char(sep)), v);
    EXPECT_EQ(HistoryNumberText(1.5, ','), "1,5");

    // Any nonzero integer reads as true. "True" and "false" read as booleans without regard to
    // case but not as integers, and text out of int range or with a fraction is refused by both
    // readers.
    const struct {
        const char* text;
        std::optional<int> integer;
        std::optional<bool> boolean;
    } others[] = {{"0", 0, false},
                  {"-1", -1, true},
                  {"2", 2, true},
                  {"True", std::nullopt, true},
                  {"false", std::nullopt, false},
                  {"1.0", std::nullopt, std::nullopt},
                  {"x", std::nullopt, std::nullopt},
                  {"99999999999", std::nullopt, std::nullopt},
                  {"", std::nullopt, std::nullopt}};
    for (const auto& c : others) {
        EXPECT_EQ(HistoryReadInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(HistoryReadBool(c.text), c.boolean) << c.text;
    }
}

// PlanHistoryRestore looks the section up without regard to case and returns one value per
// restored control. Each kind reads its own property key, such as Caption, Text, Checked,
// ItemIndex, Value, ActivePageIndex, Enabled, CurNum or Cells; a missing text becomes "0", and a
// missing check becomes unchecked.
TEST(HistoryText, TheRestorePlanGivesEveryKindItsValueOrItsDefault)
{
    const THistoryText t = THistoryText::FromBytes(gripperFile("LblA.Caption=shown\r\n"
                                                               "Ed.Text=abc\r\n"
                                                               "Rdo.Checked=True\r\n"
                                                               "Chk.Checked=true\r\n"
                                                               "CmbL.ItemIndex=2\r\n"
                                                               "CmbE.Text=12.5\r\n"
                                                               "Spin.Value=50\r\n"
                                                               "Pages.ActivePageIndex= 1 \r\n"
                                                               "SB.Caption= mm/s \r\n"
                                                               "SB.Enabled=0\r\n"
                                                               "SB.CurNum=0.25\r\n"
                                                               "SB.ItemIndex=1\r\n"
                                                               "Skb.Enabled=-1\r\n"
                                                               "G.RowCount=3\r\n"
                                                               "G.ColCount=2\r\n"
                                                               "G.Cells[0,0]=head\r\n"
                                                               "G.Cells[0,1]= a \r\n"
                                                               "G.Cells[1,2]=b\r\n"));
    // The third field is the tag compared with 8000 for the labels, "Spin" passes 0 and 10 as its
    // range, and "G" passes true in the fourth field.
    const QList<THistoryControl> controls = {{"LblA", K::Label, 5},
                                             {"LblB", K::Label, 9000},
                                             {"LblC", K::Label, 7},
                                             {"Ed", K::Edit},
                                             {"Missing", K::RichText},
                                             {"Rdo", K::Radio},
                                             {"Chk", K::Check},
                                             {"NoChk", K::Check},
                                             {"CmbL", K::ComboList},
                                             {"CmbE", K::ComboEdit},
                                             {"Spin", K::SpinEdit, 0, false, 0, 10},
                                             {"Pages", K::PageControl},
                                             {"SB", K::UnitButton},
                                             {"SBNone", K::UnitButton},
                                             {"Skb", K::SkinButton},
                                             {"G", K::Grid, 0, true},
                                             {"NoGrid", K::Grid}};
    const THistoryRestore plan = PlanHistoryRestore(t, "FRMGURIPPASELECT", controls, '.');
    // An empty error means every key that was present parsed.
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    // The values are keyed by control name; QHash::operator[] would insert a default for an absent
    // name, which is why LblB is checked with contains().
    QHash<QString, THistoryValue> v;
    for (const THistoryValue& x : plan.values)
        v.insert(x.name, x);
    EXPECT_FALSE(v.contains("LblB")); // a tag of 8000 and above is not restored
    EXPECT_EQ(v["LblA"].text, "shown");
    EXPECT_EQ(v["LblC"].text, "0");
    EXPECT_EQ(v["Ed"].text, "abc");
    EXPECT_EQ(v["Missing"].text, "0");
    EXPECT_TRUE(v["Rdo"].flag);
    EXPECT_FALSE(v["Chk"].flag); // only "True" checks
    EXPECT_FALSE(v["NoChk"].flag);
    EXPECT_EQ(v["CmbL"].index, 2);
    EXPECT_EQ(v["CmbE"].text, "12.5");
    // Value=50 lies above the range 0..10, so it is clamped to 10.
    EXPECT_EQ(v["Spin"].index, 10); // held within its range
    EXPECT_EQ(v["Pages"].index, 1);
    EXPECT_EQ(v["SB"].text, "mm/s");
    EXPECT_FALSE(v["SB"].flag);
    EXPECT_EQ(v["SB"].number, 0.25);
    EXPECT_EQ(v["SB"].index, 1);
    EXPECT_TRUE(v["SBNone"].flag); // a missing Enabled key restores it enabled
    EXPECT_EQ(v["SBNone"].text, "");
    EXPECT_EQ(v["SBNone"].number, 0);
    // Enabled=-1 is nonzero, so it reads as enabled.
    EXPECT_TRUE(v["Skb"].flag);
    EXPECT_EQ(v["G"].rows, 3);
    EXPECT_EQ(v["G"].columns, 2);
    EXPECT_EQ(v["G"].firstRow, 1); // the header row keeps what the screen put there
    // Cells are indexed [column,row]: Cells[0,1]=" a " lands in row 1, column 0, trimmed to "a",
    // and Cells[1,2]="b" in row 2, column 1. The header row 0 is left out, and absent cells
    // default to "0".
    EXPECT_EQ(v["G"].cells, QList<QStringList>({{"a", "0"}, {"0", "b"}}));
    // A grid with no keys still gets one row, one column and a single "0" cell.
    EXPECT_EQ(v["NoGrid"].rows, 1);
    EXPECT_EQ(v["NoGrid"].columns, 1);
    EXPECT_EQ(v["NoGrid"].cells, QList<QStringList>({{"0"}}));
}

// Each case adds one bad line after two good Edit lines. The error must name that key, the
// "Before" value planned earlier is kept, and "After" is never reached: the stop follows the order
// of the control list, not the order of lines in the file.
TEST(HistoryText, ABadValueStopsTheRestoreThereAndNamesIt)
{
    const struct {
        const char* what;
        QByteArray line;
        const char* named;
    } cases[] = {
        {"the other separator", "SB.CurNum=1,5\r\n", "SB.CurNum"},
        {"an index that is no integer", "Cmb.ItemIndex=one\r\n", "Cmb.ItemIndex"},
        {"an enabled that is no boolean", "SB.Enabled=yes\r\n", "SB.Enabled"},
        {"two billion rows", "G.RowCount=2000000000\r\n", "G.RowCount"},
        {"negative rows", "G.RowCount=-1\r\n", "G.RowCount"},
        {"too many columns", "G.ColCount=100000\r\n", "G.ColCount"},
    };
    const QList<THistoryControl> controls = {{"Before", K::Edit},
                                             {"Cmb", K::ComboList},
                                             {"SB", K::UnitButton},
                                             {"G", K::Grid},
                                             {"After", K::Edit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const THistoryText t =
            THistoryText::FromBytes(gripperFile("Before.Text=kept\r\nAfter.Text=never\r\n" + c.line));
        const THistoryRestore plan = PlanHistoryRestore(t, "FrmGurippaSelect", controls, '.');
        EXPECT_TRUE(plan.error.contains(QLatin1String(c.named))) << plan.error.toStdString();
        // The ASSERT keeps first() and last() from running on an empty list.
        ASSERT_FALSE(plan.values.isEmpty());
        EXPECT_EQ(plan.values.first().text, "kept");
        EXPECT_NE(plan.values.last().name, "After");
        // No value planned before the stop may exceed the grid limits, so a refused count never
        // leaves an oversized grid; the product is taken in qsizetype so it cannot overflow int.
        for (const THistoryValue& v : plan.values)
            EXPECT_LE(qsizetype(v.rows) * v.columns, qsizetype(MaxHistoryGridRows) * MaxHistoryGridColumns);
    }
}

} // namespace
