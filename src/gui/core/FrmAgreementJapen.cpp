/*
 * Builds the Japanese agreement dialog in the same way as the main agreement screen, but its
 * captions and font are passed in instead of read from the settings file. It uses the same form
 * size, the shared picture view over the Japanese picture, and a print and close button placed by
 * the shared layout routine.
 */
#include "gui/core/FrmAgreementJapen.h"

#include "gui/core/FrmAgreement.h"
#include "gui/core/SkinButton.h"

#include <QLabel>
#include <QScrollArea>

namespace gui {

TFrmAgreement_Japen::TFrmAgreement_Japen(const QString& title, const QString& printCaption,
                                         const QString& closeCaption, const QFont& font, QWidget* parent)
    : TFrmShell(parent)
{
    setObjectName("FrmAgreement_Japen");
    resize(TFrmAgreement::FormWidth, TFrmAgreement::FormHeight);
    LayoutFrame();
    setFont(font);
    // The title keeps its own size and weight; only the family follows the given font.
    QFont tf = m_title->font();
    tf.setFamily(font.family());
    m_title->setFont(tf);
    SetTitle(title);

    m_picture = LoadAgreementPicture("Japanese");
    m_scbAgree = CreateAgreementView(m_panClient, m_picture);
    m_imgAgree = m_scbAgree->findChild<QLabel*>("imgAgree");

    m_skbPrint = new TSkinButton(m_panClient);
    m_skbPrint->setObjectName("skbPrint");
    m_skbPrint->setSkinButtonStyle(sbsBtn);
    m_skbPrint->setCaption(printCaption);

    m_skbClose = new TSkinButton(m_panClient);
    m_skbClose->setObjectName("skbClose");
    m_skbClose->setSkinButtonStyle(sbsBtn);
    m_skbClose->setCaption(closeCaption);
    LayoutAgreementButtons({m_skbPrint}, {m_skbClose});

    connect(m_skbPrint, &TSkinButton::clicked, this, [this] { PrintAgreement(m_picture, this); });
    connect(m_skbClose, &TSkinButton::clicked, this, &TFrmAgreement_Japen::close);

    CentreOnScreen(this);
}

} // namespace gui
