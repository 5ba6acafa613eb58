// The lines each kind of control writes to a history file, how each comes
// back, and the save dialog's messages.
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/MessageBox.h"
#include "gui/core/SkinButton.h"
#include "gui/history/FormStateFile.h"
#include "gui/history/SaveHistoryDlg.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/history/HistoryScrambler.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the shared Qt test environment with gtest before any test creates widgets.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Creates a W under parent and names it; the parent owns and deletes it.
template <class W> W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// A screen with one control of every kind the file knows.
struct SampleScreen {
    // Declared first, so it is built before the member initialisers below make children of it, and
    // destroyed last, taking those children with it.
    QWidget screen;
    QComboBox* list = named<QComboBox>(&screen, "CmbList");
    QComboBox* editable = named<QComboBox>(&screen, "CBEdit");
    QLineEdit* edit = named<QLineEdit>(&screen, "EdtLine");
    QTextEdit* rich = named<QTextEdit>(&screen, "RetRich");
    QCheckBox* check = named<QCheckBox>(&screen, "KBCheck");
    QRadioButton* radio1 = named<QRadioButton>(&screen, "RdoOne");
    QRadioButton* radio2 = named<QRadioButton>(&screen, "RdoTwo");
    TSpeedButtonEx* unit = named<TSpeedButtonEx>(&screen, "SBUnit");
    TSkinButton* skin = named<TSkinButton>(&screen, "SkbGo");
    QTableWidget* grid = named<QTableWidget>(&screen, "SGGrid");
    QStackedWidget* pages = named<QStackedWidget>(&screen, "NBPages");
    QSpinBox* spin = named<QSpinBox>(&screen, "SpnCount");
    QLabel* label = named<QLabel>(&screen, "LblTagged");
    QLabel* plainLabel = named<QLabel>(&screen, "LblPlain");
    QPushButton* button = named<QPushButton>(&screen, "BtnOther");

    // Gives every control a value that differs from its freshly made state, so a restore can be
    // told apart from a default.
    SampleScreen()
    {
        screen.setObjectName("FrmSample");
        list->addItems({"a", "b", "c"});
        list->setCurrentIndex(2);
        editable->setEditable(true);
        editable->setCurrentText("12.5");
        edit->setText("line");
        rich->setPlainText("rich");
        // The red text colour is what RetRich writes as its Font.Color line.
        QPalette p = rich->palette();
        p.setColor(QPalette::Text, Qt::red);
        rich->setPalette(p);
        check->setChecked(true);
        radio2->setChecked(true);
        unit->setText("mm/s");
        // CurNum 0.1 is written with the separator handed to WriteFormState, giving 0,1 under a
        // comma.
        unit->setCurNum(0.1);
        unit->setItemIndex(1);
        unit->setEnabled(false);
        grid->setRowCount(2);
        grid->setColumnCount(2);
        grid->setItem(0, 0, new QTableWidgetItem("h0"));
        grid->setItem(1, 0, new QTableWidgetItem("x"));
        grid->setItem(1, 1, new QTableWidgetItem("y"));
        pages->addWidget(new QWidget);
        pages->addWidget(new QWidget);
        pages->setCurrentIndex(1);
        spin->setRange(0, 9);
        spin->setValue(4);
        // Only a label carrying a Tag property is saved; LblPlain has none and writes nothing.
        label->setProperty("Tag", 5);
        label->setText("tagged");
        plainLabel->setText("plain");
    }
    // Wraps the screen with section FrmSample and the given control order, the form the write and
    // restore functions take.
    THistoryScreen history(const QStringList& order) { return THistoryScreen{&screen, {"FrmSample", order}}; }
    // Every control of the sample plus one name the screen lacks, to show that an unknown name is
    // passed over.
    QStringList all() const
    {
        return {"CmbList",   "CBEdit",   "EdtLine",  "RetRich",      "KBCheck", "RdoOne",
                "RdoTwo",    "SBUnit",   "SkbGo",    "SGGrid",       "NBPages", "SpnCount",
                "LblTagged", "LblPlain", "BtnOther", "NoSuchControl"};
    }
};

