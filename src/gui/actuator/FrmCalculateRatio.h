#pragma once

#include "gui/core/FrmShell.h"

#include <QString>
#include <QVector>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sizing {
struct TSinglePop;
}

namespace gui {

class TSpeedButtonEx;

// The duty ratio calculator: time A (pushing) over time B (cycle) in percent,
// A and B through their unit buttons (family 1, ParaId 150 and 160). Entering
// A caps A at the current B, entering B raises B's floor to the current A, so
// that leaving a field reports an A above B or a B below A. OK is enabled
// only after a calculation with both fields accepted.
//
// The caps live in the unit manager's parameters; the dialog puts the
// parameters' own limits back when it goes.
class TFrmCalculateRatio : public TFrmShell {
    Q_OBJECT
  public:
    explicit TFrmCalculateRatio(QWidget* parent = nullptr);
    ~TFrmCalculateRatio() override;

    // Shows the calculator modally; the ratio text (whole percent) on OK.
    static std::optional<QString> Ask(QWidget* parent);

    QString RatioText() const;

    void CBAChange();
    void CBBChange();
    void CBAEnter();
    void CBBEnter();
    bool CBAExit();
    bool CBBExit();
    void BtnCalculateClick();

    static constexpr int FormWidth = 470;
    static constexpr int FormHeight = 470;
    static constexpr int ParaA = 150;
    static constexpr int ParaB = 160;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // Whether a field's value has passed its exit check since it last changed.
    enum class TInput { Unchecked, Accepted, Refused };

    void Translate();
    void ShowHint(QWidget* control);
    void FieldChanged(TSpeedButtonEx* button, QComboBox* box, TInput& state);
    bool Accept(QComboBox* box, TInput& state);
    void SetStartValue(TSpeedButtonEx* button, QComboBox* box, const QString& value);
    void ClearResult();

    struct TLimits {
        int paraId = 0;
        QVector<QPair<double, double>> units; // InputMin, InputMax of each unit
    };
    void KeepLimits(int paraId);
    QVector<TLimits> m_keptLimits;

    TInput m_stateA = TInput::Unchecked;
    TInput m_stateB = TInput::Unchecked;

    QLabel* m_imgDuty = nullptr;
    QLabel* m_lblA = nullptr;
    QComboBox* m_cbA = nullptr;
    TSpeedButtonEx* m_sbA = nullptr;
    QLabel* m_lblB = nullptr;
    QComboBox* m_cbB = nullptr;
    TSpeedButtonEx* m_sbB = nullptr;
    QPushButton* m_btnCalculate = nullptr;
    QLabel* m_lblRatio = nullptr;
    QLineEdit* m_edtRatio = nullptr;
    QLabel* m_lblPercent = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_labHint = nullptr;
};

} // namespace gui
