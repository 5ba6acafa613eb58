/*
 * Builds one fixed print-parameter record for report rendering tests and returns it by value, so
 * each call gives a fresh record that a test may alter without touching any other.
 */
#pragma once

#include "sizing/report/PrintPara.h"

namespace testsupport {

// A full actuator report record: 14 inputs, six motion records of a push
// (start point with a second name line), five times, ten specifications (two
// with second name lines) and five result rows. Every text is distinct, so a
// test can find each one on the page.
inline sizing::TPrintPara SampleReport()
{
    sizing::TPrintPara p;
    p.Title = "Actuator Sizing";
    p.Caption = "Press line 4";
    p.User = "Maren Holt";
    p.Date = "2026-12-13";
    // The remarks are two lines joined by CRLF, so a test can check how a renderer splits lines.
    p.Remarks = "Checked against the supplier sheet.\r\nSecond line of remarks.";
    p.CaptionLabel = "Title";
    p.UserLabel = "User";
    p.DateLabel = "Date";
    p.RemarksLabel = "Remarks";
    p.ModeText = "Check result";
    p.InputTitle = "Input conditions";
    p.PropertyTitle = "System characteristics";
    p.RateTitle = "Load factors";
    p.SpecTitle = "Specifications";
    p.Device = {"Device",       "Model number", "Actuator", "Controller", "Software",
                "Teaching box", "KRV-40-S-200", "KRC-1",    "KRSoft 3",   "KRT-2"};
    const char* inputs[] = {"Type",         "Application",   "Guide",    "Mounting",   "Stroke",
                            "Temperature",  "Pushing force", "Jig mass", "Duty ratio", "Speed",
                            "Acceleration", "Deceleration",  "Voltage",  "Motor type"};
    // This gives 14 rows whose values run from in0 to in13, so a test can find input i by its
    // value text. The second and fourth fields of each row are empty.
    for (int i = 0; i < 14; ++i)
        p.Inputs.append({inputs[i], QString(), QStringLiteral("in%1").arg(i), QString()});
    // Only the Start record has a non-empty second field ("point"), which is the one second name
    // line among the six motion records.
    p.Motion = {{"Accel", "", "3000", "mm/s2"},  {"Decel", "", "2500", "mm/s2"},
                {"Travel", "", "200", "mm"},     {"Velocity", "", "400", "mm/s"},
                {"Start", "point", "180", "mm"}, {"Push speed", "", "20", "mm/s"}};
    // The Total value is the sum of the four times: 0.13 + 0.37 + 0.16 + 1.02 = 1.68. There is no
    // t4 row.
    p.Times = {{"t1", "0.13", "", "", "s", ""},
               {"t2", "0.37", "", "", "s", ""},
               {"t3", "0.16", "", "", "s", ""},
               {"t5", "1.02", "", "", "s", ""},
               {"Total", "1.68", "", "", "s", ""}};
    // Only Stand-by and Peak carry a second name field ("power").
    p.Specs = {{"Rated power", "", "100W", ""},      {"Stand-by", "power", "5W", ""},
               {"Peak", "power", "300W", ""},        {"Guide kind", "", "Ball", ""},
               {"Drive kind", "", "Screw", ""},      {"Lead", "", "10mm", ""},
               {"Repeatability", "", "0.02mm", ""},  {"Operating range", "", "0-40degC", ""},
               {"Humidity range", "", "35-80%", ""}, {"Body mass", "", "2.4kg", ""}};
    p.ResultHeads = {"Item", "Value", "Allowed", "Rate", "Unit"};
    // Row r gets the texts rowR, vR and aR, a rate of 10*(r+1) percent, unit N and OK. For
    // example, r = 4 gives row4, v4, a4, 50%, N and OK.
    for (int r = 0; r < 5; ++r)
        p.Results.append({QStringLiteral("row%1").arg(r), QStringLiteral("v%1").arg(r),
                          QStringLiteral("a%1").arg(r), QStringLiteral("%1%").arg(10 * (r + 1)), "N", "OK"});
    p.Verdict = "Suitable";
    return p;
}

} // namespace testsupport