// Splits the written text at CRLF and drops the empty piece left after the final terminator, so
// "a\r\nb\r\n" gives a and b.
QStringList linesOf(const sizing::THistoryText& text)
{
    QStringList lines = QString::fromUtf8(text.ToBytes()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(FormStateFile, EachKindWritesItsLinesInTheDeclaredOrder)
{
    SampleScreen s;
    // Enabled is written as 0 for the disabled speed button and as -1 for the enabled skin button.
    // Grid cells are indexed column first: Cells[0,1] is row 1, column 0, which holds x, and
    // Cells[1,0] has no item, so its value is empty.
    const struct {
        const char* control;
        QStringList lines;
    } cases[] = {
        {"CmbList", {"CmbList.ItemIndex=2"}},
        {"CBEdit", {"CBEdit.Text=12.5"}},
        {"EdtLine", {"EdtLine.Text=line"}},
        {"RetRich", {"RetRich.Text=rich", "RetRich.Font.Color= Red"}},
        {"KBCheck", {"KBCheck.Checked=True"}},
        {"RdoOne", {"RdoOne.Checked=False"}},
        {"SBUnit", {"SBUnit.Caption=mm/s", "SBUnit.Enabled=0", "SBUnit.CurNum=0,1", "SBUnit.ItemIndex=1"}},
        {"SkbGo", {"SkbGo.Enabled=-1"}},
        {"SGGrid",
         {"SGGrid.RowCount=2", "SGGrid.ColCount=2", "SGGrid.Cells[0,0]=h0", "SGGrid.Cells[0,1]=x",
          "SGGrid.Cells[1,0]=", "SGGrid.Cells[1,1]=y"}},
        {"NBPages", {"NBPages.ActivePageIndex=1"}},
        {"SpnCount", {"SpnCount.Value=4"}},
        {"LblTagged", {"LblTagged.Caption=tagged"}},
        {"LblPlain", {}},      // a label without a tag writes nothing
        {"BtnOther", {}},      // nor a control of no known kind
        {"NoSuchControl", {}}, // nor a name the screen does not have
    };
    // Each case writes a screen that lists only that control, under a comma separator: the section
    // header comes first and the DecimalSeparator line closes the section.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const QStringList lines = linesOf(WriteFormState({s.history({c.control})}, QLatin1Char(',')));
        EXPECT_EQ(lines, QStringList{"[FrmSample]"} + c.lines + QStringList{"DecimalSeparator=,"});
    }
    // The whole screen keeps the declared order, one section per screen.
    const QStringList order = {"SkbGo", "CmbList", "KBCheck"};
    // Two histories for the same screen give two full sections, each in the order SkbGo, CmbList,
    // KBCheck rather than the screen's creation order.
    EXPECT_EQ(linesOf(WriteFormState({s.history(order), s.history(order)}, QLatin1Char('.'))),
              QStringList({"[FrmSample]", "SkbGo.Enabled=-1", "CmbList.ItemIndex=2", "KBCheck.Checked=True",
                           "DecimalSeparator=.", "[FrmSample]", "SkbGo.Enabled=-1", "CmbList.ItemIndex=2",
                           "KBCheck.Checked=True", "DecimalSeparator=."}));
}

TEST(FormStateFile, EveryKindComesBackFromItsLines)
{
    SampleScreen saved;
    // Saves the full sample, then changes every control on a second sample before restoring into
    // it.
    const sizing::THistoryText text = WriteFormState({saved.history(saved.all())}, QLatin1Char('.'));
    SampleScreen s;
    s.list->setCurrentIndex(0);
    s.editable->setCurrentText("1");
    s.edit->clear();
    s.rich->clear();
    s.check->setChecked(false);
    s.radio1->setChecked(true);
    s.unit->setEnabled(true);
    s.unit->setCurNum(7);
    s.unit->setItemIndex(0);
    s.unit->setText("m/s");
    s.skin->setEnabled(false);
    s.grid->setRowCount(5);
    s.grid->item(0, 0)->setText("header");
    s.pages->setCurrentIndex(0);
    s.spin->setValue(0);
    s.label->setText("other");
    // The bytes pass through ToBytes and FromBytes, so the restore reads what a file would hold.
    const THistoryRestoreResult r = RestoreFormState(sizing::THistoryText::FromBytes(text.ToBytes()),
                                                     s.history(s.all()), QLatin1Char('.'));
    EXPECT_TRUE(r.fileFound);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(s.list->currentIndex(), 2);
    EXPECT_EQ(s.editable->currentText(), "12.5");
    EXPECT_EQ(s.edit->text(), "line");
    EXPECT_EQ(s.rich->toPlainText(), "rich");
    EXPECT_TRUE(s.check->isChecked());
    // Both radio lines are restored, RdoOne False and RdoTwo True, which undoes the earlier check
    // of RdoOne.
    EXPECT_FALSE(s.radio1->isChecked());
    EXPECT_TRUE(s.radio2->isChecked());
    EXPECT_FALSE(s.unit->isEnabled());
    EXPECT_EQ(s.unit->CurNum(), 0.1);
    EXPECT_EQ(s.unit->ItemIndex(), 1);
    EXPECT_EQ(s.unit->text(), "mm/s");
    EXPECT_TRUE(s.skin->isEnabled());
    // The row count shrinks back from 5 to the saved 2.
    EXPECT_EQ(s.grid->rowCount(), 2);
    EXPECT_EQ(s.grid->item(1, 1)->text(), "y");
    EXPECT_EQ(s.pages->currentIndex(), 1);
    EXPECT_EQ(s.spin->value(), 4);
    EXPECT_EQ(s.label->text(), "tagged");
    // LblPlain has no Tag, so nothing was saved for it and its text is untouched.
    EXPECT_EQ(s.plainLabel->text(), "plain");
}

TEST(FormStateFile, AMissingSectionGivesTheDefaultsAndAHiddenTitleRowStays)
{
    SampleScreen s;
    s.grid->setRowHidden(0, true); // the titles row of a grid with a fixed row
    // The text has a section only for Other, so every FrmSample key is missing and each control
    // takes the value the restore gives an absent key.
    const THistoryRestoreResult r =
        RestoreFormState(sizing::THistoryText::FromBytes("[Other]\r\nDecimalSeparator=.\r\n"),
                         s.history(s.all()), QLatin1Char('.'));
    EXPECT_TRUE(r.fileFound);
    EXPECT_TRUE(r.error.isEmpty());
    // Text controls, the editable combo and the tagged label fall back to "0", and the list falls
    // back to index 0.
    EXPECT_EQ(s.edit->text(), "0");
    EXPECT_EQ(s.rich->toPlainText(), "0");
    EXPECT_EQ(s.editable->currentText(), "0");
    EXPECT_EQ(s.label->text(), "0");
    EXPECT_EQ(s.list->currentIndex(), 0);
    EXPECT_FALSE(s.radio1->isChecked());
    EXPECT_FALSE(s.radio2->isChecked()); // a missing Checked key unchecks
    EXPECT_TRUE(s.unit->isEnabled());    // a missing Enabled key enables
    EXPECT_EQ(s.unit->CurNum(), 0);
    // A missing Value leaves the spin box at 2, neither its saved 4 nor its minimum 0.
    EXPECT_EQ(s.spin->value(), 2);
    // RowCount falls back to 1, while the hidden titles row keeps its h0 text.
    EXPECT_EQ(s.grid->rowCount(), 1);
    EXPECT_EQ(s.grid->item(0, 0)->text(), "h0");
}

TEST(FormStateFile, AReadOnlyTextTheScreenFillsKeepsAllItsLines)
{
    // A memo the screen fills itself (a series' specification) is written raw;
    // its lines after the first would come back as lines of their own.
    SampleScreen saved;
    auto* memo = named<QTextEdit>(&saved.screen, "MoSpec");
    memo->setPlainText("Lead=10 mm\nStroke=50 to 800 mm");
    memo->setReadOnly(true);
    const QByteArray bytes =
        WriteFormState({saved.history({"MoSpec", "EdtLine"})}, QLatin1Char('.')).ToBytes();
    // The embedded newline is written as it is, with the CRLF terminator only after the whole
    // text.
    EXPECT_TRUE(bytes.contains("MoSpec.Text=Lead=10 mm\nStroke=50 to 800 mm\r\n"));
    SampleScreen s;
    auto* shown = named<QTextEdit>(&s.screen, "MoSpec");
    // The restoring screen shows a different read-only text; the expectations below show it keeps
    // its own text instead of the saved one.
    shown->setPlainText("Lead=12 mm\nStroke=100 to 900 mm");
    shown->setReadOnly(true);
    s.edit->clear();
    const THistoryRestoreResult r = RestoreFormState(sizing::THistoryText::FromBytes(bytes),
                                                     s.history({"MoSpec", "EdtLine"}), QLatin1Char('.'));
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(shown->toPlainText(), "Lead=12 mm\nStroke=100 to 900 mm");
    // EdtLine, listed after the memo, is still restored, so the memo's extra lines did not upset
    // the reading of later keys.
    EXPECT_EQ(s.edit->text(), "line");
}

TEST(FormStateFile, ABadNumberStopsTheRestoreAndTheFileMayBeAbsent)
{
    SampleScreen s;
    s.edit->setText("before");
    // Under the point separator passed in, 2,5 is not read as a number, so the restore reports
    // that key and stops there.
    const QByteArray lines =
        "[FrmSample]\r\nCmbList.ItemIndex=1\r\nSBUnit.CurNum=2,5\r\nEdtLine.Text=after\r\n"
        "DecimalSeparator=,\r\n";
    const THistoryRestoreResult r =
        RestoreFormState(sizing::THistoryText::FromBytes(lines), s.history({"CmbList", "SBUnit", "EdtLine"}),
                         QLatin1Char('.'));
    EXPECT_TRUE(r.error.contains("SBUnit.CurNum"));
    EXPECT_EQ(s.list->currentIndex(), 1); // before the bad value: restored
    EXPECT_EQ(s.edit->text(), "before");  // after it: as it was
    const THistoryRestoreResult none =
        RestoreFormState(QStringLiteral("/no/such/History.ini"), s.history({"EdtLine"}));
    EXPECT_FALSE(none.fileFound);
    EXPECT_EQ(s.edit->text(), "before");
}

// Each test opens the application from a fresh copy of the program folder and switches message
// boxes to non-interactive mode. It clears the message log first, so each test reads only its own
// messages.
class SaveHistoryDlgTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        sizing::SetProgramFolder(dir.path());
        auto opened = TApplication::Opened();
        ASSERT_TRUE(opened.has_value()) << opened.error().toStdString();
        app = std::move(*opened);
        SetNonInteractive(true);
        TakeNonInteractiveLog();
    }
    // Restores interactive message boxes for the tests that follow.
    void TearDown() override { SetNonInteractive(false); }
    QString file(const char* name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<TApplication> app;
    // A member, so the sample screen is built before SetUp runs and lives for the whole test.
    SampleScreen sample;
};

