#pragma once

#include "gui/core/FrmShell.h"

#include <QImage>

class QLabel;
class QScrollArea;

namespace gui {

class TSkinButton;

// The Japanese agreement picture, opened from the agreement screen of every other
// language: title, print and close captions come from that screen.
class TFrmAgreement_Japen : public TFrmShell {
    Q_OBJECT
  public:
    TFrmAgreement_Japen(const QString& title, const QString& printCaption, const QString& closeCaption,
                        const QFont& font, QWidget* parent = nullptr);

    QImage Picture() const { return m_picture; }

  private:
    QImage m_picture;
    QScrollArea* m_scbAgree = nullptr;
    QLabel* m_imgAgree = nullptr;
    TSkinButton* m_skbPrint = nullptr;
    TSkinButton* m_skbClose = nullptr;
};

} // namespace gui
