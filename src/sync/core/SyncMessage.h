#pragma once

#include "common/core/LeftOutNames.h"
#include "common/core/Prompter.h"
#include "common/core/TextIds.h"

#include <QString>

namespace ardl {

// A message for the user that a run hands back to its page rather than
// showing it: the string-table number, the finished text and its icon.
struct SyncMessage {
    int id = 0;
    QString text;
    MsgIcon icon = MsgIcon::Information;
};

// String-table numbers of the Sync tool's messages.
namespace SyncText {
constexpr int LeftRootEmpty = Text::LeftRootEmpty;
constexpr int RightRootEmpty = Text::RightRootEmpty;
constexpr int LeftRootInvalid = Text::LeftRootInvalid;
constexpr int RightRootInvalid = Text::RightRootInvalid;
constexpr int SyncFileEmpty = Text::SyncFileEmpty;
constexpr int SyncFileInvalid = Text::SyncFileInvalid;
constexpr int OverwriteFile = Text::SyncOverwriteFile;        // "File %s allready exist, overwrite it ?"
constexpr int ConfirmSync = Text::ConfirmSync;          // "Do you want Synchronize directory ?"
constexpr int PressF1 = Text::PressF1;
constexpr int FtpServerEmpty = Text::FtpServerEmpty;
constexpr int LoginEmpty = Text::LoginEmpty;
constexpr int RemoteDirMissing = Text::RemoteDirMissing;     // "Remote Directory : %s don't exist"
constexpr int FilesToSynchronize = Text::FilesToSynchronize;   // "%s Files to Synchronize"
constexpr int ScanDirectory = Text::ScanDirectory;        // "Scan Directory : %s"
constexpr int SynchronizeFile = Text::SynchronizeFileProgress;      // "Synchronize File : %s (%s/%s)"
constexpr int PortInvalid = Text::PortInvalid;
constexpr int NamesRejected = Text::NamesOutsideFolder;
constexpr int DatesUnreadable = Text::DatesUnreadable;
constexpr int ListingLinesUnreadable = Text::ListingLinesUnreadable;
constexpr int SyncFileLinesUnreadable = Text::SyncFileLinesUnreadable;
constexpr int NamesListedTwice = Text::NamesListedTwice;
constexpr int LinksLeftOut = Text::LinksLeftOut;
constexpr int FolderUnreadable = Text::FolderUnreadable;   // "The folder %s cannot be read: %s"
constexpr int OutOfMemory = Text::CompareOutOfMemory;
constexpr int NamesNotExact = NamesNotExactText;
constexpr int RunSummary = Text::SyncRunSummary;
constexpr int RunFailures = Text::SyncRunFailures;
constexpr int RunFailuresMore = Text::SyncRunFailuresMore;
constexpr int NameOutsideFolder = Text::NameOutsideFolder;
constexpr int LinkOnTheWay = Text::LinkOnTheWay;
constexpr int FolderInTheWay = Text::FolderInTheWay;
constexpr int UploadKeptAs = Text::UploadKeptAs;
constexpr int FolderInvalid = Text::DirectoryInvalid;
constexpr int NamesLeftOutOfSyncFile = Text::SyncFileNamesLeftOut;
constexpr int FileIsALink = Text::LinkNotFollowed;
constexpr int ChangedOnServer = Text::RemoteFileChanged;
} // namespace SyncText

// The message `id` with its "%s" filled from `args`.
SyncMessage MakeSyncMessage(int id, MsgIcon icon, const QStringList &args = {});

} // namespace ardl
