/*
 * Builds the actuator result page from its cards and runs its show and recalculation sequences
 * against a sizing::TResultModel. The constructor lays out the title, the missing-model banner and
 * three cards, translates them and collects the savable controls. FormShow makes a fresh engine
 * context and model for m_modelNo and, when the model opens, fills conditions, devices, rows,
 * motion times and chart in that order. Editing a working value clears the shown results and
 * enables Calculate; SBCalculateClick reopens the model, checks the inputs, recalculates and
 * refreshes rows, limits, motion and verdicts. Print, Return, Cancel and Save pass control to the
 * print dialog or the navigation object.
 */
#include "gui/result/FrmResult.h"
#include "gui/core/OutputModule.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/report/FrmPrint.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/report/ActuatorReport.h"

#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmStyleImg.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Theme.h"
#include "gui/core/TranslateForm.h"
#include "gui/core/WorkHost.h"
#include "gui/locale/FormState.h"
#include "gui/result/ConditionBlock.h"
#include "gui/result/DeviceCard.h"
#include "gui/result/FrmModelChange.h"
#include "gui/result/MotionPanel.h"
#include "gui/result/ResultNavigation.h"
#include "gui/result/ResultRowsTable.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ConditionCase.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/result/ResultLayout.h"
#include "sizing/result/ResultUnits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace gui {

namespace {

// Thin forwards to the sizing settings, read afresh each time Options builds a result model.
double startPointModulus()
{
    return sizing::StartPointModulus();
}

double startSelectModulus()
{
    return sizing::StartSelectModulus();
}

} // namespace

// Everything the page reads from the application goes through these few
// members: the work mode, the context with its settings and language, and the
// condition texts of the condition screen.
int TFrmResult::workMode() const
{
    return m_app.WorkMode();
}

bool TFrmResult::checkMode() const
{
    // Only wmActuatorCalculat counts as check mode; every other work mode is shown as a selection.
    return m_app.WorkMode() == wmActuatorCalculat;
}

sizing::TBaseClass* TFrmResult::context() const
{
    return &m_app.Base();
}

const sizing::TActuatorConditionStr& TFrmResult::conditionTexts() const
{
    return m_app.ActuatorTexts();
}

QString TFrmResult::messageText(const QString& key) const
{
    return m_app.Base().Lan().MessageText(key);
}

QString TFrmResult::dimensionlessUnitName() const
{
    return sizing::DimensionlessUnitName(&m_app.Base().Lan());
}

