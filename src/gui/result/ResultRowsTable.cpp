/*
 * Builds the load-factor table of the result page: a title with hidden OK and NG verdict panels, a
 * band of column heads, and nine fixed rows. Each row has a name, a unit button, a value, an
 * allowable value, a load factor and an explanation button, plus hidden range fields whose unit
 * buttons follow the row's button. Rows are addressed 1 to 9 through row(n). The owner binds
 * units, places rows and fills them, and hears back through rowUnitSwitched and
 * explanationClicked. PlaceRows reorders the row panels within one layout, and FitColumns widens
 * columns to their translated heads.
 */
#include "gui/result/ResultRowsTable.h"

#include "gui/core/Panel.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/Theme.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/ResultFields.h"
#include "sizing/locale/XMLLan.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace gui {

namespace {

// The widths of the columns: name, unit, value, allowable, load factor,
// explanation.
constexpr int ColUnit = 50;
constexpr int ColValue = 58;
constexpr int ColAllowed = 94;
constexpr int ColRate = 54;
constexpr int ColExplain = 34;

// Row 8 (DesignRowNames[7], "Moment load factor") holds a ratio: its unit button is disconnected
// and only shows the dimensionless caption.
constexpr int RatioRow = 8;

// These are the default row names, indexed by row number minus one; the constructor and RowCaption
// both use them.
const char* const DesignRowNames[9] = {"Acceleration", "Deceleration",        "Speed",
                                       "Work mass",    "Load on the rod end", "Pushing force",
                                       "Jig mass",     "Moment load factor",  "Required pushing force"};

} // namespace

