#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace sizing {
class DataTable;
}

namespace gui {

class TSkinButton;

// Selection mode, after SelectByConditions gave 0: shows the series screen on
// page "Electric" for the final filter of the selection, creating it in the
// main window's PanElectric once and reusing it afterwards. The series, type
// and mounting texts come from the context's condition record and
// ActuatorConditionStr(); mountingPicture is the chosen mounting as the
// condition screen draws it (not inverted), mountingText overrides the
// mounting name when given. Without a typePicture the series' own drawing
// stands for the type. Returns the screen (null without a main window).
class TFrmActuatorSelection;
TFrmActuatorSelection* OpenSeriesScreen(const QString& filter, const QPixmap& mountingPicture = QPixmap(),
                                        const QString& mountingText = QString(),
                                        const QPixmap& typePicture = QPixmap());

// The series screen: the variants of the series that passed the selection,
// narrowed by motor type; Next opens the result page for the chosen row.
//
// SGSeries keeps its title in row 0 (hidden; the header shows it) and one
// variant per row from 1: size, lead, repeatability name, motor type name,
// and hidden the model number (4) and motor type number (5).
class TFrmActuatorSelection : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmActuatorSelection(QWidget* parent = nullptr);

    // What restores the screen from the history file while it is shown; true
    // when a file was there (the screen then presses Next itself). Without one
    // nothing is restored.
    using FormStateRestorer = std::function<bool(QWidget* screen)>;
    static void SetFormStateRestorer(FormStateRestorer restorer);

    // What the condition screen hands over before FormShow.
    void SetType(const QPixmap& picture, const QString& name);
    void SetMounting(const QPixmap& picture, const QString& name);
    void SetSelection(const QString& seriesCode, const QString& filter);

    QString SeriesCode() const { return m_seriesCode; }
    QString Filter() const { return m_filter; }
    QPixmap MountingPicture() const { return m_mountingPicture; }
    // Model number of the grid's current row ("" when no variant is chosen).
    QString ChosenModel() const;

    // The show sequence: help topic, series cell, the series' MoSpec list, motor
    // types of the filter's rows, history restore, variant list (Next at once
    // after a restore).
    void FormShow();
    // Refills the variant grid for the stored filter and the chosen motor type.
    // A failing query leaves the grid as it was; the current row stays where
    // it is while the grid still has it, else it goes to row 1.
    void CBMotor_typeChange();
    void SkbNextClick();
    void SkbReturnClick();
    void SkbCancelClick();

    // Grid widths of the visible columns.
    static constexpr int ColumnWidths[4] = {50, 48, 125, 76};

  private:
    void BuildScreen();
    void Translate();
    void FillMotorTypes(const sizing::DataTable& rows);
    void FillVariants(const sizing::DataTable& rows);
    QStringList RepeatabilityNames() const;
    void SyncHeader();

    QString m_seriesCode;
    QString m_filter;
    QPixmap m_mountingPicture;

    QLabel* m_imgType = nullptr;
    QLabel* m_labType = nullptr;
    QLabel* m_imgMs = nullptr;
    QLabel* m_labMs = nullptr;
    QLabel* m_lblSpec = nullptr;
    QPlainTextEdit* m_moSpec = nullptr;
    QLabel* m_lblSeries = nullptr;
    QTableWidget* m_sgType = nullptr;
    QGroupBox* m_gbMotortype = nullptr;
    QComboBox* m_cbMotorType = nullptr;
    QLabel* m_lblVariants = nullptr;
    QTableWidget* m_sgSeries = nullptr;
    TSkinButton* m_skbReturn = nullptr;
    TSkinButton* m_skbNext = nullptr;
    TSkinButton* m_skbCancel = nullptr;
};

} // namespace gui
