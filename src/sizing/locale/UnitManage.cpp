/*
 * Loads unit categories, parameter definitions and unit schemes from the product database and
 * converts values between a parameter's units. Categories must be loaded before parameters,
 * because each parameter and each of its units keep pointers into m_categories, found through
 * FindCategory and FindUnit. Parameters live in a deque, so appending series parameters leaves the
 * addresses of earlier ones in place. Every conversion passes through the category's base unit:
 * ToBase applies the table factors and FromBase reverses them. ChooseShownUnit combines the scheme
 * table with the default flags to pick the unit a screen shows.
 */
#include "sizing/locale/UnitManage.h"

#include "sizing/core/DM.h"

#include <cmath>
#include <map>
#include <utility>

namespace sizing {

namespace {

constexpr int TemperatureCategory = 6;

// A multiplier of 0 would divide by zero on the way back from the base unit.
bool convertible(const TSinglePop& unit)
{
    // A null Unit also fails this test, so ToBase and FromBase then return x unchanged.
    return unit.Unit && unit.Unit->MultiPlier != 0 && std::isfinite(unit.Unit->MultiPlier) &&
           std::isfinite(unit.Unit->AddNum);
}

bool isFahrenheit(const TSinglePop& unit)
{
    // Only FromBase tests this, and it does so before convertible, so the Fahrenheit formula wins
    // over whatever factors the entry holds; ToBase still uses the table's factors.
    return unit.Category && unit.Category->CategoryId == TemperatureCategory && unit.Unit &&
           (unit.Unit->UnitName == QLatin1String("F") || unit.Unit->UnitName == QLatin1String("degF"));
}

} // namespace

TUnitManage::TUnitManage(TDM& dm) : m_dm(dm)
{
    LoadCategories();
    LoadGeneralParameters();
    LoadSchemes();
}

void TUnitManage::LoadCategories()
{
    // Parameters point into the categories.
    m_parameters.clear();
    m_categories.clear();
    DataTable t;
    // On a failed query both lists stay empty.
    if (!t.loadXml(
            m_dm.RunQueryText("select UnitCategoryId,SubUnitCategoryId,UnitName,MultiPlier,AddNum from "
                              "UnitCategory order by UnitCategoryId,SubUnitCategoryId")))
        return;
    std::vector<int> ids; // as read, so that an id above 127 stays apart from its 8-bit image
    for (t.first(); !t.eof(); t.next()) {
        const int id = t.asInteger("UnitCategoryId");
        std::size_t i = 0;
        // ids and m_categories are pushed together, so position i in one is position i in the
        // other.
        while (i < ids.size() && ids[i] != id)
            ++i;
        if (i == ids.size()) {
            ids.push_back(id);
            // qint8 wraps an id above 127: 200 is stored as -56, so FindCategory(200) compares
            // against -56 and misses.
            m_categories.push_back(TSingleUnit{qint8(id), {}});
        }
        m_categories[i].Units.append(TUnitEntry{qint8(t.asInteger("SubUnitCategoryId")),
                                                t.asString("UnitName").left(255), t.asFloat("MultiPlier"),
                                                t.asFloat("AddNum")});
    }
}

// Groups rows by ParaId into one TSinglePara and, within it, by SubUnitCategoryID into one
// TSinglePop. A parameter or unit takes its fields from the first row that introduces it. Later
// rows of the same unit only add NumPopData, and only for series rows.
void TUnitManage::loadParameters(const QString& sql, Source source)
{
    DataTable t;
    if (!t.loadXml(m_dm.RunQueryText(sql))) return;
    struct Building {
        TSinglePara* para;
        std::map<int, int> unitBySub; // SubUnitCategoryID as read -> position in para->Units
    };
    // byParaId is local to each call, so a ParaId loaded by an earlier call becomes a second entry
    // here. FindParameter returns whichever of the two comes first in the list.
    std::map<int, Building> byParaId;
    for (t.first(); !t.eof(); t.next()) {
        const int paraId = t.asInteger("ParaId");
        auto it = byParaId.find(paraId);
        if (it == byParaId.end()) {
            TSinglePara p;
            p.LanId = t.asInteger("LanId");
            // The general query has no SeriesID column; 0 makes the parameter match every family
            // in FindParameter.
            p.SeriesID = source == Source::General ? 0 : t.asInteger("SeriesID");
            p.ParaId = paraId;
            p.Category = FindCategory(t.asInteger("UnitCategoryID"));
            m_parameters.push_back(std::move(p));
            // The pointer stays valid across later push_back calls, because appending to a deque
            // never moves existing elements.
            it = byParaId.emplace(paraId, Building{&m_parameters.back(), {}}).first;
        }
        Building& b = it->second;
        const int sub = t.asInteger("SubUnitCategoryID");
        auto u = b.unitBySub.find(sub);
        if (u == b.unitBySub.end()) {
            TSinglePop pop;
            pop.IsDefaultUnit = t.asInteger("IsDefaultUnit");
            pop.Avail_DecPoint = quint8(t.asInteger("Avail_DecPoint"));
            pop.InputMin = t.asFloat("InputMin");
            pop.InputMax = t.asFloat("InputMax");
            pop.Confine = t.asInteger("Confine");
            pop.DefNum = t.asFloat("DefNum");
            pop.Unit = FindUnit(t.asInteger("UnitCategoryID"), sub);
            pop.Category = b.para->Category;
            b.para->Units.append(std::move(pop));
            // An index is kept instead of a pointer, because appending to para->Units can
            // reallocate it.
            u = b.unitBySub.emplace(sub, int(b.para->Units.size()) - 1).first;
        }
        if (source == Source::Series) b.para->Units[u->second].PopValues.append(t.asFloat("NumPopData"));
    }
}

void TUnitManage::LoadGeneralParameters()
{
    loadParameters(
        "select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,Avail_DecPoint,InputMin,InputMax,"
        "LanId,DefNum, Confine from ParaInfo where ParaType=1 and LanId=1033 order by "
        "ParaId,UnitCategoryID,SubUnitCategoryID",
        Source::General);
}

void TUnitManage::LoadSeriesParameters(int family)
{
    // ParaId 10 is the marker that this family is already loaded. A general parameter with ParaId
    // 10 also satisfies FindParameter, and then nothing is loaded.
    if (FindParameter(family, 10)) return;
    loadParameters(
        "select A.SeriesID,A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,A.IsDefaultUnit,"
        "A.Avail_DecPoint,A.InputMin,A.InputMax,A.Confine,A.LanId,A.DefNum,B.NumPopData from ParaInfo "
        "as A,CommonValue as B where ParaType=0 and A.ParaId=B.ParaId and "
        "A.UnitCategoryID=B.UnitCategoryID and A.SubUnitCategoryID=B.SubUnitCategoryID and "
        "A.LanId=B.LanId and A.SeriesID=B.SeriesID and A.LanId=1033 and A.SeriesID=" +
            QString::number(family) + " " +
            "order by A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,B.NumPopData",
        Source::Series);
}

void TUnitManage::ReloadParameters()
{
    m_parameters.clear();
    LoadGeneralParameters();
}

void TUnitManage::ReloadAllParameters(int family)
{
    m_parameters.clear();
    LoadGeneralParameters();
    LoadSeriesParameters(family);
}

void TUnitManage::LoadSchemes()
{
    // A failed command leaves the table closed.
    m_dm.RunCommand("Select * from UnitSchemeDetail", m_schemes);
}

// General parameters are loaded first, so a general ParaId hides a series parameter with the same
// id.
const TSinglePara* TUnitManage::FindParameter(int family, int paraId) const
{
    for (const TSinglePara& p : m_parameters)
        if (p.ParaId == paraId && (p.SeriesID == family || p.SeriesID == 0)) return &p;
    return nullptr;
}

TSinglePara* TUnitManage::FindParameter(int family, int paraId)
{
    return const_cast<TSinglePara*>(std::as_const(*this).FindParameter(family, paraId));
}

const TSingleUnit* TUnitManage::FindCategory(int id) const
{
    for (const TSingleUnit& c : m_categories)
        if (int(c.CategoryId) == id) return &c;
    return nullptr;
}

const TUnitEntry* TUnitManage::FindUnit(int categoryId, int unitId) const
{
    const TSingleUnit* c = FindCategory(categoryId);
    if (!c) return nullptr;
    for (const TUnitEntry& u : c->Units)
        if (int(u.UnitId) == unitId) return &u;
    return nullptr;
}

bool TUnitManage::SchemeUnit(int schemeId, int family, int item, int& categoryId, int& unitId) const
{
    categoryId = 0;
    unitId = 0;
    // Zeroed first, so a search that matches no row returns true with both ids 0.
    if (!m_schemes.isOpen()) return false;
    const int scheme = m_schemes.columnIndex("SchemeID");
    const int itemCol = m_schemes.columnIndex("ItemID");
    const int series = m_schemes.columnIndex("SeriesID");
    const int category = m_schemes.columnIndex("UnitCategoryID");
    const int unit = m_schemes.columnIndex("SubUnitCategoryID");
    // A table lacking any of these columns is treated as not loaded.
    if (scheme < 0 || itemCol < 0 || series < 0 || category < 0 || unit < 0) return false;
    for (int r = 0; r < m_schemes.rowCount(); ++r) {
        // The first row matching scheme, item and series wins.
        if (m_schemes.value(r, scheme).toLongLong() == schemeId &&
            m_schemes.value(r, itemCol).toLongLong() == item &&
            m_schemes.value(r, series).toLongLong() == family) {
            categoryId = m_schemes.value(r, category).toInt();
            unitId = m_schemes.value(r, unit).toInt();
            break;
        }
    }
    return true;
}

double TUnitManage::ToBase(const TSinglePop& unit, double x)
{
    if (!convertible(unit)) return x;
    // Example: with MultiPlier 10 and AddNum 2, x = 3 gives 3 × 10 − 2 = 28 in the base unit, and
    // FromBase turns 28 back into (28 + 2) / 10 = 3.
    return x * unit.Unit->MultiPlier - unit.Unit->AddNum;
}

double TUnitManage::FromBase(const TSinglePop& unit, double x)
{
    // Example: a base value of 100 gives 100 × 1.8 + 32 = 212, whatever the entry's factors are.
    if (isFahrenheit(unit)) return x * 1.8 + 32;
    if (!convertible(unit)) return x;
    return (x + unit.Unit->AddNum) / unit.Unit->MultiPlier;
}

double TUnitManage::Convert(const TSinglePop& from, const TSinglePop& to, double x)
{
    return FromBase(to, ToBase(from, x));
}

QString TUnitManage::FormatFromBase(const TSinglePop& unit, double x, const QLocale& locale)
{
    // Decimal places come from the target unit's Avail_DecPoint.
    return FormatFixed(FromBase(unit, x), unit.Avail_DecPoint, locale);
}

TUnitManage::ShownUnit TUnitManage::ChooseShownUnit(const TSinglePara& para, int defaultSchemeId, int family,
                                                    int item, ShownUnit current) const
{
    int categoryId = 0;
    int unitId = 0;
    // Only a false return from SchemeUnit (table not loaded) turns lookup off. A row miss keeps
    // lookup on with ids 0, which match only a unit whose category and unit id are both 0.
    const bool lookup = defaultSchemeId != 0 && SchemeUnit(defaultSchemeId, family, item, categoryId, unitId);
    ShownUnit r = current;
    // Every unit is visited, so if several units match the scheme or carry the default flag, the
    // last one wins.
    for (int i = 0; i < para.Units.size(); ++i) {
        const TSinglePop& u = para.Units[i];
        if (lookup && u.Category && u.Unit && int(u.Category->CategoryId) == categoryId &&
            int(u.Unit->UnitId) == unitId)
            r.Shown = i;
        if (u.IsDefaultUnit == 1) {
            r.Default = i;
            // With lookup on, Shown stays current.Shown unless some unit matched the scheme.
            if (!lookup) r.Shown = i;
        }
    }
    return r;
}

} // namespace sizing
