/*
 * Shows the terms-of-use picture of the configured language and handles printing it. The
 * constructor reads the language from the settings file, loads the picture and builds the
 * scrolling view, the hidden caption labels and four buttons. applyCaptions then fills every
 * caption from that language's section, and only after that does LayoutAgreementButtons size the
 * row, because widths depend on caption text and font. Printing cuts the picture at a white row
 * through AgreementPrintParts and passes the parts to the output module. Agreeing asks the
 * show-again question, writes the answer to the settings file and then accepts.
 */
#include "gui/core/FrmAgreement.h"

#include "gui/core/AppServices.h"
#include "gui/core/FrmAgreementJapen.h"
#include "gui/core/OutputModule.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>
#include <cstring>

namespace gui {

namespace {

constexpr int ScanStartRow = 1025;
constexpr int PartWidth = 500;
constexpr int ViewWidth = 516;
constexpr int ViewHeight = 450;
constexpr int ButtonWidth = 112;
constexpr int ButtonHeight = 26;
constexpr int ButtonTop = ViewHeight + 38;

// Design captions, used where the language section has no key.
struct Caption {
    const char* name;
    const char* text;
};
constexpr Caption DesignCaptions[] = {
    {"labTitle", "Terms of use"},
    {"Message1", "You have accepted the terms of use."},
    {"Message2", "Show the terms of use again the next time the program starts?"},
    {"Display", "Show again"},
    {"UnDisplay", "Do not show"},
    {"Confirme", "Confirmation"},
    {"skbAgree", "I agree"},
    {"skbUnAgree", "I do not agree"},
    {"skbPrint", "Print"},
    {"skbJapen", "Japanese"},
    {"skbClose", "Close"},
};

// A linear search of DesignCaptions; a name that is not there gives an empty string.
QString designCaption(const char* name)
{
    for (const Caption& c : DesignCaptions)
        if (std::strcmp(c.name, name) == 0) return QString::fromUtf8(c.text);
    return {};
}

bool rowIsWhite(const QImage& rgb888, int row)
{
    const uchar* line = rgb888.constScanLine(row);
    // Only width × 3 bytes are compared, so the padding Qt adds to align each scan line is never
    // read. Example: a width of 501 checks 1503 bytes.
    const qsizetype bytes = qsizetype(rgb888.width()) * 3;
    for (qsizetype i = 0; i < bytes; ++i)
        if (line[i] != 255) return false;
    return true;
}

QImage partOf(const QImage& rgb888, int top, int rows)
{
    // The part is filled with white first. A picture narrower than 500 pixels therefore leaves a
    // white strip on the right, and a wider one is cut, since at most 500 × 3 bytes per row are
    // copied. The rows from top to top + rows must lie inside the source.
    QImage part(PartWidth, rows, QImage::Format_RGB888);
    part.fill(Qt::white);
    const qsizetype bytes = qsizetype(std::min(rgb888.width(), PartWidth)) * 3;
    for (int r = 0; r < rows; ++r)
        std::memcpy(part.scanLine(r), rgb888.constScanLine(top + r), bytes);
    return part;
}

TSkinButton* pushButton(QWidget* parent, const char* name)
{
    auto* b = new TSkinButton(parent);
    b->setObjectName(name);
    b->setSkinButtonStyle(sbsBtn);
    return b;
}

QLabel* captionLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setText(designCaption(name));
    l->hide(); // carries a caption for the question box only
    return l;
}

} // namespace

QImage LoadAgreementPicture(const QString& language)
{
    // The name comes from the settings file: keep it inside the Language folder.
    if (language.isEmpty() || language.contains('/') || language.contains('\\') || language.contains(".."))
        return {};
    // The first extension whose file exists decides the result. A file that exists but does not
    // read gives a null image; the next extension is not tried.
    for (const char* ext : {".bmp", ".JPG", ".png"}) {
        const QString path = sizing::ProgramFile("Language/" + language + ext);
        if (!QFileInfo(path).isFile()) continue;
        return ReadPictureFile(path);
    }
    return {};
}

int AgreementSplitRow(const QImage& picture)
{
    if (picture.isNull()) return -1;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Scans upwards and returns the lowest white row at or above the start. Example: a picture 800
    // rows tall starts at row 799; a taller one starts at row 1025.
    for (int row = std::min(ScanStartRow, rgb.height() - 1); row >= 0; --row)
        if (rowIsWhite(rgb, row)) return row;
    return -1;
}

QVector<QImage> AgreementPrintParts(const QImage& picture)
{
    if (picture.isNull()) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int split = AgreementSplitRow(rgb);
    bool inkBelow = false;
    // A split at row 0 or no split (-1) leaves inkBelow false. The scan stops at the first row
    // below the split that is not white.
    if (split > 0)
        for (int row = split + 1; row < rgb.height() && !inkBelow; ++row)
            inkBelow = !rowIsWhite(rgb, row);
    // A page of nothing, or of white rows only, is not worth a sheet.
    if (!inkBelow) return {partOf(rgb, 0, rgb.height())};
    return {partOf(rgb, 0, split), partOf(rgb, split, rgb.height() - split)};
}

