#pragma once

// What the screen benchmarks share: a program folder of their own, events let
// through, and the median of the runs.
#include "sizing/core/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QString>
#include <algorithm>
#include <vector>

namespace benchsupport {

// Copies the built program folder to dir and makes it the program folder; with
// agreed, the terms of use count as answered, as on every start after the first.
inline bool UseProgramCopy(const QString& dir, bool agreed)
{
    const QString from = QStringLiteral(KORIMO_PROGRAM_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = dir + "/" + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target)) return false;
    }
    if (agreed) {
        QFile ini(QDir(dir).filePath("System.ini"));
        if (!ini.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = ini.readAll().replace("DisplayAgree=1", "DisplayAgree=0");
        ini.close();
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) != text.size())
            return false;
    }
    sizing::SetProgramFolder(dir);
    return true;
}

// Lets the posted events and deferred deletes of a step through.
inline void Settle()
{
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median and the longest run as the benchmark's counters.
inline void ReportTimes(benchmark::State& state, const std::vector<double>& times)
{
    state.counters["median_ms"] = Median(times);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
}

// The floor of a screen: a plain Form of that size holding as many widgets (label and
// edit pairs, rows to a column), made, shown and painted; milliseconds.
template <class Form> double TimePlainForm(QWidget* parent, QSize size, int widgets, int rows)
{
    QElapsedTimer clock;
    clock.start();
    Form form(parent);
    form.resize(size);
    auto* grid = new QGridLayout(&form);
    for (int i = 0; i < widgets / 2; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Label %1").arg(i)), i % rows, (i / rows) * 2);
        grid->addWidget(new QLineEdit(QString::number(i)), i % rows, (i / rows) * 2 + 1);
    }
    form.show();
    Settle();
    form.repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace benchsupport
