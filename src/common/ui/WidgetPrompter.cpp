/*
 * Shows the program's prompts with Qt widgets, all owned by the window active at the time. The
 * program's icon and button choices are mapped to QMessageBox values, and the button pressed is
 * mapped back to an answer. Text and password input go through QInputDialog, with a cancel
 * returned as no value. Folder and file choices go through QFileDialog, using
 * "description|patterns" filter strings turned into Qt name filters, with the chosen filter given
 * by a 1-based index.
 */
#include "WidgetPrompter.h"

#include "frmOverwrite.h"

#include "common/core/modFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace ardl {

namespace {

QWidget *owner()
{
    // With no active window this is null, and the dialog then has no owner.
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
    // Both Yes/No kinds show the same buttons; message makes No the default for the second.
    case MsgButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QString selectedFilter(const QStringList &filters, int index)
{
    // The index is 1-based; 0 or one past the end gives "", which leaves Qt's own choice of
    // filter.
    return index >= 1 && index <= filters.size() ? filters[index - 1] : QString();
}

} // namespace

QStringList QtFilterList(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are taken in pairs, and an unpaired last part is dropped: "Text|*.txt;*.log" gives
    // "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i] + QLatin1String(" (") + patterns + u')';
    }
    return out;
}

MsgAnswer WidgetPrompter::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    QMessageBox box(qtIcon(icon), title, text, qtButtons(buttons), owner());
    if (buttons == MsgButtons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    // Any other result, such as Cancel or the box being closed, counts as No for Yes/No boxes,
    // which have no Cancel button, and as Cancel otherwise.
    default:
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgAnswer::No
                                                                                     : MsgAnswer::Cancel;
    }
}

std::optional<QString> WidgetPrompter::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // ok tells a cancel from accepted empty text, which comes back as an empty string.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> WidgetPrompter::password(const QString &prompt, const QString &title)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Password, QString(), &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

int WidgetPrompter::askOverwrite(const QString &message)
{
    frmOverwrite dialog(message, owner());
    dialog.exec();
    return dialog.answer();
}

QString WidgetPrompter::browseForFolder(const QString &title, const QString &startFolder)
{
    // A cancelled choice comes back as "", which AddBackslash leaves unchanged, so callers get ""
    // rather than "/".
    return AddBackslash(QFileDialog::getExistingDirectory(owner(), title, startFolder));
}

QStringList WidgetPrompter::openFileNames(const FileDialogRequest &request)
{
    const QStringList filters = QtFilterList(request.filter);
    QString selected = selectedFilter(filters, request.filterIndex);
    // A file name given is joined to the folder, so the dialog opens in that folder with that name
    // filled in.
    const QString start = request.fileName.isEmpty() ? request.initialFolder
                                                     : AddBackslash(request.initialFolder) + request.fileName;
    if (request.multiple)
        return QFileDialog::getOpenFileNames(owner(), request.title, start, filters.join(QLatin1String(";;")),
                                             &selected);
    const QString file = QFileDialog::getOpenFileName(owner(), request.title, start, filters.join(QLatin1String(";;")),
                                                      &selected);
    // A cancel gives an empty name, which becomes an empty list, the same as a cancelled multiple
    // choice.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString WidgetPrompter::saveFileName(const FileDialogRequest &request)
{
    const QStringList filters = QtFilterList(request.filter);
    const QString start = request.fileName.isEmpty() ? request.initialFolder
                                                     : AddBackslash(request.initialFolder) + request.fileName;
    QFileDialog dialog(owner(), request.title, start, filters.join(QLatin1String(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (const QString selected = selectedFilter(filters, request.filterIndex); !selected.isEmpty())
        dialog.selectNameFilter(selected);
    // Qt adds this suffix when the typed name has none.
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Each caller asks before it replaces a file, in its own words (the
    // rename log is replaced by design): the dialog asking too would put the
    // question twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) returns "" if the dialog was accepted with no file.
    return dialog.selectedFiles().value(0);
}

} // namespace ardl