TResultRowsTable::TResultRowsTable(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(5);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(MakeCardTitle(this, "LblRateResult", "Load factors"));
    head->addStretch(1);
    // Both verdict panels start hidden; ShowVerdict shows at most one of them.
    m_pnlOk = MakeHeadingPanel(this, "PnlOk", "OK", 22);
    SetColour(m_pnlOk, QPalette::Window, QColor(225, 242, 228));
    SetColour(m_pnlOk, QPalette::WindowText, QColor(30, 120, 50));
    m_pnlNG = MakeHeadingPanel(this, "PnlNG", "NG", 22);
    SetColour(m_pnlNG, QPalette::Window, QColor(253, 232, 232));
    SetColour(m_pnlNG, QPalette::WindowText, QColor(190, 20, 20));
    m_pnlOk->hide();
    m_pnlNG->hide();
    head->addWidget(m_pnlOk);
    head->addWidget(m_pnlNG);
    v->addLayout(head);

    auto* columnsHead = new QWidget(this);
    columnsHead->setObjectName("PnlRowHead");
    columnsHead->setAutoFillBackground(true);
    SetColour(columnsHead, QPalette::Window, BandColour);
    auto* hh = new QHBoxLayout(columnsHead);
    hh->setContentsMargins(4, 2, 4, 2);
    hh->setSpacing(4);
    // Width 0 gives a stretching label, used for the name column; every other head has a fixed
    // width.
    const auto headLabel = [&](const char* name, const char* text, int width, Qt::Alignment align) {
        QLabel* l = MakeLabel(columnsHead, name, QString::fromLatin1(text), 11, true, SlateColour);
        l->setAlignment(align | Qt::AlignVCenter);
        if (width > 0) l->setFixedWidth(width);
        hh->addWidget(l, width > 0 ? 0 : 1);
        return l;
    };
    headLabel("LblHeadName", "Item", 0, Qt::AlignLeft);
    // m_heads[0..3] line up with the unit, value, allowable and load cells that FitColumns sizes
    // together.
    m_heads[0] = headLabel("LblHeadUnit", "Unit", ColUnit, Qt::AlignHCenter);
    m_heads[1] = headLabel("LblHeadValue", "Value", ColValue, Qt::AlignRight);
    m_heads[2] = headLabel("LblHeadMax", "Allowable", ColAllowed, Qt::AlignHCenter);
    m_heads[3] = headLabel("LblHeadRate", "Load", ColRate, Qt::AlignRight);
    m_explainHead = headLabel("LblHeadExplain", "", ColExplain, Qt::AlignHCenter);
    v->addWidget(columnsHead);

    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(2);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= 9; ++n) {
        // Rows are numbered from 1 everywhere in this class; n−1 indexes the name table.
        TRowControls& r = row(n);
        const QString num = QString::number(n);
        r.panel = new QWidget(this);
        r.panel->setObjectName("PnlRow" + num);
        auto* h = new QHBoxLayout(r.panel);
        h->setContentsMargins(4, 0, 4, 0);
        h->setSpacing(4);
        r.name = MakeLabel(r.panel, "", QString::fromLatin1(DesignRowNames[n - 1]));
        r.name->setObjectName("LblName" + num);
        r.unit = MakeResultUnit(r.panel, "SBUnit" + num);
        r.unit->setFixedWidth(ColUnit);
        r.value = MakeResultField(r.panel, "RetValue" + num, ColValue);
        r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.allowed = MakeResultField(r.panel, "RetMax" + num, ColAllowed);
        r.allowed->setAlignment(Qt::AlignCenter);
        r.rate = MakeResultField(r.panel, "RetRate" + num, ColRate);
        r.rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.explain = new QToolButton(r.panel);
        // Explanation buttons are numbered from 0, so row 1 gets SBShuoming0.
        r.explain->setObjectName("SBShuoming" + QString::number(n - 1));
        r.explain->setText("OK");
        r.explain->setFixedSize(ColExplain, ResultFieldHeight);
        r.explain->setEnabled(false);
        SetPixelFont(r.explain, 11, true);
        // The range fields and their unit buttons are parented to the row but never added to its
        // layout; they stay hidden and only carry texts.
        r.upper = MakeResultField(r.panel, "RetMax" + num + "Max");
        r.upper->hide();
        r.upperUnit = MakeResultUnit(r.panel, "SBUnitMax" + num);
        r.upperUnit->hide();
        // Only rows 3, 6 and 9 get a lower range field; in the other rows lower and lowerUnit stay
        // null, and every use checks for that.
        if (n == 3 || n == 6 || n == 9) {
            r.lower = MakeResultField(r.panel, "RetMax" + num + "Min");
            r.lower->hide();
            r.lowerUnit = MakeResultUnit(r.panel, "SBUnitMin" + num);
            r.lowerUnit->hide();
        }
        h->addWidget(r.name, 1);
        h->addWidget(r.unit);
        h->addWidget(r.value);
        h->addWidget(r.allowed);
        h->addWidget(r.rate);
        h->addWidget(r.explain);
        // Every row starts hidden until PlaceRows shows the rows that apply.
        r.panel->hide();
        m_rowLayout->addWidget(r.panel);

        // The bound buttons follow the row's button; they take no clicks of their own.
        for (TSpeedButtonEx* b : {r.upperUnit, r.lowerUnit})
            if (b) disconnect(b, &QToolButton::clicked, b, nullptr);
        if (n == RatioRow) {
            // A ratio has no other unit.
            disconnect(r.unit, &QToolButton::clicked, r.unit, nullptr);
        }
        else {
            // A unit switch on the row's button goes to RowUnitClick, which moves the bound
            // buttons along with it.
            connect(r.unit, &TSpeedButtonEx::unitSwitched, this, [this, n] { RowUnitClick(n); });
        }
        connect(r.explain, &QToolButton::clicked, this, [this, n] { Q_EMIT explanationClicked(n); });
    }
    v->addLayout(m_rowLayout);
}

void TResultRowsTable::BindUnits(int family, const QString& dimensionlessUnit)
{
    for (int n = 1; n <= 9; ++n) {
        TRowControls& r = row(n);
        // Items run from 900 for row 1 to 908 for row 9; the range fields are bound to the same
        // item and list as the value, so they convert alike.
        const int item = 900 + n - 1;
        const int list = sizing::ResultRowUnitList(n);
        r.unit->BindTextField(family, item, r.value, list);
        r.upperUnit->BindTextField(family, item, r.upper, list);
        if (r.lowerUnit) r.lowerUnit->BindTextField(family, item, r.lower, list);
    }
    // The binding keeps the ratio's decimals (its unit converts nothing); the
    // caption says what the number is. The button never switches units, so
    // the caption stays until the next binding.
    row(RatioRow).unit->setText(dimensionlessUnit);
}

void TResultRowsTable::FitVerdictPanels()
{
    // The minimum width is the caption's text width plus 24 pixels, e.g. a 20-pixel caption gives
    // 44.
    for (TPanel* p : {m_pnlOk, m_pnlNG})
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(p->Caption()) + 24);
}

void TResultRowsTable::FitColumns()
{
    constexpr int design[4] = {ColUnit, ColValue, ColAllowed, ColRate};
    for (int c = 0; c < 4; ++c) {
        // E.g. a translated "Value" head with a hint of 70 against the design width of 58 sets the
        // head and all nine value cells to 70.
        const int width = std::max(design[c], m_heads[c]->sizeHint().width());
        m_heads[c]->setFixedWidth(width);
        for (TRowControls& r : m_rows) {
            QWidget* const cells[4] = {r.unit, r.value, r.allowed, r.rate};
            cells[c]->setFixedWidth(width);
        }
    }
}

