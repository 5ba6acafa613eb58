/*
 * Checks TranslateForm and CollectMissingTexts. TranslateForm walks a screen's widgets and fills
 * their texts, hints, items and fonts from the language-file element named like the screen.
 * CollectMissingTexts writes captions the file lacks back to it. A fixed XML fixture holds a
 * FrmProbe element with keys for each kind of control, a FrmMainShell element for the tag-5 rule,
 * and a FrmBadCount element whose count is not a number. Probe builds one screen with a named
 * control of each kind, so a single TranslateForm call can be checked widget by widget. Small
 * hand-built screens check key order, errors, the hint handler and the font family list.
 */
#include "gui/core/AppServices.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "gui/core/TranslateForm.h"
#include "gui/output/TimeChart.h"

#include "sizing/locale/XMLLan.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the Qt environment with gtest for the whole binary. Keeping the pointer in a namespace
// constant makes the registration run during static initialisation.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Keys follow ObjectName.Property. Label1.Caption appears twice so the test can show that the
// first entry wins. Memo, combo and grid entries leave gaps, such as Strings[1] and most grid
// cells, so the test can check what translation does with missing entries.
const char* const Fixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Forms FontName="VoxaProbeSans" CharSet="1">
    <FrmProbe>
      <Item ItemName="Label1.Caption" value="Label text"/>
      <Item ItemName="Label1.Caption" value="second entry, never used"/>
      <Item ItemName="Label1.Hint" value="Label hint"/>
      <Item ItemName="Skin1.Caption" value="Skin text"/>
      <Item ItemName="Skin1.Hint" value="Skin hint"/>
      <Item ItemName="Skin5.Hint" value="own hint of a tag-5 button"/>
      <Item ItemName="SeriesButton.Hint" value="series hint"/>
      <Item ItemName="Panel1.Caption" value="Panel text"/>
      <Item ItemName="Button1.Caption" value="Button text"/>
      <Item ItemName="Button1.Hint" value="Button hint"/>
      <Item ItemName="Check1.Caption" value="Check text"/>
      <Item ItemName="Check1.Hint" value="Check hint"/>
      <Item ItemName="Radio1.Caption" value="Radio text"/>
      <Item ItemName="Radio1.Hint" value="Radio hint"/>
      <Item ItemName="Speed1.Caption" value="mm"/>
      <Item ItemName="Speed1.Hint" value="Speed hint"/>
      <Item ItemName="Group1.Caption" value="Group text"/>
      <Item ItemName="Group1.Hint" value="Group hint"/>
      <Item ItemName="Rich1.Hint" value="Rich hint"/>
      <Item ItemName="mem2Welcome.Lines.Count" value="3"/>
      <Item ItemName="mem2Welcome.Lines.Strings[0]" value="first line"/>
      <Item ItemName="mem2Welcome.Lines.Strings[2]" value="third line"/>
      <Item ItemName="MemoOther.Lines.Count" value="1"/>
      <Item ItemName="MemoOther.Lines.Strings[0]" value="not for this memo"/>
      <Item ItemName="Edit1.Caption" value="edits keep their text"/>
      <Item ItemName="Combo1.Hint" value="Combo hint"/>
      <Item ItemName="Combo1.Items.Count" value="3"/>
      <Item ItemName="Combo1.Items.Strings[0]" value="zero"/>
      <Item ItemName="Combo1.Items.Strings[2]" value="two"/>
      <Item ItemName="Grid1.Cells[0,0]" value="c0r0"/>
      <Item ItemName="Grid1.Cells[1,2]" value="c1r2"/>
      <Item ItemName="Grid1.Hint" value="Grid hint"/>
      <Item ItemName="Sheet1.Caption" value="Sheet text"/>
      <Item ItemName="List1.Column[1].Caption" value="Value"/>
      <Item ItemName="List1.Items.Item[0].SubItems[0]" value="sub of item 0"/>
      <Item ItemName="Chart1.LeftAxis.Title.Caption" value="Force [N]"/>
      <Item ItemName="Chart1.BottomAxis.Title.Caption" value="Speed [mm/s]"/>
    </FrmProbe>
    <FrmMainShell>
      <Item ItemName="Skin0.Hint" value="plain hint"/>
      <Item ItemName="Skin5.Hint" value="own hint of a tag-5 button"/>
      <Item ItemName="SeriesButton.Hint" value="series hint"/>
    </FrmMainShell>
    <FrmBadCount>
      <Item ItemName="Combo1.Items.Count" value="three"/>
    </FrmBadCount>
  </Forms>
  <Messages><MSG001>VOXA</MSG001></Messages>
  <Data/>
