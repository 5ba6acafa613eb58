#pragma once

#include "sizing/gripper/GripperMotion.h"

#include <QHash>
#include <QWidget>
#include <optional>

class QComboBox;
class QImage;
class QLabel;
class QSize;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace gui {

class TSpeedButtonEx;
class TTimeChart;

// The motion-time section of the gripper result page: positioning or pushing
// (RdoUse1, RdoUse2), speed, acceleration, deceleration, moving distance and,
// for pushing, pushing speed and start position; SBCalculate works out the
// times and draws speed and position over time in ChartTime. The rules are
// those of sizing/gripper/GripperMotion.h; the limits come from the model row.
class TGripperMotionPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TGripperMotionPanel(QWidget* parent = nullptr);

    // Entering the result page: the six inputs bound again with their
    // defaults, positioning, the chart in front, the limits of the row, one
    // calculation. Without a row (no model) the inputs keep only the limits
    // that do not come from it, and nothing is calculated.
    void Enter(const std::optional<sizing::TGripperMotionRow>& row);
    // The screen was shown: nothing to calculate yet, and the chart note of the mode.
    void ScreenShown();

    bool Pushing() const;
    void SetPushing(bool pushing);
    sizing::TGripperMotionInput Input() const;
    // The six inputs' texts as shown, by field name (CBSP, CBACC, ...).
    QHash<QString, QString> InputTexts() const;
    // The last calculation, until an input or the mode changes.
    const std::optional<sizing::TMotionResult>& Result() const { return m_result; }
    bool CalculateEnabled() const;
    bool ChartShowing() const;
    TTimeChart* Chart() const { return m_chart; }

    void SBCalculateClick();
    void SBillustrateClick();

    // The chart as it stands, drawn at size; a null image without a chart.
    QImage ChartPicture(const QSize& size) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct TInput {
        QLabel* label = nullptr;
        QComboBox* box = nullptr;
        TSpeedButtonEx* unit = nullptr;
        int tag = 0;
    };
    struct TTime {
        QLabel* label = nullptr;
        QLineEdit* field = nullptr;
        TSpeedButtonEx* unit = nullptr;
        int item = 0;
    };
    void Build();
    void BindUnits();
    void UseClick();
    void InputChanged(TInput& in);
    void InputLeft(TInput& in);
    void ApplyLimits();
    void ClearResults();
    // False when the pushing check refused the move (its message was shown).
    bool Calculate();
    void ShowTimes(const sizing::TMotionResult& r);
    void Layout();
    void ShowIllustration(bool show);
    QString CaptionOf(const TInput& in) const;
    TInput* InputOf(QObject* box);

    std::optional<sizing::TGripperMotionRow> m_row;
    std::optional<sizing::TMotionResult> m_result;
    QRadioButton* m_rdoUse1 = nullptr;
    QRadioButton* m_rdoUse2 = nullptr;
    TInput m_sp, m_acc, m_dec, m_str, m_oaSp, m_oaBegin;
    QLabel* m_lblOABegin2 = nullptr;
    QWidget* m_pnlOABegin = nullptr;
    QPushButton* m_sbCalculate = nullptr;
    TTime m_t1, m_t2, m_t3, m_t5, m_t;
    QWidget* m_pnlT5 = nullptr;
    QStackedWidget* m_nbChart = nullptr;
    TTimeChart* m_chart = nullptr; // belongs to its page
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
};

} // namespace gui
