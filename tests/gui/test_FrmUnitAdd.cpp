/*
 * Checks the unit-scheme dialog against a temporary copy of the program folder whose English
 * language file carries this test's own captions. SetUp copies the folder, writes those entries,
 * makes the copy the program folder, connects a data module, and installs a base class that loads
 * the translated names. It then switches to non-interactive mode, so messages go to a log instead
 * of boxes. Each test builds a dialog, drives its buttons, and reads the log, the visibility,
 * Result and the two field values. TearDown restores interactive mode and clears the global base
 * class.
 */
#include "gui/core/AppServices.h"
#include "gui/core/SkinButton.h"
#include "gui/locale/FrmUnitAdd.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace gui;

namespace {

// Registered during static initialisation, so the Qt environment exists before any test in this
// binary runs; nothing in this file reads the pointer.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// The dialog's element, put into the copy's English file before the context reads it.
const char* const ScreenElement = R"(<FrmUnitAdd>
      <Item ItemName="labTitle.Caption" value="Add a unit scheme"/>
      <Item ItemName="LabSchemeName.Caption" value="Scheme name"/>
      <Item ItemName="BitBtnCancel.Caption" value="Cancel it"/>
    </FrmUnitAdd>
    )";

class FrmUnitAddTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal assert in SetUp makes gtest skip the test body, so no test runs against a
        // half-prepared copy.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        ASSERT_TRUE(testsupport::PutScreenElements(dir.path(), ScreenElement));

        // The copy becomes the program folder before the data module and base class that read
        // files are created.
        sizing::SetProgramFolder(dir.path());
        dm = std::make_unique<sizing::TDM>(dir.path());
        ASSERT_TRUE(dm->Connect().has_value());
        auto created = sizing::TBaseClass::Create(*dm);
        ASSERT_TRUE(created.has_value()) << created.error().toStdString();
        // The fixture keeps ownership. The global gets only the raw pointer, and TearDown resets
        // it to null before the members are destroyed.
        base = std::move(*created);
        sizing::SetBaseClass(base.get());
        base->LoadTranslatedNames();
        SetNonInteractive(true);
        // Taking the log right after the switch empties anything left over, so each test sees only
        // the messages it caused.
        TakeNonInteractiveLog();
    }
    void TearDown() override
    {
        SetNonInteractive(false);
        sizing::SetBaseClass(nullptr);
    }
    // An ASSERT inside a helper only returns from the helper, so the calling test goes on even if
    // the window never became active.
    void show(TFrmUnitAdd& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QTemporaryDir dir;
    std::unique_ptr<sizing::TDM> dm;
    std::unique_ptr<sizing::TBaseClass> base;
};

// Looks an object up by its object name. When it is missing, this records a non-fatal failure
// naming it and returns the null result unchanged.
template <typename T> T* child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST_F(FrmUnitAddTest, LayoutAndTranslation)
{
    TFrmUnitAdd form;
    EXPECT_EQ(form.objectName(), "FrmUnitAdd");
    // The design size, checked before the dialog is shown.
    EXPECT_EQ(form.size(), QSize(308, 230));
    // Result is false until OK succeeds.
    EXPECT_FALSE(form.Result());
    EXPECT_EQ(form.TitleLabel()->text(), "Add a unit scheme");
    EXPECT_EQ(child<QLabel>(form, "LabSchemeName")->text(), "Scheme name");
    EXPECT_EQ(child<QPushButton>(form, "BitBtnCancel")->text(), "Cancel it");
    // Entries the language lacks keep the design texts.
    EXPECT_EQ(child<QLabel>(form, "LabMemo")->text(), "Memo");
    EXPECT_EQ(child<QPushButton>(form, "BitBtnOK")->text(), "OK");
    EXPECT_EQ(form.CloseButton()->Hint(), "Close");
    // Every control lies inside the client panel.
    for (const char* name :
         {"LabSchemeName", "EdiSchemeName", "LabMemo", "EdiMemo", "BitBtnOK", "BitBtnCancel"}) {
        const QWidget* w = child<QWidget>(form, name);
        // geometry() is relative to the parent, so it is compared with the client's own rect,
        // which starts at 0,0; this holds when the client is the controls' parent.
        EXPECT_TRUE(form.Client()->rect().contains(w->geometry())) << name;
    }
}

TEST_F(FrmUnitAddTest, OkNeedsANameAndARemark)
{
    TFrmUnitAdd form;
    show(form);
    auto* name = child<QLineEdit>(form, "EdiSchemeName");
    auto* memo = child<QLineEdit>(form, "EdiMemo");
    auto* ok = child<QPushButton>(form, "BitBtnOK");
    // The name is checked first: a blank or all-space name puts focus on the name field even when
    // the memo is filled. Only a valid name with an empty or all-space memo moves focus to the
    // memo.
    const struct {
        const char* name;
        const char* memo;
        QLineEdit* focus;
    } cases[] = {
        {"", "", name},
        {"   ", "remark", name},
        {"Metric", "", memo},
        {"Metric", "  ", memo},
    };
    for (const auto& c : cases) {
        name->setText(c.name);
        memo->setText(c.memo);
        // Focus goes to OK before each click, so the focus check afterwards shows that the dialog
        // moved it, not focus left over from the previous case.
        ok->setFocus();
        QTest::mouseClick(ok, Qt::LeftButton);
        // Lets any queued handling of the click run before the log and focus are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList{"VOXA: Please fill in every field."})
            << c.name << "/" << c.memo;
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.Result());
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name << "/" << c.memo;
    }

    // Surrounding spaces are trimmed from the name ("  Metric " gives "Metric"), and the memo is
    // kept as typed.
    name->setText("  Metric ");
    memo->setText("Millimetres and newtons");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(form.Result());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.SchemeName(), "Metric");
    EXPECT_EQ(form.Memo(), "Millimetres and newtons");
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(FrmUnitAddTest, CancelAndCloseGiveFalse)
{
    {
        TFrmUnitAdd form;
        // Fields set before showing must survive a cancel, so the caller can still read them.
        form.SetSchemeName("Inch-pound");
        form.SetMemo("Built-in");
        show(form);
        QTest::mouseClick(child<QPushButton>(form, "BitBtnCancel"), Qt::LeftButton);
        EXPECT_FALSE(form.Result());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.SchemeName(), "Inch-pound") << "the fields are kept for the caller";
    }
    {
        TFrmUnitAdd form;
        form.SetSchemeName("A");
        form.SetMemo("B");
        show(form);
        // Closing the window counts as a rejection, the same as Cancel.
        form.close();
        EXPECT_FALSE(form.Result());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // Neither cancel nor close writes a message.
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}