</Language>
)";

// Creates a named child and adds it to the parent's layout. The parent must already have a layout,
// because layout() returns null otherwise.
template <class W> W* add(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    parent->layout()->addWidget(w);
    return w;
}

// A screen with one control of every kind translation knows.
struct Probe {
    // Parent of every control, named after the language element to read. Passing another name
    // points the same controls at a different element.
    QWidget screen;
    QLabel* label;
    TSkinButton* skin;
    TSkinButton* skin5;
    TPanel* panel;
    QPushButton* button;
    QCheckBox* check;
    QRadioButton* radio;
    QToolButton* speed;
    QGroupBox* group;
    QTextEdit* rich;
    QPlainTextEdit* memo;
    QPlainTextEdit* memoOther;
    QLineEdit* edit;
    QComboBox* combo;
    QTableWidget* grid;
    QTabWidget* tabs;
    QWidget* sheet;
    QTreeWidget* list;
    TQtTimeChart* chart;
    QLabel* picture;

    explicit Probe(const char* screenName = "FrmProbe")
    {
        screen.setObjectName(screenName);
        // The layout must exist before add is called, since add places each control in it.
        new QVBoxLayout(&screen);
        label = add<QLabel>(&screen, "Label1");
        label->setText("design");
        skin = add<TSkinButton>(&screen, "Skin1");
        skin->setSkinButtonStyle(sbsBtn);
        skin5 = add<TSkinButton>(&screen, "Skin5");
        skin5->setSkinButtonStyle(sbsBtn);
        // Tag 5 on a screen other than the main window keeps its own Skin5.Hint.
        skin5->setTag(5);
        panel = add<TPanel>(&screen, "Panel1");
        button = add<QPushButton>(&screen, "Button1");
        check = add<QCheckBox>(&screen, "Check1");
        radio = add<QRadioButton>(&screen, "Radio1");
        speed = add<QToolButton>(&screen, "Speed1");
        group = add<QGroupBox>(&screen, "Group1");
        rich = add<QTextEdit>(&screen, "Rich1");
        memo = add<QPlainTextEdit>(&screen, "mem2Welcome");
        memo->setPlainText("design text");
        memoOther = add<QPlainTextEdit>(&screen, "MemoOther");
        memoOther->setPlainText("design text");
        edit = add<QLineEdit>(&screen, "Edit1");
        edit->setText("12.5");
        combo = add<QComboBox>(&screen, "Combo1");
        // Four design items in an editable combo, so the test can see them replaced by the two
        // entries that exist and the completer dropped.
        combo->setEditable(true);
        combo->addItems({"a", "b", "c", "d"});
        grid = add<QTableWidget>(&screen, "Grid1");
        grid->setColumnCount(2);
        grid->setRowCount(3);
        // Row 1, column 1 has no entry, so its design text must survive; the other cells have no
        // item until translation creates one.
        grid->setItem(1, 1, new QTableWidgetItem("design cell"));
        tabs = add<QTabWidget>(&screen, "Tabs1");
        // A tab page is not added through the layout; its Sheet1.Caption lands in the tab text.
        sheet = new QWidget;
        sheet->setObjectName("Sheet1");
        tabs->addTab(sheet, "design tab");
        list = add<QTreeWidget>(&screen, "List1");
        list->setColumnCount(2);
        list->setHeaderLabels({"design 0", "design 1"});
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{"item 0", "design sub"}));
        chart = new TQtTimeChart(&screen, {Qt::blue, Qt::red, Qt::black});
        chart->setObjectName("Chart1");
        screen.layout()->addWidget(chart);
        // Curves are shown so the chart has axes whose titles can be translated.
        chart->ShowCurves({{0, 0}, {1, 1}}, {{0, 1}, {1, 0}}, {1, 0.5}, {1, 0.5}, {1, 0.5});
        picture = add<QLabel>(&screen, "Picture1");
        // Marked as a picture, which the hint test expects to get no hint handler.
        picture->setProperty(PictureProperty, true);
    }
};

