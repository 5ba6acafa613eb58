/*
 * Builds the card showing the chosen devices and their specifications. It stacks a heading panel,
 * the mounting picture with its caption, four device fields with their labels above them, and two
 * grids of specification rows with units, with a guide row and a drive panel between the grids.
 * Fill copies each text of a device record into its field and Clear empties those fields; the
 * heading, picture and mounting caption are set separately through SetHeading and SetMounting. The
 * button beside the controller passes its click on through changeClicked, and Controller reads the
 * controller field back.
 */
#include "gui/result/DeviceCard.h"

#include "sizing/report/ActuatorReport.h"

#include "gui/core/Panel.h"
#include "gui/core/Theme.h"
#include "gui/result/FitPicture.h"
#include "gui/result/ResultFields.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace gui {

TDeviceCard::TDeviceCard(QWidget* parent) : TCard(parent)
{
    setObjectName("PnlMiddle");
    setMinimumWidth(220);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(2);

    m_panChrst = MakeHeadingPanel(this, "panChrst", "");
    v->addWidget(m_panChrst);

    m_imgMs = new TFitPicture(this);
    m_imgMs->setObjectName("ImgMs");
    m_imgMs->setMinimumHeight(60);
    m_imgMs->setMaximumHeight(130);
    // Stretch 1 lets the picture take spare height, within its limits of 60 to 130 pixels.
    v->addWidget(m_imgMs, 1);
    m_lblMs = MakeLabel(this, "LblMs", "", 12, false, MutedColour);
    m_lblMs->setAlignment(Qt::AlignCenter);
    m_lblMs->setWordWrap(true);
    v->addWidget(m_lblMs);

    // The devices: label above its field, as model numbers are long.
    const auto device = [&](const char* labelName, const char* caption, const char* fieldName) {
        v->addWidget(MakeLabel(this, labelName, QString::fromLatin1(caption), 11, false, MutedColour));
        return MakeResultField(this, QString::fromLatin1(fieldName));
    };
    m_retModelNo = device("LblModel_No", "Actuator", "RetModel_No");
    v->addWidget(m_retModelNo);
    m_retController = device("LblController", "Controller", "RetController");
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(m_retController, 1);
        m_sbChange = new QToolButton(this);
        m_sbChange->setObjectName("sbChange");
        m_sbChange->setText("...");
        // The button takes the result field's height so it lines up with the controller field.
        m_sbChange->setFixedSize(28, ResultFieldHeight);
        row->addWidget(m_sbChange);
        v->addLayout(row);
        connect(m_sbChange, &QToolButton::clicked, this, &TDeviceCard::changeClicked);
    }
    m_retSoftware = device("LblSoftware", "Setting software", "RetSoftware");
    v->addWidget(m_retSoftware);
    m_retTeachingBox = device("LblTeaching_box", "Teaching box", "RetTeaching_box");
    v->addWidget(m_retTeachingBox);

    v->addSpacing(4);
    v->addWidget(MakeCardTitle(this, "LblSpecifications", "Specifications"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Column 0 holds the captions and takes all spare width, so the fields and unit labels stay
    // packed on the right in every row.
    grid->setColumnStretch(0, 1);
    int line = 0;
    // Builds one specification row: the caption in column 0, a right-aligned field in column 1 and
    // a 30-pixel unit label in column 2; the field is returned for filling.
    const auto dataLine = [](QWidget* owner, QGridLayout* g, int row, const char* labelName,
                             const char* caption, const char* fieldName, const char* unitName,
                             const char* unit) {
        QLabel* l = MakeLabel(owner, labelName, QString::fromLatin1(caption));
        KeepWrappedTextWhole(l);
        QLineEdit* f = MakeResultField(owner, QString::fromLatin1(fieldName), 58);
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* u = MakeLabel(owner, unitName, QString::fromLatin1(unit), 11, false, MutedColour);
        u->setFixedWidth(30);
        g->addWidget(l, row, 0);
        g->addWidget(f, row, 1);
        g->addWidget(u, row, 2);
        return f;
    };
    // Builds a row with dataLine, then lifts its caption out of column 0 and stacks it with a
    // second caption label in a vertical box in the same cell. A long caption thus runs over two
    // lines while the field and unit stay in the row; the second label is handed back through
    // second, and the unit is always W.
    const auto twoLineData = [&](const char* name1, const char* caption1, const char* name2,
                                 const char* caption2, const char* fieldName, const char* unitName,
                                 QLabel*& second) {
        QLineEdit* f = dataLine(this, grid, line, name1, caption1, fieldName, unitName, "W");
        // The caption dataLine just placed is the widget in column 0 of this row.
        QLayoutItem* item = grid->itemAtPosition(line, 0);
        QWidget* first = item ? item->widget() : nullptr;
        grid->removeWidget(first);
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        box->addWidget(first);
        second = MakeLabel(this, name2, QString::fromLatin1(caption2));
        box->addWidget(second);
        grid->addLayout(box, line, 0);
        // dataLine was given the row without advancing the counter, so the counter moves on here.
        ++line;
        return f;
    };
    // line++ uses the current row and moves the counter to the next row for the following call.
    m_retPowerRated = dataLine(this, grid, line++, "LblPower_rated", "Rated power", "RetPower_rated",
                               "LblPower_ratedUnit", "W");
    // The stand-by row's second caption starts empty, which AlignTwoLineLabels hides.
    m_retPowerStandBy = twoLineData("LblPower_stand_by1", "Stand-by power", "LblPower_stand_by2", "",
                                    "RetPower_stand_by", "LblPower_stand_byUnit", m_lblPowerStandBy2);
    m_retPowerInstantaneous =
        twoLineData("LblPower_instantaneous1", "Max. instantaneous", "LblPower_instantaneous2", "power",
                    "RetPower_instantaneous", "LblPower_instantaneousUnit", m_lblPowerInstantaneous2);
    // Guide and drive are names: the field takes the rest of the line.
    const auto nameLine = [](QWidget* owner, QBoxLayout* box, const char* labelName, const char* caption,
                             const char* fieldName) {
        box->setSpacing(4);
        box->addWidget(MakeLabel(owner, labelName, QString::fromLatin1(caption)));
        QLineEdit* f = MakeResultField(owner, QString::fromLatin1(fieldName));
        f->setMinimumWidth(92);
        box->addWidget(f, 1);
        return f;
    };
    auto* guideLine = new QHBoxLayout;
    m_retGuide = nameLine(this, guideLine, "LblGuide", "Guide", "RetGuide");
    // The guide row spans all three grid columns.
    grid->addLayout(guideLine, line++, 0, 1, 3);
    v->addLayout(grid);

    // The drive row sits in its own panel between the two grids, so SetDriveVisible hides its
    // caption and field together.
    m_pnlSpecificationsMiddle = new QWidget(this);
    m_pnlSpecificationsMiddle->setObjectName("PnlSpecifications_middle");
    auto* mg = new QHBoxLayout(m_pnlSpecificationsMiddle);
    mg->setContentsMargins(0, 0, 0, 0);
    m_retDrive = nameLine(m_pnlSpecificationsMiddle, mg, "LblDrive", "Drive", "RetDrive");
    v->addWidget(m_pnlSpecificationsMiddle);

    auto* rest = new QGridLayout;
    rest->setHorizontalSpacing(4);
    rest->setVerticalSpacing(2);
    rest->setColumnStretch(0, 1);
    // The second grid numbers its rows from 0 again.
    line = 0;
    m_retFeedScrewLead = dataLine(this, rest, line++, "LblFeed_screw_lead", "Screw lead",
                                  "RetFeed_screw_lead", "LblFeed_screw_leadUnit", "mm");
    m_retRepeatability = dataLine(this, rest, line++, "LblRepeatability", "Repeatability", "RetRepeatability",
                                  "LblRepeatabilityUnit", "mm");
    m_retTemperature = dataLine(this, rest, line++, "LblTemperature", "Operating temperature",
                                "RetTemperature", "LblTemperatureUnit", "degC");
    m_retHumidity = dataLine(this, rest, line++, "LblHumidity", "Operating humidity", "RetHumidity",
                             "LblHumidityUnit", "%");
    m_retMMainBody = dataLine(this, rest, line++, "Lblm_Main_body", "Body mass", "Retm_Main_body",
                              "Lblm_Main_bodyUnit", "kg");
    v->addLayout(rest);
    v->addStretch(0);
}

void TDeviceCard::SetHeading(const QString& caption)
{
    m_panChrst->setCaption(caption);
}

void TDeviceCard::SetMounting(const QPixmap& picture, const QString& text)
{
    m_imgMs->setPixmap(picture);
    m_lblMs->setText(text);
}

void TDeviceCard::AlignTwoLineLabels()
{
    // A second caption that is blank after trimming is hidden so it takes no height; one with text
    // is shown, whatever its state was before.
    for (QLabel* second : {m_lblPowerStandBy2, m_lblPowerInstantaneous2})
        second->setVisible(!second->text().trimmed().isEmpty());
}

void TDeviceCard::SetDriveVisible(bool visible)
{
    m_pnlSpecificationsMiddle->setVisible(visible);
}

void TDeviceCard::Fill(const sizing::TActuatorDeviceTexts& d)
{
    // The texts go in unchanged; no number formatting happens here.
    SetFieldText(m_retModelNo, d.ModelNo);
    SetFieldText(m_retController, d.Controller);
    SetFieldText(m_retSoftware, d.Software);
    SetFieldText(m_retTeachingBox, d.TeachingBox);
    SetFieldText(m_retPowerRated, d.PowerRated);
    SetFieldText(m_retPowerStandBy, d.PowerStandBy);
    SetFieldText(m_retPowerInstantaneous, d.PowerInstantaneous);
    SetFieldText(m_retGuide, d.Guide);
    SetFieldText(m_retDrive, d.Drive);
    SetFieldText(m_retFeedScrewLead, d.FeedScrewLead);
    SetFieldText(m_retRepeatability, d.Repeatability);
    SetFieldText(m_retTemperature, d.Temperature);
    SetFieldText(m_retHumidity, d.Humidity);
    SetFieldText(m_retMMainBody, d.MainBodyMass);
}

void TDeviceCard::Clear()
{
    // Only the fourteen result fields are cleared; the heading, picture, mounting caption and the
    // two second captions keep their content.
    for (QLineEdit* f :
         {m_retModelNo, m_retController, m_retSoftware, m_retTeachingBox, m_retPowerRated, m_retPowerStandBy,
          m_retPowerInstantaneous, m_retGuide, m_retDrive, m_retFeedScrewLead, m_retRepeatability,
          m_retTemperature, m_retHumidity, m_retMMainBody})
        f->clear();
}

QString TDeviceCard::Controller() const
{
    // Returns the field's current text, which is empty after Clear.
    return m_retController->text();
}

} // namespace gui
