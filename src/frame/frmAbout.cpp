#include "frmAbout.h"

#include "common/core/AppInfo.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "platform/settings/modRegistry.h"
#include "platform/shell/modShell32.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace ardl {

namespace {

// Where the system information tool is registered: the tool's full path, or
// else the folder that holds it.
const QString SysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
// Under SysInfoKey, this value holds the tool's full path.
const QString SysInfoValue = QStringLiteral("PATH");
const QString SysInfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
// Under SysInfoLocationKey, this value holds the folder, to which SysInfoProgram is joined.
const QString SysInfoLocationValue = QStringLiteral("MSINFO");
const QString SysInfoProgram = QStringLiteral("MSINFO32.EXE");

// A string-table entry used both as the title and as the start of the link error text.
constexpr int ErrorTitle = Text::Error;   // "Error"
// The number the desktop gives when nothing opens an address.
constexpr int NoProgramForAddress = 31;

// Pixel size of the dialog, matching the fixed geometries below.
constexpr int FormWidth = 382;
constexpr int FormHeight = 236;

} // namespace

const QString frmAbout::SiteURL = QStringLiteral("https://ardelune.tolvern.org/");

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , picIcon(new QLabel(this))
    , lblTitle(new QLabel(this))
    , lblDescription1(new QLabel(this))
    , lblC(new QLabel(this))
    , lblDescription2(new QLabel(this))
    , lblSiteURL(new QLabel(this))
    , cmdOk(new QPushButton(QStringLiteral("OK"), this))
    , cmdSysInfo(new QPushButton(QStringLiteral("&System Info..."), this))
    , m_startProgram([](const QString &program) { return StartProgram(program); })
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(FormWidth, FormHeight);
    setModal(true);

    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(16, 16, 48, 48);
    picIcon->setPixmap(QPixmap(QStringLiteral(":/icons/ardl48.png")));

    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(80, 14, 286, 32);
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setStyleHint(QFont::Serif);
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    lblDescription1->setObjectName(QStringLiteral("lblDescription1"));
    lblDescription1->setGeometry(80, 52, 286, 36);
    lblDescription1->setWordWrap(true);
    lblDescription1->setText(
        QStringLiteral("Rename, undo, split, synchronise, zip and tag your files, all in one window."));
    lblC->setObjectName(QStringLiteral("lblC"));
    lblC->setGeometry(80, 94, 14, 18);
    lblDescription2->setObjectName(QStringLiteral("lblDescription2"));
    lblDescription2->setGeometry(94, 94, 272, 18);
    lblDescription2->setText(QStringLiteral("Tolvern. Free to use and to share."));

    lblSiteURL->setObjectName(QStringLiteral("lblSiteURL"));
    lblSiteURL->setGeometry(80, 120, 286, 18);
    lblSiteURL->setText(SiteURL);
    QPalette link = lblSiteURL->palette();
    // The label draws its text in WindowText, so the palette's link colour is copied there.
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    lblSiteURL->setPalette(link);
    QFont linkFont = lblSiteURL->font();
    linkFont.setUnderline(true);
    lblSiteURL->setFont(linkFont);
    lblSiteURL->setCursor(Qt::PointingHandCursor);
    // Tab reaches the link after the buttons; Enter or Space opens it.
    lblSiteURL->setFocusPolicy(Qt::TabFocus);
    lblSiteURL->setAccessibleDescription(QStringLiteral("Link"));
    lblSiteURL->installEventFilter(this);

    auto *line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(8, 150, FormWidth - 16, 2);

    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(262, 162, 108, 28);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(262, 196, 108, 28);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    // OK has the focus when the box opens, so Enter closes it.
    setTabOrder(cmdOk, cmdSysInfo);
    setTabOrder(cmdSysInfo, lblSiteURL);
    cmdOk->setFocus();

    Form_Load();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + AppInfo::Title());
    lblTitle->setText(AppInfo::TitleWithVersion());
    lblC->setText(QStringLiteral("\u00A9"));
}

bool frmAbout::GetKeyValue(RegistryFile &KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                           QString &KeyVal)
{
    // A missing key gives a default RegValue instead of a lookup.
    const RegValue value = KeyRoot.keyExists(KeyName) ? KeyRoot.value(KeyName, SubKeyRef) : RegValue();
    switch (value.type()) {
    // REG_NONE clears the output and reports failure; the string and DWORD cases fill it and
    // report success.
    case REG_NONE:
        KeyVal.clear();
        return false;
    case REG_SZ:
        KeyVal = value.toString();
        break;
    case REG_DWORD:
        // Two digits a byte, so that no two numbers give the same text.
        KeyVal = QStringLiteral("&h")
               + QStringLiteral("%1").arg(static_cast<quint32>(value.toInt()), 8, 16, QLatin1Char('0')).toUpper();
        break;
    }
    return true;
}

void frmAbout::StartSysInfo()
{
    QString SysInfoPath;
    // The full path is tried first. Only when that value is missing is the folder tried, so a
    // registered path that fails to start goes straight to the message.
    if (GetKeyValue(SettingsStore(), SysInfoKey, SysInfoValue, SysInfoPath)) {
        // The registered path is started as it stands: no shell reads it.
        if (m_startProgram(SysInfoPath))
            return;
    } else if (GetKeyValue(SettingsStore(), SysInfoLocationKey, SysInfoLocationValue, SysInfoPath)) {
        const QString tool = QDir(SysInfoPath).filePath(SysInfoProgram);
        // The tool must exist as a file in the folder before it is started.
        if (QFileInfo(tool).isFile() && m_startProgram(tool))
            return;
    }
    MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), AppInfo::Title(), MsgIcon::None);
}

void frmAbout::setProgramStarter(ProgramStarter start)
{
    m_startProgram = std::move(start);
}

void frmAbout::lblSiteURL_Click()
{
    // The site opens through the shell; on success no message appears.
    if (RunShellExecute(QStringLiteral("Open"), SiteURL))
        return;
    // The message joins the error title, the number and the site address, and names the handler.
    MsgBox(LoadResString(ErrorTitle) + QLatin1Char(' ') + QString::number(NoProgramForAddress)
               + QStringLiteral(": No program could open ") + SiteURL + QStringLiteral("\r\n")
               + QStringLiteral("in frmAbout.lblSiteURL_Click.\r\n"),
           LoadResString(ErrorTitle), MsgIcon::Critical);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Focus in shows the link in highlight colours; focus out returns it to the link colour on the
    // window background.
    if (watched == lblSiteURL && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The link with the focus shows as selected text does.
        const bool focused = event->type() == QEvent::FocusIn;
        QPalette shown = lblSiteURL->palette();
        shown.setColor(QPalette::WindowText, palette().color(focused ? QPalette::HighlightedText : QPalette::Link));
        lblSiteURL->setPalette(shown);
        lblSiteURL->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
        lblSiteURL->setAutoFillBackground(focused);
    }
    if (watched == lblSiteURL && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat is ignored, so holding the key opens the site once.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
            && !key->isAutoRepeat()) {
            lblSiteURL_Click();
            // The key is consumed so that it does not also reach the default OK button.
            return true;
        }
    }
    // Only a left release inside the label opens the site, so pressing and dragging off it opens
    // nothing.
    if (watched == lblSiteURL && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && lblSiteURL->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        lblSiteURL_Click();
        return true;
    }
    // Other events and watched objects go to QDialog's handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace ardl