TFrmResult::TFrmResult(TApplication& app, TWorkHost& host, TResultNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_app(app), m_host(host), m_navigation(navigation)
{
    setObjectName(QStringLiteral("FrmResult"));
    setAutoFillBackground(true);
    SetColour(this, QPalette::Window, ClientBackColour);
    // Controls are built before FormCreate translates them by object name, and the savable list is
    // collected last so it contains every child built here.
    BuildControls();
    FormCreate();
    m_savable = CollectSavableControls(this);
}

TFrmResult::~TFrmResult() = default;

// --- building ---------------------------------------------------------------

void TFrmResult::BuildControls()
{
    // Top to bottom: the title bar, the hidden missing-model banner, then the row of three cards
    // that takes all remaining height.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    m_pnlTitle = new TPanel(this);
    m_pnlTitle->setObjectName("PnlTitle");
    m_pnlTitle->setFixedHeight(28);
    m_pnlTitle->setAutoFillBackground(true);
    SetColour(m_pnlTitle, QPalette::Window, SlateColour);
    SetColour(m_pnlTitle, QPalette::WindowText, Qt::white);
    SetPixelFont(m_pnlTitle, 14, true);
    outer->addWidget(m_pnlTitle);
    // Labels that only carry the titles of the two modes.
    const auto hidden = [this](const char* name, const char* text) {
        QLabel* l = MakeLabel(this, name, QString::fromLatin1(text));
        l->hide();
        return l;
    };
    // They are never shown; translation fills their texts, and FormCreate copies whichever one
    // suits the work mode into the title and the device heading.
    m_pnlTitle1 = hidden("PnlTitle1", "Electric actuator selection result");
    m_pnlTitle2 = hidden("PnlTitle2", "Electric actuator check result");
    m_panChrst1 = hidden("panChrst1", "Selected model");
    m_panChrst2 = hidden("panChrst2", "Checked model");

    m_lblModelMissing = MakeLabel(this, "LblModelMissing", "The model is not in the product database.", 13,
                                  true, QColor(190, 20, 20));
    m_lblModelMissing->setWordWrap(true);
    m_lblModelMissing->setAutoFillBackground(true);
    SetColour(m_lblModelMissing, QPalette::Window, QColor(253, 236, 236));
    m_lblModelMissing->setContentsMargins(8, 4, 8, 4);
    m_lblModelMissing->hide();
    outer->addWidget(m_lblModelMissing);

    // Stretch 1 lets the card row absorb extra height, leaving the title and banner at their
    // natural sizes.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    outer->addLayout(columns, 1);

    QFrame* left = MakeCard(this, "PnlLeft");
    left->setMinimumWidth(470);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(10, 8, 10, 8);
    lv->setSpacing(5);
    m_motion = new TMotionPanel(left);
    lv->addWidget(m_motion, 1);
    m_rows = new TResultRowsTable(left);
    lv->addWidget(m_rows);
    // The stretch factors 50, 24 and 26 share spare width roughly half to the left card and a
    // quarter to each of the other two, subject to the 470 and 244 px minimum widths.
    columns->addWidget(left, 50);

    m_device = new TDeviceCard(this);
    columns->addWidget(m_device, 24);
    columns->addWidget(BuildRightColumn(this), 26);

    // The child widgets only emit signals; all result logic stays in this page's handlers.
    connect(m_motion, &TMotionPanel::calculateClicked, this, [this] { SBCalculateClick(); });
    connect(m_motion, &TMotionPanel::workingValuesChanged, this, [this] { WorkingValuesChanged(); });
    connect(m_rows, &TResultRowsTable::rowUnitSwitched, this, [this](int row) { RowUnitClick(row); });
    connect(m_rows, &TResultRowsTable::explanationClicked, this, [this](int row) { ExplanationClick(row); });
    connect(m_device, &TDeviceCard::changeClicked, this, [this] { SbChangeClick(); });
}

QWidget* TFrmResult::BuildRightColumn(QWidget* parent)
{
    QFrame* card = MakeCard(parent, "PnlRight");
    card->setMinimumWidth(244);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(4);
    m_conditions = new TConditionBlock(card);
    v->addWidget(m_conditions);
    v->addStretch(1);

    auto* silSelect = new QToolButton(card);
    silSelect->setObjectName("sbSilSelect");
    silSelect->setText("Series pictures");
    silSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    silSelect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    silSelect->setFixedHeight(24);
    SetPixelFont(silSelect, 12);
    v->addWidget(silSelect);
    connect(silSelect, &QToolButton::clicked, this, [this] { SbSilSelectClick(); });

    auto* buttons = new QGridLayout;
    buttons->setSpacing(6);
    const auto skin = [card](const char* name, const char* caption) {
        auto* b = new TSkinButton(card);
        b->setObjectName(QString::fromLatin1(name));
        b->setSkinButtonStyle(sbsBtn);
        b->setCaption(QString::fromLatin1(caption));
        b->setFixedHeight(30);
        b->setMinimumWidth(90);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        SetPixelFont(b, 12, true);
        return b;
    };
    m_skbReturn = skin("SkbReturn", "Return");
    m_skbCancel = skin("SkbCancel", "Cancel");
    m_skbPrint = skin("SkbPrint", "Print");
    m_skbSave = skin("SkbSave", "Save");
    // A page without a model has nothing to print.
    m_skbPrint->setEnabled(false);
    // Save is available only when the navigation keeps history; whether there is a model is not
    // checked here.
    m_skbSave->setEnabled(m_navigation.SavesHistory());
    connect(m_skbSave, &TSkinButton::clicked, this, [this] { m_navigation.SaveHistory(window()); });
    buttons->addWidget(m_skbPrint, 0, 0);
    buttons->addWidget(m_skbSave, 0, 1);
    buttons->addWidget(m_skbReturn, 1, 0);
    buttons->addWidget(m_skbCancel, 1, 1);
    v->addLayout(buttons);
    connect(m_skbPrint, &TSkinButton::clicked, this, [this] { SkbPrintClick(); });
    connect(m_skbReturn, &TSkinButton::clicked, this, [this] { SkbReturnClick(); });
    connect(m_skbCancel, &TSkinButton::clicked, this, [this] { SkbCancelClick(); });
    return card;
}

void TFrmResult::FormCreate()
{
    // A failed translation only logs a warning; the page keeps its design texts and is still
    // usable.
    if (auto t = TranslateForm(this, m_host.Hints()); !t) qWarning("FrmResult: %s", qPrintable(t.error()));

    sizing::TBaseClass* b = context();
    // Without a context the illustrations are loaded for English.
    m_motion->LoadIllustrations(b ? b->Language : QStringLiteral("English"));

    // Read once; the same separator goes into the model options, the device texts and the report.
    m_rangeSeparator = messageText(QStringLiteral("MSGLianJie"));
    // Sizing runs after translation, since the translated texts decide the panel and column
    // widths.
    m_rows->FitVerdictPanels();
    m_rows->FitColumns();

    const bool check = checkMode();
    // The heading and title are fixed here for the mode current at creation; FormShow does not
    // reset them.
    m_device->SetHeading((check ? m_panChrst2 : m_panChrst1)->text());
    m_pnlTitle->setCaption((check ? m_pnlTitle2 : m_pnlTitle1)->text());
}

// --- show sequence -----------------------------------------------------------

void TFrmResult::SetMounting(const QPixmap& picture, const QString& text)
{
    m_device->SetMounting(picture, text);
}

sizing::TResultOptions TFrmResult::Options() const
{
    sizing::TResultOptions o;
    o.WorkMode = workMode();
    // Without a context, test data is treated as visible (1).
    o.TestDataVisible = context() ? context()->TestDataVisible : 1;
    o.StartPointModulus = startPointModulus();
    o.StartSelectModulus = startSelectModulus();
    o.RangeSeparator = m_rangeSeparator;
    // The default locale at the moment of the call, so a later locale change applies to the next
    // model.
    o.Locale = QLocale();
    return o;
}

void TFrmResult::FormShow()
{
    sizing::TBaseClass* base = context();
    // Without a context nothing is touched, and the page keeps whatever it showed before.
    if (!base) return;
    const sizing::TConditionJudge record = base->ConditionJudge;
    const bool check = checkMode();

    m_motion->AlignTwoLineLabels();
    m_device->AlignTwoLineLabels();
    m_motion->SetUse(record.Use == 1);

    m_host.SetHelpTopic(check ? QStringLiteral("5-1-2.htm") : QStringLiteral("4-1-3.htm"));

    m_motion->BindUnits(sizing::ActuatorFamily);
    m_rows->BindUnits(sizing::ActuatorFamily, dimensionlessUnitName());
    m_conditions->BindUnits(sizing::ActuatorFamily);

    // The model of this showing; the context's engine is taken afresh, so
    // that the page never holds a context that was replaced.
    m_model.reset();
    // The old model was reset just above, so it is gone before the context it was built on is
    // replaced.
    m_ctx.emplace(base->Engine());
    m_model = std::make_unique<sizing::TResultModel>(*m_ctx, Options());
    // HasModel, printing and Calculate all depend on this flag until the next open.
    m_haveModel = m_model->Open(m_modelNo);
    if (!m_haveModel) {
        ShowNoModel();
        return;
    }
    ShowModelMissing(false);

    // Explanation buttons appear only in check mode.
    m_rows->SetExplanationsVisible(check);
    const sizing::TActuatorConditionStr& texts = conditionTexts();
    m_conditions->Layout(sizing::ConditionCase(record), record.Mounting);
    // A condition record with TypeID 2 hides the drive line on the device card.
    m_device->SetDriveVisible(record.TypeID != 2);
    m_motion->FillWorkingValues(m_model->InitialWorkingValues(record), m_model->StartPointChoice(record));
    m_conditions->Fill(record, texts);
    m_deviceTexts = sizing::ActuatorDeviceTexts(
        m_model->ModelRecord(), m_model->Controller().value_or(QString()), m_rangeSeparator, &base->Lan());
    m_device->Fill(m_deviceTexts);
    m_rows->PlaceRows(sizing::TResultModel::RowLayout(record));

    // Rows are placed first so the rows table can report its unit choices, and the model takes
    // those units before filling the rows, so values arrive in the units the buttons show.
    m_model->SetRowUnits(m_rows->RowUnits());
    m_model->FillResultRows(record);
    ShowRows();
    // A query failure is reported but does not stop the showing; the rows are displayed as far as
    // they were filled.
    if (!m_model->QueryFailure().isEmpty())
        ShowMessageBox(sizing::QueryErrorText(), sizing::QueryErrorCaption(), mkInformation, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, this);
    m_motion->ApplyLimits(m_model->Limits());
    m_motion->ShowChartPage();

    // The working values and units of a history file come back here; the
    // shown results are then worked out again for them, never taken from the file.
    const bool restored = m_navigation.RestoreResultPage(this);

    // Times are worked out only after the restore, so they use the restored working values and
    // pushing choice rather than the initial ones.
    m_model->CalcMotionTimes(WorkingValues(), Pushing());
    ReportMotionError();
    ShowMotion();

    m_motion->SetPushingPanel(record.Use == 1);
    ShowVerdictPanels();
    // Calculate starts disabled; only an edit of a working value enables it again.
    m_motion->SetCalculateEnabled(false);
    // A restored page is recalculated at once, so its rows match the restored working values.
    if (restored) SBCalculateClick();
}

// --- results -------------------------------------------------------------------

void TFrmResult::ShowRows()
{
    if (m_model)
        m_rows->ShowRows(m_model->Rows());
    else
        m_rows->ClearRows();
}

void TFrmResult::ShowMotion()
{
    // Motion is an optional outcome holding either a value or an error; have is true only with a
    // model, an outcome, and a successful one. The triple dereference reaches the outcome's value;
    // in every other case null is passed and the panel shows no times.
    const std::optional<sizing::TMotionOutcome>* motion = m_model ? &m_model->Motion() : nullptr;
    const bool have = motion && *motion && (*motion)->has_value();
    m_motion->ShowMotion(have ? &***motion : nullptr);
}

void TFrmResult::ReportMotionError()
{
    // Callers reach this only with a model in place, since m_model is dereferenced without a
    // check.
    const auto& motion = m_model->Motion();
    // A pushing start point the move cannot reach is the engineer's to change;
    // bad inputs never get here past the input limits.
    if (motion && !motion->has_value() && !motion->error().MessageKey.isEmpty())
        ShowMessageBox(messageText(motion->error().MessageKey), messageText(QStringLiteral("MSG001")),
                       mkInformation, true, 1, sizing::DialogButtonCaptions(), mbOK, this);
}

void TFrmResult::ShowVerdictPanels()
{
    m_rows->ShowVerdict(m_model ? m_model->Overall() : sizing::TVerdict::None);
}

void TFrmResult::ClearResults()
{
    // The model is cleared first so the three views below read its emptied state; without a model
    // they clear themselves.
    if (m_model) m_model->Clear();
    ShowRows();
    ShowMotion();
    ShowVerdictPanels();
}

void TFrmResult::ShowNoModel()
{
    // Nothing of another model may stay on the page, not even the conditions
    // and working values it was shown with; without a model there is nothing
    // to calculate.
    m_device->Clear();
    // The conditions and working values are cleared as well as the results, so no value of an
    // earlier model stays visible.
    m_conditions->Clear();
    m_motion->ClearWorkingValues();
    ClearResults();
    m_motion->ShowNoMotion();
    ShowModelMissing(true);
    m_motion->SetCalculateEnabled(false);
}

void TFrmResult::ShowModelMissing(bool missing)
{
    // The text is updated only when the banner is to be shown; hiding it leaves the old text,
    // which nothing reads while hidden.
    if (missing)
        m_lblModelMissing->setText(m_modelNo + QStringLiteral(": ") +
                                   messageText(QStringLiteral("MSGMODELMISSING")));
    m_lblModelMissing->setVisible(missing);
    // Printing follows the banner: enabled exactly when the model opened.
    m_skbPrint->setEnabled(!missing);
}

sizing::TWorkingValues TFrmResult::WorkingValues() const
{
    return m_motion->WorkingValues();
}

bool TFrmResult::Pushing() const
{
    return m_motion->Pushing();
}

TTimeChart* TFrmResult::TimeChart() const
{
    return m_motion->TimeChart();
}

void TFrmResult::SkbPrintClick()
{
    // Without a model the button does nothing, even if it were enabled.
    if (!m_haveModel) return;
    // An edited working value is worked out first: the report shows what the
    // page's values give, never rows cleared by the edit.
    if (m_motion->CalculateEnabled()) {
        SBCalculateClick();
        // Calculate still enabled means the working-value checks refused the values, so no report
        // is made from stale or cleared rows.
        if (m_motion->CalculateEnabled()) return;
    }
    TFrmPrint dialog(ReportData(), window());
    dialog.exec();
}

QString TFrmResult::ChartFilePath()
{
    // The result can be empty; ReportData then skips the chart picture.
    return sizing::WritableFile(QStringLiteral("ChartTime.bmp"));
}

sizing::TPrintPara TFrmResult::ReportData() const
{
    sizing::TBaseClass* base = context();
    sizing::TActuatorReportSource source;
    // Without a context the language, units, scheme and condition keep the report source's
    // defaults.
    if (base) {
        source.Lan = &base->Lan();
        source.Units = &base->UnitManage();
        source.SchemeId = base->DefaultSchemeID;
        source.Condition = base->ConditionJudge;
    }
    source.Title = m_host.WorkTitle();
    source.WorkMode = workMode();
    source.Texts = conditionTexts();
    // The model and device texts are passed only while a model is open; otherwise the report gets
    // none.
    if (m_haveModel) {
        source.Model = m_model.get();
        source.Device = m_deviceTexts;
    }
    source.RangeSeparator = m_rangeSeparator;
    source.Working = WorkingValues();
    source.PagePushing = Pushing();
    source.WorkingTexts = m_motion->WorkingTexts();
    // Each named unit button records its selected index under its object name; unnamed buttons are
    // skipped because the name is the key.
    for (const TSpeedButtonEx* unit : findChildren<TSpeedButtonEx*>())
        if (!unit->objectName().isEmpty()) source.UnitIndex.insert(unit->objectName(), unit->ItemIndex());

    const QString chartFile = ChartFilePath();
    TOutputModule* output = OutputModule();
    // The chart is written only when the chart, the output module and a file path all exist.
    if (TTimeChart* chart = TimeChart(); chart && output && !chartFile.isEmpty()) {
        const QImage picture = output->ChartImage(chart->Description(), {640, 300});
        // ChartFile stays empty unless the 640×300 picture was rendered and saved as BMP, matching
        // the header's promise of an empty path on failure.
        if (!picture.isNull() && picture.save(chartFile, "BMP")) source.ChartFile = chartFile;
    }
    return sizing::ActuatorReportData(source);
}

// --- events ----------------------------------------------------------------------

void TFrmResult::SBCalculateClick()
{
    sizing::TBaseClass* base = context();
    // Without a model or context nothing is recalculated and the page is left unchanged.
    if (!m_model || !base) return;
    const QString caption = messageText(QStringLiteral("MSG001"));
    // The product data may have changed under the page (an update, a damaged
    // file): without the model's record there is nothing to judge.
    m_haveModel = m_model->Open(m_modelNo);
    // When the reopen fails, the page is cleared just as for a failed showing.
    if (!m_haveModel) {
        ShowNoModel();
        // ShowNoModel has just set the banner text, so the message repeats it.
        ShowMessageBox(m_lblModelMissing->text(), caption, mkWarning, true, 1, sizing::DialogButtonCaptions(),
                       mbOK, this);
        return;
    }
    ShowModelMissing(false);
    // An emptied field is no value, and a start point left beyond a shortened
    // stroke would give no times and no word why: the engineer mends them first.
    if (!m_motion->CheckWorkingValues()) return;
    // Values are checked before the start point, and the start point only when pushing.
    if (Pushing() && !m_motion->CheckStartPoint()) return;

    // Unit choices made since the last calculation reach the model before it recalculates.
    m_model->SetRowUnits(m_rows->RowUnits());
    const sizing::TRecalculation r = m_model->Recalculate(base->ConditionJudge, WorkingValues(), Pushing());
    // A query failure takes precedence over an engine code; either way the views below are
    // refreshed with whatever the model now holds.
    if (!r.QueryFailure.isEmpty())
        ShowMessageBox(sizing::QueryErrorText(), sizing::QueryErrorCaption(), mkInformation, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, this);
    else if (r.Code != 0)
        ShowMessageBox(messageText(r.MessageKey), caption, mkWarning, true, 1, sizing::DialogButtonCaptions(),
                       mbOK, this);
    ShowRows();
    m_motion->ApplyLimits(m_model->Limits());
    ReportMotionError();
    ShowMotion();
    ShowVerdictPanels();
    // Disabled again so that only a new edit enables another calculation.
    m_motion->SetCalculateEnabled(false);
}

void TFrmResult::WorkingValuesChanged()
{
    // Any edit makes the shown results stale, so they are cleared rather than left out of step
    // with the values.
    ClearResults();
    // Calculate is offered only while a model is open.
    m_motion->SetCalculateEnabled(m_haveModel);
}

void TFrmResult::RowUnitClick(int n)
{
    if (!m_model) return;
    // A unit switch converts just this row in the model and redraws it; nothing is recalculated.
    m_model->SetRowUnit(n, m_rows->RowUnit(n));
    m_rows->ShowRow(n, m_model->Row(n));
}

void TFrmResult::ExplanationClick(int row)
{
    // Rows without an explanation return an empty key and show no box.
    const sizing::TExplanation e = sizing::ExplanationFor(row, context()->ConditionJudge);
    if (e.Key.isEmpty()) return;
    // General explanations use the MSG001 caption; the others are titled with the row's name.
    const QString caption = e.GeneralCaption ? messageText(QStringLiteral("MSG001")) : m_rows->RowName(row);
    ShowMessageBox(messageText(e.Key), caption, mkWarning, true, 1, sizing::DialogButtonCaptions(), mbOK,
                   this);
}

void TFrmResult::SBillustrateClick()
{
    m_motion->SBillustrateClick();
}

void TFrmResult::SbChangeClick()
{
    // Shows the controller that goes with the model; the page stays as it is.
    TFrmModelChange::ShowFor(m_device->Controller(), this);
}

void TFrmResult::SbSilSelectClick()
{
    sizing::TBaseClass* base = context();
    if (!base) return;
    // The series pictures are chosen by work mode, language and the condition's series.
    TFrmStyleImg dialog(workMode(), base->Language, base->ConditionJudge.Series, this);
    dialog.exec();
}

void TFrmResult::SkbReturnClick()
{
    // The page closes before the navigation moves on.
    close();
    m_navigation.ResultReturn();
}

void TFrmResult::SkbCancelClick()
{
    close();
    // Cancel closes the page the same way; only the navigation step differs from Return.
    m_navigation.ResultCancel();
}

} // namespace gui
