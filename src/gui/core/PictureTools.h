#pragma once

#include <QRect>
#include <QRectF>

class QColor;
class QLabel;
class QPainter;
class QPixmap;
class QWidget;

namespace gui {

// Shows a picture as selected or not: every colour channel of every pixel
// becomes 255 minus its value (alpha stays). A label without a picture is left alone.
void InvertPicture(QLabel* picture);
// InvertPicture, then negate the flag.
void ToggleSelection(QLabel* picture, bool& flag);

// Frames the control with a blue 4-px line whose centre runs 1 px outside it on
// every side, in front of its sibling controls. At most one frame exists: the
// previous one is removed first. The frame is a child of the control's parent and
// goes with it.
void ShowFocusFrame(QWidget* control);
// The frame shown now (null when none, or when its screen has gone).
QWidget* CurrentFocusFrame();
// The rectangle the frame's line is drawn on, in the parent's coordinates.
QRect FocusFrameRect(const QWidget* control);

// For a line edit, text edit or plain text edit: the field takes the label's hint,
// and a mouse move over the field reaches the label as its own mouse move (so
// whatever shows the label's hint shows it for the field too). Other fields are
// left alone.
void CopyLabelHint(QLabel* label, QWidget* field);

// Rounded boxes with one-pixel lines on half-pixel coordinates (a pixel
// rectangle adjusted by 0.5 inwards), as QPainter draws them antialiased, but
// only the corners are antialiased: the straight runs and the inside are plain
// rectangles, several times faster on a large box.
void PaintRoundedOutline(QPainter& p, const QRectF& box, qreal radius, const QColor& line);
void PaintRoundedBox(QPainter& p, const QRectF& box, qreal radius, const QColor& fill, const QColor& border);

// Draws picture into target as QPainter::drawPixmap does, with the painter's
// render hints and clip, but in bands of rows: the raster engine hands a
// stretched picture of more than about a hundred rows to its thread pool and
// waits for it, which costs more than the drawing itself.
void DrawPictureInBands(QPainter& p, const QRect& target, const QPixmap& picture);

} // namespace gui
