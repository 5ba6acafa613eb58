#pragma once

#include "sizing/result/ResultModel.h"

#include <QHash>
#include <QWidget>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace gui {

class TSpeedButtonEx;
class TTimeChart;

// The motion part of the result page (under LblProperty): the chart
// ChartTime and the two illustrations on NBChart_illustrate with SBillustrate,
// the application choice, the working values the engineer may change with
// their unit buttons, the calculate button and the motion times.
class TMotionPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TMotionPanel(QWidget* parent = nullptr);

    // The illustrations of the language (Position_<language>, Press_<language>).
    void LoadIllustrations(const QString& language);
    void BindUnits(int family);
    // A start point caption without a second line is one line.
    void AlignTwoLineLabels();
    // Both choices for a pushing application (pushing chosen), none for a transfer.
    void SetUse(bool pushing);
    // The working values (default units) and the one start point the list offers.
    void FillWorkingValues(const sizing::TWorkingValues& w, double startPointChoice);
    void ClearWorkingValues();
    sizing::TWorkingValues WorkingValues() const;
    // The six working fields' texts as shown, by field name (CBa1, CBV, ...).
    QHash<QString, QString> WorkingTexts() const;
    bool Pushing() const;
    // The ranges the result sets, when it set them; the start point's always
    // follows the working stroke.
    void ApplyLimits(const std::optional<sizing::TInputLimits>& limits);
    // Pushing start point within the working stroke: otherwise the range
    // message naming the start point, focus on it, and false.
    bool CheckStartPoint();
    // Refuses a working value in view whose field holds no number (empty, "-",
    // ".") with the field's range message: false then.
    bool CheckWorkingValues();
    // The pushing lines (start point, pushing speed, pushing time) and the note
    // under the chart follow the application choice.
    void SetPushingPanel(bool pushing);
    // Times and chart of a move; null clears them (the axes keep their scale).
    void ShowMotion(const sizing::TMotionResult* motion);
    // No move at all: times cleared, the chart empty on the scale of no move.
    void ShowNoMotion();
    // The chart in front, the button offering the illustration.
    void ShowChartPage();
    void SetCalculateEnabled(bool enabled);
    bool CalculateEnabled() const;

    TTimeChart* TimeChart() const { return m_timeChart; }

    void SBillustrateClick();

  Q_SIGNALS:
    void calculateClicked();
    // The engineer changed a working value (already read) or the application choice.
    void workingValuesChanged();

  private:
    struct TWorking {
        QLabel* label = nullptr;
        QComboBox* box = nullptr;
        TSpeedButtonEx* unit = nullptr;
    };
    struct TTime {
        QLineEdit* field = nullptr;
        TSpeedButtonEx* unit = nullptr;
    };
    TWorking AddWorking(QWidget* owner, QGridLayout* grid, int row, int col, const char* labelName,
                        const char* caption, const char* boxName, const char* unitName, int tag);
    void MakeChart(QWidget* page, QVBoxLayout* layout);
    void DrawChart(const sizing::TMotionResult& motion);
    void ClearChart();
    void WorkingValueChanged(QComboBox* box);
    void WorkingValueExit(QComboBox* box);
    void SetStartPointRange();
    QString StartPointCaption() const;
    void UseClick();
    bool eventFilter(QObject* watched, QEvent* e) override;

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
    TWorking m_a1, m_a2, m_stroke, m_v, m_startPoint, m_pressingSpeed;
    QLabel* m_lblStartPoint2 = nullptr;
    QWidget* m_pnlPressing = nullptr;
    QPushButton* m_sbCalculate = nullptr;
    QWidget* m_pnlTimeResult = nullptr;
    QWidget* m_pnlT5 = nullptr;
    TTime m_t1, m_t2, m_t3, m_t5, m_t;
};

} // namespace gui
