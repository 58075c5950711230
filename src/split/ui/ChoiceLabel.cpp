/*
 * Makes a QLabel act as one option of a set. Each label holds the whole set, given by MakeSet, so
 * it can find its neighbours. It emits clicked on a left-button release, on Space, or on an arrow
 * key, which emits clicked on the neighbour. Marking the choice is left to the caller through
 * setChosen, which sets bold text, the Tab stop and the accessible checked state. Screen readers
 * get a radio-button interface from an accessibility factory installed the first time any
 * ChoiceLabel is built.
 */
#include "ChoiceLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace ardl {

namespace {

// What a screen reader is told: an option button, checked while chosen,
// that its press action chooses.
class ChoiceLabelAccessible : public QAccessibleWidget {
public:
    explicit ChoiceLabelAccessible(ChoiceLabel *label)
        : QAccessibleWidget(label, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // With no accessible name set, the label's own text names it.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = label()->isChosen();
        return s;
    }

    // The press action is listed first, ahead of the base class's actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        // On a disabled label the press action is passed to the base class instead of emitting
        // clicked.
        if (action == pressAction() && label()->isEnabled())
            Q_EMIT label()->clicked();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ChoiceLabel *label() const { return static_cast<ChoiceLabel *>(widget()); }
};

QAccessibleInterface *accessibleChoiceLabel(const QString &className, QObject *object)
{
    // Qt asks each installed factory by class name. Any other class gets nullptr here, so other
    // factories or the default interface serve it.
    if (className == QLatin1String(ChoiceLabel::staticMetaObject.className()) && object && object->isWidgetType())
        return new ChoiceLabelAccessible(static_cast<ChoiceLabel *>(object));
    return nullptr;
}

} // namespace

ChoiceLabel::ChoiceLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // A function-local static runs its initializer once, so only the first label built installs
    // the factory.
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleChoiceLabel), true);
    Q_UNUSED(factoryInstalled);
    setCursor(Qt::PointingHandCursor);
    // A label starts outside the Tab order; setChosen makes the chosen label the only Tab stop of
    // its set.
    setFocusPolicy(Qt::NoFocus);
}

void ChoiceLabel::MakeSet(const QList<ChoiceLabel *> &set)
{
    for (ChoiceLabel *label : set)
        label->m_set = set;
}

void ChoiceLabel::setChosen(bool chosen)
{
    QFont bold = font();
    bold.setBold(chosen);
    setFont(bold);
    // Font and focus policy are applied before the early return, so a call with the current state
    // still reapplies them.
    setFocusPolicy(chosen ? Qt::TabFocus : Qt::NoFocus);
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    // Only the checked flag is marked as changed, and only when the state really flipped, so
    // screen readers hear no repeats.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

bool ChoiceLabel::isChosen() const
{
    return m_chosen;
}

ChoiceLabel *ChoiceLabel::neighbour(int step) const
{
    // The const_cast is needed because the set stores non-const pointers. A label that is not in
    // its own set, because MakeSet was never called for it, gives -1, and keyPressEvent then
    // passes the key to QLabel.
    const qsizetype at = m_set.indexOf(const_cast<ChoiceLabel *>(this));
    if (at < 0)
        return nullptr;
    const qsizetype n = m_set.size();
    // Wraps round both ends. At index 0 with step -1 in a set of 3, (-1 % 3 + 3) % 3 = 2, which is
    // the last label.
    return m_set[((at + step) % n + n) % n];
}

void ChoiceLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ChoiceLabel::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Space:
        // Auto-repeated Space presses are ignored, so holding the key chooses once.
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
        return;
    }
    ChoiceLabel *next = neighbour(step);
    if (!next) {
        QLabel::keyPressEvent(event);
        return;
    }
    // The focus moves to the neighbour first, then its clicked is emitted. This label stays chosen
    // until the caller's handler changes it.
    next->setFocus(Qt::OtherFocusReason);
    Q_EMIT next->clicked();
}

void ChoiceLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // The frame is drawn over the label's normal painting, and only while the label has the focus.
    // Focus comes only from the keyboard, because neither NoFocus nor TabFocus accepts click
    // focus.
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = contentsRect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

} // namespace ardl
