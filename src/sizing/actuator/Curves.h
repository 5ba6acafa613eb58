#pragma once

#include <QHash>
#include <QString>
#include <QVector>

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
class TCurveReader {
public:
    explicit TCurveReader(TDM& dm);

    TCurveResult EvaluateCurve(const TCurveRequest& request);

    // The lookup every value of a curve is read through: the first column of
    // the first row as text, "-1" when no row matches.
    QString CurveLookup(const TCurveRequest& request, const QString& column, const QString& condition);

private:
    TDM& m_dm;
};

} // namespace sizing
