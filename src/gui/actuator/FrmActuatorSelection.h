#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "gui/core/WorkHost.h"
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

class TActuatorFlow;
class TApplication;
class TSkinButton;

// The series screen: the variants of the series that passed the selection,
// narrowed by motor type; Next opens the result page for the chosen row.
//
// SGSeries keeps its title in row 0 (hidden; the header shows it) and one
// variant per row from 1: size, lead, repeatability name, motor type name,
// hidden the model number (4) and motor type number (5), then the margin of
// the model under the conditions: its highest load factor (6), the result row
// that gives it (7) and the cycle time T (8). A history file keeps columns 0
// to 5 only. A click on a column title sorts the rows by that column (again:
// the other way round); the recommended model is marked and named under the
// grid.
class TFrmActuatorSelection : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmActuatorSelection(TActuatorFlow& flow, QWidget* parent = nullptr);

    // The controls the history file saves, in their fixed order.
    const TSavableControls& SavableControls() const { return m_savable; }

    // The part of a series drawing that shows the actuator from the side: what
    // stands for the type when the condition screen hands no picture over.
    static QPixmap SeriesSideView(const QString& seriesCode, const QString& language);

    // What the condition screen hands over before FormShow.
    void SetType(const QPixmap& picture, const QString& name);
    void SetMounting(const QPixmap& picture, const QString& name);
    void SetSelection(const QString& seriesCode, const QString& filter);

    QString SeriesCode() const { return m_seriesCode; }
    QString Filter() const { return m_filter; }
    QPixmap MountingPicture() const { return m_mountingPicture; }
    // Model number of the grid's highlighted row ("" when no row is highlighted).
    QString ChosenModel() const;

    // The show sequence: help topic, series cell, the series' MoSpec list, motor
    // types of the filter's rows, history restore, variant list (Next at once
    // after a restore).
    void FormShow();
    // Refills the variant grid for the stored filter and the chosen motor type.
    // A failing query leaves the grid as it was; after a refill row 1 is the
    // highlighted row.
    void CBMotor_typeChange();
    void SkbNextClick();
    void SkbReturnClick();
    void SkbCancelClick();

    // Grid widths of the visible columns.
    static constexpr int ColumnWidths[4] = {50, 48, 125, 76};
    // The margin columns of SGSeries and their design widths.
    static constexpr int RateColumn = 6;
    static constexpr int RateRowColumn = 7;
    static constexpr int CycleTimeColumn = 8;
    static constexpr int MarginWidths[3] = {60, 90, 70};

    // Sorts the rows by a column (-1: the order of the selection); the
    // highlighted model stays highlighted. Kept for the refills that follow.
    void SortVariants(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int SortColumn() const { return m_sortColumn; }
    // Model number of the recommended row ("" when the list is empty).
    QString RecommendedModel() const { return m_recommended; }

  private:
    void BuildScreen();
    void Translate();
    void FillMotorTypes(const sizing::DataTable& rows);
    void FillVariants(const sizing::DataTable& rows);
    QStringList RepeatabilityNames() const;
    void SyncHeader();
    void FillMargins();
    void FitColumns();
    void MarkRecommended();
    void HeaderClicked(int column);
    int RowOfModel(const QString& model) const;

    TActuatorFlow& m_flow;
    TApplication& m_app;
    TSavableControls m_savable;
    QString m_seriesCode;
    QString m_filter;
    QPixmap m_mountingPicture;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_recommended;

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
    QLabel* m_lblRecommend = nullptr;
    TSkinButton* m_skbReturn = nullptr;
    TSkinButton* m_skbNext = nullptr;
    TSkinButton* m_skbCancel = nullptr;
    TSkinButton* m_skbWhyNot = nullptr; // the table of every model of the series
};

} // namespace gui
