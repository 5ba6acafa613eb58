#pragma once

#include "sizing/gripper/GripperEngine.h"
#include "sizing/report/GripperReport.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

namespace sizing {
struct TPrintPara;
}

class QLabel;
class QPixmap;
class QSize;
class QLineEdit;
class QToolButton;

namespace gui {

class TGripperFlow;
class TGripperMotionPanel;
class TPanel;
class TSkinButton;
class TSpeedButtonEx;

// Page 2 of the gripper screen (PgSelecteResult): the model's equipment and
// specifications, the six-row load table from EvaluateGripperModel with its
// judgements, the overall verdict in check mode, the motion-time section and
// the inputs the model was judged on. Every entry fills it again from the
// flow's condition record and the database.
class TGripperResultPage : public QWidget {
    Q_OBJECT
  public:
    // Where the page stands after an entry.
    enum class TState {
        Empty,   // not entered yet
        Shown,   // a model with its numbers
        NoModel, // the pick found no model, or the named model is not in the table
        Failed,  // a statement failed: no numbers, no verdict
        Refused, // the row or the condition cannot be judged (the reason is shown)
    };
    enum { RowCount = 6 };

    explicit TGripperResultPage(TGripperFlow& flow, QWidget* parent = nullptr);

    // The titles of selection or check mode (copied from the hidden captions).
    void SetModeTitles(bool check);
    // Fills the page for the flow's condition: seriesPicture is the series'
    // picture of page 0, loadsChecked the four load boxes of page 1 (vertical,
    // pitch, yaw, roll). The motion section calculates once.
    void Enter(const QPixmap& seriesPicture, const std::array<bool, 4>& loadsChecked);

    TState State() const { return m_state; }
    QString ModelNo() const { return m_modelNo; }
    const std::optional<sizing::TGripEvaluation>& Evaluation() const { return m_evaluation; }
    // Check mode: true NG, false OK; empty while no verdict panel shows.
    std::optional<bool> VerdictNG() const;
    TGripperMotionPanel* Motion() const { return m_motion; }
    // The message keys the judgement button of row (0 to 5) shows, in order.
    QStringList JudgementMessages(int row) const;

    // What the report shows, taken from the page as it stands: equipment,
    // inputs (17 lines, 18 in check mode, filled from the top), motion
    // conditions and times, specifications, the load table and, in check mode,
    // the verdict. The chart is saved as a picture for it (ChartFile; empty
    // when it could not be written). The print dialog's own fields stay empty.
    sizing::TPrintPara ReportData() const;
    // Where ReportData saves the chart, and how large.
    static QString ChartFilePath();
    static QSize ChartPictureSize();

    void JudgementClick(int row);
    // Opens the print dialog with the report record of the shown model.
    void SkbPrintClick();
    void SbChangeClick();
    void SbSilSelectClick();

  Q_SIGNALS:
    void returnClicked();
    void cancelClicked();

  private:
    struct TLoadRow {
        QLabel* name = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* allowed = nullptr;
        QLineEdit* rate = nullptr;
        TSpeedButtonEx* unit = nullptr;
        TSpeedButtonEx* unitMax = nullptr;
        QToolButton* judge = nullptr;
    };
    struct TInputLine {
        QLabel* label = nullptr;
        QLineEdit* field = nullptr;
        TSpeedButtonEx* unit = nullptr; // null for the friction coefficient and the model
        int item = 0;
        int paraId = 0;
    };

    void Build();
    QWidget* BuildEquipment();
    QWidget* BuildSpecifications();
    QWidget* BuildLoadTable();
    QWidget* BuildInputValues();
    void BindUnits();
    void AlignTwoLineLabels();
    void ClearNumbers();
    void ResetSaveAndPrint();
    void ShowNotice(const QString& text);
    bool ReadModelRow();
    void FillFromRow();
    void FillInputValues(const std::array<bool, 4>& loadsChecked);
    void FillLoadTable(const sizing::TGripEvaluation& e, const std::array<bool, 4>& loadsChecked);
    void Judge(int row, bool ng);
    void ShowVerdict();
    void Dash(TInputLine& line);

    TGripperFlow& m_flow;
    TState m_state = TState::Empty;
    QString m_modelNo;
    std::optional<sizing::TGripEvaluation> m_evaluation;
    sizing::TGripperModelTexts m_modelTexts;
    std::array<bool, 4> m_loadsChecked{};
    bool m_forceAtPointFailed = false;
    bool m_minimumForceFailed = false;

    TPanel* m_pnlSelectMachine = nullptr;
    TPanel* m_panChrst1 = nullptr;
    TPanel* m_panChrst2 = nullptr;
    TPanel* m_pnlResultTitle = nullptr;
    TPanel* m_pnlResultTitle1 = nullptr;
    TPanel* m_pnlResultTitle2 = nullptr;
    QLabel* m_lblNotice = nullptr;
    QLineEdit* m_retModelNo = nullptr;
    QLineEdit* m_retController = nullptr;
    QLineEdit* m_retSoftware = nullptr;
    QLineEdit* m_retTeachingBox = nullptr;
    QToolButton* m_sbChange = nullptr;
    QToolButton* m_sbSilSelect = nullptr;
    QLabel* m_imgMs = nullptr;
    std::array<QLineEdit*, 13> m_specs{};
    std::array<TLoadRow, RowCount> m_rows;
    TPanel* m_pnlOk = nullptr;
    TPanel* m_pnlNG = nullptr;
    QWidget* m_pnlModelIn = nullptr;
    QLineEdit* m_retModelIn = nullptr;
    TInputLine m_strIn, m_weightIn, m_handIn, m_friIn, m_handLenIn, m_handStrIn, m_fvIn, m_mpFIn, m_mpLIn,
        m_myFIn, m_myHIn, m_mrFIn, m_mrLIn;
    TGripperMotionPanel* m_motion = nullptr;
    TSkinButton* m_skbSave = nullptr;
    TSkinButton* m_skbPrint = nullptr;
    TSkinButton* m_skbReturn3 = nullptr;
    TSkinButton* m_skbCancel = nullptr;
};

} // namespace gui
