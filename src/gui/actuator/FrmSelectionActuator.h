#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "gui/core/WorkHost.h"
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QCompleter;
class QStringListModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace gui {

class TActuatorFlow;
class TApplication;
class TSkinButton;
class TSpeedButtonEx;
class TWhyNotButton;

// The condition screen of the actuator selection (work mode 0) and check
// (mode 3): type, use, guide or drive, mounting and the load values. Next
// fills the context's condition record and the application's condition texts,
// runs the engine and turns its code into a message or the flow's next screen
// (the series screen in selection mode, the result page in check mode).
//
// Every value field works through its unit button (family 1, ParaId = tag x 10;
// the stroke by type and drive), so the record always gets default units.
class TFrmSelectionActuator : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmSelectionActuator(TActuatorFlow& flow, QWidget* parent = nullptr);
    ~TFrmSelectionActuator() override;

    // Set by the main window when it opens the screen for a history file:
    // while set, changing stroke or mounting keeps the model number.
    bool RestoreFromHistory = false;

    // The controls the history file saves, in their fixed order.
    const TSavableControls& SavableControls() const { return m_savable; }

    // The chosen mounting as drawn (not inverted); null on the empty page.
    QPixmap MountingPicture() const;
    // The picture of the chosen type.
    QPixmap TypePicture() const;
    QString MountingText() const;
    // 1 to 8 from type, use and guide; the notebook shows page ConditionCase() - 1.
    int ConditionCase() const;
    // The language lists "CmbMs.Items" (five mountings) and "CBRepeatability.Items"
    // (by RepeatabilityID).
    QStringList MountingNames() const { return m_mountingNames; }
    QStringList RepeatabilityNames() const { return m_repeatabilityNames; }
    // Whether picture k of notebook page `page` carries the selection mark.
    bool IsMarked(int page, int k) const;

    // The handlers, public for the history restore and the tests.
    void ImgQdrClick();
    void ImgQdsClick();
    void ImgQdtClick();
    void CmbStyleSelect();
    void UseOrGuideClick();
    void CmbDriveChange();
    void CmbMsSelect();
    void CmbMsChange();
    void MountingPictureClick(int page, int k);
    void CBka1Click();
    void CBKa2Click();
    void SBTime_RatioClick();
    void SBModel_NoClick();
    // The model numbers the model field completes from: those of the chosen
    // type and its series in the catalogue.
    QStringList CompletionModels() const;
    void SkbNextClick();
    void SkbCancelClick();

    // The condition record and the display texts from the controls. False
    // (record untouched) when the duty ratio is no number; with report, that
    // is said and the field gets the focus.
    bool FillConditions(bool report);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct TValueField {
        const char* box;
        const char* button;
        const char* label; // whose caption names the field in range messages
        int tag;
        bool minusAllowed;
        bool decimalAllowed;
        int defaultIndex; // -1: what the binding puts there stays
        QComboBox* cb = nullptr;
        TSpeedButtonEx* sb = nullptr;
        QWidget* caption = nullptr; // a QLabel or a QCheckBox
    };
    struct TMountingPage {
        QWidget* page = nullptr;
        std::vector<QLabel*> pictures;
        std::vector<QLabel*> labels;
        std::vector<QPixmap> originals; // as drawn, for MountingPicture()
        std::vector<bool> marks;
    };

    void FormCreate();
    void FormShow();
    void BuildScreen();
    QWidget* BuildLeftColumn();
    QWidget* BuildRightColumn();
    QGridLayout* NewGrid(QWidget* panel);
    QLabel* NewLabel(QWidget* parent, const char* name, const QString& text);
    QLabel* NewPicture(QWidget* parent, const char* name, const QString& picture);
    void AddValueRow(QGridLayout* grid, int row, TValueField& f, const QString& labelText,
                     QCheckBox* check = nullptr);
    void Translate();
    void ReadLanguageLists();
    void LoadPictures();
    void AlignLabelColumns();

    void BindUnits();
    int StrokeParaId() const;
    void StrokeParameter();
    void Layout();
    void FillMountingList();
    void ShowDrivePicture();
    void MarkPicture(int page, int k);
    void MarkEverywhere(int k);
    void FrameType();
    void ValueChanged(TValueField& f);
    void ClearModelNo();
    bool CheckInputs();
    void ShowJudgeMessage(int code, bool checkMode);
    void ShowQueryFailure();
    TValueField* FieldOf(QObject* widget);
    TValueField& Field(const char* box);
    QString CaptionOf(const TValueField& f) const;

    static constexpr int PageCount = 8;

    TActuatorFlow& m_flow;
    TApplication& m_app;
    TSavableControls m_savable;

    std::vector<TValueField> m_fields;
    std::array<TMountingPage, PageCount> m_pages;
    QStringList m_mountingNames;
    QStringList m_repeatabilityNames;
    bool m_shown = false;
    // Next pressed by the history restore, not by the engineer.
    bool m_restoreNext = false;
    QCompleter* m_modelCompleter = nullptr;
    QStringListModel* m_modelList = nullptr;
    void RefreshModelCompletion();
    void ModelNoEdited(const QString& text);
    // The catalogue's spelling of a model number given in any case; the text
    // itself when the catalogue has none.
    QString CatalogueSpelling(const QString& model) const;

    QLabel* m_imgQdr = nullptr;
    QLabel* m_imgQds = nullptr;
    QLabel* m_imgQdt = nullptr;
    QStackedWidget* m_mountingPosition = nullptr;

    QVBoxLayout* m_loadLayout = nullptr;
    std::vector<QGridLayout*> m_grids;
    std::vector<QWidget*> m_captionColumn;
    QWidget* m_pnlUseConditionTop = nullptr;
    QComboBox* m_cmbStyle = nullptr;
    QRadioButton* m_rdoUse1 = nullptr;
    QRadioButton* m_rdoUse2 = nullptr;
    QWidget* m_pnlDrive = nullptr;
    QComboBox* m_cmbDrive = nullptr;
    QWidget* m_pnlGuide = nullptr;
    QRadioButton* m_rdoIn = nullptr;
    QRadioButton* m_rdoNo = nullptr;
    QGridLayout* m_guideRadios = nullptr;
    QWidget* m_pnlUseConditionBottom = nullptr;
    QComboBox* m_cmbMs = nullptr;
    QWidget* m_pnlFirstCondition1 = nullptr;
    QLineEdit* m_cbTime_Ratio = nullptr;
    TSpeedButtonEx* m_sbTimRatio = nullptr;
    QToolButton* m_sbTime_Ratio = nullptr;
    QLabel* m_lblTime_Ratio = nullptr;
    QWidget* m_pnlFirstCondition2 = nullptr;
    QWidget* m_pnlCondition2 = nullptr;
    QWidget* m_pnlSecondCondition = nullptr;
    QWidget* m_pnlm = nullptr;
    QWidget* m_pnlV = nullptr;
    QWidget* m_pnlThreeCondition = nullptr;
    QCheckBox* m_cbka1 = nullptr;
    QCheckBox* m_cbKa2 = nullptr;
    QComboBox* m_cbVoltage = nullptr;
    QWidget* m_pnlModel_No = nullptr;
    QLineEdit* m_reModel_No = nullptr;
    QToolButton* m_sbModel_No = nullptr;
    QLabel* m_lblTemperature = nullptr;
    QLabel* m_lblModel_No = nullptr;
    TSkinButton* m_skbNext = nullptr;
    TSkinButton* m_skbWhyNot = nullptr;
    TWhyNotButton* m_whyNot = nullptr; // shown after a result code
    TSkinButton* m_skbCancel = nullptr;
};

} // namespace gui
