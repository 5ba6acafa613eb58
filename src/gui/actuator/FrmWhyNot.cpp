/*
 * Lists every model of a series against the engineer's conditions, one row per model, showing the
 * check that first stops it, the compared value, its limit and its load factor, then the largest
 * speed, mass, acceleration, L, Lx, Ly, Lz and pushing force the model allows. The constructor
 * merges the caller's units with the defaults, then Build creates the widgets, Translate sets the
 * language texts and Fill writes the rows. WhyNotUnitsOf reads the condition screen's unit buttons
 * so that values appear in the units shown there. Each cell carries a numeric key under SortRole
 * and its series index under OrderRole, which TSortItem compares when a column title is clicked.
 */
#include "gui/actuator/FrmWhyNot.h"

#include "gui/actuator/ScreenParts.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/Theme.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace gui {

namespace {

// Used both as the dialog's object name and as the form key for every language lookup in Text.
constexpr const char* Screen = "FrmWhyNot";
constexpr int Family = 1; // the actuator screens' parameters
// The numeric key TSortItem compares; cells built with no key, or with a non-finite one, lack it.
constexpr int SortRole = Qt::UserRole + 1;
constexpr int OrderRole = Qt::UserRole + 2; // the row's place in the series' order

// PassBack shades every cell of a passing row, PassInk colours the tick verdict, and FailInk
// colours the failing value and any load factor over 1.
const QColor PassBack(226, 243, 229);
const QColor PassInk(24, 110, 48);
const QColor FailInk(200, 24, 24);

// Button, default unit name and ParaId of each quantity on the condition screen.
struct TQuantity {
    const char* key;
    const char* button;
    int paraId;
    const char* unit;
};
// Each key names an entry of TWhyNotUnits, and button is the object name looked up on the
// condition screen. The table's acceleration column uses the "a1" entry for acceleration and
// deceleration together.
constexpr TQuantity Quantities[] = {
    {"V", "SBV", 40, "mm/s"},
    {"m", "SBm", 30, "kg"},
    {"a1", "SBa1", 50, "mm/s2"},
    {"a2", "SBa2", 60, "mm/s2"},
    {"F", "SBF", 70, "N"},
    {"m_jig", "SBm_jig", 90, "kg"},
    {"L", "SBL", 110, "mm"},
    {"Lx", "SBLx", 120, "mm"},
    {"Ly", "SBLy", 130, "mm"},
    {"Lz", "SBLz", 140, "mm"},
    {"Temperature", "SBTemperature", 20, "degC"},
    {"Time_Ratio", "SBTimRatio", 100, "%"},
    {"Stroke", "SBStroke", 10, "mm"},
};

// Null when there is no base class, so callers fall back to their design texts.
const sizing::TXMLLan* lan()
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? &base->Lan() : nullptr;
}

// The default unit's name of a parameter of the actuator screens, else the design name.
QString defaultUnitName(int paraId, const char* design)
{
    // If a parameter has several units flagged as default, the loop keeps the last one. Without a
    // parameter or a default unit, the design name such as "mm/s" is returned.
    sizing::TBaseClass* base = sizing::BaseClass();
    const sizing::TSinglePara* p =
        base ? std::as_const(base->UnitManage()).FindParameter(Family, paraId) : nullptr;
    const sizing::TSinglePop* unit = nullptr;
    for (int i = 0; p && i < p->Units.size(); ++i)
        if (p->Units[i].IsDefaultUnit == 1) unit = &p->Units[i];
    if (unit && unit->Category && unit->Unit) {
        // The language's name of the unit, else the database's.
        const QString index =
            QString::number(unit->Category->CategoryId) + QString::number(unit->Unit->UnitId);
        const auto text =
            base->Lan().DataText(QStringLiteral("UnitCategory"), index, QStringLiteral("UnitName"));
        if (text && !text->isEmpty()) return *text;
        if (!unit->Unit->UnitName.isEmpty()) return unit->Unit->UnitName;
    }
    return QString::fromUtf8(design);
}

