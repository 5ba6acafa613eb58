#pragma once

#include "gui/core/WorkHost.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace gui {

class TFrmMainShell;

// The history files of the four work modes. It makes the work flows with the
// history wired into their screens (each screen restores itself from the
// plain working copy History.ini while a history file is being opened; the
// result pages save the screens of the work), and it is the main window's
// History command: choose a file of any of the four kinds, check it whole,
// unscramble it to History.ini, switch to the file's work mode and start the
// work as New does, then remove History.ini. A bad file is reported and opens
// nothing; the main window stays as it was and no file is changed.
//
// It must outlive the main window that holds its flows and command.
class THistoryWork {
  public:
    THistoryWork();
    ~THistoryWork();
    THistoryWork(const THistoryWork&) = delete;
    THistoryWork& operator=(const THistoryWork&) = delete;

    // The flows of work modes 0 and 3 (actuator) and 2 and 5 (gripper).
    std::vector<std::pair<int, TWorkFlowFactory>> Flows();
    // Registers the History command with the main window.
    void Register(TFrmMainShell& shell);

    // The command: the open dialog, then Open.
    void Run(TFrmMainShell& shell, QWidget* parent);
    // Opens the chosen file; true when the work screens were started (a
    // screen whose restore stopped at a bad value has said so by then).
    bool Open(TFrmMainShell& shell, const QString& fileName, QWidget* parent = nullptr);
    // The open dialog's filter: the four kinds, the current mode's first.
    static QString OpenFilter(int workMode);
    // While a file is being opened: the model its result section names.
    QString OpeningModel() const;
    bool Opening() const { return m_opening.has_value(); }

  private:
    struct TOpening {
        QString fileName;
        QString iniPath;
        QString model;
        bool failed = false;
    };
    bool Restore(QWidget* screen, const TSavableControls& controls, QWidget* parent);
    void ReportBadFile(const QString& fileName, const QString& detail, QWidget* parent) const;

    std::optional<TOpening> m_opening;
};

} // namespace gui