TEST_F(SaveHistoryDlgTest, TheSaveWritesTheScrambledTextWholeAndSaysSo)
{
    EXPECT_EQ(TSaveHistoryDlg::Filter("SEA"), "SEA(*.SEA)");
    // The dialog saves in its constructor; the given name has no extension, so the default SEG is
    // appended.
    const TSaveHistoryDlg dlg("SEG", {sample.history(sample.all())}, nullptr, file("saved"));
    EXPECT_TRUE(dlg.Saved());
    EXPECT_EQ(dlg.FileName(), file("saved.SEG")); // the default extension
    EXPECT_TRUE(TakeNonInteractiveLog().join('\n').contains("The file has been saved."));
    QFile f(dlg.FileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // No control name appears in the stored bytes; unscrambling them in place gives back exactly
    // the plain text WriteFormState produces.
    EXPECT_FALSE(bytes.contains("CmbList"));
    sizing::UnscrambleHistoryBytes(bytes);
    EXPECT_EQ(bytes, WriteFormState({sample.history(sample.all())}).ToBytes());
    // Only the one file exists, so no extensionless or extra copy is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({"saved*"}, QDir::Files), QStringList{"saved.SEG"});
}

TEST_F(SaveHistoryDlgTest, NoNameNoScreensAndAnUnwritableFolderSaveNothing)
{
    // A blank name, with or without a folder and extension, asks for a name; an empty screen list
    // or a folder that does not exist reports a failed save.
    const struct {
        QString name;
        QList<THistoryScreen> screens;
        const char* says;
    } cases[] = {
        {"   ", {sample.history({"EdtLine"})}, "Please enter a file name."},
        {file("   .SEA"), {sample.history({"EdtLine"})}, "Please enter a file name."},
        {file("none.SEA"), {}, "could not be saved"},
        {file("missing/folder/x.SEA"), {sample.history({"EdtLine"})}, "could not be saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const TSaveHistoryDlg dlg("SEA", c.screens, nullptr, c.name);
        EXPECT_FALSE(dlg.Saved());
        const QString log = TakeNonInteractiveLog().join('\n');
        EXPECT_TRUE(log.contains(c.says)) << log.toStdString();
        EXPECT_FALSE(log.contains("has been saved"));
    }
    // The empty screen list must leave no file behind.
    EXPECT_FALSE(QFile::exists(file("none.SEA")));
}

TEST_F(SaveHistoryDlgTest, AnExistingFileIsOverwrittenOnlyOnYes)
{
    const QString target = file("old.CEA");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    // Turned off here so the overwrite question is a real modal box that the timer has to answer.
    SetNonInteractive(false);
    for (int answer : {mbNo, mbYes}) {
        SCOPED_TRACE(answer);
        // Answers the question, then the success message that follows a Yes.
        QString asked;
        // The timer fires while the modal box runs its own event loop, because the dialog blocks
        // inside its constructor.
        QTimer answering;
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* box = qobject_cast<TMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (asked.isEmpty()) {
                asked = box->textLabel()->text();
                // The first box seen is the overwrite question; once asked holds its text, any
                // later box is the success message and is closed with OK.
                box->button(answer)->click();
            }
            else if (QPushButton* ok = box->button(mbOK)) {
                ok->click();
            }
        });
        answering.start();
        const TSaveHistoryDlg dlg("CEA", {sample.history({"EdtLine"})}, nullptr, target);
        EXPECT_TRUE(asked.contains("already exists"));
        EXPECT_EQ(dlg.Saved(), answer == mbYes);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The old contents survive only when the answer is No.
        EXPECT_EQ(f.readAll() == "old contents", answer == mbNo);
    }
}

} // namespace