// Four significant figures, no exponent, no trailing zeros.
QString number(double x)
{
    const double a = std::abs(x);
    // From 1 upward this gives four significant figures; below 1 it gives three decimals. For
    // example, 12.3456 becomes "12.35", 0.5 becomes "0.500" and then "0.5", and 0.01234 becomes
    // "0.012".
    const int decimals = a >= 1000 ? 0 : a >= 100 ? 1 : a >= 10 ? 2 : 3;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = locale.toString(x, 'f', decimals);
    const QChar point = locale.decimalPoint().at(0);
    // Zeros are stripped only after a decimal point, so a 0-decimal "100" stays "100". A tiny
    // negative such as -0.0001 reaches "-0.000", is stripped to "-0" and is returned as "0".
    if (s.contains(point)) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith(point)) s.chop(1);
    }
    return s == "-0" ? QStringLiteral("0") : s;
}

// Load factors always keep two decimals, trailing zeros included: 0.5 becomes "0.50".
QString factor(double x)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(x, 'f', 2);
}

// The dash shown where there is no value, no limit or no passing value.
const QString NoValue = QStringLiteral("\u2014");

// A column title in lines of about 12 characters, broken between words, so
// that the columns stay as narrow as their numbers.
QString wrapTitle(const QString& title)
{
    // Words are never split, so a word longer than 12 characters gets a line of its own. "Largest
    // pushing force" becomes "Largest", "pushing" and "force", because "pushing force" needs 13
    // characters.
    QStringList lines;
    for (const QString& word : title.split(' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && lines.back().size() + 1 + word.size() <= 12)
            lines.back() += ' ' + word;
        else
            lines << word;
    }
    return lines.join('\n');
}

// A cell that sorts by the number it keeps; a cell without one sorts below every number.
class TSortItem : public QTableWidgetItem {
  public:
    // Cells are enabled and selectable but never editable, so their keys cannot change after
    // filling.
    TSortItem(const QString& text, std::optional<double> key) : QTableWidgetItem(text)
    {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (key && std::isfinite(*key)) setData(SortRole, *key);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // A missing key counts as minus infinity. Ties, including two missing keys, fall back to
        // OrderRole, so equal cells keep the series' order when sorting ascending.
        const QVariant a = data(SortRole), b = other.data(SortRole);
        const double lowest = -std::numeric_limits<double>::infinity();
        const double x = a.isValid() ? a.toDouble() : lowest;
        const double y = b.isValid() ? b.toDouble() : lowest;
        if (x != y) return x < y;
        return data(OrderRole).toInt() < other.data(OrderRole).toInt();
    }
};

// Text order, but a run of digits counts by its number: QDR3 before QDR25.
bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const QString x = a.mid(i, ei - i), y = b.mid(j, ej - j);
            const double nx = x.toDouble(), ny = y.toDouble();
            if (nx != ny) return nx < ny;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one text is used up, the one with fewer characters left is less: "QDR3" comes before
    // "QDR3A". Equal texts give false, which keeps the order strict for stable_sort.
    return a.size() - i < b.size() - j;
}

// The column of a largest value.
int columnOf(const QString& parameter)
{
    // The parameter names come from the model's largest values, where "a" stands for acceleration
    // and deceleration together. Any other name gives -1, and Fill skips it.
    static const QMap<QString, int> columns{{"V", TFrmWhyNot::ColV},   {"m", TFrmWhyNot::ColM},
                                            {"a", TFrmWhyNot::ColA},   {"L", TFrmWhyNot::ColL},
                                            {"Lx", TFrmWhyNot::ColLx}, {"Ly", TFrmWhyNot::ColLy},
                                            {"Lz", TFrmWhyNot::ColLz}, {"F", TFrmWhyNot::ColF}};
    return columns.value(parameter, -1);
}

// The unit key of a largest value's parameter.
QString unitKeyOf(const QString& parameter)
{
    // The acceleration column shows its values in the acceleration unit "a1".
    return parameter == QLatin1String("a") ? QStringLiteral("a1") : parameter;
}

} // namespace

TWhyNotUnits DefaultWhyNotUnits()
{
    // Every quantity gets its default unit name and an empty converter. "Load" is always in
    // newtons.
    TWhyNotUnits units;
    for (const TQuantity& q : Quantities)
        units.insert(QString::fromLatin1(q.key), {defaultUnitName(q.paraId, q.unit), {}});
    units.insert(QStringLiteral("Load"), {QStringLiteral("N"), {}});
    return units;
}

