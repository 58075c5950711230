#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPalette;

// The Sync page's own pictures: the nine action icons of the result list,
// the colours of the four classes and the faces of the filter toggles.
namespace ardl {

// The action icon 1-9 (see SyncActionIcon), 16 x 16, in the colour of its
// class on `palette`; a null icon for any other number.
QIcon SyncActionPicture(int icon, const QPalette &palette);

// Colour of a class: left only green, same black, different red, right
// only blue.
QColor SyncClassColour(int compareClass);
// The same, readable on `palette`'s base: on a dark base a lighter
// variant of the hue (black: the palette's text colour).
QColor SyncClassColour(int compareClass, const QPalette &palette);

// The four faces of the filter toggle of a class.
struct ToggleFaces {
    QPixmap checkedIn;
    QPixmap checkedOut;
    QPixmap unCheckedIn;
    QPixmap unCheckedOut;
};
ToggleFaces SyncFilterFaces(int compareClass);
// Their size, without drawing them.
QSize SyncFilterFaceSize();

} // namespace ardl
