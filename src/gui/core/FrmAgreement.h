#pragma once

#include "gui/core/FrmShell.h"

#include <QImage>
#include <QVector>

class QLabel;
class QScrollArea;

namespace gui {

class TSkinButton;

// The agreement picture of a language: Language/<language>.bmp, else .JPG, else
// .png in the program folder. A null image when none loads.
QImage LoadAgreementPicture(const QString& language);

// The row the printout breaks at: scanning upwards from row 1025 (from the last
// row of a shorter picture) to the top row, the first row that is pure white
// (255, 255, 255) across the whole width; -1 when there is none.
int AgreementSplitRow(const QImage& picture);
// The picture made 24-bit and cut for printing: the rows above the split row and
// the rows from it to the bottom, or the whole picture as one part when there is
// no split row, nothing above it or nothing but white below it. Every part is
// 500 pixels wide (cut, or filled with white).
QVector<QImage> AgreementPrintParts(const QImage& picture);
// The vertically scrolling picture area of the agreement screens, 516 x 450 at
// the top of the client panel; the picture label inside is imgAgree.
QScrollArea* CreateAgreementView(QWidget* client, const QImage& picture);
// Lays out the button row: the visible buttons of left from the left edge, those
// of right (rightmost first) from the right edge, each at its design width or as
// wide as its caption needs. Where the captions of a language leave no room for
// the design widths, the buttons narrow to what their captions need, and where
// that is not enough, their captions are set smaller.
void LayoutAgreementButtons(const QList<TSkinButton*>& left, const QList<TSkinButton*>& right);

// Asks for a printer and prints the parts one per page (through the output
// module); never asks (and prints nothing) when the program runs without
// interaction.
bool PrintAgreement(const QImage& picture, QWidget* parent);

// The terms of use shown before anything else. Captions and font come from the
// [<language>] section of System.ini (the design captions where a key is missing).
// "I agree" asks whether to show the agreement again and, unless the answer is
// Yes, writes [System] DisplayAgree=0; any other way out leaves it not accepted.
class TFrmAgreement : public TFrmShell {
    Q_OBJECT
  public:
    explicit TFrmAgreement(const QString& iniPath, QWidget* parent = nullptr);

    bool Accepted() const { return m_accepted; }
    QString Language() const { return m_language; }
    QImage Picture() const { return m_picture; }

    static constexpr int FormWidth = 528;
    static constexpr int FormHeight = 593;

  protected:
    // The question whether to show the agreement again; returns a MsgResult.
    virtual int askShowAgain();
    // Opens the Japanese view (modal).
    virtual void openJapanese();

  private:
    void applyCaptions();
    void agree();

    QString m_iniPath;
    QString m_language;
    QString m_closeCaption;
    QImage m_picture;
    bool m_accepted = false;

    QScrollArea* m_scbAgree = nullptr;
    QLabel* m_imgAgree = nullptr;
    QLabel* m_message1 = nullptr;
    QLabel* m_message2 = nullptr;
    QLabel* m_display = nullptr;
    QLabel* m_unDisplay = nullptr;
    QLabel* m_confirme = nullptr;
    TSkinButton* m_skbAgree = nullptr;
    TSkinButton* m_skbUnAgree = nullptr;
    TSkinButton* m_skbPrint = nullptr;
    TSkinButton* m_skbJapen = nullptr;
};

} // namespace gui
