/*
 * Owns the database module and the context for the program's life and installs the context as the
 * process-wide base class. Attach and Open replace a loaded context, clearing the global pointer
 * first so that it never points at a destroyed object. SetWorkMode and UseQtTexts keep the work
 * mode and Qt's own texts current.
 */
#include "gui/core/Application.h"

#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace gui {

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    // The global is cleared only while it still points at this object's context; one set elsewhere
    // is left alone.
    if (m_base && sizing::BaseClass() == m_base.get()) sizing::SetBaseClass(nullptr);
    // The context refers to the database module: it goes first.
    m_base.reset();
    m_dm.reset();
}

void TApplication::Attach(sizing::TLoadedContext loaded)
{
    if (m_base && sizing::BaseClass() == m_base.get()) sizing::SetBaseClass(nullptr);
    m_base.reset();
    // The old context was dropped above, so it is gone before the old database module is replaced
    // here.
    m_dm = std::move(loaded.dm);
    m_base = std::move(loaded.base);
    if (m_base) {
        sizing::SetBaseClass(m_base.get());
        UseQtTexts(m_base->Language);
    }
}

std::expected<void, QString> TApplication::Open()
{
    auto loaded = sizing::LoadContext();
    if (!loaded) return std::unexpected(loaded.error());
    Attach(std::move(*loaded));
    return {};
}

std::expected<std::unique_ptr<TApplication>, QString> TApplication::Opened()
{
    auto app = std::make_unique<TApplication>();
    if (auto r = app->Open(); !r) return std::unexpected(r.error());
    return app;
}

void TApplication::SetWorkMode(int mode)
{
    // Values outside the numbering, and the current mode, are ignored, so WorkModeChanged fires
    // only on a real change.
    if (mode < wmActuatorSelect || mode > wmGurippaCalculat || mode == m_workMode) return;
    m_workMode = mode;
    Q_EMIT WorkModeChanged(mode);
}

void TApplication::SetHelpTopic(const QString& topic)
{
    if (m_base) m_base->HelpTopic = topic;
}

void UseQtTexts(const QString& language)
{
    static const QHash<QString, QString> qtNames{
        {"Japanese", "ja"}, {"Chinese", "zh_CN"},    {"Korean", "ko"},
        {"Spanish", "es"},  {"French", "fr"},        {"German", "de"},
        {"Italian", "it"},  {"Portuguese", "pt_BR"}, {"Russian", "ru"}};
    static std::unique_ptr<QTranslator> installed;
    static QString installedFor;
    // The same language again does nothing; otherwise the previous translator is removed first, so
    // an unmapped language leaves Qt's English.
    if (!QCoreApplication::instance() || language == installedFor) return;
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    installedFor = language;
    const QString name = qtNames.value(language);
    if (name.isEmpty()) return;
    auto translator = std::make_unique<QTranslator>();
    // If the file does not load, nothing is installed, yet installedFor keeps the language, so it
    // is not retried.
    if (!translator->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}

} // namespace gui
