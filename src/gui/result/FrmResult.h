#pragma once

#include "sizing/actuator/EngineContext.h"
#include "sizing/result/ResultModel.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace gui {

class TApplication;
class TPanel;
class TResultNavigation;
class TTimeChart;
class TWorkHost;
class TSkinButton;
class TSpeedButtonEx;

// The result page of an actuator selection (work mode 0) or check (mode 3):
// for one model the input conditions, the devices and catalogue data of the
// model, the nine result rows with their verdicts, the motion times
// and the speed/displacement chart. Every number comes from
// sizing::TResultModel; the page shows it and passes the engineer's working
// values back.
//
// Made once by its flow in the host's result page and shown again for every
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

    // The chart; null when the output module could not be loaded.
    TTimeChart* TimeChart() const { return m_timeChart; }

    // Button handlers, public so that the history and print parts can drive them.
    void SBCalculateClick();
    void SBillustrateClick();
    void SkbReturnClick();
    void SkbCancelClick();

  private:
    struct TRowControls {
        QWidget* panel = nullptr; // PnlRowN
        QLabel* name = nullptr;
        TSpeedButtonEx* unit = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* allowed = nullptr;
        QLineEdit* rate = nullptr;
        QToolButton* explain = nullptr;
        QLineEdit* upper = nullptr; // RetMaxNMax, hidden
        TSpeedButtonEx* upperUnit = nullptr;
        QLineEdit* lower = nullptr; // RetMaxNMin (rows 3, 6, 9), hidden
        TSpeedButtonEx* lowerUnit = nullptr;
    };
    struct TWorkingControls {
        QLabel* label = nullptr;
        QComboBox* box = nullptr;
        TSpeedButtonEx* unit = nullptr;
    };
    struct TConditionLine {
        QWidget* line = nullptr;
        QLabel* label = nullptr;
        QLineEdit* field = nullptr;
        TSpeedButtonEx* unit = nullptr;
    };
    struct TTimeControls {
        QLineEdit* field = nullptr;
        TSpeedButtonEx* unit = nullptr;
    };

    void BuildControls();
    QWidget* BuildLeftColumn(QWidget* parent);
    QWidget* BuildMiddleColumn(QWidget* parent);
    QWidget* BuildRightColumn(QWidget* parent);
    void FormCreate();

    void AlignTwoLineLabels();
    void BindUnits();
    void LayoutByMode();
    void LayoutConditionBlock(int conditionCase, int mounting);
    void FillWorkingValues(const sizing::TConditionJudge& c);
    void FillConditionBlock(const sizing::TConditionJudge& c);
    void FillDeviceTable();
    void ClearDeviceTable();
    void PlaceRows();
    void ApplyLimits();
    void SyncRowUnits();
    void ShowRows();
    void ShowRow(int row);
    void ShowMotion();
    void ReportMotionError();
    void ShowVerdictPanels();
    void SetPushingPanel(bool pushing);
    void ClearResults();
    void ClearChart();
    void ShowModelMissing(bool missing);
    sizing::TResultOptions Options() const;

    void WorkingValueChanged(QComboBox* box);
    void WorkingValueExit(QComboBox* box);
    void UseClick();
    void RowUnitClick(int row);
    void ConditionUnitClick(TSpeedButtonEx* button);
    void ExplanationClick(int row);
    void SbChangeClick();
    void SbSilSelectClick();

    bool eventFilter(QObject* watched, QEvent* e) override;

    TApplication& m_app;
    TWorkHost& m_host;
    TResultNavigation& m_navigation;
    QString m_modelNo;
    QString m_rangeSeparator;
    bool m_haveModel = false;
    std::optional<sizing::TEngineContext> m_ctx;
    std::unique_ptr<sizing::TResultModel> m_model;

    // Title and headings
    TPanel* m_pnlTitle = nullptr;
    QLabel* m_pnlTitle1 = nullptr;
    QLabel* m_pnlTitle2 = nullptr;
    TPanel* m_panChrst = nullptr;
    QLabel* m_panChrst1 = nullptr;
    QLabel* m_panChrst2 = nullptr;
    QLabel* m_lblModelMissing = nullptr;

    // Left column
    QWidget* m_leftColumn = nullptr;
    QStackedWidget* m_nbChart = nullptr;
    TTimeChart* m_timeChart = nullptr; // belongs to its page
    QLabel* m_lblInstruction1 = nullptr;
    QLabel* m_lblInstruction2 = nullptr;
    QLabel* m_lblInstruction3 = nullptr;
    QLabel* m_imgPosition = nullptr;
    QLabel* m_imgPress = nullptr;
    QPushButton* m_sbIllustrate = nullptr;
    QLabel* m_lblIllustrate = nullptr;
    QLabel* m_lblReturn = nullptr;
    QLabel* m_imgShow = nullptr;
    QLabel* m_imgHide = nullptr;
    QRadioButton* m_rdoUse1 = nullptr;
    QRadioButton* m_rdoUse2 = nullptr;
    TWorkingControls m_a1, m_a2, m_stroke, m_v, m_startPoint, m_pressingSpeed;
    QLabel* m_lblStartPoint2 = nullptr;
    QWidget* m_pnlPressing = nullptr;
    QPushButton* m_sbCalculate = nullptr;
    QWidget* m_pnlTimeResult = nullptr;
    QWidget* m_pnlT5 = nullptr;
    TTimeControls m_t1, m_t2, m_t3, m_t5, m_t;
    std::array<TRowControls, 9> m_rows;
    QVBoxLayout* m_rowLayout = nullptr;
    QWidget* m_explainHead = nullptr;
    TPanel* m_pnlOk = nullptr;
    TPanel* m_pnlNG = nullptr;

    // Middle column
    QLabel* m_imgMs = nullptr;
    QLabel* m_lblMs = nullptr;
    QLineEdit* m_retModelNo = nullptr;
    QLineEdit* m_retController = nullptr;
    QToolButton* m_sbChange = nullptr;
    QLineEdit* m_retSoftware = nullptr;
    QLineEdit* m_retTeachingBox = nullptr;
    QLineEdit* m_retPowerRated = nullptr;
    QLineEdit* m_retPowerStandBy = nullptr;
    QLineEdit* m_retPowerInstantaneous = nullptr;
    QLabel* m_lblPowerStandBy2 = nullptr;
    QLabel* m_lblPowerInstantaneous2 = nullptr;
    QLineEdit* m_retGuide = nullptr;
    QWidget* m_pnlSpecificationsMiddle = nullptr;
    QLineEdit* m_retDrive = nullptr;
    QLineEdit* m_retFeedScrewLead = nullptr;
    QLineEdit* m_retRepeatability = nullptr;
    QLineEdit* m_retTemperature = nullptr;
    QLineEdit* m_retHumidity = nullptr;
    QLineEdit* m_retMMainBody = nullptr;
    QToolButton* m_sbSilSelect = nullptr;

    // Right column: the condition block
    QVBoxLayout* m_conditionLayout = nullptr;
    TConditionLine m_typeIn, m_applicationIn, m_guideIn, m_driveIn, m_mountingIn, m_strokeIn, m_temperatureIn,
        m_fIn, m_mJig, m_ratioIn, m_lIn, m_mIn, m_vIn, m_lxIn, m_lyIn, m_lzIn, m_a1In, m_a2In, m_voltageIn,
        m_motorTypeIn;
    QWidget* m_pnlLoadCondition1 = nullptr;
    QWidget* m_pnlLoadCondition4 = nullptr;
    TSkinButton* m_skbReturn = nullptr;
    TSkinButton* m_skbPrint = nullptr;
    TSkinButton* m_skbCancel = nullptr;
    TSkinButton* m_skbSave = nullptr;
};

} // namespace gui
