#pragma once

#include "gui/core/FrmShell.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gui {

// Names a unit scheme: the settings screen shows it modally to add a scheme,
// or with the stored name and remark filled in to change them. OK needs both
// fields filled (blanks do not count) and otherwise says "MSG0020"; Cancel
// and the close button leave Result() false.
class TFrmUnitAdd : public TFrmShell {
    Q_OBJECT
  public:
    explicit TFrmUnitAdd(QWidget* parent = nullptr);

    bool Result() const { return m_result; }
    // The fields' texts without surrounding blanks.
    QString SchemeName() const;
    QString Memo() const;
    void SetSchemeName(const QString& name);
    void SetMemo(const QString& memo);

    static constexpr int FormWidth = 308;
    static constexpr int FormHeight = 230;
    // What the scheme table keeps.
    static constexpr int NameLength = 50;
    static constexpr int MemoLength = 255;

  private:
    void translate();
    void BitBtnOKClick();
    void BitBtnCancelClick();

    bool m_result = false;
    QLabel* m_labSchemeName = nullptr;
    QLineEdit* m_ediSchemeName = nullptr;
    QLabel* m_labMemo = nullptr;
    QLineEdit* m_ediMemo = nullptr;
    QPushButton* m_bitBtnOK = nullptr;
    QPushButton* m_bitBtnCancel = nullptr;
};

} // namespace gui
