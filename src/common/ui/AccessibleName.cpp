#include "common/ui/AccessibleName.h"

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

void SetAccessibleCaption(QWidget *control, const QString &caption)
{
    const QString name = CaptionName(caption);
    control->setAccessibleName(name);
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
