#pragma once

#include <QString>
#include <memory>

namespace sizing {

class TDM;

// One value of a performance curve: series, page, picture, curve number, X
// (mm/s for speed charts, kg for mass charts).
struct TCurveRequest {
    QString SeriesName;
    qint32 PageNumber = 1;
    qint32 PictureNumber = 0;
    double CurveNumber = 0;
    double X = 0;
};

// Y is valid only when Failed is 0; 1 means the curve has no value at X.
struct TCurveResult {
    double Y = 0;
    qint32 Failed = 1;
};

// Reads curves of table Exp. Reading never touches the context's QueryResult.
//
// A curve is cut into segments; X on the border of two segments belongs to the
// higher-numbered one, X in a gap between two is computed with the lower one,
// X outside the curve fails. A function type other than 1 to 4, or an X outside
// the domain of the segment's formula (ln of a non-positive number, a negative
// base to a fractional power, 0 to a negative power, an overflow), fails too:
// Y is never NaN or infinite.
//
// A lookup that raises an SQL error makes the evaluation fail and is kept in
// QueryError() (the statement, ": " and the database's reason) until
// ClearQueryError(). Such a failure is no "no value": the engines end their
// action on it (TEngineContext::QueryFailure).
class TCurveReader {
  public:
    explicit TCurveReader(TDM& dm);
    ~TCurveReader();
    TCurveReader(const TCurveReader&) = delete;
    TCurveReader& operator=(const TCurveReader&) = delete;

    // Evaluates from a copy of table Exp read once per connection (dropped
    // whenever the database is closed or opened again); the answers are those
    // of EvaluateCurveByLookup. Where the copy cannot be read, evaluates by lookup.
    TCurveResult EvaluateCurve(const TCurveRequest& request);

    // The same evaluation with every value read through CurveLookup.
    TCurveResult EvaluateCurveByLookup(const TCurveRequest& request);

    // The lookup every value of a curve is read through: the first column of
    // the first row as text, "-1" when no row matches (or the query fails).
    // column and condition are SQL written by the program; the series name is
    // quoted here.
    QString CurveLookup(const TCurveRequest& request, const QString& column, const QString& condition);

    // Forgets the copy of table Exp; the next evaluation reads it again.
    void DropCache();

    bool HasQueryError() const { return !m_queryError.isEmpty(); }
    QString QueryError() const { return m_queryError; }
    void ClearQueryError() { m_queryError.clear(); }

    struct Cache; // the copy of table Exp, defined beside its reader

  private:
    bool EnsureCache();

    TDM& m_dm;
    std::unique_ptr<Cache> m_cache;
    QString m_queryError;
    bool m_lookupFailed = false; // the last CurveLookup raised an error
};

} // namespace sizing
