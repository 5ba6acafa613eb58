#pragma once

#include "sizing/result/MotionTimes.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <expected>

namespace cli {

// --name value pairs after the sub-command; every option must be known and given once.
std::expected<QHash<QString, QString>, QString> namedOptions(const QStringList& args,
                                                             const QStringList& known);

// The option as a finite number (C locale); a missing required option, a
// text that is no number and NaN or infinity are refused naming the option.
std::expected<double, QString> number(const QHash<QString, QString>& opts, const QString& name,
                                      bool required = true, double def = 0);

// {"T1","T2","T3","T5","T","speed":[[t,v],…],"position":[[t,x],…],
//  "axes":{"left":[max,inc],"right":[max,inc],"bottom":[max,inc]}}
QJsonObject motionJson(const sizing::TMotionResult& m);

} // namespace cli
