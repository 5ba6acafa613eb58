#pragma once

#include "sizing/result/MotionTimes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>
#include <functional>

class QWidget;

namespace gui {

// The speed/position chart of the result page: speed over time against the
// left axis, position against the right. Made by the output module.
class TTimeChart {
  public:
    virtual ~TTimeChart() = default;

    // The chart's widget; it belongs to the parent it was made in.
    virtual QWidget* View() = 0;
    virtual void ShowCurves(const QVector<QPointF>& speed, const QVector<QPointF>& position,
                            const sizing::TAxis& left, const sizing::TAxis& right,
                            const sizing::TAxis& bottom) = 0;
    virtual void Clear() = 0;
    // side: Qt::AlignLeft, Qt::AlignRight or Qt::AlignBottom.
    virtual QString AxisTitle(Qt::Alignment side) const = 0;
    virtual void SetAxisTitle(Qt::Alignment side, const QString& title) = 0;
    // Passes the chart's title font and axis title fonts through adjust.
    virtual void AdjustFonts(const std::function<QFont(const QFont&)>& adjust) = 0;
};

struct TTimeChartStyle {
    QColor speed;
    QColor position;
    QColor ink; // the time axis
};

// Charts and printing live in a library of their own beside the program
// (libvoxa_output.so), loaded the first time one is needed: the libraries they
// use would otherwise be loaded, and cost time, at every start.
class TOutputModule {
  public:
    virtual ~TOutputModule() = default;

    // A new chart named objectName in parent.
    virtual TTimeChart* CreateTimeChart(QWidget* parent, const QString& objectName,
                                        const TTimeChartStyle& style) = 0;
    // Asks for a printer and prints one picture per page, each fitted to the
    // page width and height and centred across. False when nothing was printed.
    virtual bool PrintPictures(const QVector<QImage>& pictures, QWidget* parent) = 0;
};

// The output module, loaded at the first call (or already linked in). Null when
// it cannot be loaded; why then says which file and why.
TOutputModule* OutputModule(QString* why = nullptr);
// Loads the module from file (not cached); null and the reason when it cannot.
TOutputModule* LoadOutputModule(const QString& file, QString* why);

// The name of the module's entry point: extern "C" TOutputModule* (void).
inline constexpr char OutputModuleEntry[] = "korimo_output_module";
inline constexpr char OutputModuleFile[] = "libvoxa_output.so";

} // namespace gui

#define KORIMO_TIME_CHART_IID "com.korimo.VOXA.TimeChart/1"
Q_DECLARE_INTERFACE(gui::TTimeChart, KORIMO_TIME_CHART_IID)
