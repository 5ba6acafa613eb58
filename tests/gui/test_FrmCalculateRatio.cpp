// The duty ratio calculator, typed into as a user would: the ratio and its
// rounding, the cross limits of A and B, OK only after a calculation, and the
// input that gives no result.
#include "gui/actuator/FrmCalculateRatio.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/MessageBox.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registered at static initialisation, as in the other GUI tests.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Put first into the copy's English file, so that it wins over any of the same name.
const char* const ScreenElement = R"xml(<FrmCalculateRatio>
      <Item ItemName="LabTitle.Caption" value="Duty ratio calculator"/>
      <Item ItemName="LblA.Caption" value="Time A"/>
      <Item ItemName="LblB.Caption" value="Time B"/>
      <Item ItemName="BtnCalculate.Hint" value="Work it out"/>
    </FrmCalculateRatio>
    )xml";

// Each test copies the program folder, adds the English captions above, opens the application
// non-interactively and shows a plain parent widget. open() builds a fresh dialog on that parent
// and looks up its fields; calling it again replaces the dialog, the old one being deleted only
// after the new one is built. Messages are collected through TakeNonInteractiveLog rather than
// shown, except in the test that switches that off.
class CalculateRatioTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        // The captions put here give the window title and the "Time A: " and "Time B: " prefixes
        // that later checks look for.
        ASSERT_TRUE(testsupport::PutScreenElements(dir.path(), ScreenElement));

        sizing::SetProgramFolder(dir.path());
        SetNonInteractive(true);
        auto opened = TApplication::Opened();
        ASSERT_TRUE(opened.has_value()) << opened.error().toStdString();
        app = std::move(*opened);
        // The screen the dialog is opened from.
        screen = std::make_unique<QWidget>();
        screen->resize(1024, 669);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // Clears whatever start-up logged, so tests see only messages from the dialog.
        TakeNonInteractiveLog();
    }
    void TearDown() override
    {
        // The dialog must go before its parent: deleting the parent first would delete the dialog
        // under the unique_ptr.
        dialog.reset();
        screen.reset();
        app.reset();
        SetNonInteractive(false);
    }

    void open()
    {
        dialog = std::make_unique<TFrmCalculateRatio>(screen.get());
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // Focus events reach the fields only once the application has the dialog active.
        for (int i = 0; i < 100 && QApplication::activeWindow() != dialog.get(); ++i)
            QTest::qWait(10);
        ASSERT_EQ(QApplication::activeWindow(), dialog.get());
        a = dialog->findChild<QComboBox*>("CBA");
        b = dialog->findChild<QComboBox*>("CBB");
        ratio = dialog->findChild<QLineEdit*>("EdtRatio");
        calculate = dialog->findChild<QPushButton*>("BtnCalculate");
        ok = dialog->findChild<QPushButton*>("BtnOk");
        // All five must exist, or every later step would dereference null.
        ASSERT_TRUE(a && b && ratio && calculate && ok);
    }

    // Click into the field, replace its text by typing, leave it with Tab.
    static void type(QComboBox* box, const QString& text)
    {
        // Ctrl+A then Delete empties the field, so the text replaces the old value; an empty text
        // leaves the field empty.
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        // Tab moves focus away, which runs the field's leave checks, including the range messages.
        QTest::keyClick(box, Qt::Key_Tab);
        // Lets focus-out handlers finish before the caller checks anything.
        QCoreApplication::processEvents();
    }
    void press(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The value held by the unit button, which stays in the base unit: 1500 typed in ms reads back
    // as 1.5.
    double cur(const char* button) const { return dialog->findChild<TSpeedButtonEx*>(button)->CurNum(); }

    QTemporaryDir dir;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<QWidget> screen;
    std::unique_ptr<TFrmCalculateRatio> dialog;
    // Owned by the dialog and refreshed by each open(), so they are stale once the dialog is
    // replaced.
    QComboBox* a = nullptr;
    QComboBox* b = nullptr;
    QLineEdit* ratio = nullptr;
    QPushButton* calculate = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

TEST_F(CalculateRatioTest, StartsFromSixtyOfAHundredWithOkDisabled)
{
    open();
    EXPECT_EQ(dialog->objectName(), "FrmCalculateRatio");
    EXPECT_EQ(dialog->windowTitle(), "Duty ratio calculator");
    // The same parameter ids whose limits TheCrossLimitsGoWithTheDialog reads from series 1.
    EXPECT_EQ(dialog->findChild<TSpeedButtonEx*>("SBA")->ParaId(), 150);
    EXPECT_EQ(dialog->findChild<TSpeedButtonEx*>("SBB")->ParaId(), 160);
    EXPECT_DOUBLE_EQ(cur("SBA"), 60);
    EXPECT_DOUBLE_EQ(cur("SBB"), 100);
    EXPECT_TRUE(ratio->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dialog->findChild<QLabel*>("ImgDuty")->pixmap().isNull());
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(CalculateRatioTest, TheRatioIsAOverBInWholePercent)
{
    // Rounded to whole percent: 2/3 = 66.7 gives 67, 1/8 = 12.5 gives 13, 99.5/100 gives 100, and
    // 0.5/3600 = 0.014 gives 0.
    const struct {
        const char *a, *b, *ratio;
    } cases[] = {
        {"60", "100", "60"}, {"2", "3", "67"},       {"1", "3", "33"},
        {"1", "8", "13"},    {"99.5", "100", "100"}, {"0.5", "3600", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        open();
        // A first when it shrinks, so that neither field ever crosses the other.
        type(a, c.a);
        type(b, c.b);
        // OK stays off until Calculate has produced a result.
        EXPECT_FALSE(ok->isEnabled());
        press(calculate);
        EXPECT_EQ(ratio->text(), c.ratio);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    }
}

TEST_F(CalculateRatioTest, ChangingAValueTakesTheResultAndOkAway)
{
    open();
    // The defaults, 60 and 100, give 60.
    press(calculate);
    ASSERT_EQ(ratio->text(), "60");
    ASSERT_TRUE(ok->isEnabled());
    // Any edit to A clears the result and disables OK; the check on B below shows the same.
    type(a, "30");
    EXPECT_TRUE(ratio->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    press(calculate);
    EXPECT_EQ(ratio->text(), "30");
    EXPECT_TRUE(ok->isEnabled());
    type(b, "120");
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(CalculateRatioTest, AStaysWithinBAndBAboveA)
{
    // B at 50, then A typed as 80: leaving A reports it, titled with A's caption.
    open();
    type(a, "10");
    type(b, "50");
    ASSERT_TRUE(TakeNonInteractiveLog().isEmpty());
    // 80 is above B's 50, so leaving A logs one message, titled with A's caption and naming 50.
    type(a, "80");
    QStringList said = TakeNonInteractiveLog();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("Time A: ")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("50")) << said[0].toStdString();
    // The value out of range gives no result.
    press(calculate);
    EXPECT_TRUE(ratio->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());

    // A at 60, then B typed as 30: leaving B reports it.
    open();
    TakeNonInteractiveLog();
    type(b, "30");
    said = TakeNonInteractiveLog();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("Time B: ")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("60")) << said[0].toStdString();
    press(calculate);
    EXPECT_TRUE(ratio->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    // Put right, it calculates.
    type(b, "90");
    press(calculate);
    EXPECT_EQ(ratio->text(), "67");
}

TEST_F(CalculateRatioTest, BadInputGivesAMessageAndNoResult)
{
    // The message is checked only by a part: a caption prefix, the passed limit or the bad text
    // itself.
    const struct {
        const char* name;
        bool inA;
        const char* text;
        bool typed;          // typed, or arriving whole (what the key filter cannot stop)
        const char* message; // a part of the first message
    } cases[] = {
        {"A empty", true, "", true, "Time A: "},     {"B empty", false, "", true, "Time B: "},
        {"A zero", true, "0", true, "Time A: "},     {"B beyond its limit", false, "5000", true, "3600"},
        {"A not a number", true, "6O", false, "6O"}, {"B not a number", false, "1e", false, "1e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        TakeNonInteractiveLog();
        QComboBox* box = c.inA ? a : b;
        if (c.typed) {
            type(box, c.text);
        }
        else {
            // Focus first, so the text sits in a focused field as pasted text would, and Calculate
            // takes focus from it.
            box->setFocus();
            box->setEditText(c.text);
        }
        press(calculate);
        const QStringList said = TakeNonInteractiveLog();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said[0].contains(c.message)) << said[0].toStdString();
        EXPECT_TRUE(ratio->text().isEmpty());
        EXPECT_FALSE(ok->isEnabled());
        // A second try gives nothing either.
        press(calculate);
        EXPECT_TRUE(ratio->text().isEmpty());
        EXPECT_FALSE(ok->isEnabled());
    }
}

TEST_F(CalculateRatioTest, OnlyDigitsAndTheDecimalSeparatorCanBeTyped)
{
    open();
    QTest::mouseClick(a->lineEdit(), Qt::LeftButton);
    // Where the keyboard sends its keys.
    QWidget* focus = QApplication::focusWidget();
    // The keyboard focus can be either the combo box or its line edit.
    ASSERT_TRUE(focus == a || focus == a->lineEdit());
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, "-1x2.5");
    // The minus sign and the letter are refused, leaving 12.5.
    EXPECT_EQ(a->currentText(), "12.5");
}

TEST_F(CalculateRatioTest, TheUnitsDoNotChangeTheRatio)
{
    open();
    auto* unitA = dialog->findChild<TSpeedButtonEx*>("SBA");
    // One click switches A's unit to ms, so 60 s shows as 60000.
    QTest::mouseClick(unitA, Qt::LeftButton);
    ASSERT_EQ(unitA->text(), "ms");
    EXPECT_EQ(a->currentText().toDouble(), 60000);
    press(calculate);
    EXPECT_EQ(ratio->text(), "60");
    // Typed in milliseconds, A is still held in seconds.
    type(a, "1500");
    EXPECT_DOUBLE_EQ(cur("SBA"), 1.5);
    // 1.5 s over 3 s gives 50.
    type(b, "3");
    press(calculate);
    EXPECT_EQ(ratio->text(), "50");
}

TEST_F(CalculateRatioTest, AskGivesTheRatioOnOkAndNothingOtherwise)
{
    const struct {
        const char* name;
        const char* leave; // BtnOk, BtnCancel or the close button
        bool calculateFirst;
        std::optional<QString> result;
    } cases[] = {
        {"OK after calculating", "BtnOk", true, QString("60")},
        {"OK before calculating does nothing", "BtnOk", false, std::nullopt},
        {"cancel", "BtnCancel", true, std::nullopt},
        {"close button", "skbFrmClose", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ask blocks in the dialog's modal loop, so this zero-delay timer is what drives the
        // dialog once it is showing.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (c.calculateFirst)
                QTest::mouseClick(d->findChild<QPushButton*>("BtnCalculate"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QWidget*>(c.leave), Qt::LeftButton);
            // Still open when the button could not close it.
            QTimer::singleShot(50, [] {
                // Rejecting a dialog still left open makes Ask return, so the loop can go on to
                // the next case.
                if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
            });
        });
        // Ask gives the ratio text only when OK is pressed after a calculation, and nullopt in all
        // other cases.
        EXPECT_EQ(TFrmCalculateRatio::Ask(screen.get()), c.result);
    }
}

TEST_F(CalculateRatioTest, TheCrossLimitsGoWithTheDialog)
{
    // The unit manager is shared through BaseClass, so the limits the dialog sets can be read
    // here.
    sizing::TUnitManage& units = sizing::BaseClass()->UnitManage();
    units.LoadSeriesParameters(1);
    // The limits before any dialog opens, to check that they are restored when it closes.
    const double maxA = units.FindParameter(1, 150)->Units[0].InputMax;
    const double minB = units.FindParameter(1, 160)->Units[0].InputMin;
    open();
    type(a, "20");
    type(b, "40");
    // B's minimum follows A's value, and A's maximum follows B's.
    EXPECT_DOUBLE_EQ(units.FindParameter(1, 160)->Units[0].InputMin, 20);
    type(a, "30");
    EXPECT_DOUBLE_EQ(units.FindParameter(1, 150)->Units[0].InputMax, 40);
    // Destroying the dialog puts both limits back.
    dialog.reset();
    EXPECT_DOUBLE_EQ(units.FindParameter(1, 150)->Units[0].InputMax, maxA);
    EXPECT_DOUBLE_EQ(units.FindParameter(1, 160)->Units[0].InputMin, minB);
    // The next calculator starts free of them.
    open();
    // With the old limits gone, 5 over 10 passes every check and gives 50.
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    type(a, "5");
    type(b, "10");
    press(calculate);
    EXPECT_EQ(ratio->text(), "50");
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(CalculateRatioTest, AfterARangeMessageTheNextClickCalculates)
{
    // The program's own message boxes, answered by the user.
    open();
    // Real message boxes are shown; the timer below records each one's text and presses its OK.
    SetNonInteractive(false);
    QStringList said;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&said] {
        if (auto* m = qobject_cast<TMessageBox*>(QApplication::activeModalWidget())) {
            said << m->textLabel()->text();
            m->button(mbOK)->click();
        }
    });
    answer.start(10);
    // Types into whatever holds focus, which shows where focus went after a message.
    const auto typeHere = [](const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the keyboard has nowhere to go";
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, text);
    };
    QTest::mouseClick(a->lineEdit(), Qt::LeftButton);
    typeHere("300");
    // 300 is above B's 100, so leaving A raises one message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Gives the answering timer time to close the box.
    QTest::qWait(50);
    EXPECT_EQ(said.size(), 1); // A above B
    // Focus comes back to A after the message.
    EXPECT_EQ(QApplication::focusWidget(), a);
    // 40 over 100 gives 40.
    typeHere("40");
    QTest::mouseClick(calculate, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(ratio->text(), "40");
    EXPECT_TRUE(ok->isEnabled());
    // No second message: after the fix, the first click on Calculate calculates.
    EXPECT_EQ(said.size(), 1);
    SetNonInteractive(true);
}

TEST_F(CalculateRatioTest, ASwitchedUnitKeepsTheValueAndTakesWhatWasTyped)
{
    open();
    auto* unitA = dialog->findChild<TSpeedButtonEx*>("SBA");
    auto* unitB = dialog->findChild<TSpeedButtonEx*>("SBB");
    // Typed and switched without leaving the field: the typed value is converted.
    QTest::mouseClick(a->lineEdit(), Qt::LeftButton);
    QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(a, "2.5");
    // Switching to ms without leaving the field converts the typed 2.5 s to 2500 ms, and the held
    // value stays 2.5.
    QTest::mouseClick(unitA, Qt::LeftButton);
    EXPECT_EQ(a->currentText(), "2500");
    EXPECT_DOUBLE_EQ(cur("SBA"), 2.5);
    // Switched and left unchanged, and back: the value stays exact.
    QTest::mouseClick(unitB, Qt::LeftButton);
    QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_Tab);
    QTest::mouseClick(unitB, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cur("SBB"), 100);
    EXPECT_EQ(b->currentText(), "100.00");
    press(calculate);
    // 2.5 over 100 gives 2.5 percent, rounded to 3.
    EXPECT_EQ(ratio->text(), "3");
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}
