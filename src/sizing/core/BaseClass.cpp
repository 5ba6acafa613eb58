/*
 * Keeps the one application context and a few process-wide values beside it, and builds that
 * context. Create reads the System settings, opens the language file and checks its message keys,
 * and only then makes the curve reader and the catalogue, so Engine and Curves need a context that
 * Create returned. ReadSettings also overwrites the two modulus values, so they always hold what
 * the most recently created context read. LoadTranslatedNames fills the motor type names and the
 * button captions from the language file and needs m_lan, so it runs after Create.
 */
#include "sizing/core/BaseClass.h"

#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/Curves.h"
#include "sizing/core/DM.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"

namespace sizing {

namespace {
// Set only through SetBaseClass; the destructor of the context it points to sets it back to null.
TBaseClass* theBase = nullptr;
std::array<QString, 3> motorTypeNames;
QString dialogButtonCaptions;
// Defaults that stay in force until ReadSettings copies the values read by ReadResultSettings.
double startPointModulus = 0.8;
double startSelectModulus = 0.6;
} // namespace

const std::array<const char*, 10> LanguageEnabledOrder = {"Chinese",  "English", "German", "Italian",
                                                          "Japanese", "Korean",  "French", "Portuguese",
                                                          "Spanish",  "Russian"};

TBaseClass* BaseClass()
{
    return theBase;
}

void SetBaseClass(TBaseClass* base)
{
    theBase = base;
}

const std::array<QString, 3>& MotorTypeNames()
{
    return motorTypeNames;
}

const QString& DialogButtonCaptions()
{
    return dialogButtonCaptions;
}

double StartPointModulus()
{
    return startPointModulus;
}

double StartSelectModulus()
{
    return startSelectModulus;
}

QString GetListField(const QString& text, const QString& sep, int n)
{
    // A position below 1 or an empty separator gives an empty text before any split. For example,
    // text " a;b " with sep ";" becomes "a;b;" and splits into "a", "b" and "", so n 2 gives "b"
    // and n 3 gives an empty text.
    if (n <= 0 || sep.isEmpty()) return {};
    const QStringList parts = (text.trimmed() + sep).split(sep);
    // The appended separator leaves one empty part at the end that is no field.
    return n <= parts.size() - 1 ? parts[n - 1] : QString();
}

TBaseClass::TBaseClass(TDM& dm) : m_dm(dm) {}

TBaseClass::~TBaseClass()
{
    // Clears the global only when it points at this object, so destroying another context leaves
    // the registered one in place.
    if (theBase == this) theBase = nullptr;
}

QString TBaseClass::LanguageFilePath(const QString& language)
{
    return ProgramFile("Language/" + language + ".xml");
}

std::expected<std::unique_ptr<TBaseClass>, QString> TBaseClass::Create(TDM& dm)
{
    std::unique_ptr<TBaseClass> base(new TBaseClass(dm));
    base->QueryResult.close();
    base->ReadSettings();
    if (!base->m_lan->isLoaded()) return std::unexpected(base->m_lan->loadError());
    const QStringList missing = base->m_lan->MissingMessageKeys(RequiredMessageKeys());
    if (!missing.isEmpty())
        return std::unexpected(QStringLiteral("The language file %1 lacks the message %2.")
                                   .arg(base->m_lan->filePath(), missing.join(", ")));
    // Made only after the language checks passed; a failed Create returns before any of these
    // exist.
    base->m_curves = std::make_unique<TCurveReader>(dm);
    base->m_catalogue = std::make_unique<TActuatorCatalogue>(dm);
    return base;
}

TUnitManage& TBaseClass::UnitManage()
{
    if (!m_unitManage) m_unitManage = std::make_unique<TUnitManage>(m_dm);
    return *m_unitManage;
}

void TBaseClass::ReadSettings()
{
    const QString path = SettingsFilePath();
    const IniFile ini(path);
    const QString s = "System";
    const ResultSettings result = ReadResultSettings(path);
    AreaProduct = ini.ReadInteger(s, "AreaProduct", 0);
    DefaultLanguage = result.DefaultLanguage;
    Version = ini.ReadString(s, "Version", QString());
    // Only the low byte of the setting is kept.
    TestDataVisible = quint8(result.TestDataVisible & 0xFF);
    Language = DefaultLanguage;
    startPointModulus = result.StartPointModulus;
    startSelectModulus = result.StartSelectModulus;
    // Each language is an integer key of section System. A missing key enables every language but
    // Russian, and only the value 1 counts as enabled.
    for (size_t i = 0; i < LanguageEnabledOrder.size(); ++i) {
        const QString name = LanguageEnabledOrder[i];
        LanguageEnabled[i] = ini.ReadInteger(s, name, name == "Russian" ? 0 : 1) == 1;
    }
    UnitFreedom = ini.ReadInteger(s, "UnitFreedom", 1) == 1;
    DefaultSchemeID = result.DefaultSchemeID;
    // Opens the language file of Language, which has just been set to the default language.
    m_lan = std::make_unique<TXMLLan>(LanguageFilePath(Language));
}

bool TBaseClass::ExecuteQuery(const QString& sql)
{
    // RunCommand closes the table first and leaves it closed on any failure.
    return m_dm.RunCommand(sql, QueryResult);
}

void TBaseClass::LoadTranslatedNames()
{
    for (int i = 0; i < 3; ++i) {
        auto t = m_lan->DataText("Actuator", QString::number(i), "MotorType");
        // A language file without the text leaves that name empty.
        motorTypeNames[size_t(i)] = t ? *t : QString();
    }
    QStringList captions;
    for (const char* key : {"MSGYES", "MSGNO", "MSGOK", "MSGCANCEL", "MSGSAVE", "MSGNOSAVE"})
        captions << m_lan->MessageText(key);
    // The captions are joined with ';' in the order yes, no, ok, cancel, save, no-save.
    dialogButtonCaptions = captions.join(';');
}

int TBaseClass::MotorTypeIndex(const QString& name) const
{
    // Stays -1 when no name matches. An empty name matches any entry that LoadTranslatedNames left
    // empty.
    int found = -1;
    for (int i = 0; i < 3; ++i)
        if (motorTypeNames[size_t(i)] == name) found = i; // the last match wins
    return found;
}

TEngineContext TBaseClass::Engine()
{
    // The catalogue goes in as a plain pointer; this context keeps owning it.
    return TEngineContext{m_dm, QueryResult, *m_curves, m_traceSink, {}, m_catalogue.get()};
}

void TBaseClass::ShowTrace(const QStringList& lines) const
{
    // Lines go out only while TestDataVisible is 0 and a sink is set; any other value drops them.
    if (TestDataVisible != 0 || !m_traceSink) return;
    m_traceSink(lines);
}

} // namespace sizing
