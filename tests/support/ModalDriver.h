#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// Runs work on the next modal window that opens while trigger runs, then
// closes that window; false when none came.
inline bool OnModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& work)
{
    bool ran = false;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ran) return;
        ran = true;
        work(modal);
        modal->close();
    });
    driver.start();
    trigger();
    driver.stop();
    return ran;
}

} // namespace testsupport
