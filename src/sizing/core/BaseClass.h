#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/core/DataTable.h"

#include <QStringList>
#include <array>
#include <expected>
#include <functional>
#include <memory>

namespace sizing {

class TDM;
class TXMLLan;
class TUnitManage;
class TCurveReader;
class TActuatorCatalogue;

// The application context: the settings of System.ini, the language reader,
// the unit manager and the shared query result. One exists per process, made
// by the main window before anything is translated; BaseClass() reaches it.
class TBaseClass {
  public:
    // Reads the settings and opens the language file (the unit tables load at
    // their first use).
    // A language file that cannot be used (missing, not well-formed, lacking a
    // message key the program needs) is a reason to give up the start.
    static std::expected<std::unique_ptr<TBaseClass>, QString> Create(TDM& dm);
    ~TBaseClass();

    TXMLLan& Lan() { return *m_lan; }
    const TXMLLan& Lan() const { return *m_lan; }
    // Loaded at the first use: the unit tables are not needed before a screen
    // with unit fields opens, and loading them is a measurable part of a start.
    TUnitManage& UnitManage();
    TDM& DM() { return m_dm; }

    QString HelpTopic;
    DataTable QueryResult;
    QString Language;
    QString DefaultLanguage = "English";
    quint8 TestDataVisible = 0;
    QString Version;
    // Chinese, English, German, Italian, Japanese, Korean, French, Portuguese, Spanish, Russian.
    std::array<bool, 10> LanguageEnabled{};
    int AreaProduct = 0;
    int DefaultSchemeID = 0;
    bool UnitFreedom = true;
    // The current actuator conditions, filled by the condition screen.
    TConditionJudge ConditionJudge;

    // What the actuator engines work with, on this context's database,
    // QueryResult and diagnostic window.
    TEngineContext Engine();
    TCurveReader& Curves() { return *m_curves; }

    // Runs one statement into QueryResult. Any failure gives false and a closed
    // QueryResult; nothing is shown.
    bool ExecuteQuery(const QString& sql);

    // Motor type names and the message box button captions, from the language file.
    void LoadTranslatedNames();
    int MotorTypeIndex(const QString& name) const;

    // Hands trace lines to the diagnostic window while TESTDATAVISIBLE is 0.
    void ShowTrace(const QStringList& lines) const;
    void SetTraceSink(std::function<void(const QStringList&)> sink) { m_traceSink = std::move(sink); }

    // The language file of a language name in the program folder.
    static QString LanguageFilePath(const QString& language);

  private:
    explicit TBaseClass(TDM& dm);
    void ReadSettings();

    TDM& m_dm;
    std::unique_ptr<TXMLLan> m_lan;
    std::unique_ptr<TUnitManage> m_unitManage;
    std::unique_ptr<TCurveReader> m_curves;
    std::unique_ptr<TActuatorCatalogue> m_catalogue;
    std::function<void(const QStringList&)> m_traceSink;
};

// The one context of the process (null before the main window made it).
TBaseClass* BaseClass();
void SetBaseClass(TBaseClass* base);

// Process-wide values kept beside the context.
const std::array<QString, 3>& MotorTypeNames();
const QString& DialogButtonCaptions();
double StartPointModulus();
double StartSelectModulus();

// The n-th field (from 1) of text split at sep, after trimming the text and
// appending one separator; out of range gives an empty text.
QString GetListField(const QString& text, const QString& sep, int n);

// Languages in the order of LanguageEnabled.
extern const std::array<const char*, 10> LanguageEnabledOrder;

} // namespace sizing
