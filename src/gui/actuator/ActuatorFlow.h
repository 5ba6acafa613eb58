#pragma once

#include "gui/core/WorkHost.h"
#include "gui/result/ResultNavigation.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

namespace gui {

class TApplication;
class TFrmActuatorSelection;
class TFrmResult;
class TFrmSelectionActuator;

// The actuator selection (work mode 0) and check (mode 3): the condition
// screen on the work page, in selection mode the series screen on the series
// page, then the result page. The flow makes each screen once, in its host
// page, and leads from one to the next; the screens never find each other.
class TActuatorFlow : public TWorkFlow, public TResultNavigation {
  public:
    TActuatorFlow(TApplication& app, TWorkHost& host);
    ~TActuatorFlow() override;

    TApplication& App() const { return m_app; }
    TWorkHost& Host() const { return m_host; }
    bool CheckMode() const;

    // The condition screen in the work page, shown. With RestoreFromHistory
    // set first, the screen is made for a history file (see TFrmSelectionActuator).
    QWidget* Start() override;
    bool RestoreFromHistory = false;

    TFrmSelectionActuator* Conditions() const;
    TFrmActuatorSelection* Series() const;
    TFrmResult* Result() const;

    // Selection mode, after SelectByConditions gave 0: the series screen for
    // the final filter. mountingPicture is the chosen mounting as the condition
    // screen draws it, mountingText overrides the mounting name when given;
    // without a typePicture the series' own drawing stands for the type.
    TFrmActuatorSelection* OpenSeries(const QString& filter, const QPixmap& mountingPicture = QPixmap(),
                                      const QString& mountingText = QString(),
                                      const QPixmap& typePicture = QPixmap());
    // The result page of a model for the context's conditions.
    TFrmResult* OpenResult(const QString& modelNo, const QPixmap& mountingPicture,
                           const QString& mountingText);

    void BackToConditions();
    void BackToSeries();
    void ToMainPage();

    void ResultReturn() override;
    void ResultCancel() override;
    bool RestoreResultPage(QWidget* page) override;
    bool SavesHistory() const override { return bool(m_saver); }
    void SaveHistory(QWidget* parent) override;

    // What restores a screen's inputs from the history file while it is shown;
    // true when a file was there (the screen then presses Next itself).
    using FormStateRestorer = std::function<bool(QWidget* screen)>;
    void SetFormStateRestorer(FormStateRestorer restorer) { m_restorer = std::move(restorer); }
    const FormStateRestorer& Restorer() const { return m_restorer; }
    // The model the history file's result section names: the series screen
    // highlights its row after a restore (the file keeps no row).
    using HistoryModelSource = std::function<QString()>;
    void SetHistoryModelSource(HistoryModelSource source) { m_historyModel = std::move(source); }
    QString HistoryModel() const { return m_historyModel ? m_historyModel() : QString(); }
    // What the result page's Save runs; without one Save is not offered.
    using HistorySaver = std::function<void(QWidget* parent)>;
    void SetHistorySaver(HistorySaver saver) { m_saver = std::move(saver); }

  private:
    TApplication& m_app;
    TWorkHost& m_host;
    QPointer<TFrmSelectionActuator> m_conditions;
    QPointer<TFrmActuatorSelection> m_series;
    QPointer<TFrmResult> m_result;
    FormStateRestorer m_restorer;
    HistoryModelSource m_historyModel;
    HistorySaver m_saver;
};

// What the main window registers for work modes 0 and 3.
TWorkFlowFactory ActuatorFlowFactory();

} // namespace gui
