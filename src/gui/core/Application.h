#pragma once

#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/core/ContextLoader.h"

#include <QObject>
#include <QString>
#include <expected>
#include <memory>

namespace gui {

// The work modes of the main window. Rotary modes exist in the numbering but are
// not offered.
enum TWorkMode {
    wmActuatorSelect = 0,
    wmRotarySelect = 1,
    wmGurippaSelect = 2,
    wmActuatorCalculat = 3,
    wmRotaryCalculat = 4,
    wmGurippaCalculat = 5,
};

// The application object: made once at start-up, it owns the database module
// and the application context for the life of the program, and holds the work
// mode and the condition texts the screens hand on to each other. The main
// window, the work flows and the screens get it by reference; nothing reaches
// it through a global.
//
// The database and context arrive after the object is made (the start-up opens
// them on a thread of their own while the main window is built): until then
// Loaded() is false and Base() must not be called.
class TApplication : public QObject {
    Q_OBJECT
  public:
    TApplication();
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Takes over an opened database module and context; the context becomes the
    // process's one context (sizing::BaseClass) while this object lives.
    void Attach(sizing::TLoadedContext loaded);
    // Opens the database and context of the program folder itself.
    std::expected<void, QString> Open();
    // An object opened on the program folder, or why it could not be.
    static std::expected<std::unique_ptr<TApplication>, QString> Opened();

    bool Loaded() const { return m_base != nullptr; }
    sizing::TBaseClass& Base() const { return *m_base; }
    sizing::TDM& DM() const { return *m_dm; }

    int WorkMode() const { return m_workMode; }
    void SetWorkMode(int mode);
    bool CheckMode() const { return m_workMode == wmActuatorCalculat || m_workMode == wmGurippaCalculat; }

    // The display texts of the actuator conditions as the condition screen
    // showed them: the result page and the report print them.
    sizing::TActuatorConditionStr& ActuatorTexts() { return m_actuatorTexts; }
    const sizing::TActuatorConditionStr& ActuatorTexts() const { return m_actuatorTexts; }

    // The help topic that F1 and the help buttons open.
    void SetHelpTopic(const QString& topic);

  Q_SIGNALS:
    void WorkModeChanged(int mode);

  private:
    std::unique_ptr<sizing::TDM> m_dm;
    std::unique_ptr<sizing::TBaseClass> m_base;
    int m_workMode = wmActuatorSelect;
    sizing::TActuatorConditionStr m_actuatorTexts;
};

// Qt's own texts (the file dialog, the print preview, standard buttons) in the
// language, from the Qt translations installed on the system; English, or a
// language without them there, leaves Qt's English. Called with the context's
// language at start and after every change.
void UseQtTexts(const QString& language);

} // namespace gui
