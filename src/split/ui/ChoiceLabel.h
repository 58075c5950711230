#pragma once

#include <QLabel>

namespace ardl {

// A label that is one choice of a set of labels side by side (the units of
// the custom size), chosen by a click. The keyboard reaches it as it reaches
// a set of options: Tab stops at the chosen label, the arrow keys choose the
// next or previous label of the set, Space chooses the one with the focus.
// A click does not take the focus, so a mouse user sees the label as ever;
// with the focus it shows the style's focus frame. Screen readers know it
// as an option button, checked while chosen.
class ChoiceLabel : public QLabel {
    Q_OBJECT
public:
    explicit ChoiceLabel(const QString &text, QWidget *parent = nullptr);

    // The labels of one set, in order; each label of `set` is told of the others.
    static void MakeSet(const QList<ChoiceLabel *> &set);

    // The chosen label shows in bold and is the set's Tab stop.
    void setChosen(bool chosen);
    bool isChosen() const;

Q_SIGNALS:
    // Chosen by a click, an arrow key or Space (the caller marks the choice).
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The label `step` places along the set, round its ends.
    ChoiceLabel *neighbour(int step) const;

    QList<ChoiceLabel *> m_set;
    bool m_chosen = false;
};

} // namespace ardl
