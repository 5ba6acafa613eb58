#pragma once

#include "gui/core/TranslateForm.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace gui {

class TApplication;

// What the main window offers the work screens it hosts. Screens and flows get
// it by reference; they never look the main window up.
class TWorkHost {
  public:
    // The pages of the main window's notebook: the main page and the three
    // pages that host work screens.
    enum class TPage { Main = 0, Work = 1, Series = 2, Result = 3 };

    virtual ~TWorkHost() = default;

    virtual void ShowPage(TPage page) = 0;
    // Places a work screen in a page's host panel, where it fills the panel and
    // follows its size. The host owns it from then on and frees it, with every
    // other work screen, on New, History, Settings and Update.
    virtual void HostScreen(QWidget* screen, TPage page) = 0;
    // The screen the engineer works on now (the one Exit closes first).
    virtual void SetCurrentScreen(QWidget* screen) = 0;
    // Shows a control's hint in the status line: what translated controls get.
    virtual HintHandler Hints() = 0;
    // The help topic that F1 and the help buttons open.
    virtual void SetHelpTopic(const QString& topic) = 0;
    // The title of the work: product title - group - mode; the host shows it.
    virtual QString WorkTitle() const = 0;
};

// One kind of work (actuator selection and check, gripper selection and check):
// it owns its screens and their order. The main window makes a flow for the
// chosen work mode on New and drops it when the work screens are freed.
class TWorkFlow {
  public:
    virtual ~TWorkFlow() = default;
    // Makes the first screen in the host's work page and shows it; the screen.
    virtual QWidget* Start() = 0;
};

// Makes the flow of a work mode; registered with the main window by mode.
using TWorkFlowFactory =
    std::function<std::unique_ptr<TWorkFlow>(TApplication& app, TWorkHost& host, int mode)>;

// A savable work screen names its section of the history file and the
// controls to write, in their fixed order (objectNames); the history file
// walks exactly this list, in this order.
struct TSavableControls {
    QString section;
    QStringList controls;
};

} // namespace gui