// The result starts from the defaults and replaces only the quantities whose button exists on the
// screen, is bound and shows a unit. The converter captures the parameter and the shown and
// default item indexes as they are now, so later changes to the button leave an open table
// unchanged.
TWhyNotUnits WhyNotUnitsOf(const QWidget* conditionScreen)
{
    TWhyNotUnits units = DefaultWhyNotUnits();
    if (!conditionScreen) return units;
    for (const TQuantity& q : Quantities) {
        const auto* b = conditionScreen->findChild<TSpeedButtonEx*>(QString::fromLatin1(q.button));
        if (!b || !b->isBound() || b->text().trimmed().isEmpty()) continue;
        // A copy: the unit manager may reload its parameters while the table is open.
        const sizing::TSinglePara para = *b->Parameter();
        const int shown = b->ItemIndex(), def = b->DefaultItemIndex();
        units.insert(QString::fromLatin1(q.key), {b->text().trimmed(), [para, shown, def](double x) {
                                                      return TSpeedButtonEx::ValueInShownUnit(para, shown,
                                                                                              def, x);
                                                  }});
    }
    return units;
}

// ---------------------------------------------------------------- the table

TFrmWhyNot::TFrmWhyNot(const sizing::TSeriesExplanation& explanation,
                       const sizing::TConditionJudge& conditions, const TWhyNotUnits& units, QWidget* parent)
    : QDialog(parent), m_explanation(explanation), m_conditions(conditions), m_units(units)
{
    setObjectName(Screen);
    setSizeGripEnabled(true);
    // The defaults of a unit a caller left out.
    const TWhyNotUnits defaults = DefaultWhyNotUnits();
    // Entries given by the caller win; only missing keys are taken from the defaults.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (!m_units.contains(it.key())) m_units.insert(it.key(), it.value());
    // Build must run first, because Translate and Fill write into the labels and the table it
    // creates.
    Build();
    Translate();
    Fill();
}

void TFrmWhyNot::Build()
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 10);
    lay->setSpacing(8);
    m_heading = MakeLabel(this, "LblHeading", QString(), 14, true, SlateColour);
    m_heading->setWordWrap(true);
    lay->addWidget(m_heading);
    m_count = MakeLabel(this, "LblCount", QString(), 12, false, MutedColour);
    m_count->setWordWrap(true);
    lay->addWidget(m_count);

    // The column count is fixed; Fill sets the row count. Alternating colours are off so that
    // PassBack is the only row shading.
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName("SGWhyNot");
    SetupListGrid(m_table);
    m_table->setAlternatingRowColors(false);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    lay->addWidget(m_table, 1);

    m_legend =
        MakeLabel(this, "LblLegend",
                  QStringLiteral("Largest values: each found on the checks of the selection with the other "
                                 "conditions unchanged, acceleration and deceleration together. \u2265: no "
                                 "check limits it below the input limit shown. \u2014: no value passes."),
                  12, false, MutedColour);
    m_legend->setWordWrap(true);
    lay->addWidget(m_legend);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnHelp = new QPushButton(QStringLiteral("Help"), this);
    m_btnHelp->setObjectName("BtnHelp");
    m_btnClose = new QPushButton(QStringLiteral("Close"), this);
    m_btnClose->setObjectName("BtnClose");
    m_btnClose->setDefault(true);
    buttons->addWidget(m_btnHelp);
    buttons->addWidget(m_btnClose);
    lay->addLayout(buttons);
    // The Help button and F1 in keyPressEvent open the same help topic.
    connect(m_btnHelp, &QPushButton::clicked, this, [] { ShowHelp(QString::fromLatin1(HelpTopic)); });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns this form's language text for the key, or the design text when there is no language or
// no entry for that key.
QString TFrmWhyNot::Text(const QString& key, const QString& design) const
{
    const sizing::TXMLLan* l = lan();
    if (!l || !l->HasFormText(QString::fromLatin1(Screen), key)) return design;
    return l->FormText(QString::fromLatin1(Screen), key);
}

void TFrmWhyNot::Translate()
{
    // The return value of TranslateForm is ignored; the caption and heading are set here anyway.
    if (lan()) (void)TranslateForm(this, HintHandler());
    setWindowTitle(
        Text("Caption", QStringLiteral("Why not: every model of the series against the conditions")));
    QString heading;
    // The heading stays empty without a language or without a message for the result code. Code 4,
    // for example, looks up "MSGJUDGE4".
    if (const sizing::TXMLLan* l = lan())
        if (auto text = l->TryMessageText("MSGJUDGE" + QString::number(m_explanation.Code))) heading = *text;
    m_heading->setText(heading);
}