// Parses the fixture from memory on each call, so tests never share one TXMLLan.
sizing::TXMLLan fixture()
{
    return sizing::TXMLLan::fromBytes(Fixture);
}

} // namespace

TEST(TranslateForm, EveryKindTakesItsTexts)
{
    const sizing::TXMLLan lan = fixture();
    ASSERT_TRUE(lan.isLoaded()) << lan.loadError().toStdString();
    Probe p;
    // Passing nullptr as the hint handler means no mouse-over handler is installed.
    auto r = TranslateForm(lan, &p.screen, nullptr);
    ASSERT_TRUE(r.has_value()) << r.error().toStdString();

    // Each row pairs what translation produced with the expected text. Hints also become status
    // tips. A memo keeps only the Strings entries present, and edits never take a caption. Grid
    // keys are Cells[column,row], so Cells[1,2] lands in row 2, column 1.
    const struct {
        const char* what;
        QString got;
        QString expected;
    } cases[] = {
        {"label caption, first entry wins", p.label->text(), "Label text"},
        {"label hint", p.label->toolTip(), "Label hint"},
        {"label status tip", p.label->statusTip(), "Label hint"},
        {"skin caption", p.skin->Caption(), "Skin text"},
        {"skin hint", p.skin->Hint(), "Skin hint"},
        {"tag 5 off the main window keeps its own hint", p.skin5->Hint(), "own hint of a tag-5 button"},
        {"panel caption", p.panel->Caption(), "Panel text"},
        {"button", p.button->text(), "Button text"},
        {"button hint", p.button->toolTip(), "Button hint"},
        {"check box", p.check->text(), "Check text"},
        {"check box hint", p.check->toolTip(), "Check hint"},
        {"radio", p.radio->text(), "Radio text"},
        {"radio hint", p.radio->toolTip(), "Radio hint"},
        {"speed button", p.speed->text(), "mm"},
        {"speed button hint", p.speed->toolTip(), "Speed hint"},
        {"group box title", p.group->title(), "Group text"},
        {"group box hint", p.group->toolTip(), "Group hint"},
        {"rich edit hint", p.rich->toolTip(), "Rich hint"},
        {"named memo: lines that exist", p.memo->toPlainText(), "first line\nthird line"},
        {"other memo keeps its text", p.memoOther->toPlainText(), "design text"},
        {"edit keeps its text", p.edit->text(), "12.5"},
        {"combo hint", p.combo->toolTip(), "Combo hint"},
        {"grid cell 0,0", p.grid->item(0, 0) ? p.grid->item(0, 0)->text() : QString(), "c0r0"},
        {"grid cell column 1 row 2", p.grid->item(2, 1) ? p.grid->item(2, 1)->text() : QString(), "c1r2"},
        {"grid cell without entry", p.grid->item(1, 1)->text(), "design cell"},
        {"grid hint", p.grid->toolTip(), "Grid hint"},
        {"tab sheet", p.tabs->tabText(0), "Sheet text"},
        {"list view column 0 without entry", p.list->headerItem()->text(0), "design 0"},
        {"list view column 1", p.list->headerItem()->text(1), "Value"},
        {"list view first sub-item", p.list->topLevelItem(0)->text(1), "sub of item 0"},
        {"list view item caption", p.list->topLevelItem(0)->text(0), "item 0"},
        {"chart left axis", p.chart->Axis(Qt::AlignLeft)->titleText(), "Force [N]"},
        {"chart bottom axis", p.chart->Axis(Qt::AlignBottom)->titleText(), "Speed [mm/s]"},
        {"chart right axis, no entry", p.chart->Axis(Qt::AlignRight)->titleText(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // Count is 3 but entries exist only for 0 and 2. Item 1 is skipped, and all four design items
    // a to d are gone, leaving zero and two.
    ASSERT_EQ(p.combo->count(), 2) << "item 1 has no entry and is skipped";
    EXPECT_EQ(p.combo->itemText(0), "zero");
    EXPECT_EQ(p.combo->itemText(1), "two");
    EXPECT_EQ(p.combo->completer(), nullptr);
}

TEST(TranslateForm, TheScreenFontReachesEveryControl)
{
    const sizing::TXMLLan lan = fixture();
    Probe p;
    ASSERT_TRUE(TranslateForm(lan, &p.screen, nullptr).has_value());
    // FontName from the Forms element sets the screen font, and the loop checks that each control
    // carries it, including the list's viewport checked on its own.
    EXPECT_EQ(p.screen.font().families().value(0), "VoxaProbeSans");
    for (QWidget* w : std::initializer_list<QWidget*>{p.label, p.skin, p.panel, p.button, p.radio, p.speed,
                                                      p.group, p.rich, p.memo, p.memoOther, p.edit, p.combo,
                                                      p.grid, p.sheet, p.list, p.list->viewport()})
        EXPECT_EQ(w->font().families().value(0), "VoxaProbeSans") << w->objectName().toStdString();
    // The chart's axis title and chart title fonts are checked directly, apart from the widget
    // font.
    EXPECT_EQ(p.chart->Axis(Qt::AlignLeft)->titleFont().families().value(0), "VoxaProbeSans");
    EXPECT_EQ(p.chart->chart()->titleFont().families().value(0), "VoxaProbeSans");
}

TEST(TranslateForm, GridKeysAreAskedColumnByColumn)
{
    const sizing::TXMLLan lan = fixture();
    QWidget screen;
    screen.setObjectName("FrmProbe");
    // Three rows and two columns give six keys. The callback records them in the order asked:
    // column 0 rows 0 to 2, then column 1 rows 0 to 2.
    auto* grid = new QTableWidget(3 /*rows*/, 2 /*columns*/, &screen);
    grid->setObjectName("Grid1");
    QStringList asked;
    // The fourth argument is called with each key TranslateForm looks up, found or not; Cells[0,1]
    // has no entry yet is still asked.
    auto r = TranslateForm(lan, &screen, nullptr, [&asked](const QString& key) {
        if (key.startsWith("Grid1.Cells")) asked << key;
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(asked, (QStringList{"Grid1.Cells[0,0]", "Grid1.Cells[0,1]", "Grid1.Cells[0,2]",
                                  "Grid1.Cells[1,0]", "Grid1.Cells[1,1]", "Grid1.Cells[1,2]"}));
}

TEST(TranslateForm, TagFiveTakesTheSeriesHintOnTheMainWindowOnly)
{
    const sizing::TXMLLan lan = fixture();
    QWidget screen;
    // Named as the main window, so the tag-5 button takes SeriesButton.Hint instead of its own
    // Skin5.Hint, while the untagged Skin0 keeps its own hint.
    screen.setObjectName("FrmMainShell");
    auto* plain = new TSkinButton(&screen);
    plain->setObjectName("Skin0");
    auto* series = new TSkinButton(&screen);
    series->setObjectName("Skin5");
    series->setTag(5);
    ASSERT_TRUE(TranslateForm(lan, &screen, nullptr).has_value());
    EXPECT_EQ(plain->Hint(), "plain hint");
    EXPECT_EQ(series->Hint(), "series hint");
}

TEST(TranslateForm, AScreenWithoutElementStopsAtItsFirstKeyedControl)
{
    const sizing::TXMLLan lan = fixture();
    QWidget screen;
    // No element has this name, so the first control that needs a key fails. EditFirst needs none
    // and the unnamed label has no key, so the error names LabelSecond and LabelThird is never
    // reached.
    screen.setObjectName("FrmNowhere");
    auto* edit = new QLineEdit(&screen); // no key: passes
    edit->setObjectName("EditFirst");
    auto* unnamed = new QLabel(&screen); // no name, no key
    auto* label = new QLabel(&screen);
    label->setObjectName("LabelSecond");
    label->setText("design");
    auto* after = new QLabel(&screen);
    after->setObjectName("LabelThird");

    auto r = TranslateForm(lan, &screen, nullptr);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().contains("FrmNowhere")) << r.error().toStdString();
    EXPECT_TRUE(r.error().contains("LabelSecond")) << r.error().toStdString();
    // The Forms font is applied to the screen and its children before the walk fails, and the
    // failing label keeps its design text.
    EXPECT_EQ(screen.font().families().value(0), "VoxaProbeSans") << "fonts are set before the error";
    EXPECT_EQ(edit->font().families().value(0), "VoxaProbeSans");
    EXPECT_EQ(unnamed->font().families().value(0), "VoxaProbeSans");
    EXPECT_EQ(label->text(), "design");
}

TEST(TranslateForm, ACountThatIsNoIntegerIsAnError)
{
    const sizing::TXMLLan lan = fixture();
    QWidget screen;
    // Combo1.Items.Count here is not an integer. The error names that key, and the two design
    // items are left as they were.
    screen.setObjectName("FrmBadCount");
    auto* combo = new QComboBox(&screen);
    combo->setObjectName("Combo1");
    combo->addItems({"a", "b"});
    auto r = TranslateForm(lan, &screen, nullptr);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().contains("Combo1.Items.Count")) << r.error().toStdString();
    EXPECT_EQ(combo->count(), 2) << "the items stay";
}

TEST(TranslateForm, TheHintHandlerFollowsTheMouseOverMarkedKinds)
{
    const sizing::TXMLLan lan = fixture();
    Probe p;
    QList<QWidget*> seen;
    // The handler records each widget the mouse moves over.
    ASSERT_TRUE(TranslateForm(lan, &p.screen, [&seen](QWidget* w) { seen << w; }).has_value());
    // Tall enough that every control gets a size to point at; the exposure wait makes sure mouse
    // events reach a mapped window.
    p.screen.resize(400, 900);
    p.screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.screen));

    // Labels, skin buttons, push buttons, check boxes, tool buttons, combos and rich edits get the
    // handler. Radios, grids, memos, edits and the picture label do not.
    const struct {
        QWidget* target;
        bool handled;
    } cases[] = {
        {p.label, true}, {p.skin, true},  {p.button, true}, {p.check, true},
        {p.speed, true}, {p.combo, true}, {p.rich, true},   {p.radio, false},
        {p.grid, false}, {p.memo, false}, {p.edit, false},  {p.picture, false},
    };
    for (const auto& c : cases) {
        seen.clear();
        QWidget* at = c.target;
        // Scroll areas receive mouse events on their viewport, so the move goes there, while the
        // handler is expected to report the area itself.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(c.target)) at = area->viewport();
        // QTest::mouseMove moves the cursor over the target, and a MouseMove event is also sent
        // straight to it, so the target gets a move event either way.
        QTest::mouseMove(at, QPoint(at->width() / 2, at->height() / 2));
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), at->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(at, &move);
        EXPECT_EQ(seen.contains(c.target), c.handled) << c.target->objectName().toStdString();
    }

    // Translating again without a handler clears it.
    ASSERT_TRUE(TranslateForm(lan, &p.screen, nullptr).has_value());
    seen.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), p.label->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p.label, &move);
    EXPECT_TRUE(seen.isEmpty());
}

