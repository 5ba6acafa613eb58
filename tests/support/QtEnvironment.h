#pragma once

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace testsupport {

// The application object of a GUI test program: made before its first test, on
// the offscreen platform unless another is set, and deleted after the last.
// Programs whose expected texts are written with a decimal point ask for the C
// locale. Register it once per program:
//   const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment);
class QtEnvironment : public ::testing::Environment {
  public:
    enum class Locale { System, C };
    explicit QtEnvironment(Locale locale = Locale::System) : m_locale(locale) {}

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "voxa-gui-test";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        if (m_locale == Locale::C) QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { delete m_app; }

  private:
    Locale m_locale;
    QApplication* m_app = nullptr;
};

} // namespace testsupport
