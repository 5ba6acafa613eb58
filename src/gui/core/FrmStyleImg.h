#pragma once

#include "gui/core/FrmShell.h"

class QLabel;
class QStackedWidget;

namespace gui {

// The series pictures: one page per series ("Style1" QDR, "Style2" QDS, "Style3"
// QDT, "Style4" the grippers). Actuator modes (0, 3) load the three actuator
// pictures, gripper modes (2, 5) the gripper picture; showing turns to the page of
// the mode, or of the series code in actuator modes.
class TFrmStyleImg : public TFrmShell {
    Q_OBJECT
  public:
    TFrmStyleImg(int workMode, const QString& language, const QString& seriesCode, QWidget* parent = nullptr);

    int currentPage() const; // 1 to 4
    // The page showing opens on: 4 in gripper modes, else 1 to 3 by series code
    // (another code keeps page 1).
    static int PageFor(int workMode, const QString& seriesCode);

    static constexpr int FormWidth = 486;
    static constexpr int FormHeight = 676;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    int m_workMode;
    QString m_seriesCode;
    QStackedWidget* m_imgBook = nullptr;
    QLabel* m_imgQDR = nullptr;
    QLabel* m_imgQDS = nullptr;
    QLabel* m_imgQDT = nullptr;
    QLabel* m_imgGurippa = nullptr;
};

} // namespace gui
