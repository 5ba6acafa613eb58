#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/Explain.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace gui {

// A unit a value is shown in: its name and the conversion from the default
// unit (none: the default unit itself).
struct TWhyNotUnit {
    QString Name;
    std::function<double(double)> FromDefault;

    double Shown(double x) const { return FromDefault ? FromDefault(x) : x; }
};

// Units by quantity: "V", "m", "a1", "a2", "L", "Lx", "Ly", "Lz", "F",
// "m_jig", "Temperature", "Time_Ratio", "Stroke", and "Load" (a force in N
// that no field shows). The largest acceleration is shown in the unit of "a1".
using TWhyNotUnits = QMap<QString, TWhyNotUnit>;

// Every quantity in its default unit, named as the language names it.
TWhyNotUnits DefaultWhyNotUnits();
// The units the condition screen's unit buttons show now; a quantity whose
// button is missing or unbound keeps its default unit.
TWhyNotUnits WhyNotUnitsOf(const QWidget* conditionScreen);

// The "Why not" table: one row per model of the series at the standard
// stroke, with the check that stops it (its value in red beside the limit and
// the load factor) and the largest speed, mass, acceleration and, where the
// path reads them, L, Lx, Ly, Lz and pushing force at which it would pass.
// Every column sorts, numbers by their value. F1 and Help open its topic.
class TFrmWhyNot : public QDialog {
    Q_OBJECT
  public:
    enum TColumn {
        ColModel,
        ColVerdict,
        ColValue,
        ColLimit,
        ColLoadFactor,
        ColV,
        ColM,
        ColA,
        ColL,
        ColLx,
        ColLy,
        ColLz,
        ColF,
        ColumnCount
    };

    TFrmWhyNot(const sizing::TSeriesExplanation& explanation, const sizing::TConditionJudge& conditions,
               const TWhyNotUnits& units, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }
    QLabel* Heading() const { return m_heading; }
    QLabel* Count() const { return m_count; }
    // The number kept for sorting a cell; nothing for a cell without one.
    static std::optional<double> SortValue(const QTableWidget* table, int row, int column);

    static constexpr const char* HelpTopic = "4-1-4.htm";

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Build();
    void Translate();
    void Fill();
    QString Text(const QString& key, const QString& design) const;
    QString VerdictName(int code) const;

    sizing::TSeriesExplanation m_explanation;
    sizing::TConditionJudge m_conditions;
    TWhyNotUnits m_units;
    QLabel* m_heading = nullptr;
    QLabel* m_count = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_legend = nullptr;
    QPushButton* m_btnHelp = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace gui
