#include "common/ui/AccessibleName.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace ardl {

QString CaptionName(const QString &caption)
{
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        name += caption[i];
    }
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

namespace {

// Qt names a drop-down list for screen readers on Linux by its current entry
// and leaves its name to the label that a relation ties to it: a label whose
// buddy it is, or the titled frame around it. A list that has neither gets a
// label of its own, never shown, that says its name. One that takes typing
// has the keyboard in its text box, which is read by its own name.
void nameDropDownList(QComboBox *list, const QString &name)
{
    if (QLineEdit *box = list->lineEdit())
        box->setAccessibleName(name);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(list);
    if (!spoken || !spoken->relations(QAccessible::Label).isEmpty() || !list->parentWidget())
        return;
    auto *label = new QLabel(name, list->parentWidget());
    label->setObjectName(list->objectName() + QStringLiteral("Name"));
    label->hide();
    label->setBuddy(list);
}

} // namespace

void SetAccessibleCaption(QWidget *control, const QString &caption)
{
    const QString name = CaptionName(caption);
    control->setAccessibleName(name);
    if (auto *list = qobject_cast<QComboBox *>(control))
        nameDropDownList(list, name);
    if (control->focusPolicy() & Qt::TabFocus)
        return;
    for (QWidget *part : control->findChildren<QWidget *>()) {
        if (part->focusPolicy() & Qt::TabFocus)
            part->setAccessibleName(name);
    }
}

void SetAccessibleCaptions(std::initializer_list<std::pair<QWidget *, QString>> captions)
{
    for (const auto &[control, caption] : captions)
        SetAccessibleCaption(control, caption);
}

} // namespace ardl
