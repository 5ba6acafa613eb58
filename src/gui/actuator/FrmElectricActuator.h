#pragma once

#include "gui/core/FrmShell.h"
#include "gui/core/TranslateForm.h"

#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace sizing {
class TBaseClass;
}

namespace gui {

// The model picker of check mode: the models of the condition record's type
// that exist at its standard stroke (the slider type also at its mounting and
// drive), by series (SGType, from row 1), motor type (CBMotortype) and size
// (CBSize; item 0 stands for all sizes). Reads the context's condition record,
// so the caller fills it first; OK writes MotorType and MotorTypeID into it.
//
// SGSeries keeps its title in row 0 (hidden; the header shows it) and one
// model per row from 1: model number, size, lead, repeatability, motor type.
class TFrmElectricActuator : public TFrmShell {
    Q_OBJECT
  public:
    // hints shows the hint of the control under the mouse (the main window's
    // status line); without one the hints show as tooltips only.
    explicit TFrmElectricActuator(sizing::TBaseClass& base, QWidget* parent = nullptr,
                                  HintHandler hints = {});

    // Shows the picker modally; the model number of the chosen row on OK.
    static std::optional<QString> PickModel(sizing::TBaseClass& base, QWidget* parent,
                                            const HintHandler& hints = {});

    // Model number of the selected SGSeries row ("" when none).
    QString SelectedModel() const;
    QString ChosenSeries() const { return m_series; }

    void FormShow();
    void SGTypeSelectCell(int column, int row);
    void CBMotortypeChange();
    void CBSizeChange();
    void BtnOkClick();
    void BtnCancelClick();

    static constexpr int FormWidth = 719;
    static constexpr int FormHeight = 400;
    static constexpr int ColumnWidths[5] = {180, 65, 58, 112, 78};

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Translate();
    void RefreshMotorTypes();
    void RefreshSizes();
    void RefreshModels();
    QString MotorCondition() const;
    int MotorIndex() const;
    void UpdateOk();
    void FitColumns();

    sizing::TBaseClass& m_base;
    HintHandler m_hints;
    QString m_series;
    QString m_allSizes; // item 0 of CBSize, kept across refills
    bool m_shown = false;

    QTableWidget* m_sgType = nullptr;
    QLabel* m_lblMotortype = nullptr;
    QComboBox* m_cbMotortype = nullptr;
    QLabel* m_lblSize = nullptr;
    QComboBox* m_cbSize = nullptr;
    QTableWidget* m_sgSeries = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

} // namespace gui
