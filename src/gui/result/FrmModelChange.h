#pragma once

#include "gui/core/FrmShell.h"

#include <QString>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace gui {

// Shows the controller model number of a result (cell (0,0) of StringGrid1);
// the actuator and gripper result pages open it. OK and Cancel only close it;
// the hint of the control under the mouse shows in labHint.
class TFrmModelChange : public TFrmShell {
    Q_OBJECT
  public:
    explicit TFrmModelChange(QWidget* parent = nullptr);

    void SetController(const QString& controller);
    QString Controller() const;

    // Shows the dialog modally for the controller text.
    static void ShowFor(const QString& controller, QWidget* parent);

    static constexpr int FormWidth = 380;
    static constexpr int FormHeight = 212;

  private:
    void Translate();
    void ShowHint(QWidget* control);

    QLabel* m_lblController = nullptr;
    QTableWidget* m_stringGrid1 = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_labHint = nullptr;
};

} // namespace gui
