#pragma once

#include "gui/core/WorkHost.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/gripper/GripperContext.h"
#include "sizing/gripper/GurippaCondition.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace gui {

class TApplication;
class TFrmGurippaSelect;

// The gripper selection (work mode 2) and check (mode 5): one screen with its
// own condition, load and result pages. The flow keeps the current gripper
// condition and the engine's world (database, shared result, filters, trace)
// for as long as the work lasts.
class TGripperFlow : public TWorkFlow {
  public:
    TGripperFlow(TApplication& app, TWorkHost& host);
    ~TGripperFlow() override;

    TApplication& App() const { return m_app; }
    TWorkHost& Host() const { return m_host; }
    bool CheckMode() const;
    sizing::TGripperMode Mode() const;

    sizing::TGurippaCondition& Condition() { return m_condition; }
    const sizing::TGurippaCondition& Condition() const { return m_condition; }
    // Made at the first use, on the application's database and shared result.
    sizing::TGripperContext& Engine();

    // The gripper screen in the work page, shown.
    QWidget* Start() override;
    TFrmGurippaSelect* Screen() const;

    // Closes the screen and shows the main page.
    void ToMainPage();

    // What restores the screen's inputs from the history file while it is
    // shown; true when a file was there (the screen then runs its Next steps).
    using FormStateRestorer = std::function<bool(QWidget* screen)>;
    void SetFormStateRestorer(FormStateRestorer restorer) { m_restorer = std::move(restorer); }
    const FormStateRestorer& Restorer() const { return m_restorer; }
    // What the result page's Save runs; without one Save is not offered.
    using HistorySaver = std::function<void(QWidget* parent)>;
    void SetHistorySaver(HistorySaver saver) { m_saver = std::move(saver); }
    bool SavesHistory() const { return bool(m_saver); }
    void SaveHistory(QWidget* parent)
    {
        if (m_saver) m_saver(parent);
    }

  private:
    TApplication& m_app;
    TWorkHost& m_host;
    sizing::TGurippaCondition m_condition;
    std::unique_ptr<sizing::TGripperContext> m_engine;
    QPointer<TFrmGurippaSelect> m_screen;
    FormStateRestorer m_restorer;
    HistorySaver m_saver;
};

// What the main window registers for work modes 2 and 5.
TWorkFlowFactory GripperFlowFactory();

} // namespace gui
