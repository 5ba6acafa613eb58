#pragma once

#include "gui/core/Theme.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPixmap;
class QToolButton;

namespace sizing {
struct TActuatorDeviceTexts;
}

namespace gui {

class TPanel;

// The middle card of the result page (PnlMiddle): the chosen mounting, the
// devices of the model (actuator, controller with sbChange, setting
// software, teaching box) and its catalogue specifications.
class TDeviceCard : public TCard {
    Q_OBJECT
  public:
    explicit TDeviceCard(QWidget* parent = nullptr);

    void SetHeading(const QString& caption);
    void SetMounting(const QPixmap& picture, const QString& text);
    // Two-line captions: a second line a language leaves empty is hidden.
    void AlignTwoLineLabels();
    // The drive line; a slider shows none.
    void SetDriveVisible(bool visible);
    // The devices and specifications of the model (sizing::ActuatorDeviceTexts).
    void Fill(const sizing::TActuatorDeviceTexts& texts);
    void Clear();
    QString Controller() const;

  Q_SIGNALS:
    void changeClicked();

  private:
    TPanel* m_panChrst = nullptr;
    QLabel* m_imgMs = nullptr;
    QLabel* m_lblMs = nullptr;
    QLineEdit* m_retModelNo = nullptr;
    QLineEdit* m_retController = nullptr;
    QToolButton* m_sbChange = nullptr;
    QLineEdit* m_retSoftware = nullptr;
    QLineEdit* m_retTeachingBox = nullptr;
    QLineEdit* m_retPowerRated = nullptr;
    QLineEdit* m_retPowerStandBy = nullptr;
    QLineEdit* m_retPowerInstantaneous = nullptr;
    QLabel* m_lblPowerStandBy2 = nullptr;
    QLabel* m_lblPowerInstantaneous2 = nullptr;
    QLineEdit* m_retGuide = nullptr;
    QWidget* m_pnlSpecificationsMiddle = nullptr;
    QLineEdit* m_retDrive = nullptr;
    QLineEdit* m_retFeedScrewLead = nullptr;
    QLineEdit* m_retRepeatability = nullptr;
    QLineEdit* m_retTemperature = nullptr;
    QLineEdit* m_retHumidity = nullptr;
    QLineEdit* m_retMMainBody = nullptr;
};

} // namespace gui