bool PrintAgreement(const QImage& picture, QWidget* parent)
{
    const QVector<QImage> parts = AgreementPrintParts(picture);
    if (parts.isEmpty()) return false;
    // The empty-picture case is settled first, so it returns false without any message.
    if (IsNonInteractive()) {
        std::fprintf(stderr, "Printing the agreement needs a printer dialog; not printed.\n");
        return false;
    }
    QString why;
    // When no module is available, why receives the reason, and the reason is shown to the user.
    TOutputModule* output = OutputModule(&why);
    if (!output) {
        ShowMessageBox("The agreement cannot be printed: " + why, "VOXA", mkError, true, 1, QString(), mbOK,
                       parent);
        return false;
    }
    return output->PrintPictures(parts, parent);
}

QScrollArea* CreateAgreementView(QWidget* client, const QImage& picture)
{
    auto* area = new QScrollArea(client);
    area->setObjectName("scbAgree");
    area->setGeometry(0, 0, ViewWidth, ViewHeight);
    // The horizontal bar is off, so the picture scrolls only vertically inside the 516-pixel-wide
    // area.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFrameShape(QFrame::NoFrame);
    area->setBackgroundRole(QPalette::Base);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Base, Qt::white);
    area->setPalette(pal);
    area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Each arrow step moves the picture 20 pixels.
    area->verticalScrollBar()->setSingleStep(20);

    auto* img = new QLabel;
    img->setObjectName("imgAgree");
    img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!picture.isNull()) img->setPixmap(QPixmap::fromImage(picture));
    // The area does not resize its widget, so the label takes the pixmap's size, and that size
    // sets the scroll range.
    img->adjustSize();
    area->setWidget(img);

    // A one-pixel line directly under the view. It is a child of the client panel, not of the
    // area.
    auto* rule = new QWidget(client);
    rule->setObjectName("ruleAgree");
    rule->setGeometry(0, ViewHeight, ViewWidth, 1);
    QPalette rp = rule->palette();
    rp.setColor(QPalette::Window, QColor(185, 193, 202));
    rule->setPalette(rp);
    rule->setAutoFillBackground(true);
    return area;
}

void LayoutAgreementButtons(const QList<TSkinButton*>& left, const QList<TSkinButton*>& right)
{
    constexpr int Edge = 12;
    constexpr int Gap = 8;
    constexpr int Padding = 24; // around the caption, inside the button's rounded ends
    constexpr int Narrowest = 80;
    QList<TSkinButton*> all;
    // all holds only the visible buttons, left ones first; hidden buttons take no room or gap.
    for (TSkinButton* b : left + right)
        if (!b->isHidden()) all << b;
    const auto need = [](TSkinButton* b) {
        return b->fontMetrics().horizontalAdvance(b->Caption()) + Padding;
    };
    // Example: three buttons that need 90, 60 and 130 pixels, with least = 112, give 112 + 112 +
    // 130 + 2 × 8 = 370.
    const auto total = [&](int least) {
        int sum = Gap * (int(all.size()) - 1);
        for (TSkinButton* b : all)
            sum += std::max(least, need(b));
        return sum;
    };
    // 516 − 2 × 12 = 492 pixels for the whole row.
    const int room = ViewWidth - 2 * Edge;
    // Captions that do not fit even in narrowed buttons are set smaller, down to
    // a size that still reads.
    for (qreal size = all.isEmpty() ? 0 : all.front()->font().pointSizeF();
         size > 6.5 && total(Narrowest) > room;) {
        size -= 0.5;
        for (TSkinButton* b : all) {
            QFont f = b->font();
            f.setPointSizeF(size);
            b->setFont(f);
        }
    }
    // Buttons keep the design width of 112 only if all of them fit at it. Otherwise each narrows
    // to 80 or to its caption's need, whichever is larger.
    const int least = total(ButtonWidth) <= room ? ButtonWidth : Narrowest;
    const auto width = [&](TSkinButton* b) { return std::max(least, need(b)); };
    int x = Edge;
    for (TSkinButton* b : left) {
        if (b->isHidden()) continue;
        b->setGeometry(x, ButtonTop, width(b), ButtonHeight);
        x += width(b) + Gap;
    }
    // The right list is laid out from the right edge leftwards. Example: x = 504, and a first
    // button 112 wide goes to 392; after the gap, a second goes to 272.
    x = ViewWidth - Edge;
    for (TSkinButton* b : right) {
        if (b->isHidden()) continue;
        x -= width(b);
        b->setGeometry(x, ButtonTop, width(b), ButtonHeight);
        x -= Gap;
    }
}

