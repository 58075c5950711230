#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

namespace ardl {

// A caption as a screen reader says it: the "&" that marks an access key
// removed ("&&" gives "&"), and the " :" that ends a label dropped.
QString CaptionName(const QString &caption);

// Names `control` for screen readers from its caption or label text. A
// control made of parts that takes no focus itself (the spinner of the
// control library) passes the keyboard to its text box: that part gets the
// name too, as it is what a screen reader is on.
void SetAccessibleCaption(QWidget *control, const QString &caption);
// The same for each control and its caption.
void SetAccessibleCaptions(std::initializer_list<std::pair<QWidget *, QString>> captions);

} // namespace ardl
