/*
 * A framed dialog showing series pictures on a stacked widget of four pages, one picture label
 * each. The constructor builds the pages, loads only the pictures the work mode needs and centres
 * the dialog on its parent; showEvent turns to the page PageFor picks each time the dialog is
 * shown. Pages count from 1 outside and from 0 in the stack.
 */
#include "gui/core/FrmStyleImg.h"

#include "gui/core/AppServices.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace gui {

namespace {

// Other work modes load no picture, so every page stays empty for them.
bool isGripperMode(int workMode)
{
    return workMode == 2 || workMode == 5;
}

bool isActuatorMode(int workMode)
{
    return workMode == 0 || workMode == 3;
}

} // namespace

TFrmStyleImg::TFrmStyleImg(int workMode, const QString& language, const QString& seriesCode, QWidget* parent)
    : TFrmShell(parent), m_workMode(workMode), m_seriesCode(seriesCode)
{
    setObjectName("FrmStyleImg");
    SetTitle(tr("Series"));
    resize(FormWidth, FormHeight);
    // Laid out at once so panClient has its final size before content goes into it.
    LayoutFrame();

    m_imgBook = new QStackedWidget(m_panClient);
    m_imgBook->setObjectName("ImgBook");
    auto* layout = new QVBoxLayout(m_panClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_imgBook);

    auto addPage = [this](const char* page, const char* picture) {
        auto* w = new QWidget(m_imgBook);
        w->setObjectName(page);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(w);
        label->setObjectName(picture);
        label->setAlignment(Qt::AlignCenter);
        l->addWidget(label);
        m_imgBook->addWidget(w);
        return label;
    };
    m_imgQDR = addPage("Style1", "ImgQDR");
    m_imgQDS = addPage("Style2", "ImgQDS");
    m_imgQDT = addPage("Style3", "ImgQDT");
    m_imgGurippa = addPage("Style4", "ImgGurippa");

    if (isActuatorMode(workMode)) {
        // Picture names join the series prefix and the language.
        LoadPicture(m_imgQDR, "QDR_" + language, true);
        LoadPicture(m_imgQDS, "QDS_" + language, true);
        LoadPicture(m_imgQDT, "QDT_" + language, true);
    }
    else if (isGripperMode(workMode)) {
        LoadPicture(m_imgGurippa, "Gurippa_" + language, true);
    }

    CentreOnWidget(this, parent);
}

int TFrmStyleImg::PageFor(int workMode, const QString& seriesCode)
{
    // The gripper mode wins over the series code: PageFor(3, "QDT") gives 3, PageFor(5, "QDT")
    // gives 4, an unknown or empty code gives 1.
    if (isGripperMode(workMode)) return 4;
    if (seriesCode == "QDS") return 2;
    if (seriesCode == "QDT") return 3;
    return 1;
}

int TFrmStyleImg::currentPage() const
{
    return m_imgBook->currentIndex() + 1;
}

void TFrmStyleImg::showEvent(QShowEvent* e)
{
    // Stack index is the page number minus one.
    m_imgBook->setCurrentIndex(PageFor(m_workMode, m_seriesCode) - 1);
    TFrmShell::showEvent(e);
}

} // namespace gui
