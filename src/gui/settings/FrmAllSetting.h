#pragma once

#include "gui/core/FrmShell.h"
#include "sizing/settings/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sizing {
class TBaseClass;
}

namespace gui {

// The settings screen: standard values of the condition screens' drop-down
// boxes, the display language with the sales area, the unit schemes, and the
// version. Every database change it makes belongs to one transaction begun at
// creation: OK with Yes commits it, any other way out rolls it back. The main
// window reads the three reports after the screen closed.
class TFrmAllSetting : public TFrmShell {
    Q_OBJECT
  public:
    explicit TFrmAllSetting(QWidget* parent = nullptr);
    ~TFrmAllSetting() override;

    bool LanguageChanged() const { return m_languageChanged; }
    bool SettingsSaved() const { return m_settingsSaved; }
    bool ParamChanged() const { return m_paramChanged; }
    // The settings file's time remembered at start-up, which the file keeps
    // after the screen wrote it; without one, the time when the screen wrote.
    void SetSettingsFileTime(const QString& remembered);

    static constexpr int ClientWidth = 622;
    static constexpr int ClientHeight = 493;
    // The language rows: name as the context spells it, and its picture.
    static const QStringList LanguageRows;

    // Event handlers, public so that the main window's tests and a walk through
    // the screen can drive them as the controls do.
    void BitBtnGenaralClick();
    void BitBtnLanguageClick();
    void BitBtnUnitClick();
    void BitBtnAboutClick();
    void BitBtnCloseClick();
    void HelpActExecute();
    void cboModelChange();
    void SgUnitSelectCell(int row);
    void cboUnitListChange();
    void sbAddClick();
    void sbDeleteClick();
    void lvLanguageSelectItem();
    void SgUnitGroupSelectCell(int row);
    void CmbModuleChange();
    void SgUnitGroupDetailSelectCell(int row);
    void CmbCheckExit();
    void BitBtnAddClick();
    void BitBtnModClick();
    void BitBtnDelClick();

    // Stores an edited value row (the grid's post): the checks of
    // StoreValueRow apply; a refused edit shows its message and the row shows
    // the stored values again. False when refused or the write failed.
    bool PostValueRow(int row, const QString& sortNo, const QString& value);

    // The value list's rows (RecNumber, SortNo, value) as the grid shows them.
    QVector<sizing::TCommonValue> ShownValues() const { return m_values; }
    // Row of the grid's current value, -1 without one.
    int CurrentValueRow() const;
    void SetCurrentValueRow(int row);
    // Leaving without OK (the frame's close button, Escape): the transaction is
    // rolled back and no report is set.
    void reject() override;

    bool ValidationFailed() const { return m_validationFailed; }
    bool DetailGreyed() const { return m_detailGreyed; }
    int CurrentSchemeRow() const;