void TResultRowsTable::SetExplanationsVisible(bool visible)
{
    for (TRowControls& r : m_rows)
        r.explain->setVisible(visible);
    m_explainHead->setVisible(visible);
}

void TResultRowsTable::PlaceRows(const std::array<sizing::TResultRow, 9>& layout)
{
    // Lines 1 to 5 from the top, then the rows that do not apply (hidden).
    std::vector<std::pair<int, QWidget*>> order;
    for (int n = 1; n <= 9; ++n) {
        QWidget* panel = row(n).panel;
        const sizing::TResultRow& r = layout[std::size_t(n - 1)];
        // Each panel is taken out first so that adding it back in sorted order rebuilds the
        // layout.
        m_rowLayout->removeWidget(panel);
        panel->setVisible(r.Applies);
        // Applying rows sort by Place and the others by 10+n (11 to 19), so hidden rows follow
        // places up to 10 in row order. E.g. row 4 at place 1 and row 2 at place 2 come first, and
        // a non-applying row 5 gets key 15. stable_sort keeps equal places in row-number order.
        order.emplace_back(r.Applies ? r.Place : 10 + n, panel);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : order)
        m_rowLayout->addWidget(p.second);
}

sizing::TRowUnit TResultRowsTable::RowUnit(int n) const
{
    const TSpeedButtonEx* b = row(n).unit;
    return sizing::TRowUnit{b->CurrentUnit(), b->DefaultUnit()};
}

sizing::TRowUnits TResultRowsTable::RowUnits() const
{
    sizing::TRowUnits units{};
    for (int n = 1; n <= 9; ++n)
        units[std::size_t(n - 1)] = RowUnit(n);
    return units;
}

void TResultRowsTable::ShowRow(int n, const sizing::TResultRow& r)
{
    TRowControls& c = row(n);
    c.value->setText(r.ValueText);
    c.allowed->setText(r.AllowedText);
    c.rate->setText(r.RateText);
    c.upper->setText(r.UpperText);
    if (c.lower) c.lower->setText(r.LowerText);
    c.unit->setEnabled(r.UnitEnabled);
    // The row's name, explanation, unit and three value cells are all passed to ShowJudgement,
    // flagged only when the verdict is NG.
    ShowJudgement(r.Verdict == sizing::TVerdict::NG, c.name, c.explain, c.unit, c.value, c.allowed, c.rate);
}

void TResultRowsTable::ShowRows(const std::array<sizing::TResultRow, 9>& rows)
{
    for (int n = 1; n <= 9; ++n)
        ShowRow(n, rows[std::size_t(n - 1)]);
}

void TResultRowsTable::ClearRows()
{
    // Clearing shows a default-constructed row in each of the nine places.
    static const sizing::TResultRow none;
    for (int n = 1; n <= 9; ++n)
        ShowRow(n, none);
}

void TResultRowsTable::ShowVerdict(sizing::TVerdict overall)
{
    // Any verdict other than OK or NG hides both panels.
    m_pnlOk->setVisible(overall == sizing::TVerdict::OK);
    m_pnlNG->setVisible(overall == sizing::TVerdict::NG);
}

QString TResultRowsTable::RowName(int n) const
{
    return row(n).name->text();
}

QString TResultRowsTable::RowCaption(const sizing::TXMLLan& lan, int n)
{
    if (n < 1 || n > 9) return {};
    const QString text =
        lan.FormText(QStringLiteral("FrmResult"), QStringLiteral("LblName%1.Caption").arg(n));
    // The text is looked up as FrmResult / LblName<n>.Caption, e.g. LblName3.Caption for n = 3; an
    // empty text falls back to the English default name.
    return text.isEmpty() ? QString::fromLatin1(DesignRowNames[n - 1]) : text;
}

void TResultRowsTable::RowUnitClick(int n)
{
    TRowControls& r = row(n);
    // The bound buttons always follow the row's unit, so that the range is
    // written in the unit of the value.
    r.upperUnit->NextUnit();
    // Only rows 3, 6 and 9 have a lower button to move.
    if (r.lowerUnit) r.lowerUnit->NextUnit();
    // Emitted after the bound buttons have switched, so listeners see the row's units already in
    // step.
    Q_EMIT rowUnitSwitched(n);
}

} // namespace gui
