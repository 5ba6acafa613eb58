/*
 * Builds a modal dialog from an optional standard icon, a word-wrapped plain-text message and up
 * to four push buttons placed by hand in a fixed-size row. The buttons flags choose which of Yes,
 * No, OK and Cancel appear, always in that order, and a semicolon-separated buttonCaptions can
 * replace their texts. A click stores the button's result in m_answer and ends the dialog with it,
 * while reject stores mrCancel.
 */
#include "gui/core/MessageBox.h"

#include "gui/core/AppServices.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace gui {

namespace {

// Returns field n, counting from 1, or empty for n below 1 or past the last field. The appended
// ';' makes the final field count: for "A;B;C;D", n 3 gives "C" and n 5 gives empty.
QString field(const QString& text, int n)
{
    if (n <= 0) return {};
    const QStringList parts = (text.trimmed() + ';').split(';');
    return n <= parts.size() - 1 ? parts[n - 1] : QString();
}

QStyle::StandardPixmap iconOf(int kind)
{
    switch (kind) {
    case mkWarning: return QStyle::SP_MessageBoxWarning;
    case mkError: return QStyle::SP_MessageBoxCritical;
    case mkInformation: return QStyle::SP_MessageBoxInformation;
    case mkConfirmation: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_CustomBase;
    }
}

} // namespace

TMessageBox::TMessageBox(const QString& text, const QString& caption, int kind, bool titleButtons, int yesIndex,
                         const QString& buttonCaptions, int buttons, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("MessageBox");
    setWindowTitle(caption);
    // Without title buttons the window asks only for a title bar, dropping the default window
    // buttons.
    if (!titleButtons)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    if (kind != mkNone) {
        auto* icon = new QLabel(this);
        icon->setObjectName("Image");
        icon->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    m_text = new QLabel(this);
    m_text->setObjectName("Message");
    // Messages join their lines with a carriage return.
    QString shown = text;
    shown.replace("\r\n", "\n").replace('\r', '\n');
    m_text->setText(shown);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(220);
    m_text->setMaximumWidth(520);
    top->addWidget(m_text, 1);
    outer->addLayout(top);

    // Buttons in the order Yes, No, OK, Cancel with their default captions.
    struct ButtonDef {
        int flag;
        const char* name;
        QString text;
        int result;
    };
    const QVector<ButtonDef> defs = {
        {mbYes, "Yes", tr("&Yes"), mrYes},
        {mbNo, "No", tr("&No"), mrNo},
        {mbOK, "OK", tr("OK"), mrOk},
        {mbCancel, "Cancel", tr("Cancel"), mrCancel},
    };
    auto* row = new QWidget(this);
    row->setObjectName("Buttons");
    for (const ButtonDef& s : defs) {
        if (!(buttons & s.flag)) continue;
        auto* b = new QPushButton(s.text, row);
        b->setObjectName(s.name);
        const int result = s.result;
        connect(b, &QPushButton::clicked, this, [this, result] {
            m_answer = result;
            done(result);
        });
        m_buttons.append({s.flag, b});
    }
    if (!buttonCaptions.isEmpty()) {
        for (auto& [flag, b] : m_buttons) {
            QString c;
            // Yes and No take fields yesIndex and yesIndex+1, OK takes field 3 and Cancel field 4.
            // A missing field leaves that button with an empty caption.
            if (flag == mbYes) c = field(buttonCaptions, yesIndex);
            else if (flag == mbNo) c = field(buttonCaptions, yesIndex + 1);
            else if (flag == mbOK) c = field(buttonCaptions, 3);
            else c = field(buttonCaptions, 4);
            b->setText(c);
        }
    }

    // Default geometry: equal buttons, centred, 8 pixels apart.
    const int gap = 8;
    QVector<QRect> rects;
    int x = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        rects.append(QRect(x, 0, ButtonWidth, ButtonHeight));
        x += ButtonWidth + gap;
    }
    // A caption wider than its button minus 5 gives every button one width:
    // the largest of all button widths and caption widths plus 5.
    bool tooWide = false;
    int common = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int w = QFontMetrics(m_buttons[i].second->font()).horizontalAdvance(m_buttons[i].second->text());
        if (w > rects[i].width() - 5) tooWide = true;
        // common ends as the widest of every button width and every caption plus 5, but it is
        // applied only when some caption is too wide.
        common = std::max({common, rects[i].width(), w + 5});
    }
    if (tooWide) {
        for (int i = 0; i < m_buttons.size(); ++i) {
            const int growth = common - rects[i].width();
            // For example, with Yes and No, a Yes caption 90 wide gives common 95. Yes then grows
            // 20 to the left to span -20..74, and No spans 83..177, which already clears the
            // 8-pixel gap. The shift by -left below then starts the row at 0, 198 wide.
            if (m_buttons[i].first == mbYes) rects[i].moveLeft(rects[i].left() - growth); // keeps its right edge
            rects[i].setWidth(common);
        }
        // Later buttons move right so none overlaps its left neighbour.
        for (int i = 1; i < rects.size(); ++i)
            if (rects[i].left() < rects[i - 1].right() + 1 + gap) rects[i].moveLeft(rects[i - 1].right() + 1 + gap);
    }
    int left = 0, right = 0;
    for (const QRect& r : rects) {
        left = std::min(left, r.left());
        right = std::max(right, r.right() + 1);
    }
    for (int i = 0; i < m_buttons.size(); ++i) m_buttons[i].second->setGeometry(rects[i].translated(-left, 0));
    row->setFixedSize(right - left, ButtonHeight);
    outer->addSpacing(6);
    outer->addWidget(row, 0, Qt::AlignHCenter);
    // The first button shown, in Yes, No, OK, Cancel order, is the one Enter presses.
    if (!m_buttons.isEmpty()) m_buttons.first().second->setDefault(true);
    // The dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* TMessageBox::button(int which) const
{
    for (const auto& [flag, b] : m_buttons)
        if (flag == which) return b;
    return nullptr;
}

void TMessageBox::reject()
{
    m_answer = mrCancel;
    QDialog::reject();
}

} // namespace gui