  protected:
    // Every message box of the screen; a test answers here.
    virtual int Ask(const QString& text, int kind, int buttons, int yesIndex = 1);
    // The add-scheme dialog with the name and remark filled in; true when it was
    // confirmed, with the fields' texts in name and memo.
    virtual bool EditScheme(QString& name, QString& memo);
    // The close button's hint goes to LabHint like every other control's.
    void CloseButtonMouseMove() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void BuildControls();
    void BuildGeneralPage(QWidget* page);
    void BuildLanguagePage(QWidget* page);
    void BuildSchemePage(QWidget* page);
    void BuildAboutPage(QWidget* page);
    void ShowHint(QWidget* control);
    void ShowPage(int page);
    void PrepareLanguagePage();
    void FillFamilyLists();
    void FillUnitList();
    void LoadValues(int keepRec = -1);
    // Stores an edit of the values grid whose store is still queued.
    void FlushPendingEdit();
    bool PostValueRecord(int recNumber, const QString& sortNo, const QString& value);
    int rowOfRecord(int recNumber) const;
    void FillSchemeList();
    void FillSchemeDetail(const QString& scheme, const QString& family);
    void FillUnitChoices(int row);
    void SetDetailGreyed(bool greyed);
    void ChooseSchemeRow(int row);
    void FormClose();
    void WriteLanguageSettings();
    int MessageBoxKey(const QString& key, const QString& suffix, int kind, int buttons, int yesIndex = 1);
    // True, after saying why, when the catalogue is the installed one.
    bool RefuseCatalogueChange();
    QString Text(const QString& key) const;
    sizing::TValueList CurrentList() const;
    bool StoreValueRow(bool isNew, const QString& sortNo, const QString& value, int keptSortNo);
    QString RowLanguage(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedLanguageItem() const;
    bool LanguageEnabled(const QString& language) const;

    sizing::TBaseClass& m_base;
    std::unique_ptr<sizing::TSettingsStore> m_store;

    bool m_languageChanged = false;
    bool m_settingsSaved = false;
    bool m_paramChanged = false;
    // The catalogue database (standard values, unit schemes) lies in the program
    // folder: in an installed program it is the installed one and is not changed.
    bool m_catalogueFixed = false;
    bool m_languagePrepared = false;
    QString m_title;
    QString m_settingsTime;

    // GeneralMaster page
    QStringList m_familyIds;
    QString m_family;
    QString m_paraId;
    QStringList m_unitCategories, m_unitIds, m_inputMins, m_inputMaxs, m_unitLongNames;
    bool m_validationFailed = false;
    QVector<sizing::TCommonValue> m_values;
    // The list the values grid shows and its unit's limits.
    sizing::TValueList m_shownList;
    QString m_shownMin, m_shownMax;
    bool m_fillingValues = false;
    int m_lastParaRow = -1;

    // UnitScheme page
    QStringList m_moduleIds;
    QString m_schemeFamily;
    QString m_schemeId;
    QStringList m_checkUnitIds;
    bool m_detailGreyed = false;
    bool m_fillingDetail = false;
    int m_checkRow = -1;
    int m_lastSchemeRow = -1;

    QButtonGroup* m_pageButtons = nullptr;
    QToolButton* m_bitBtnGenaral = nullptr;
    QToolButton* m_bitBtnLanguage = nullptr;
    QToolButton* m_bitBtnUnit = nullptr;
    QToolButton* m_bitBtnAbout = nullptr;
    QStackedWidget* m_nbMain = nullptr;
    QPushButton* m_bitBtnClose = nullptr;
    QLabel* m_labHint = nullptr;

    QComboBox* m_cboModel = nullptr;
    QTableWidget* m_sgUnit = nullptr;
    QLabel* m_labDrop = nullptr;
    QLabel* m_labUnitList = nullptr;
    QComboBox* m_cboUnitList = nullptr;
    QLabel* m_labUnitItem = nullptr;
    QLabel* m_labInput = nullptr;
    QLabel* m_labInputRange = nullptr;
    QTableView* m_dbgUnitItem = nullptr;
    QStandardItemModel* m_qUnitMast = nullptr;
    QPushButton* m_sbAdd = nullptr;
    QPushButton* m_sbDelete = nullptr;

    QTreeWidget* m_lvLanguage = nullptr;
    QCheckBox* m_cbDefault = nullptr;
    QLabel* m_labAreaProduct = nullptr;
    QComboBox* m_cboAreaProduct = nullptr;

    QTableWidget* m_sgUnitGroup = nullptr;
    QLabel* m_labScheme = nullptr;
    QGroupBox* m_labNewUnit = nullptr;
    QComboBox* m_cmbModule = nullptr;
    QWidget* m_panUnitGroupDetail = nullptr;
    QTableWidget* m_sgUnitGroupDetail = nullptr;
    QComboBox* m_cmbCheck = nullptr;
    QPushButton* m_bitBtnMod = nullptr;
    QPushButton* m_bitBtnAdd = nullptr;
    QPushButton* m_bitBtnDel = nullptr;

    QLabel* m_imaAbout = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblProduct = nullptr;
    QLabel* m_lblCopyright = nullptr;
    QLabel* m_lblUserFiles = nullptr;
    QLabel* m_lblUserFolder = nullptr;
};

} // namespace gui
