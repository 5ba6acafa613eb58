#pragma once

#include "gui/core/WorkHost.h"

#include "sizing/actuator/EngineContext.h"
#include "sizing/report/ActuatorReport.h"
#include "sizing/result/ResultModel.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;

namespace sizing {
class TBaseClass;
struct TActuatorConditionStr;
} // namespace sizing

namespace gui {

class TApplication;
class TResultNavigation;
class TWorkHost;
class TConditionBlock;
class TDeviceCard;
class TMotionPanel;
class TPanel;
class TResultRowsTable;
class TSkinButton;
class TTimeChart;

// The result page of an actuator selection (work mode 0) or check (mode 3):
// for one model the input conditions, the devices and catalogue data of the
// model, the nine result rows with their verdicts, the motion times
// and the speed/displacement chart. Every number comes from
// sizing::TResultModel; the page shows it and passes the engineer's working
// values back.
//
// The page composes its parts (motion panel and rows table in the left card,
// device card, condition block) and is the one place that reads the
// application object: the work mode, the context and the condition texts. Its
// flow makes it once in the host's result page and shows it again for every
// new result; Return and Cancel lead where the flow says.
class TFrmResult : public QWidget {
    Q_OBJECT
  public:
    TFrmResult(TApplication& app, TWorkHost& host, TResultNavigation& navigation, QWidget* parent = nullptr);
    ~TFrmResult() override;

    void SetModelNo(const QString& modelNo) { m_modelNo = modelNo; }
    const QString& ModelNo() const { return m_modelNo; }
    // The picture and name of the chosen mounting (ImgMs, LblMs).
    void SetMounting(const QPixmap& picture, const QString& text);

    // The show sequence: bindings, the model's record, condition block,
    // devices, rows, times and chart from the context's condition record.
    void FormShow();

    // False after the model's record could not be read (on show or when
    // recalculating): the page then says so and shows no result.
    bool HasModel() const { return m_haveModel; }
    const sizing::TResultModel* Model() const { return m_model.get(); }
    // The working values as the unit buttons keep them (default units).
    sizing::TWorkingValues WorkingValues() const;
    bool Pushing() const;

    // The controls the history file saves, in their fixed order.
    const TSavableControls& SavableControls() const { return m_savable; }

    // The chart; null when the output module could not be loaded.
    TTimeChart* TimeChart() const;

    // What the report shows of this result, as the page shows it; the chart
    // is saved as a picture for it (ChartFile, empty when it could not be
    // written). The print dialog's own fields stay empty.
    sizing::TPrintPara ReportData() const;
    static QString ChartFilePath();

    // Button handlers, public so that the history and print parts can drive them.
    void SBCalculateClick();
    void SBillustrateClick();
    void SkbReturnClick();
    void SkbCancelClick();
    // Opens the print dialog with this result's report record.
    void SkbPrintClick();

  private:
    void BuildControls();
    QWidget* BuildRightColumn(QWidget* parent);
    void FormCreate();

    void ShowRows();
    void ShowMotion();
    void ReportMotionError();
    void ShowVerdictPanels();
    void ClearResults();
    void ShowNoModel();
    void ShowModelMissing(bool missing);
    sizing::TResultOptions Options() const;

    void WorkingValuesChanged();
    void RowUnitClick(int row);
    void ExplanationClick(int row);
    void SbChangeClick();
    void SbSilSelectClick();

    int workMode() const;
    bool checkMode() const;
    sizing::TBaseClass* context() const;
    const sizing::TActuatorConditionStr& conditionTexts() const;
    QString messageText(const QString& key) const;
    QString dimensionlessUnitName() const;

    TApplication& m_app;
    TWorkHost& m_host;
    TResultNavigation& m_navigation;
    TSavableControls m_savable;
    QString m_modelNo;
    QString m_rangeSeparator;
    bool m_haveModel = false;
    std::optional<sizing::TEngineContext> m_ctx;
    std::unique_ptr<sizing::TResultModel> m_model;
    sizing::TActuatorDeviceTexts m_deviceTexts;

    TPanel* m_pnlTitle = nullptr;
    QLabel* m_pnlTitle1 = nullptr;
    QLabel* m_pnlTitle2 = nullptr;
    QLabel* m_panChrst1 = nullptr;
    QLabel* m_panChrst2 = nullptr;
    QLabel* m_lblModelMissing = nullptr;

    TMotionPanel* m_motion = nullptr;
    TResultRowsTable* m_rows = nullptr;
    TDeviceCard* m_device = nullptr;
    TConditionBlock* m_conditions = nullptr;

    TSkinButton* m_skbReturn = nullptr;
    TSkinButton* m_skbPrint = nullptr;
    TSkinButton* m_skbCancel = nullptr;
    TSkinButton* m_skbSave = nullptr;
};

} // namespace gui
