#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/core/DataTable.h"
#include "sizing/result/MotionTimes.h"
#include "sizing/result/ResultRow.h"

#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace sizing {

// What the result of one model is worked out with. The page passes the
// context's settings and the language text of "MSGLianJie".
struct TResultOptions {
    int WorkMode = 0;           // 0 selection, 3 check
    quint8 TestDataVisible = 1; // 0 shows the load-factor maxima in the diagnostic window
    double StartPointModulus = 0.8;
    double StartSelectModulus = 0.6;
    QString RangeSeparator = QStringLiteral(" - ");
    QLocale Locale; // decimal separator of every text
};

// The values the engineer may still change on the result page, default units.
struct TWorkingValues {
    double a1 = 0;           // acceleration, mm/s2
    double a2 = 0;           // deceleration, mm/s2
    double Stroke = 0;       // mm
    double V = 0;            // mm/s
    double StartPoint = 0;   // pushing start point, mm
    double PushingSpeed = 0; // mm/s
};

struct TInputRange {
    double Lower = 0;
    double Upper = 0;
};

// Ranges of the working values set from the bounds of the rows (default units).
struct TInputLimits {
    TInputRange Stroke;
    TInputRange Acceleration;
    TInputRange Deceleration;
    TInputRange Speed;
    std::optional<TInputRange> PushingSpeed; // pushing applications only
};

// The start point may lie anywhere on the working stroke.
inline TInputRange StartPointRange(double workingStroke)
{
    return {0, workingStroke};
}

// Outcome of the calculate button: the judgement code of the engine (0 means
// the rows were filled) and, for any other code, the message key to show.
struct TRecalculation {
    int Code = 0;
    QString MessageKey; // "MSGJUDGE<code>" (selection), "MSGCALJUDGE<code>" (check); empty for 0
    // Set when a statement failed (Code is then -1): the page shows
    // QueryErrorText() instead of the key's message; nothing was worked out.
    QString QueryFailure;
};

// The judgement the calculate button repeats; by default SelectByConditions
// (selection mode, limited to the model) or CheckModel (check mode).
using TResultJudge = std::function<int(TEngineContext& ctx, const TConditionJudge& record,
                                       const QString& modelNo, int workMode)>;

// The controller that goes with a model: the controller column without its
// last 6 characters, then the model number without its last 17 (QDR), 13
// (QDS) or 15 (QDT) characters. No text for any other series.
std::optional<QString> ControllerText(const QString& series, const QString& controller,
                                      const QString& modelNo);

// Every number the actuator result page shows for one model, without the page:
// the nine result rows, the input limits of the working values, the motion
// times with chart and axes, the recalculation, the overall verdict of check
// mode. Inputs and stored numbers are in default units; texts are in the units
// set with SetRowUnits.
//
// The allowable-value operations read the current row of ctx.QueryResult, so
// FillResultRows runs the model query again (replacing QueryResult) before it
// asks them.
class TResultModel {
  public:
    TResultModel(TEngineContext& ctx, TResultOptions options = {}, TResultJudge judge = {});

    // "Select * From Actuator Where Model_No=" and the model number quoted.
    static QString ModelQuery(const QString& modelNo);

    // Fixes the model for the life of the page and reads its record. False when
    // the query fails or finds nothing: then nothing can be calculated.
    bool Open(const QString& modelNo);
    const QString& ModelNo() const { return m_modelNo; }
    // The first record of the model query made by Open (device table,
    // specifications).
    const DataTable& ModelRecord() const { return m_record; }
    // The controller text of the model's record (its own series decides).
    std::optional<QString> Controller() const;

    // The working values a page starts from: a1, a2, Stroke and V of the
    // record, the start point at Stroke × StartPointModulus, the model's
    // preset pushing speed.
    TWorkingValues InitialWorkingValues(const TConditionJudge& record) const;
    // The one start point offered in the start point list: Stroke × StartSelectModulus.
    double StartPointChoice(const TConditionJudge& record) const;
    // The record the calculate button judges: Stroke, V, a1 and a2 replaced by
    // the working values, every other field as given.
    static TConditionJudge WorkingRecord(const TConditionJudge& record, const TWorkingValues& working);

    // Which rows apply and on which line, from Series, Use, Guide and Mounting.
    static std::array<TResultRow, 9> RowLayout(const TConditionJudge& record);

    // Units the row texts are written in (default units until set).
    void SetRowUnits(const TRowUnits& units);
    // A row's unit switched: value and bounds rewritten, load factor and
    // verdict kept.
    void SetRowUnit(int row, const TRowUnit& unit);

    // Clears rows and times, then works out the nine rows from the record and
    // the model's record, and the input limits. When the model query finds no
    // record the values are there but no bound, load factor or verdict (and no
    // limits). When a statement fails (the model query, a curve lookup) the
    // rows stay empty, without any value or verdict, and QueryFailure() names it.
    void FillResultRows(const TConditionJudge& record);

    // Transfer (pushing false) or pushing move from the working values; a
    // transfer adds the model's resting time (0 when it cannot be read).
    const TMotionOutcome& CalcMotionTimes(const TWorkingValues& working, bool pushing);

    // The calculate button: clears everything, judges WorkingRecord with the
    // engine, fills the rows on code 0, then works out the times whatever the
    // code, except after a failed statement, which ends it all. The record
    // given is never changed.
    TRecalculation Recalculate(const TConditionJudge& record, const TWorkingValues& working, bool pushing);

    // A working value or the application choice changed: rows, limits and
    // times are no longer valid.
    void Clear();

    const std::array<TResultRow, 9>& Rows() const { return m_rows; }
    const TResultRow& Row(int row) const { return m_rows[std::size_t(row - 1)]; }
    // Set after FillResultRows found the model.
    const std::optional<TInputLimits>& Limits() const { return m_limits; }
    // Empty until CalcMotionTimes ran since the last clear.
    const std::optional<TMotionOutcome>& Motion() const { return m_motion; }
    // The statement that failed in the last FillResultRows or Recalculate,
    // ": " and the reason; empty when none did.
    const QString& QueryFailure() const { return m_queryFailure; }
    // Check mode only: OK when every applying row was judged OK, NG otherwise
    // (OverallVerdict); None in selection mode and while no row is judged.
    TVerdict Overall() const;

  private:
    double RestingTime();

    TEngineContext& m_ctx;
    TResultOptions m_options;
    TResultJudge m_judge;
    QString m_modelNo;
    DataTable m_record;
    TRowUnits m_units{};
    std::array<TResultRow, 9> m_rows;
    std::optional<TInputLimits> m_limits;
    std::optional<TMotionOutcome> m_motion;
    QString m_queryFailure;
};

} // namespace sizing