TEST(TranslateForm, ACharacterSetPicksAFamilyForItsScriptBehindTheFontName)
{
    // Latin needs nothing more; a script the font lacks gets a family that has it,
    // when one is installed.
    EXPECT_EQ(ScreenFontFamilies("VoxaProbeSans", 1), QStringList{"VoxaProbeSans"});
    // The first family is the font name itself. A second family is expected only when a Simplified
    // Chinese family is installed, so the result does not depend on the machine's fonts.
    const QStringList cjk = ScreenFontFamilies("VoxaProbeSans", 134);
    EXPECT_EQ(cjk.value(0), "VoxaProbeSans");
    if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        EXPECT_EQ(cjk.size(), 2);
    }
}

TEST(CollectMissingTexts, AddsTheCaptionsTheFileLacks)
{
    QTemporaryDir dir;
    // Written to disk because the test reads the collected texts back through a second TXMLLan
    // loaded from the same path.
    const QString path = testsupport::writeFile(dir.path(), "Probe.xml", Fixture);
    sizing::TXMLLan lan(path);
    ASSERT_TRUE(lan.isLoaded());
    QWidget screen;
    screen.setObjectName("FrmProbe");
    // Its text differs from the file's entry, so the test can check that an existing entry is not
    // overwritten.
    auto* known = new QLabel("changed at run time", &screen);
    known->setObjectName("Label1");
    auto* button = new QPushButton("Calculate", &screen);
    button->setObjectName("Button2");
    auto* radio = new QRadioButton("Metric", &screen);
    radio->setObjectName("Radio2");
    auto* skin = new TSkinButton(&screen);
    skin->setObjectName("Skin2");
    skin->setCaption("Print");
    // Edits have no caption, so no Edit2.Caption is written; FindItemIndex returns -1 for the
    // absent key.
    auto* edit = new QLineEdit("1.5", &screen);
    edit->setObjectName("Edit2");

    EXPECT_TRUE(CollectMissingTexts(lan, &screen));
    const sizing::TXMLLan saved(path);
    EXPECT_EQ(saved.FormText("FrmProbe", "Label1.Caption"), "Label text") << "an existing entry stays";
    EXPECT_EQ(saved.FormText("FrmProbe", "Button2.Caption"), "Calculate");
    EXPECT_EQ(saved.FormText("FrmProbe", "Radio2.Caption"), "Metric");
    EXPECT_EQ(saved.FormText("FrmProbe", "Skin2.Caption"), "Print");
    EXPECT_EQ(saved.FindItemIndex("FrmProbe", "Edit2.Caption"), -1) << "edits have no caption";
}

TEST(CollectMissingTexts, AScreenWithoutElementIsSaidAndNothingWritten)
{
    QTemporaryDir dir;
    const QString path = testsupport::writeFile(dir.path(), "Probe.xml", Fixture);
    sizing::TXMLLan lan(path);
    QWidget screen;
    // No FrmNowhere element exists: exactly one message is logged in non-interactive mode and
    // nothing is written.
    screen.setObjectName("FrmNowhere");
    auto* button = new QPushButton("Go", &screen);
    button->setObjectName("Button1");
    SetNonInteractive(true);
    TakeNonInteractiveLog();
    EXPECT_FALSE(CollectMissingTexts(lan, &screen));
    const QStringList said = TakeNonInteractiveLog();
    SetNonInteractive(false);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("窗体名称不存在！")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared with the fixture bytes, so any rewrite of the file, even one with unchanged
    // entries, fails the test.
    EXPECT_EQ(f.readAll(), QByteArray(Fixture));
}
