#include "gui/core/OutputModule.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace gui;

// This test program does not link the output module: it loads it as VOXA does.

namespace {

const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

bool chartsLoaded()
{
    void* h = dlopen("libQt6Charts.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

} // namespace

TEST(OutputModule, ChartsComeWithTheModuleOnly)
{
    EXPECT_FALSE(chartsLoaded()) << "the screens alone must not need Qt Charts";
    sizing::SetProgramFolder(testsupport::programDir());
    QString why;
    TOutputModule* module = OutputModule(&why);
    ASSERT_NE(module, nullptr) << why.toStdString();
    EXPECT_TRUE(chartsLoaded());
    EXPECT_EQ(OutputModule(), module) << "loaded once";

    QWidget page;
    TTimeChart* chart = module->CreateTimeChart(&page, "ChartTime", {Qt::blue, Qt::red, Qt::black});
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->View()->parent(), &page);
    EXPECT_EQ(chart->View()->objectName(), "ChartTime");
    // The screens find the chart behind a plain widget, as the translation does.
    EXPECT_EQ(qobject_cast<TTimeChart*>(chart->View()), chart);
    chart->SetAxisTitle(Qt::AlignRight, "Position (mm)");
    EXPECT_EQ(chart->AxisTitle(Qt::AlignRight), "Position (mm)");
    EXPECT_EQ(chart->AxisTitle(Qt::AlignLeft), "");
}

TEST(OutputModule, AFileThatIsNoModuleGivesTheReason)
{
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath("libvoxa_output.so");
    testsupport::writeFile(dir.path(), "libvoxa_output.so", "not a library");
    for (const QString& file : {dir.filePath("missing/libvoxa_output.so"), notALibrary}) {
        QString why;
        EXPECT_EQ(LoadOutputModule(file, &why), nullptr);
        EXPECT_TRUE(why.contains(file)) << why.toStdString();
    }
}
