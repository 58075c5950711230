/*
 * Fake prompter: each method appends the question to `asked`, then takes the front of its own
 * answer queue, or a cancel-like default when that queue is empty. Tests fill the queues
 * beforehand and read `asked`, `messages` and `count` afterwards.
 */
#include "ScriptedPrompter.h"

namespace ardl {

namespace {

// The fallback is taken by value and replaced by the popped front when the queue has one.
template <typename T>
T next(std::deque<T> &queue, T fallback)
{
    if (!queue.empty()) {
        fallback = std::move(queue.front());
        queue.pop_front();
    }
    return fallback;
}

// With only an Ok button, Ok is the sole answer; yes/no boxes answer No; others answer Cancel.
MsgAnswer cancelAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}

} // namespace

QStringList ScriptedPrompter::messages() const
{
    QStringList out;
    for (const Asked &a : asked) {
        if (a.kind == Kind::Message)
            out << a.text;
    }
    return out;
}

int ScriptedPrompter::count(Kind kind) const
{
    int n = 0;
    for (const Asked &a : asked)
        n += a.kind == kind;
    return n;
}

MsgAnswer ScriptedPrompter::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    // Recorded before answering, so empty queues still log every question.
    asked.push_back({Kind::Message, text, title, icon, buttons});
    return next(messageAnswers, cancelAnswer(buttons));
}

// The default text is ignored and not recorded.
std::optional<QString> ScriptedPrompter::inputBox(const QString &prompt, const QString &title, const QString &)
{
    asked.push_back({Kind::Input, prompt, title});
    return next(inputAnswers, std::optional<QString>());
}

std::optional<QString> ScriptedPrompter::password(const QString &prompt, const QString &title)
{
    asked.push_back({Kind::Password, prompt, title});
    return next(passwordAnswers, std::optional<QString>());
}

int ScriptedPrompter::askOverwrite(const QString &message)
{
    asked.push_back({Kind::Overwrite, message, {}});
    return next(overwriteAnswers, int(OverwriteCancel));
}

QString ScriptedPrompter::browseForFolder(const QString &title, const QString &startFolder)
{
    // Folder and file dialogs store their title in `text` and leave `title` empty.
    asked.push_back({Kind::Folder, title, {}, MsgIcon::None, MsgButtons::Ok, startFolder});
    return next(folderAnswers, QString());
}

QStringList ScriptedPrompter::openFileNames(const FileDialogRequest &request)
{
    asked.push_back({Kind::OpenFile, request.title, {}, MsgIcon::None, MsgButtons::Ok, request.initialFolder});
    return next(openAnswers, QStringList());
}

QString ScriptedPrompter::saveFileName(const FileDialogRequest &request)
{
    asked.push_back({Kind::SaveFile, request.title, {}, MsgIcon::None, MsgButtons::Ok, request.initialFolder});
    return next(saveAnswers, QString());
}

} // namespace ardl
