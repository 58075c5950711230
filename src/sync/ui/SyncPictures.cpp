/*
 * Draws the Sync page's pictures with QPainter when they are asked for, not from image files. Each
 * action icon number maps to one of five shapes: an arrow either way, an equals sign, a struck
 * equals sign or a crossed circle. drawShape scales that shape into any square and colours it by
 * the icon's class. SyncActionPicture builds every action icon at once and caches the set for each
 * pair of palette base and text colours. The filter toggle faces draw the same shapes over a
 * rounded box whose fill, border and opacity show the checked and hover states.
 */
#include "SyncPictures.h"

#include "common/ui/ReadableColour.h"
#include "sync/core/CompareTypes.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <array>

namespace ardl {

namespace {

constexpr int IconSize = 16;
constexpr int FaceWidth = 34;
constexpr int FaceHeight = 24;

// Several icons share one shape. The class colour, not the shape, tells them apart.
enum class Shape { ArrowLeft, ArrowRight, Equal, NotChosen, Skip };

Shape shapeOfIcon(int icon)
{
    using namespace SyncActionIcon;
    switch (icon) {
    case RightOnlyCopy:
    case DifferentToLeft:
        return Shape::ArrowLeft;
    case LeftOnlyCopy:
    case DifferentToRight:
        return Shape::ArrowRight;
    case Same:
        return Shape::Equal;
    case DifferentNone:
        return Shape::NotChosen;
    // Any number not listed, out-of-range ones included, draws as the crossed circle.
    default:
        return Shape::Skip;
    }
}

// Draws a shape into the square `r`.
void drawShape(QPainter &p, const QRectF &r, Shape shape, const QColor &colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    // u is a sixteenth of the square's side, so every coordinate below sits on a 16-step grid: in
    // a 16-pixel square u is 1 and the pen is 2 pixels wide.
    const qreal u = r.width() / 16.0;
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    QPen pen(colour, 2.0 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(colour);
    switch (shape) {
    case Shape::ArrowRight:
    case Shape::ArrowLeft: {
        const bool right = shape == Shape::ArrowRight;
        // Mirrors the grid for the left arrow. x(2) becomes 14 and x(14) becomes 2, so the tip
        // lands at the left edge.
        auto x = [&](qreal v) { return right ? v : 16 - v; };
        // The shaft stops at 9, past the head's base at 8, so the filled head covers the shaft's
        // round cap.
        p.drawLine(at(x(2), 8), at(x(9), 8));
        QPainterPath head;
        head.moveTo(at(x(14), 8));
        head.lineTo(at(x(8), 3));
        head.lineTo(at(x(8), 13));
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    case Shape::Equal:
        p.drawLine(at(3, 5.5), at(13, 5.5));
        p.drawLine(at(3, 10.5), at(13, 10.5));
        break;
    case Shape::NotChosen:
        p.drawLine(at(3, 5.5), at(13, 5.5));
        p.drawLine(at(3, 10.5), at(13, 10.5));
        // This diagonal runs from top right to bottom left and crosses both bars, which gives the
        // not-equal sign.
        p.drawLine(at(10.5, 2), at(5.5, 14));
        break;
    case Shape::Skip:
        // The brush is switched off so the ring stays an outline and is not filled with the class
        // colour set above.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(at(2.5, 2.5), at(13.5, 13.5)));
        p.drawLine(at(4.5, 11.5), at(11.5, 4.5));
        break;
    }
}

QPixmap actionPixmap(int icon, const QPalette &palette)
{
    QPixmap pixmap(IconSize, IconSize);
    // A transparent background lets the list row's own background show around the shape.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The palette overload of SyncClassColour picks a colour that can be read on the list's base.
    drawShape(p, QRectF(0, 0, IconSize, IconSize), shapeOfIcon(icon), SyncClassColour(IconClass(icon), palette));
    return pixmap;
}

// The icon a toggle shows: the action a row of its class starts with.
int toggleIcon(int compareClass)
{
    switch (compareClass) {
    case CompareType::LeftOnly:
        return SyncActionIcon::LeftOnlyCopy;
    case CompareType::Same:
        return SyncActionIcon::Same;
    case CompareType::Different:
        return SyncActionIcon::DifferentNone;
    // RightOnly, and any other class value, starts with the copy from the right.
    default:
        return SyncActionIcon::RightOnlyCopy;
    }
}

QPixmap face(int compareClass, bool checked, bool hover)
{
    // The palette-less colour is used here, so the faces keep the plain class hue whatever the
    // theme is.
    const QColor colour = SyncClassColour(compareClass);
    QPixmap pixmap(FaceWidth, FaceHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts a 1-pixel pen on pixel centres, and the size minus one keeps the
    // border inside the pixmap.
    const QRectF box(0.5, 0.5, FaceWidth - 1, FaceHeight - 1);
    // Checked: a pale tint of the class colour; unchecked: plain grey.
    const auto tint = [&](int part) { return 255 - (255 - part) * 22 / 100; };
    QColor fill = checked ? QColor(tint(colour.red()), tint(colour.green()), tint(colour.blue()))
                          : QColor(236, 236, 236);
    if (hover)
        fill = fill.lighter(106);
    p.setPen(QPen(checked ? colour : QColor(160, 160, 160), hover ? 2.0 : 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(box, 4, 4);
    // Centres the 16-pixel icon square: (34 - 16) / 2 = 9 across and (24 - 16) / 2 = 4 down.
    const QRectF square((FaceWidth - IconSize) / 2.0, (FaceHeight - IconSize) / 2.0, IconSize, IconSize);
    // An unchecked toggle draws its shape at 35% opacity over the grey box.
    p.setOpacity(checked ? 1.0 : 0.35);
    drawShape(p, square, shapeOfIcon(toggleIcon(compareClass)), colour);
    return pixmap;
}

} // namespace

QIcon SyncActionPicture(int icon, const QPalette &palette)
{
    // An out-of-range number returns before the array below is ever indexed.
    if (icon < SyncActionIcon::First || icon > SyncActionIcon::Last)
        return QIcon();
    // One set of icons per base and text colour the lists have shown; the
    // list asks for them at every paint.
    using IconSet = std::array<QIcon, 9>;
    // The cache is never cleared and grows by one set for each new pair. The key uses only the
    // Active group's colours.
    static QHash<QPair<QRgb, QRgb>, IconSet> sets;
    const QPair<QRgb, QRgb> key(palette.color(QPalette::Active, QPalette::Base).rgba(),
                                palette.color(QPalette::Active, QPalette::Text).rgba());
    auto set = sets.find(key);
    if (set == sets.end()) {
        IconSet made;
        // Slot i - 1 holds icon i, so icon 1 is slot 0.
        for (int i = SyncActionIcon::First; i <= SyncActionIcon::Last; ++i)
            made[size_t(i - 1)] = QIcon(actionPixmap(i, palette));
        set = sets.insert(key, made);
    }
    return (*set)[size_t(icon - 1)];
}

QColor SyncClassColour(int compareClass)
{
    switch (compareClass) {
    case CompareType::LeftOnly:
        return QColor(0, 130, 0);
    case CompareType::Different:
        return QColor(255, 0, 0);
    case CompareType::RightOnly:
        return QColor(0, 0, 255);
    default:
        return QColor(0, 0, 0);
    }
}

QColor SyncClassColour(int compareClass, const QPalette &palette)
{
    return ReadableOn(SyncClassColour(compareClass), palette);
}

ToggleFaces SyncFilterFaces(int compareClass)
{
    // The order follows ToggleFaces: the "In" faces are drawn with hover on, and the "Out" faces
    // with hover off.
    return {face(compareClass, true, true), face(compareClass, true, false), face(compareClass, false, true),
            face(compareClass, false, false)};
}

QSize SyncFilterFaceSize()
{
    // Lets a layout reserve room for a face without painting one.
    return QSize(FaceWidth, FaceHeight);
}

} // namespace ardl
