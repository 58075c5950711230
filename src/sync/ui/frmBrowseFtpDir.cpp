/*
 * A modal dialog for picking a folder on an FTP server. Form_Load connects to the site held by
 * FtpBrowseSite, starts at "/" and lists only subfolders in a one-column list. The user goes down
 * by double click, up with the parent button, or to any path by typing it and pressing Enter. Each
 * step sets CurrentDir, then relists through listFolder and BrowseFtpFolderOnlyDir over the one
 * connection kept in m_connection. Ok writes the text box back into the site's Dir and accepts;
 * Cancel clears Dir and rejects.
 */
#include "frmBrowseFtpDir.h"

#include "common/ui/AccessibleName.h"
#include "common/core/AppInfo.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"
#include "common/ui/ListView.h"
#include "common/ui/WaitCursor.h"
#include "platform/ftp/FtpErrorCodes.h"
#include "platform/ftp/FtpSession.h"
#include "sync/core/SyncMessage.h"
#include "sync/core/modFtp.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ardl {

namespace {

// This is the ASCII carriage return. eventFilter maps both Return and keypad Enter to it.
constexpr int KeyEnter = 13;

// "/pub/doc/" and "pub/doc" both as "/pub/doc"; "" and "/" as "/".
QString folderPath(const QString &typed)
{
    // Adds the leading slash first, then strips trailing slashes down to a lone "/". For example,
    // "pub/doc//" becomes "/pub/doc//" and then "/pub/doc".
    QString path = typed.startsWith(u'/') ? typed : u'/' + typed;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

frmBrowseFtpDir::frmBrowseFtpDir(QWidget *parent)
    : QDialog(parent)
    , txtDir(new QLineEdit(this))
    , LVFtpBrowse(new ListView(this))
    , cmdBrowseFtp(new QPushButton(this))
    , cmdOk(new QPushButton(this))
    , cmdAnnuler(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmBrowseFtpDir"));
    txtDir->setObjectName(QStringLiteral("txtDir"));
    LVFtpBrowse->setObjectName(QStringLiteral("LVFtpBrowse"));
    cmdBrowseFtp->setObjectName(QStringLiteral("cmdBrowseFtp"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    // The button goes up one folder, hence the parent-folder icon.
    cmdBrowseFtp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    LVFtpBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    LVFtpBrowse->setColumns({ListColumn()});
    // There is one unnamed column with its header hidden, so the list shows only folder names.
    LVFtpBrowse->header()->hide();
    // No button is default or auto-default, so Enter in the text box presses no button. It goes to
    // eventFilter instead.
    cmdOk->setDefault(false);
    cmdOk->setAutoDefault(false);
    cmdAnnuler->setAutoDefault(false);
    cmdBrowseFtp->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(txtDir, 1);
    top->addWidget(cmdBrowseFtp);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAnnuler);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LVFtpBrowse, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    // The filter is what sends Enter in the text box to txtDir_KeyPress.
    txtDir->installEventFilter(this);
    connect(LVFtpBrowse, &ListView::doubleClicked, this, [this] { LVFtpBrowse_DblClick(); });
    connect(cmdBrowseFtp, &QPushButton::clicked, this, [this] { cmdBrowseFtp_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnnuler, &QPushButton::clicked, this, [this] { cmdAnnuler_Click(); });
}

frmBrowseFtpDir::~frmBrowseFtpDir() = default;

void frmBrowseFtpDir::Form_Load()
{
    setWindowTitle(LoadResString(Text::SelectRemoteDirectory));
    cmdOk->setText(LoadResString(Text::Ok));
    cmdAnnuler->setText(LoadResString(Text::Cancel));
    SetAccessibleCaptions({{txtDir, LoadResString(Text::RemoteDirectory)},
                           {cmdBrowseFtp, LoadResString(Text::ParentFolder)},
                           {LVFtpBrowse, LoadResString(Text::Folders)}});
    {
        WaitCursor wait;
        // The result may be a failed or closed connection. Each listing checks for that and shows
        // the error text instead.
        m_connection = FtpConnect(FtpBrowseSite());
    }
    // The browse always starts at the root, not at the site's stored Dir.
    CurrentDir = QStringLiteral("/");
    txtDir->setText(CurrentDir);
    listFolder(txtDir->text());
}

void frmBrowseFtpDir::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The column fills the viewport's width minus 4, clamped at 0.
    LVFtpBrowse->setColumnWidth(0, qMax(0, LVFtpBrowse->viewport()->width() - 4));
}

void frmBrowseFtpDir::BrowseFtpFolderOnlyDir(colFile &files, const QString &folder)
{
    // With no open connection, the function shows a message and adds nothing, so the caller's list
    // stays empty.
    if (!m_connection || !m_connection->isOpen()) {
        MsgBox(m_connection ? FtpErrorText(*m_connection) : GetInternetErrorText(FtpErrorCode::CannotConnect),
               AppInfo::Title(), MsgIcon::Information);
        return;
    }
    FtpListing listing;
    bool listed = false;
    {
        WaitCursor wait;
        listed = m_connection->list(AddSlash(folder), listing);
    }
    if (!listed) {
        MsgBox(FtpErrorText(*m_connection), AppInfo::Title(), MsgIcon::Information);
        return;
    }
    // Only names are shown, so each folder is added with size 0 and the current time.
    const QDateTime now = QDateTime::currentDateTime();
    for (const FtpEntry &entry : listing.entries) {
        // "." and ".." are dropped; going up is done with the parent button.
        if (entry.type == FtpEntry::Type::Folder && entry.name != QLatin1String(".")
            && entry.name != QLatin1String(".."))
            files.Add(entry.name, 0, now);
    }
}

void frmBrowseFtpDir::listFolder(const QString &folder)
{
    ListViewModel &rows = LVFtpBrowse->rows();
    // The list is cleared before listing, so a failed listing leaves it empty rather than showing
    // the previous folder.
    rows.clear();
    colFile files;
    BrowseFtpFolderOnlyDir(files, folder);
    const QVariant icon = QVariant(style()->standardIcon(QStyle::SP_DirIcon));
    std::vector<ListRow> added;
    added.reserve(size_t(files.Count()));
    for (const clsFile &f : files) {
        ListRow row;
        row.cells = QStringList{f.Name};
        row.key = f.Name;
        row.icon = icon;
        added.push_back(std::move(row));
    }
    rows.addRows(std::move(added));
}

void frmBrowseFtpDir::LVFtpBrowse_DblClick()
{
    const QModelIndex current = LVFtpBrowse->currentIndex();
    if (!current.isValid())
        return;
    // The row key is the folder name set in listFolder. For example, "/pub" plus "doc" gives
    // "/pub/doc".
    CurrentDir = AddSlash(CurrentDir) + LVFtpBrowse->rows().row(current.row()).key;
    txtDir->setText(CurrentDir);
    listFolder(CurrentDir);
}

void frmBrowseFtpDir::txtDir_KeyPress(int keyAscii)
{
    if (keyAscii != KeyEnter)
        return;
    const QString typed = txtDir->text();
    // The server must accept the normalised path. CurrentDir then takes that form, while the text
    // box keeps the text as typed.
    if (m_connection && m_connection->isOpen() && FtpSetDirectory(*m_connection, folderPath(typed))) {
        CurrentDir = folderPath(typed);
        listFolder(CurrentDir);
        return;
    }
    MsgBox(FormatString(LoadResString(SyncText::RemoteDirMissing), typed), AppInfo::Title(), MsgIcon::Exclamation);
    // On failure only the text box goes back to "/". CurrentDir and the list still show the last
    // folder reached.
    txtDir->setText(QStringLiteral("/"));
}

void frmBrowseFtpDir::cmdBrowseFtp_Click()
{
    // At "/" (size 1) there is nothing above, so the click does nothing.
    if (CurrentDir.size() < 2)
        return;
    const qsizetype slash = CurrentDir.lastIndexOf(u'/');
    // "/pub/doc" has its last slash at 4 and becomes "/pub"; "/pub" has it at 0 and becomes "/".
    CurrentDir = slash >= 1 ? CurrentDir.left(slash) : QStringLiteral("/");
    txtDir->setText(CurrentDir);
    listFolder(CurrentDir);
}

void frmBrowseFtpDir::cmdOk_Click()
{
    // The answer is passed back through FtpBrowseSite. It is the text box, not CurrentDir, so
    // typed text that was never confirmed with Enter is taken too.
    FtpBrowseSite().Dir = txtDir->text();
    accept();
}

void frmBrowseFtpDir::cmdAnnuler_Click()
{
    // An empty Dir tells the caller the browse was cancelled.
    FtpBrowseSite().Dir.clear();
    reject();
}

bool frmBrowseFtpDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDir && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtDir_KeyPress(KeyEnter);
            // Returning true consumes the key, so neither the line edit nor the dialog handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ardl
