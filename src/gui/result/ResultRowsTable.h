#pragma once

#include "sizing/result/ResultRow.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace sizing {
class TXMLLan;
}

namespace gui {

class TPanel;
class TSpeedButtonEx;

// The nine result rows of the result page under their heading (LblRateResult,
// the verdict panels PnlOk and PnlNG, the column heads): for each row PnlRowN
// with name, unit button, value, allowable range, load factor and explanation
// button, and the hidden bound fields whose unit buttons follow the row's.
class TResultRowsTable : public QWidget {
    Q_OBJECT
  public:
    explicit TResultRowsTable(QWidget* parent = nullptr);

    // Binds each row's buttons to its result item (900 + row - 1) in the
    // family. Row 8 is a ratio against an allowable 1: its button names
    // dimensionlessUnit rather than the percent of its unit list.
    void BindUnits(int family, const QString& dimensionlessUnit);
    // After translation: the verdict panels hold their captions on one line.
    void FitVerdictPanels();
    // Unit, value, allowable and load columns as wide as their translated titles
    // need (at least their design widths), in the title row and in every row.
    void FitColumns();
    // The explanation buttons belong to check mode.
    void SetExplanationsVisible(bool visible);
    // Rows that apply shown in their places, the others hidden.
    void PlaceRows(const std::array<sizing::TResultRow, 9>& layout);

    sizing::TRowUnit RowUnit(int row) const;
    sizing::TRowUnits RowUnits() const;
    void ShowRow(int row, const sizing::TResultRow& r);
    void ShowRows(const std::array<sizing::TResultRow, 9>& rows);
    void ClearRows();
    void ShowVerdict(sizing::TVerdict overall);
    QString RowName(int row) const;
    // The name the page gives row 1 to 9 in the language of lan (the caption of
    // its label LblNameN in the page's element), else its design name.
    static QString RowCaption(const sizing::TXMLLan& lan, int row);

  Q_SIGNALS:
    // A row's unit button showed another unit; the bound buttons followed.
    void rowUnitSwitched(int row);
    void explanationClicked(int row);

  private:
    struct TRowControls {
        QWidget* panel = nullptr; // PnlRowN
        QLabel* name = nullptr;
        TSpeedButtonEx* unit = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* allowed = nullptr;
        QLineEdit* rate = nullptr;
        QToolButton* explain = nullptr;
        QLineEdit* upper = nullptr; // RetMaxNMax, hidden
        TSpeedButtonEx* upperUnit = nullptr;
        QLineEdit* lower = nullptr; // RetMaxNMin (rows 3, 6, 9), hidden
        TSpeedButtonEx* lowerUnit = nullptr;
    };
    TRowControls& row(int n) { return m_rows[std::size_t(n - 1)]; }
    const TRowControls& row(int n) const { return m_rows[std::size_t(n - 1)]; }
    void RowUnitClick(int n);

    std::array<QLabel*, 4> m_heads{}; // unit, value, allowable, load
    std::array<TRowControls, 9> m_rows;
    QVBoxLayout* m_rowLayout = nullptr;
    QWidget* m_explainHead = nullptr;
    TPanel* m_pnlOk = nullptr;
    TPanel* m_pnlNG = nullptr;
};

} // namespace gui
