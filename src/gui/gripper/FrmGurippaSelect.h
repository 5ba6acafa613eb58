#pragma once

#include "gui/core/WorkHost.h"

#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QStackedWidget;

namespace gui {

class TApplication;
class TGripperFlow;
class TGripperResultPage;
class TSkinButton;
class TSpeedButtonEx;

// The gripper screen of the gripper selection (work mode 2) and check (mode
// 5): the use conditions (page 0), the external loads (page 1, never for the
// three-finger series "QDPB") and the result (page 2, TGripperResultPage).
// Next fills the flow's condition record and runs the engine; its codes become
// the engine's warnings, and the screen stays on its page.
//
// Every value field works through its unit button (family 2), so the record
// always gets the parameters' default units.
class TFrmGurippaSelect : public QWidget {
    Q_OBJECT
  public:
    enum TPageIndex { PgCondition = 0, PgExtCondition = 1, PgSelecteResult = 2 };

    explicit TFrmGurippaSelect(TGripperFlow& flow, QWidget* parent = nullptr);
    ~TFrmGurippaSelect() override;

    // The controls the history file saves, in their fixed order.
    const TSavableControls& SavableControls() const { return m_savable; }

    int PageIndex() const;
    TGripperResultPage* ResultPage() const { return m_resultPage; }
    // 0 "QDPA", 1 "QDPC", 2 "QDPB".
    int SeriesIndex() const;
    QString Series() const;
    // The series picture that carries the selection frame (-1: none).
    int FramedSeries() const;

    // The handlers, public for the history restore and the tests.
    void CBSeriesSelect();
    void SeriesPictureClick(int series);
    void RBFrictionClick();
    void LoadCheckClick(QCheckBox* box);
    void SkbNextClick();
    void SkbNext2Click();
    void SkbBack2Click();
    void ResultReturn();
    void SkbExitClick();

    // Algorithms 1 and 2: the condition record from the controls.
    void FillCondition();
    void FillLoads();

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct TValueField {
        const char* box;
        const char* button;
        const char* caption; // the label or check box whose caption names the field
        int tag;
        QComboBox* cb = nullptr;
        TSpeedButtonEx* sb = nullptr;
        QWidget* captionWidget = nullptr;
    };

    void FormCreate();
    QWidget* BuildConditionPage();
    QWidget* BuildLoadPage();
    void AddValueRow(QWidget* panel, QGridLayout* grid, int row, TValueField& f, const QString& label,
                     QWidget* caption = nullptr);
    void Translate();
    void AlignConditionCaptions();
    void LoadPictures();
    void BindUnits();
    void SelectPreset(TValueField& f, int index);
    void ClearField(TValueField& f);
    void SetCheckModeLimits();
    void SetSeriesLimits();
    void FillModelList();
    void ValueChanged(TValueField& f);
    void FormShow();
    void ShowPage(int index);
    void PageChanged();
    void NextPage();
    void PreviousPage();
    bool LoadsChecked(QCheckBox* box) const;
    QCheckBox* LoadBoxOf(const TValueField& f) const;
    void ShowWarning(const QString& text);
    void ShowQueryFailure();
    TValueField* FieldOf(QObject* widget);
    TValueField& Field(const char* box);
    QString CaptionOf(const TValueField& f) const;

    TGripperFlow& m_flow;
    TApplication& m_app;
    TSavableControls m_savable;
    bool m_shown = false;
    int m_framed = -1;

    std::vector<TValueField> m_fields;
    QStackedWidget* m_nbPage = nullptr;
    QComboBox* m_cbSeries = nullptr;
    QLabel* m_imgSeries[3] = {};
    QStackedWidget* m_mountingPosition = nullptr;
    QRadioButton* m_rbFriction = nullptr;
    QRadioButton* m_rbGrasp = nullptr;
    QWidget* m_pnlOverhang = nullptr;
    QWidget* m_pnlModel = nullptr;
    QComboBox* m_cbModel = nullptr;
    QStackedWidget* m_nbExterForce = nullptr;
    QCheckBox* m_kbVertical = nullptr;
    QCheckBox* m_kbPitch = nullptr;
    QCheckBox* m_kbYaw = nullptr;
    QCheckBox* m_kbRole = nullptr;
    TSkinButton* m_skbNext = nullptr;
    TSkinButton* m_skbExit = nullptr;
    TSkinButton* m_skbBack2 = nullptr;
    TSkinButton* m_skbNext2 = nullptr;
    TSkinButton* m_skbReturn = nullptr;
    TGripperResultPage* m_resultPage = nullptr;
};

} // namespace gui
