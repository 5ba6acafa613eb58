#pragma once

#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h" // FormatFixed

#include <QLocale>
#include <QString>
#include <QVector>
#include <deque>
#include <vector>

namespace sizing {

class TDM;

// One unit of a category: value × MultiPlier − AddNum = value in the category's base unit.
struct TUnitEntry {
    qint8 UnitId = 0;
    QString UnitName;
    double MultiPlier = 1;
    double AddNum = 0;
};

// A unit category; its unit count is Units.size().
struct TSingleUnit {
    qint8 CategoryId = 0;
    QVector<TUnitEntry> Units;
};

// One allowed unit of a parameter. Limits, DefNum and PopValues (the standard
// values, ascending) are in this unit. Unit and Category are null when the
// data names a unit or category that UnitCategory lacks.
struct TSinglePop {
    int IsDefaultUnit = 0;
    quint8 Avail_DecPoint = 0;
    double InputMin = 0;
    double InputMax = 0;
    int Confine = 0;
    double DefNum = 0;
    QVector<double> PopValues;
    const TUnitEntry* Unit = nullptr;
    const TSingleUnit* Category = nullptr;
};

// A parameter: SeriesID is the screen family (1 actuator, 2 gripper), 0 for a
// general parameter. Units are in the order of their unit ids; position 0 is
// the base unit of the category.
struct TSinglePara {
    int LanId = 0;
    int SeriesID = 0;
    int ParaId = 0;
    const TSingleUnit* Category = nullptr;
    QVector<TSinglePop> Units;
};

// Positions in a parameter's Units of the unit to show and of the default unit.
struct TShownUnit {
    int Shown = 0;
    int Default = 0;
};

// The unit manager: unit categories, parameters with their units, limits and
// standard values, and the unit scheme table, all loaded from the product
// database. Ids compare as signed 8-bit numbers, as the records hold them:
// a category or unit id above 127 never matches.
//
// Pointers handed out (categories, unit entries, parameters and their units)
// stay valid while the lists only grow: LoadSeriesParameters appends without
// moving earlier parameters. ReloadParameters, ReloadAllParameters and
// LoadCategories (which also empties the parameter list) invalidate every
// parameter pointer; LoadCategories also every category and unit pointer.
class TUnitManage {
  public:
    // LoadCategories, LoadGeneralParameters, LoadSchemes. The database should
    // be connected; without it every list stays empty.
    explicit TUnitManage(TDM& dm);
    TUnitManage(const TUnitManage&) = delete;
    TUnitManage& operator=(const TUnitManage&) = delete;

    void LoadCategories();
    void LoadGeneralParameters();
    // Does nothing when FindParameter(family, 10) already finds a parameter.
    void LoadSeriesParameters(int family);
    // Empties the parameter list and loads the general parameters again.
    void ReloadParameters();
    // Empties the parameter list, then general parameters and the family's.
    void ReloadAllParameters(int family);
    // A failed load leaves the scheme table closed: SchemeUnit then fails.
    void LoadSchemes();

    // First parameter in list order with that ParaId whose SeriesID is the
    // family or 0; general parameters come first in the list.
    const TSinglePara* FindParameter(int family, int paraId) const;
    // The same, for the operations that narrow a parameter's limits.
    TSinglePara* FindParameter(int family, int paraId);
    const TSingleUnit* FindCategory(int id) const;
    const TUnitEntry* FindUnit(int categoryId, int unitId) const;

    // The unit of an item (ParaId div 10, or the item number a screen passes)
    // in a scheme. True whenever the scheme table could be searched, also when
    // no row matched (the ids are then 0); false only when it is not loaded.
    bool SchemeUnit(int schemeId, int family, int item, int& categoryId, int& unitId) const;

    // Conversions between a unit of a parameter and its category's base unit.
    // A unit with a MultiPlier of 0 (or not finite), or without a unit entry,
    // is a data error and counts as the base unit itself: both directions
    // return x unchanged instead of dividing by zero.
    static double ToBase(const TSinglePop& unit, double x);
    // Temperature units named "F" or "degF" (category 6) use x × 1.8 + 32.
    static double FromBase(const TSinglePop& unit, double x);
    static double Convert(const TSinglePop& from, const TSinglePop& to, double x);
    // FromBase in fixed notation with the unit's Avail_DecPoint places (FormatFixed).
    static QString FormatFromBase(const TSinglePop& unit, double x, const QLocale& locale = QLocale());

    using ShownUnit = TShownUnit;
    // With a scheme (defaultSchemeId not 0) the unit the scheme names for the
    // item is shown; when the scheme names no unit of this parameter the shown
    // unit stays `current` (position 0 for a new button). Without a scheme, or
    // when the scheme table is not loaded, the default unit is shown. The
    // default is the last unit with IsDefaultUnit 1, else current.Default.
    ShownUnit ChooseShownUnit(const TSinglePara& para, int defaultSchemeId, int family, int item,
                              ShownUnit current = {}) const;

    int categoryCount() const { return int(m_categories.size()); }
    int parameterCount() const { return int(m_parameters.size()); }
    const std::vector<TSingleUnit>& Categories() const { return m_categories; }
    const std::deque<TSinglePara>& Parameters() const { return m_parameters; }
    // All rows of UnitSchemeDetail; closed when the last load failed.
    const DataTable& SchemeTable() const { return m_schemes; }

  private:
    enum class Source { General, Series };
    void loadParameters(const QString& sql, Source source);

    TDM& m_dm;
    std::vector<TSingleUnit> m_categories;
    std::deque<TSinglePara> m_parameters;
    DataTable m_schemes;
};

} // namespace sizing