// The list is indexed by judge code, so code 4 reads key "Verdict4" with the design text "Speed".
// A code outside the list shows "Check 23" for code 23 through "VerdictOther".
QString TFrmWhyNot::VerdictName(int code) const
{
    static const char* const names[] = {
        "Passes",
        "Temperature range",
        "Acceleration",
        "Deceleration",
        "Speed",
        "Allowable mass",
        "Horizontal mass",
        "Stroke plus L",
        "Rod-end load",
        "Jig mass",
        "Duty ratio",
        "Pushing force",
        "Pushing force, vertical",
        "Stroke not offered",
        "Overhang",
        "Moment load factor",
        "Moment load factor, vertical",
    };
    if (code >= 0 && code < int(std::size(names)))
        return Text(QStringLiteral("Verdict%1").arg(code), QString::fromLatin1(names[code]));
    return Text(QStringLiteral("VerdictOther"), QStringLiteral("Check %1")).arg(code);
}

void TFrmWhyNot::Fill()
{
    // A title with a unit puts the unit on its own line in brackets, for example
    // "Largest\nspeed\n(mm/s)".
    const QString unitTitle = QStringLiteral("%1\n(%2)");
    auto title = [&](int column, const char* key, const char* design, const QString& unitKey = QString()) {
        QString t = wrapTitle(Text(QString::fromLatin1(key), QString::fromLatin1(design)));
        if (!unitKey.isEmpty()) t = unitTitle.arg(t, m_units.value(unitKey).Name);
        auto* item = new QTableWidgetItem(t);
        m_table->setHorizontalHeaderItem(column, item);
    };
    title(ColModel, "Column0", "Model number");
    title(ColVerdict, "Column1", "Stopped by");
    title(ColValue, "Column2", "Value");
    title(ColLimit, "Column3", "Limit");
    title(ColLoadFactor, "Column4", "Load factor");
    title(ColV, "Column5", "Largest speed", "V");
    title(ColM, "Column6", "Largest work mass", "m");
    title(ColA, "Column7", "Largest accel./decel.", "a1");
    title(ColL, "Column8", "Largest L", "L");
    title(ColLx, "Column9", "Largest Lx", "Lx");
    title(ColLy, "Column10", "Largest Ly", "Ly");
    title(ColLz, "Column11", "Largest Lz", "Lz");
    title(ColF, "Column12", "Largest pushing force", "F");

    const QVector<sizing::TModelExplanation>& models = m_explanation.Models;
    // Only the models marked as passing are counted; an empty series reports the standard stroke
    // instead.
    const int passing =
        int(std::count_if(models.begin(), models.end(), [](const auto& m) { return m.Passes; }));
    if (models.isEmpty())
        m_count->setText(
            Text("NoModels", QStringLiteral("The series offers no model at the standard stroke %1 mm."))
                .arg(number(m_conditions.StrokeStd)));
    else
        m_count->setText(Text("LblCount.Caption", QStringLiteral("%1 of %2 models of the series do the job."))
                             .arg(passing)
                             .arg(models.size()));

    // Model numbers sort as an engineer reads them: sizes and strokes by their numbers.
    QVector<int> order(models.size());
    // order lists the model indexes in natural order, and rank maps each index back to its place.
    // For models "QDR25" and "QDR3", order is [1,0] and rank is [1,0]. The rank becomes the model
    // column's sort key.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return naturalLess(models[a].ModelNo, models[b].ModelNo); });
    QVector<int> rank(models.size());
    for (int i = 0; i < order.size(); ++i)
        rank[order[i]] = i;

    const QString lower = Text("LimitLower", QStringLiteral("min. %1"));
    const QString upper = Text("LimitUpper", QStringLiteral("max. %1"));
    const QString cappedTip =
        Text("CappedHint", QStringLiteral("No check limits this value below the input limit shown."));
    const QString noneTip = Text("NoneHint", QStringLiteral("No value passes every check."));
    const QString noLimitTip =
        Text("NoLimitHint", QStringLiteral("The model gives no limit for this value."));
    // Marks each largest-value column that at least one row reports.
    bool present[ColumnCount] = {};

    // Sorting is off while filling; otherwise Qt would move rows as items arrive, and later
    // setItem calls for row r would land in a moved row.
    m_table->setSortingEnabled(false);
    m_table->setRowCount(int(models.size()));
    for (int r = 0; r < models.size(); ++r) {
        const sizing::TModelExplanation& model = models[r];
        // Builds each cell with its key and the series index r. Model and verdict are left-aligned
        // and numbers right-aligned, and every cell of a passing row is shaded.
        auto put = [&](int column, const QString& text, std::optional<double> key) {
            auto* item = new TSortItem(text, key);
            item->setData(OrderRole, r);
            item->setTextAlignment(column <= ColVerdict ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                        : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            if (model.Passes) item->setBackground(PassBack);
            m_table->setItem(r, column, item);
            return item;
        };
        put(ColModel, model.ModelNo, rank[r]);
        QTableWidgetItem* verdict = nullptr;
        // A model with no recorded first failure also gets the tick, with key 0, so it sorts above
        // every verdict group. Its value, limit and factor cells are blank and have no key.
        if (model.Passes || !model.FirstFailure) {
            verdict = put(ColVerdict, QStringLiteral("\u2714 ") + VerdictName(0), 0);
            verdict->setForeground(PassInk);
            QFont f = verdict->font();
            f.setBold(true);
            verdict->setFont(f);
            for (int c : {ColValue, ColLimit, ColLoadFactor})
                put(c, QString(), std::nullopt);
        }
        else {
            const sizing::TCheckFailure& fail = *model.FirstFailure;
            // A row of another mounting or drive is no candidate at all: said so, greyed, sorted last.
            if (fail.Quantity == QLatin1String("Mounting") || fail.Quantity == QLatin1String("Drive")) {
                const bool mounting = fail.Quantity == QLatin1String("Mounting");
                // Keys 200 and 201 sort after the check groups, which use 100 plus the code.
                put(ColVerdict,
                    mounting ? Text("VerdictMounting", QStringLiteral("Mounting not offered"))
                             : Text("VerdictDrive", QStringLiteral("Drive not offered")),
                    mounting ? 200 : 201);
                for (int c : {ColValue, ColLimit, ColLoadFactor})
                    put(c, NoValue, std::nullopt);
                // Each of these cells exists, because put has just filled every column up to the
                // load factor.
                for (int c = ColModel; c <= ColLoadFactor; ++c)
                    m_table->item(r, c)->setForeground(MutedColour);
                for (int c = ColV; c < ColumnCount; ++c)
                    put(c, QString(), std::nullopt);
                // These models still mark their largest-value columns as present, but show only
                // greyed dashes there.
                for (const sizing::TLargestValue& largest : model.Largest)
                    if (const int column = columnOf(largest.Parameter); column >= 0) {
                        present[column] = true;
                        put(column, NoValue, std::nullopt)->setForeground(MutedColour);
                    }
                continue;
            }
            // Verdicts sort after the passing rows, grouped by the check.
            put(ColVerdict, VerdictName(fail.Code), 100 + fail.Code);
            // What the compared value is measured in.
            QString unitKey = fail.Quantity;
            // plain marks a load factor, shown as a bare factor with no unit.
            bool plain = false;
            // The rod-end load, and the jig mass when Guide is 1, are compared as forces in the
            // "Load" unit. A rod stroke uses the stroke unit, and any other check uses its
            // quantity name as the key.
            if (fail.Code == sizing::JudgeCode::RodEndLoad ||
                (fail.Code == sizing::JudgeCode::JigMass && m_conditions.Guide == 1))
                unitKey = QStringLiteral("Load");
            else if (fail.Code == sizing::JudgeCode::RodStroke)
                unitKey = QStringLiteral("Stroke");
            else if (fail.Quantity == QLatin1String("LoadFactor"))
                plain = true;
            // Without a unit entry, the value and the limit both show the dash.
            const bool known = plain || m_units.contains(unitKey);
            const TWhyNotUnit unit = m_units.value(unitKey);
            // Sort keys use the converted number, so sorting follows what is displayed.
            auto shown = [&](double x) { return plain ? x : unit.Shown(x); };
            auto withUnit = [&](double x) {
                return plain ? factor(x) : number(shown(x)) + QChar(' ') + unit.Name;
            };
            QTableWidgetItem* value = known ? put(ColValue, withUnit(fail.Value), shown(fail.Value))
                                            : put(ColValue, NoValue, std::nullopt);
            value->setForeground(FailInk);
            QFont f = value->font();
            f.setBold(true);
            value->setFont(f);
            // A non-finite limit shows the dash with a tooltip. LowerLimit chooses "min." over
            // "max.", giving for example "max. 500 mm/s".
            if (known && std::isfinite(fail.Limit)) {
                put(ColLimit, (fail.LowerLimit ? lower : upper).arg(withUnit(fail.Limit)), shown(fail.Limit));
            }
            else {
                put(ColLimit, NoValue, std::nullopt)->setToolTip(noLimitTip);
            }
            // A factor over 1 is drawn in red: 1.25 appears as "1.25" in red, while 0.80 keeps the
            // default ink.
            if (std::isfinite(fail.LoadFactor)) {
                QTableWidgetItem* lf = put(ColLoadFactor, factor(fail.LoadFactor), fail.LoadFactor);
                if (fail.LoadFactor > 1) lf->setForeground(FailInk);
            }
            else
                put(ColLoadFactor, NoValue, std::nullopt);
        }
        // Blank cells come first, so every largest-value column holds an item even when the model
        // reports nothing for it.
        for (int c = ColV; c < ColumnCount; ++c)
            put(c, QString(), std::nullopt);
        for (const sizing::TLargestValue& largest : model.Largest) {
            const int column = columnOf(largest.Parameter);
            if (column < 0) continue;
            present[column] = true;
            // A missing value means no value passes. A capped value gets the "≥ " prefix, but its
            // key stays the bare converted number.
            if (!largest.Value) {
                put(column, NoValue, std::nullopt)->setToolTip(noneTip);
                continue;
            }
            const double x = m_units.value(unitKeyOf(largest.Parameter)).Shown(*largest.Value);
            QTableWidgetItem* item =
                put(column, (largest.Capped ? QStringLiteral("\u2265 ") : QString()) + number(x), x);
            if (largest.Capped) item->setToolTip(cappedTip);
        }
    }
    // V, m and a always; the others where a row has them.
    present[ColV] = present[ColM] = present[ColA] = true;
    for (int c = ColV; c < ColumnCount; ++c)
        m_table->setColumnHidden(c, !present[c]);

    // The models that do the job first, then the others by the check that stops
    // them (each group in the series' order) until a title is clicked.
    m_table->sortItems(ColVerdict, Qt::AscendingOrder);
    // The header's indicator is set explicitly so that it matches the sortItems call above.
    m_table->horizontalHeader()->setSortIndicator(ColVerdict, Qt::AscendingOrder);
    // Enabling sorting only after sortItems lets clicked titles re-sort the finished rows.
    m_table->setSortingEnabled(true);
    m_table->resizeColumnsToContents();
    // Room for the sort mark beside any title.
    for (int c = 0; c < ColumnCount; ++c)
        m_table->setColumnWidth(c, m_table->columnWidth(c) + 14);
    // Interactive mode is set after the automatic sizing, so the engineer can drag columns from
    // those widths.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The header height is fixed as a minimum so that the multi-line titles keep their room.
    const int headerHeight = m_table->horizontalHeader()->sizeHint().height();
    m_table->horizontalHeader()->setMinimumHeight(headerHeight);

    // As wide as the columns need, within the screen (1024 x 768 at least).
    int width = 40;
    for (int c = 0; c < ColumnCount; ++c)
        if (!m_table->isColumnHidden(c)) width += m_table->columnWidth(c);
    const QRect room =
        (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())->availableGeometry();
    const int rows = std::clamp(int(models.size()), 6, 18);
    resize(std::min(std::max(width, 640), room.width() - 40),
           std::min(room.height() - 60, 190 + headerHeight + rows * 24));
    setMinimumSize(480, 320);
}

// Returns a cell's numeric key, or nothing when the cell is missing or has no key.
std::optional<double> TFrmWhyNot::SortValue(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    if (!item || !item->data(SortRole).isValid()) return std::nullopt;
    return item->data(SortRole).toDouble();
}

// F1 opens help; every other key goes to QDialog, so Escape and Enter behave as usual.
void TFrmWhyNot::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ShowHelp(QString::fromLatin1(HelpTopic));
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace gui