TFrmAgreement::TFrmAgreement(const QString& iniPath, QWidget* parent) : TFrmShell(parent), m_iniPath(iniPath)
{
    setObjectName("FrmAgreement");
    resize(FormWidth, FormHeight);
    LayoutFrame();

    // The language, and so the section applyCaptions reads, comes from [System] DefaultLanguage,
    // with English when the key is missing.
    const sizing::IniFile ini(iniPath);
    m_language = ini.ReadString("System", "DefaultLanguage", "English");
    m_picture = LoadAgreementPicture(m_language);

    m_scbAgree = CreateAgreementView(m_panClient, m_picture);
    m_imgAgree = m_scbAgree->findChild<QLabel*>("imgAgree");

    m_message1 = captionLabel(m_panClient, "Message1");
    m_message2 = captionLabel(m_panClient, "Message2");
    m_display = captionLabel(m_panClient, "Display");
    m_unDisplay = captionLabel(m_panClient, "UnDisplay");
    m_confirme = captionLabel(m_panClient, "Confirme");

    m_skbPrint = pushButton(m_panClient, "skbPrint");
    m_skbJapen = pushButton(m_panClient, "skbJapen");
    m_skbAgree = pushButton(m_panClient, "skbAgree");
    m_skbUnAgree = pushButton(m_panClient, "skbUnAgree");
    // Captions and font must be set before layout, since widths come from the caption text. The
    // Japanese button is hidden before layout too, so it takes no room.
    applyCaptions();
    m_skbJapen->setVisible(m_language != "Japanese");
    LayoutAgreementButtons({m_skbPrint, m_skbJapen}, {m_skbUnAgree, m_skbAgree});

    connect(m_skbAgree, &TSkinButton::clicked, this, &TFrmAgreement::agree);
    connect(m_skbUnAgree, &TSkinButton::clicked, this, &TFrmAgreement::reject);
    connect(m_skbPrint, &TSkinButton::clicked, this, [this] { PrintAgreement(m_picture, this); });
    connect(m_skbJapen, &TSkinButton::clicked, this, &TFrmAgreement::openJapanese);

    CentreOnScreen(this);
}

void TFrmAgreement::applyCaptions()
{
    const sizing::IniFile ini(m_iniPath);
    // Each language has its own section, named after the language.
    const QString& section = m_language;

    // Without a FontName key, the dialog keeps its current font.
    const QString fontName = ini.ReadString(section, "FontName", QString());
    if (!fontName.isEmpty()) {
        QFont f = font();
        f.setFamily(fontName);
        setFont(f);
        // The title keeps its weight and size; only the face follows the language.
        QFont tf = m_title->font();
        tf.setFamily(fontName);
        m_title->setFont(tf);
    }
    // [<language>] Charset names a Windows character set; Qt picks the script from the text.

    SetTitle(ini.ReadString(section, "labTitle", designCaption("labTitle")));
    // Kept for the Japanese view, which has a close button of its own; this screen has none.
    m_closeCaption = ini.ReadString(section, "skbClose", designCaption("skbClose"));
    for (QLabel* l : {m_message1, m_message2, m_display, m_unDisplay, m_confirme})
        l->setText(ini.ReadString(section, l->objectName(), designCaption(qPrintable(l->objectName()))));
    for (TSkinButton* b : {m_skbAgree, m_skbUnAgree, m_skbPrint, m_skbJapen})
        b->setCaption(ini.ReadString(section, b->objectName(), designCaption(qPrintable(b->objectName()))));
}

int TFrmAgreement::askShowAgain()
{
    // The two messages are joined by "\r", and the two answer captions go as one string separated
    // by ";".
    return ShowMessageBox(m_message1->text() + "\r" + m_message2->text(), m_confirme->text(), mkNone, false,
                          1, m_display->text() + ";" + m_unDisplay->text(), mbYes | mbNo, this);
}

void TFrmAgreement::agree()
{
    // Any answer but Yes, including dismissing the box, writes DisplayAgree=0. A failed write is
    // only reported on stderr; the form still accepts.
    if (askShowAgain() != mrYes) {
        sizing::IniFile ini(m_iniPath);
        if (!ini.WriteString("System", "DisplayAgree", "0"))
            std::fprintf(stderr, "Cannot write DisplayAgree to %s\n", qPrintable(m_iniPath));
    }
    // The only place m_accepted becomes true. Closing or rejecting leaves it false.
    m_accepted = true;
    accept();
}

void TFrmAgreement::openJapanese()
{
    // The view is modal and lives on the stack. It takes this screen's title, print caption, close
    // caption and font, so it shows in the current language.
    TFrmAgreement_Japen view(m_title->text(), m_skbPrint->Caption(), m_closeCaption, font(), this);
    view.exec();
}

} // namespace gui
