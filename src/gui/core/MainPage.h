#pragma once

#include "gui/core/Panel.h"
#include "gui/core/PictureTools.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

class QFrame;

namespace gui {

// A picture that fits itself into its box, keeping its proportions and never
// growing past maxScale (the main page's product picture).
class TFittedPicture : public QLabel {
  public:
    explicit TFittedPicture(QWidget* parent) : QLabel(parent) {}
    double maxScale = 1.0;

    QSize fittedSize(const QSize& box) const
    {
        const QPixmap pm = pixmap();
        if (pm.isNull() || box.isEmpty()) return {};
        const double s =
            std::min({double(box.width()) / pm.width(), double(box.height()) / pm.height(), maxScale});
        return QSize(int(std::lround(pm.width() * s)), int(std::lround(pm.height() * s)));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap pm = pixmap();
        if (pm.isNull()) return;
        const QRect box = contentsRect();
        const QSize fitted = fittedSize(box.size());
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect target(box.x() + (box.width() - fitted.width()) / 2,
                           box.y() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        DrawPictureInBands(p, target, pm);
    }
};

// Buttons in one row while every caption fits, else two by two, else one under
// the other (a push-style skin button only looks right up to a moderate width).
class TButtonFlow : public QWidget {
  public:
    TButtonFlow(QWidget* parent, int buttonHeight, int spacing)
        : QWidget(parent), m_height(buttonHeight), m_spacing(spacing)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QList<TSkinButton*> buttons;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const int cols = columns(w);
        const int rows = cols > 0 ? int((buttons.size() + cols - 1) / cols) : 0;
        return rows * m_height + std::max(0, rows - 1) * m_spacing;
    }
    QSize sizeHint() const override { return QSize(400, heightForWidth(width() > 0 ? width() : 400)); }
    QSize minimumSizeHint() const override { return QSize(120, m_height); }

    void relayout()
    {
        updateGeometry();
        place();
    }

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        place();
    }

  private:
    static int needed(const TSkinButton* b)
    {
        const QPixmap pm = b->Picture();
        const int picture =
            b->HavePicture() && !pm.isNull() ? int(pm.width() / pm.devicePixelRatio()) + 10 : 0;
        return QFontMetrics(b->font()).horizontalAdvance(b->Caption()) + picture + 28;
    }
    int columns(int w) const
    {
        const int n = int(buttons.size());
        int widest = 0;
        for (const TSkinButton* b : buttons)
            widest = std::max(widest, needed(b));
        for (int cols : {n, 2})
            if (cols >= 1 && cols <= n && widest <= (w - (cols - 1) * m_spacing) / cols) return cols;
        return n > 0 ? 1 : 0;
    }
    void place()
    {
        const int w = width();
        const int cols = columns(w);
        if (cols == 0) return;
        const int cell = (w - (cols - 1) * m_spacing) / cols;
        for (int i = 0; i < buttons.size(); ++i) {
            const int r = i / cols, c = i % cols;
            // The last column takes what rounding left over.
            const int x = c * (cell + m_spacing);
            const int width = c == cols - 1 ? w - x : cell;
            buttons[i]->setGeometry(x, r * (m_height + m_spacing), width, m_height);
        }
    }

    int m_height;
    int m_spacing;
};

// A softly tinted box inside a card.
class TTintPanel : public TPanel {
  public:
    explicit TTintPanel(QWidget* parent) : TPanel(parent) {}

  protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            QPainter p(this);
            PaintRoundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, QColor(243, 246, 249),
                            QColor(221, 227, 234));
        }
        TPanel::paintEvent(e);
    }
};

// The main page: the product picture on a card at the left, the menu card at the
// right. Both keep their proportions on a large screen and the pair is centred.
class TMainPage : public QWidget {
  public:
    explicit TMainPage(QWidget* parent) : QWidget(parent) {}
    TCard* pictureCard = nullptr;
    TFittedPicture* picture = nullptr;
    TCard* menuCard = nullptr;

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        layoutCards();
    }
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        layoutCards();
    }

  public:
    void layoutCards()
    {
        if (!pictureCard || !menuCard) return;
        constexpr int Margin = 16, Gap = 16, Pad = 14, MinMenu = 360, MaxMenu = 520, MaxHeight = 800;
        const QRect avail = rect().adjusted(Margin, Margin, -Margin, -Margin);
        const QPixmap pm = picture->pixmap();
        const QSize natural = pm.isNull() ? QSize(470, 612) : pm.size();
        picture->maxScale = 1.45;

        // The picture fits the height first; the menu keeps at least its minimum width.
        int height =
            std::min({avail.height(), int(natural.height() * picture->maxScale) + 2 * Pad, MaxHeight});
        QSize fitted = picture->fittedSize(QSize(avail.width() - Gap - MinMenu - 2 * Pad, height - 2 * Pad));
        if (fitted.isEmpty())
            fitted = QSize(std::max(0, avail.width() - Gap - MinMenu - 2 * Pad), height - 2 * Pad);
        const int cardWidth = fitted.width() + 2 * Pad;
        const int menuWidth =
            std::clamp(avail.width() - cardWidth - Gap, std::min(MinMenu, avail.width()), MaxMenu);
        const int total = cardWidth + Gap + menuWidth;
        const int left = avail.left() + std::max(0, (avail.width() - total) / 2);
        const int top = avail.top() + std::max(0, (avail.height() - height) / 2);
        pictureCard->setGeometry(left, top, cardWidth, height);
        picture->setGeometry(Pad, Pad, cardWidth - 2 * Pad, height - 2 * Pad);
        menuCard->setGeometry(left + cardWidth + Gap, top, menuWidth, height);
    }
};

// The main page's picture buttons and its thin separating line.
TSkinButton* MainPageButton(QWidget* parent, const char* name, int height, int pixelSize, bool bold);
QFrame* MainPageRule(QWidget* parent);

} // namespace gui
