// The controls a screen declares for the history file: which kinds, in which order.
#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/Application.h"
#include "gui/locale/FormState.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FrmResult.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the shared Qt test environment with gtest before any test creates widgets.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Creates a W under parent and sets its object name; the parent owns the new widget and deletes it
// with itself.
template <class W> W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// The expected list shows the walk: children in creation order, descending into the panel and into
// the stacked page before later siblings, so RdoOne follows NbPages; labels, plain buttons,
// unnamed controls and the dialog's child are left out.
TEST(FormState, ControlsOfTheSavedKindsInBuildOrderDepthFirst)
{
    QWidget screen;
    screen.setObjectName("FrmSample");
    named<QComboBox>(&screen, "CmbFirst");
    auto* panel = named<QWidget>(&screen, "PnlInner");
    named<QLabel>(panel, "LblCaption"); // a label is not saved
    named<QLineEdit>(panel, "EdtValue");
    named<TSpeedButtonEx>(panel, "SBValue");
    named<QPushButton>(panel, "BtnAction"); // nor a plain button
    named<QCheckBox>(panel, "CBOption");
    named<QLineEdit>(panel, ""); // nor a control without a name
    auto* pages = named<QStackedWidget>(&screen, "NbPages");
    auto* page = named<QWidget>(pages, "Page1");
    pages->addWidget(page);
    named<QRadioButton>(page, "RdoOne");
    named<QTableWidget>(&screen, "SGGrid");
    named<QTextEdit>(&screen, "REText");
    auto* editable = named<QComboBox>(&screen, "CmbEditable");
    editable->setEditable(true); // its line edit belongs to it
    QDialog dialog(&screen);     // a window of its own is no part of the screen
    named<QLineEdit>(&dialog, "EdtInDialog");

    const TSavableControls saved = CollectSavableControls(&screen);
    EXPECT_EQ(saved.section, "FrmSample");
    EXPECT_EQ(saved.controls, QStringList({"CmbFirst", "EdtValue", "SBValue", "CBOption", "NbPages", "RdoOne",
                                           "SGGrid", "REText", "CmbEditable"}));
}

// The real screens: every name stands for one control, none twice, and the
// list is what the screen holds after it was built.
TEST(FormState, TheActuatorScreensDeclareTheirControlsOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    // The application opens from a temporary copy of the program folder, so anything the screens
    // write lands in the copy.
    sizing::SetProgramFolder(dir.path());
    auto app = TApplication::Opened();
    ASSERT_TRUE(app.has_value()) << app.error().toStdString();
    testsupport::TestHost host(**app);
    TActuatorFlow flow(**app, host);
    // The flow gives the conditions screen from Start, then opens the series and result screens;
    // each must exist before its list is checked.
    auto* conditions = qobject_cast<TFrmSelectionActuator*>(flow.Start());
    ASSERT_NE(conditions, nullptr);
    auto* series = flow.OpenSeries(QString());
    ASSERT_NE(series, nullptr);
    auto* result = flow.OpenResult(QStringLiteral("QDR16AS-0050-M-R3-N-DC24"), QPixmap(), QString());
    ASSERT_NE(result, nullptr);

    // Each row pairs a screen with the list it declares and a few names that list must include.
    const struct {
        QWidget* screen;
        TSavableControls saved;
        QStringList mustHave;
    } screens[] = {
        {conditions,
         conditions->SavableControls(),
         {"CmbStyle", "RdoUse1", "CBStroke", "SBStroke", "CBTime_Ratio", "CBa1", "CBka1", "CBVoltage"}},
        {series, series->SavableControls(), {"CBMotor_type", "SGSeries"}},
        {result, result->SavableControls(), {"RdoUse1", "CBa1", "SBa1", "CBV", "SBUnit1", "SBUnit9"}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen->objectName().toStdString());
        EXPECT_EQ(s.saved.section, s.screen->objectName());
        QStringList unique = s.saved.controls;
        // removeDuplicates returns the number of names it dropped, so zero means no name appears
        // twice.
        EXPECT_EQ(unique.removeDuplicates(), 0);
        for (const QString& name : s.mustHave)
            EXPECT_TRUE(s.saved.controls.contains(name)) << name.toStdString();
        for (const QString& name : s.saved.controls)
            EXPECT_EQ(s.screen->findChildren<QWidget*>(name).size(), 1) << name.toStdString();
        // Collecting again from the built screen must give the same names in the same order as the
        // declared list.
        EXPECT_EQ(CollectSavableControls(s.screen).controls, s.saved.controls) << "the order holds";
    }
    // Frees the screens held by the host while the flow and the application still exist.
    host.FreeScreens();
}

} // namespace
