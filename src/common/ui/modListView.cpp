/*
 * Saves and restores window and control settings as text values under ProgramKey. Widths, heights
 * and positions go through saveTwips and loadTwips, so the store holds twips and the widgets get
 * pixels. When a value is missing, each loader creates its key and leaves the widget as it is.
 * Window placement separates the outer frame from the inside: positions are outer corners, sizes
 * are insides. KeepOnVisibleScreen, called before the window is shown, leaves a FramedPlacement
 * behind that repeats the fit once the frame is known. SortListView sorts the rows, then walks the
 * columns through ShowHeaderIcon to set each header's alignment and the sort marker.
 */
#include "modListView.h"

#include "ListView.h"
#include "WaitCursor.h"
#include "common/core/ListSort.h"
#include "common/core/modGlobal.h"
#include "common/units/Twips.h"
#include "platform/settings/modRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ardl {

namespace {

// Built once, on the first call, from ProgramKey.
const QString &optionKey()
{
    static const QString key = ProgramKey + QStringLiteral("Option");
    return key;
}

void saveTwips(const QString &name, int pixels)
{
    // The key is created first so that the value has a key to go in; the number is stored as
    // decimal text.
    CreateNewKey(optionKey());
    SetKeyValue(optionKey(), name, QString::number(PixelsToTwips(pixels)), REG_SZ);
}

// The stored pixels of an "Option" value, or nothing (and the key is created,
// as every loader does when a value is missing).
std::optional<int> loadTwips(const QString &name)
{
    const RegValue v = QueryValue(optionKey(), name);
    bool ok = false;
    // toInt fails on text that is not a whole number, so "abc" and an empty value both give
    // nothing; "1440" gives TwipsToPixels(1440).
    const int twips = v.toInt(&ok);
    if (v.isEmpty() || !ok) {
        CreateNewKey(optionKey());
        return std::nullopt;
    }
    return TwipsToPixels(twips);
}

Qt::Alignment qtAlignment(int alignment)
{
    // Only 1 and 2 are special; 0 and every other code give left.
    switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// 0 left, 1 right, 2 centre for "L", "R", "C"; `previous` for anything else.
int alignmentCode(const QString &letter, int previous)
{
    // The comparison ignores case, so "l" counts the same as "L".
    if (letter.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return 0;
    if (letter.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
        return 1;
    if (letter.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return 2;
    return previous;
}

QRect normalRect(const QWidget *form)
{
    // Falls back to the current geometry whenever normalGeometry holds no valid rectangle.
    const QRect normal = form->normalGeometry();
    return normal.isValid() ? normal : form->geometry();
}

// The frame's share around the inside of a shown window: its title bar and
// borders. Nothing is known before the window is shown.
QMargins frameMargins(const QWidget *form)
{
    // Before the window is shown, the frame and inside geometries are the same, so every margin
    // comes out 0.
    const QRect outer = form->frameGeometry();
    const QRect inner = form->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The outer corner of the normal window.
QPoint normalPosition(const QWidget *form)
{
    const QMargins frame = frameMargins(form);
    // The inside corner minus the frame's left and top gives the outer corner: an inside at
    // (108,131) with a left margin of 8 and a top margin of 31 gives (100,100).
    return normalRect(form).topLeft() - QPoint(frame.left(), frame.top());
}

// Pulls a window that is not yet shown onto the screen a second time once it
// is: only then does the window manager's frame (title bar and borders) have
// a size, and a window placed near an edge by its inside alone would reach
// past that edge by the frame.
class FramedPlacement : public QObject {
public:
    // The object name under which KeepOnVisibleScreen finds an existing instance, so that no
    // window gets two.
    static constexpr QLatin1StringView Name{"FramedPlacement"};

    // Parented to the form, so it is deleted with the form if the window is never exposed.
    explicit FramedPlacement(QWidget *form)
        : QObject(form)
        , m_form(form)
    {
        setObjectName(Name);
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A QWindow exists by the time of Show, but the frame is only known once it is exposed, so
        // the filter moves from the widget to its window.
        if (watched == m_form && event->type() == QEvent::Show && m_form->windowHandle()) {
            m_form->removeEventFilter(this);
            m_form->windowHandle()->installEventFilter(this);
        } else if (watched == m_form->windowHandle() && event->type() == QEvent::Expose
                   && m_form->windowHandle()->isExposed()) {
            // The form is visible by now, so KeepOnVisibleScreen does not make another instance;
            // the filter is removed and the object deletes itself after this single pass.
            m_form->windowHandle()->removeEventFilter(this);
            KeepOnVisibleScreen(m_form);
            deleteLater();
        }
        // Always false: watched events go on to their targets unchanged.
        return false;
    }

private:
    QWidget *const m_form;
};

} // namespace

void SaveColumnWidth(ListView *listView, int column, const QString &valueName)
{
    // Columns are counted from 1 and header sections from 0, so column 1 is section 0.
    saveTwips(valueName, listView->header()->sectionSize(column - 1));
}

void LoadColumnWidth(ListView *listView, int column, const QString &valueName)
{
    // A stored width becomes pixels and is clamped to 0..4000, so a corrupt 90000-twip value still
    // leaves the column usable.
    constexpr int MaxWidth = 4000;
    if (const auto width = loadTwips(valueName))
        listView->header()->resizeSection(column - 1, qBound(0, *width, MaxWidth));
}

void SaveFormSize(QWidget *form, const QString &widthName, const QString &heightName)
{
    const QRect r = normalRect(form);
    saveTwips(widthName, r.width());
    saveTwips(heightName, r.height());
}

void LoadFormSize(QWidget *form, const QString &widthName, const QString &heightName)
{
    // A missing value keeps the current dimension; qMax keeps a stored 0 or negative size at 1
    // pixel.
    QSize size = form->size();
    if (const auto w = loadTwips(widthName))
        size.setWidth(qMax(1, *w));
    if (const auto h = loadTwips(heightName))
        size.setHeight(qMax(1, *h));
    form->resize(size);
}

void SaveFormPosition(QWidget *form, const QString &leftName, const QString &topName)
{
    const QPoint corner = normalPosition(form);
    saveTwips(leftName, corner.x());
    saveTwips(topName, corner.y());
}

void LoadFormPosition(QWidget *form, const QString &leftName, const QString &topName)
{
    // move() places the outer corner, before the window is shown too.
    QPoint corner = form->pos();
    // Each coordinate is loaded on its own, so a missing left keeps the current x even when a top
    // is stored.
    if (const auto x = loadTwips(leftName))
        corner.setX(*x);
    if (const auto y = loadTwips(topName))
        corner.setY(*y);
    form->move(corner);
}

void CentreOnScreen(QWidget *form)
{
    // With no primary screen the window stays where it is.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = frameMargins(form);
    const QSize outer = form->size().grownBy(frame);
    const QRect avail = screen->availableGeometry();
    // With 1920 pixels available and an outer width of 916, the left edge goes 502 pixels in; qMax
    // pins a window wider than the screen to its left edge.
    form->move(avail.left() + qMax(0, (avail.width() - outer.width()) / 2),
               avail.top() + qMax(0, (avail.height() - outer.height()) / 2));
}

void KeepOnVisibleScreen(QWidget *form)
{
    // Only a hidden window without a pending FramedPlacement schedules the second pass.
    if (!form->isVisible() && !form->findChild<QObject *>(FramedPlacement::Name, Qt::FindDirectChildrenOnly))
        new FramedPlacement(form);
    const QMargins frame = frameMargins(form);
    QRect outer(form->pos(), form->size().grownBy(frame));
    // The screen under the window's centre is used, or the primary screen when the centre lies on
    // none.
    const QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // The window is first shrunk to the available area, then moved inside it.
    outer.setWidth(qMin(outer.width(), avail.width()));
    outer.setHeight(qMin(outer.height(), avail.height()));
    // QRect's right() is left + width - 1, hence the +1: on an area spanning 0..1919, a 1000-wide
    // window at 1500 moves back to 920.
    outer.moveLeft(qBound(avail.left(), outer.left(), avail.right() + 1 - outer.width()));
    outer.moveTop(qBound(avail.top(), outer.top(), avail.bottom() + 1 - outer.height()));
    // resize() takes the inside size, so the frame is taken off again; move() takes the outer
    // corner.
    form->resize(outer.size().shrunkBy(frame));
    form->move(outer.topLeft());
}

void SaveCheckOption(QCheckBox *checkBox, const QString &valueName)
{
    // The two-argument forms use the "Option\AddZip" subkey.
    SaveCheckOption(checkBox, valueName, QStringLiteral("Option\\AddZip"));
}

int LoadCheckOption(QCheckBox *checkBox, const QString &valueName)
{
    return LoadCheckOption(checkBox, valueName, QStringLiteral("Option\\AddZip"));
}

void SaveCheckOption(QCheckBox *checkBox, const QString &valueName, const QString &subKey)
{
    const QString key = ProgramKey + subKey;
    CreateNewKey(key);
    // The box's state is stored as the text "True" or "False".
    SetKeyValue(key, valueName, checkBox->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), REG_SZ);
}

int LoadCheckOption(QCheckBox *checkBox, const QString &valueName, const QString &subKey)
{
    const QString key = ProgramKey + subKey;
    const RegValue v = QueryValue(key, valueName);
    // A missing value creates the key and returns 0 without changing the box.
    if (v.isEmpty()) {
        CreateNewKey(key);
        return 0;
    }
    // Any text other than exactly "True" counts as unchecked.
    const bool on = v.toString() == QLatin1String("True");
    checkBox->setChecked(on);
    return on ? 1 : 0;
}

void LoadRecentList(QComboBox *list, const QString &listKey, int defaultCount)
{
    list->addItems(RecentListEntries(listKey, defaultCount));
}

void SaveDirectory(QComboBox *comboBox, const QString &fullListKey, const RecentParts &parts,
                   QStringList *companion)
{
    WaitCursor wait;
    const QString text = comboBox->currentText();
    QStringList items;
    // Works on a copy of the items, so the core SaveDirectory can change the list without touching
    // the combo box.
    for (int i = 0; i < comboBox->count(); ++i)
        items << comboBox->itemText(i);
    const qsizetype before = items.size();
    SaveDirectory(text, items, fullListKey, parts, companion);
    // A longer list is taken to mean the text was new, so it goes on top and becomes the selected
    // entry.
    if (items.size() > before) {
        comboBox->insertItem(0, text);
        comboBox->setCurrentIndex(0);
    }
}

void ShowHeaderIcon(ListView *listView, int columnIndex, int imageIndex, int alignment, bool show)
{
    ListViewModel &model = listView->rows();
    // Indexes outside the model's columns are ignored.
    if (columnIndex < 0 || columnIndex >= model.columnCount())
        return;
    ListColumn column = model.column(columnIndex);
    // The model is only written when the alignment actually changes.
    if (column.alignment != qtAlignment(alignment)) {
        column.alignment = qtAlignment(alignment);
        model.setColumn(columnIndex, column);
    }
    QHeaderView *header = listView->header();
    if (show) {
        header->setSortIndicatorShown(true);
        // imageIndex 0 shows ascending; any other value shows descending.
        header->setSortIndicator(columnIndex, imageIndex == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else if (header->sortIndicatorSection() == columnIndex) {
        header->setSortIndicatorShown(false);
    }
}

void SortListView(ListView *listView, int &lastSortColumn, int column, int lastColumnIndex,
                  const QString &columnType, const QString &alignment)
{
    WaitCursor wait;
    // Repainting is off while the rows are reordered and comes back on afterwards.
    listView->setUpdatesEnabled(false);
    const Qt::SortOrder order = SortListRows(listView->rows(), lastSortColumn, column, columnType);
    listView->setUpdatesEnabled(true);
    // Clamped to the model's last column, so a larger lastColumnIndex cannot go past it.
    const int last = std::min(lastColumnIndex, listView->rows().columnCount() - 1);
    const int image = order == Qt::AscendingOrder ? 0 : 1;
    int code = 0;
    for (int k = 0; k <= last; ++k) {
        // Fields are counted from 1, hence k + 1. An unknown letter keeps the previous code, so
        // "L|R|X" gives left, right, right, and an unknown first letter gives left.
        code = alignmentCode(sListPos(alignment, QStringLiteral("|"), k + 1), code);
        // Only the clicked column, counted from 1, shows the marker.
        ShowHeaderIcon(listView, k, image, code, k == column - 1);
    }
}

} // namespace ardl
