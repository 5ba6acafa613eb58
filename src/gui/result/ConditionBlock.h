#pragma once

#include "sizing/actuator/ConditionJudge.h"

#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace sizing {
struct TActuatorConditionStr;
}

namespace gui {

class TSpeedButtonEx;

// The input conditions of the result page under their heading PnlInputValue:
// one line per condition (label, field and, for a number, its unit button),
// shown in the order of the condition case.
class TConditionBlock : public QWidget {
    Q_OBJECT
  public:
    explicit TConditionBlock(QWidget* parent = nullptr);

    void BindUnits(int family);
    // The lines of the condition case, top to bottom; any case without its
    // own order keeps every line in the design order.
    void Layout(int conditionCase, int mounting);
    // The record's numbers (default units) through the unit buttons, the
    // display texts as they are.
    void Fill(const sizing::TConditionJudge& c, const sizing::TActuatorConditionStr& texts);
    void Clear();

  private:
    struct TLine {
        QWidget* line = nullptr;
        QLabel* label = nullptr;
        QLineEdit* field = nullptr;
        TSpeedButtonEx* unit = nullptr;
    };
    TLine AddLine(const char* panelName, const char* labelName, const char* caption, const char* fieldName,
                  const char* unitName);
    QWidget* Group(const char* name, std::initializer_list<TLine*> lines);
    void SetText(TLine& line, const QString& text);
    void FitTextFields();
    void UnitClick(TSpeedButtonEx* button);
    std::vector<TLine*> Lines();

    QVBoxLayout* m_layout = nullptr;
    TLine m_typeIn, m_applicationIn, m_guideIn, m_driveIn, m_mountingIn, m_strokeIn, m_temperatureIn, m_fIn,
        m_mJig, m_ratioIn, m_lIn, m_mIn, m_vIn, m_lxIn, m_lyIn, m_lzIn, m_a1In, m_a2In, m_voltageIn,
        m_motorTypeIn;
    QWidget* m_pnlLoadCondition1 = nullptr;
    QWidget* m_pnlLoadCondition4 = nullptr;
};

} // namespace gui
