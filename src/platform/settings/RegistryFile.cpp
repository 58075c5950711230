/*
 * Keeps a settings store of keys holding named values in a text file, mirrored in memory by a map
 * keyed by the lowercased key path. Every read first compares the file's stamp (inode, size,
 * nanosecond mtime) with the one last seen and reloads when another copy has changed it, then puts
 * the changes not yet written back on top. Each change is applied in memory, queued as pending and
 * written by flush, which takes a lock file, reloads if needed and replaces the file atomically
 * with owner-only permissions. A Batch delays that write until the outermost batch ends. Failures
 * are kept by fail and shown to the user once by reportFailure.
 */
#include "RegistryFile.h"

#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace ardl {

namespace {

// Makes `folder` and any missing parents; on failure `why` is the system's
// reason.
bool makeFolders(const QString &folder, QString *why)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    // Each prefix ending at a slash is made in turn, and the search starts at 1 so a leading "/"
    // yields no empty prefix: "/a/b" gives "/a", then the whole "/a/b" once no slash is left.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        struct stat st {};
        if (::stat(part.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                *why = qt_error_string(ENOTDIR);
                return false;
            }
        } else if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            *why = qt_error_string(errno);
            return false;
        }
        if (slash < 0)
            return true;
    }
}

constexpr auto kHeader = "; Ardelune settings: keys in [brackets], then \"name\"=value lines;\n"
                         "; @ is a key's default value. Texts are quoted, numbers are dword:hex.\n";

// Produces the escapes readQuoted undoes, so a name or text survives a round trip: a"b becomes
// a\"b.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// Reads a quoted text starting at `pos` (on the opening quote). On success
// `pos` is left just after the closing quote.
bool readQuoted(const QString &line, qsizetype &pos, QString &out)
{
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash at the very end of the line has nothing to escape and fails.
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case '\\': out += u'\\'; break;
        case '"': out += u'"'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        // Any escape other than the five written by escaped makes the line, and so the whole file,
        // unreadable.
        default: return false;
        }
    }
    // Running off the end without a closing quote fails.
    return false;
}

bool readValue(const QString &text, RegValue &value)
{
    if (text.startsWith(u'"')) {
        qsizetype pos = 0;
        QString s;
        // Text after the closing quote, as in "a"x, is refused.
        if (!readQuoted(text, pos, s) || pos != text.size())
            return false;
        value = RegValue::text(s);
        return true;
    }
    if (text.startsWith(QLatin1String("dword:"))) {
        const QString hex = text.mid(6);
        bool ok = false;
        const uint n = hex.toUInt(&ok, 16);
        // At most 8 hex digits, so "dword:ffffffff" is accepted as 4294967295 and the cast turns
        // it into -1; longer forms fail even with leading zeros.
        if (!ok || hex.isEmpty() || hex.size() > 8)
            return false;
        value = RegValue::dword(static_cast<qint32>(n));
        return true;
    }
    return false;
}

QString uniqueAsideName(const QString &path)
{
    const QString base = path + QLatin1String(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = base;
    // Appends -2, -3, … until the name is unused.
    for (int i = 2; QFileInfo::exists(name); ++i)
        name = base + u'-' + QString::number(i);
    return name;
}

} // namespace

RegistryFile::RegistryFile(const QString &path)
    : m_path(path)
{
}

QString RegistryFile::normaliseKey(const QString &key)
{
    QString k = key;
    k.replace(u'/', u'\\');
    // Both slash kinds separate parts and empty parts go: "/a//b/" becomes "a\b".
    return k.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool RegistryFile::keyExists(const QString &key)
{
    refreshIfChanged();
    // Lookups are by the lowercased path, so keys match regardless of case while the stored path
    // keeps its spelling.
    return m_keys.count(normaliseKey(key).toLower()) != 0;
}

void RegistryFile::createKey(const QString &key)
{
    refreshIfChanged();
    Change c;
    c.createKey = true;
    c.key = normaliseKey(key);
    // A key that normalises to nothing is neither applied nor recorded.
    if (c.key.isEmpty())
        return;
    apply(c);
    record(c);
}

bool RegistryFile::setValue(const QString &key, const QString &name, const RegValue &value)
{
    refreshIfChanged();
    Change c;
    c.key = normaliseKey(key);
    c.name = name;
    c.value = value;
    // A value for a key that does not exist fails and is not queued; the key must be created
    // first.
    if (!apply(c))
        return false;
    record(c);
    return true;
}

RegValue RegistryFile::value(const QString &key, const QString &name)
{
    refreshIfChanged();
    const auto k = m_keys.find(normaliseKey(key).toLower());
    if (k == m_keys.end())
        return RegValue();
    // Value names also match regardless of case; the default value has an empty name.
    const auto v = k->second.values.find(name.toLower());
    return v == k->second.values.end() ? RegValue() : v->second.value;
}

bool RegistryFile::apply(const Change &change)
{
    if (change.createKey) {
        const QStringList parts = change.key.split(u'\\');
        QString path;
        for (const QString &part : parts) {
            path = path.isEmpty() ? part : path + u'\\' + part;
            // Every ancestor is made too: "A\B" creates "a" and "a\b", each keeping the first
            // spelling it was given.
            Key &k = m_keys[path.toLower()];
            if (k.path.isEmpty())
                k.path = path;
        }
        return true;
    }
    const auto k = m_keys.find(change.key.toLower());
    if (k == m_keys.end())
        return false;
    Entry &e = k->second.values[change.name.toLower()];
    if (e.name.isEmpty())
        e.name = change.name;
    e.value = change.value;
    return true;
}

void RegistryFile::record(const Change &change)
{
    m_pending.push_back(change);
    // Outside any Batch each change is written at once.
    if (m_batchDepth == 0)
        flush();
}

RegistryFile::Batch::Batch(RegistryFile &file)
    : m_file(file)
{
    ++m_file.m_batchDepth;
}

RegistryFile::Batch::~Batch()
{
    // Nested batches only count; the outermost one to end writes everything they gathered.
    if (--m_file.m_batchDepth == 0)
        m_file.flush();
}

RegistryFile::Stamp RegistryFile::stampOf(const struct stat &st)
{
    Stamp s;
    s.exists = true;
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Nanoseconds and size catch a save within the same second, the inode a file replaced by
    // rename.
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

RegistryFile::Stamp RegistryFile::currentStamp() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0)
        return stampOf(st);
    Stamp s;
    // A missing file gives a stamp with exists false and no error, which reload treats as an empty
    // store.
    if (errno != ENOENT)
        s.error = errno;
    return s;
}

void RegistryFile::refreshIfChanged()
{
    if (!m_loaded || currentStamp() != m_stamp) {
        // On failure m_loaded stays false, so the next access reloads again and reportFailure
        // shows the reason.
        reload();
        reportFailure();
    }
}

// Reads the file as it stands, then puts the changes not yet written back on
// top. When the file cannot be read, what was known stays in view and the
// next access tries again.
bool RegistryFile::reload()
{
    Stamp stamp = currentStamp();
    std::map<QString, Key> keys;
    // The keys already in memory are left as they were.
    if (stamp.error != 0) {
        m_loaded = false;
        fail(Text::SettingsUnreadable, qt_error_string(stamp.error));
        return false;
    }
    if (stamp.exists) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            m_loaded = false;
            fail(Text::SettingsUnreadable, file.errorString());
            return false;
        }
        // The stamp of the very file read: another copy may put a new one in
        // place meanwhile, which the next look then sees as a change.
        struct stat st {};
        if (::fstat(file.handle(), &st) != 0) {
            m_loaded = false;
            fail(Text::SettingsUnreadable, qt_error_string(errno));
            return false;
        }
        stamp = stampOf(st);
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            m_loaded = false;
            fail(Text::SettingsUnreadable, file.errorString());
            return false;
        }
        // An unparsable file is moved aside and the store starts empty; the stamp is taken again
        // because the file is now gone.
        if (!parse(data, keys)) {
            file.close();
            keys.clear();
            if (!setAside())
                return false;
            stamp = currentStamp();
        }
    }
    m_keys = std::move(keys);
    m_stamp = stamp;
    m_loaded = true;
    // Pending changes are replayed in the order made, so the latest one for a value wins.
    for (const Change &c : m_pending)
        apply(c);
    return true;
}

// Keeps a file that cannot be parsed under a new name, so that the store can
// start afresh without losing it. When it cannot be moved, the store stops
// writing rather than replace it.
bool RegistryFile::setAside()
{
    const QString aside = uniqueAsideName(m_path);
    QFile file(m_path);
    if (file.rename(aside)) {
        m_setAsidePath = aside;
        fail(Text::SettingsSetAside, aside);
        return true;
    }
    // Writes stop for the life of this object, yet m_loaded and the fresh stamp keep reads from
    // reparsing the same file until it changes.
    m_writable = false;
    m_loaded = true;
    m_stamp = currentStamp();
    fail(Text::SettingsNotSetAside, file.errorString());
    return false;
}

bool RegistryFile::parse(const QByteArray &data, std::map<QString, Key> &keys) const
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError())
        return false;

    Key *current = nullptr;
    // Lines may end in "\n" or "\r\n".
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a ';' in the first column starts a comment.
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return false;
            // Repeated sections for the same key merge, taking the later spelling.
            const QString path = normaliseKey(line.mid(1, line.size() - 2));
            if (path.isEmpty())
                return false;
            current = &keys[path.toLower()];
            current->path = path;
            continue;
        }
        // A value line before any section makes the file unreadable.
        if (!current)
            return false;
        QString name;
        qsizetype pos = 0;
        // "@" leaves the name empty: the key's default value.
        if (line.startsWith(u'@'))
            pos = 1;
        else if (!readQuoted(line, pos, name))
            return false;
        if (pos >= line.size() || line[pos] != u'=')
            return false;
        RegValue value;
        if (!readValue(line.mid(pos + 1), value))
            return false;
        // A name given twice keeps the later line.
        current->values[name.toLower()] = Entry{name, value};
    }
    return true;
}

QByteArray RegistryFile::serialise() const
{
    QString out = QString::fromLatin1(kHeader);
    // The map orders keys by lowercased path, so the output is sorted and stable between writes.
    for (const auto &[lower, key] : m_keys) {
        out += QLatin1String("\n[") + key.path + QLatin1String("]\n");
        for (const auto &[lowerName, entry] : key.values) {
            out += entry.name.isEmpty() ? QStringLiteral("@") : u'"' + escaped(entry.name) + u'"';
            out += u'=';
            if (entry.value.type() == REG_DWORD)
                out += QStringLiteral("dword:%1").arg(quint32(entry.value.toInt()), 8, 16, QChar(u'0'));
            else
                out += u'"' + escaped(entry.value.toString()) + u'"';
            out += u'\n';
        }
    }
    // UTF-8, the encoding parse demands.
    return out.toUtf8();
}

void RegistryFile::flush()
{
    if (m_pending.empty())
        return;
    // A write that fails is tried once more; its changes stay pending either
    // way, so the next write that succeeds takes them along.
    if (!writePending())
        writePending();
    reportFailure();
}

bool RegistryFile::writePending()
{
    if (!m_writable)
        return false;
    QString why;
    if (!makeFolders(QFileInfo(m_path).absolutePath(), &why)) {
        fail(Text::SettingsNotSaved, why);
        return false;
    }
    const QString lockPath = m_path + QLatin1String(".lock");
    QLockFile lock(lockPath);
    // A lock held longer than 10 seconds counts as stale and is taken over.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(m_lockWaitMs)) {
        // LockFailedError means another holder kept the lock past the wait; other errors mean the
        // lock file itself could not be made.
        if (lock.error() == QLockFile::LockFailedError)
            fail(Text::SettingsNotSaved, FormatString(LoadResString(Text::SettingsLockHeld), lockPath));
        else
            fail(Text::SettingsNotSaved, FormatString(LoadResString(Text::SettingsLockNotMade), lockPath,
                                    qt_error_string(lock.error() == QLockFile::PermissionError ? EACCES : errno)));
        return false;
    }
    // Another copy may have written meanwhile: our changes go on top of its file.
    if ((!m_loaded || currentStamp() != m_stamp) && !reload())
        return false;
    // reload may have found an unparsable file it could not move, which clears m_writable.
    return m_writable && writeFile();
}

bool RegistryFile::writeFile()
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(m_path);
    const QByteArray data = serialise();
    // The file holds passwords: it is private before anything is written.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly) || file.write(data) != data.size()) {
        fail(Text::SettingsNotSaved, file.errorString());
        // The old file stays untouched when a save is cancelled.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        fail(Text::SettingsNotSaved, file.errorString());
        return false;
    }
    // Pending changes are dropped only after commit succeeds, and the new stamp keeps this write
    // from looking like another copy's change.
    m_pending.clear();
    m_stamp = currentStamp();
    return true;
}

void RegistryFile::fail(int textId, const QString &detail)
{
    // Only the latest failure is kept until reportFailure takes it.
    m_failure = Failure{textId, detail};
}

// Tells the user of the first failure, once: a store that cannot write would
// otherwise show a box for every change.
void RegistryFile::reportFailure()
{
    const Failure failure = std::exchange(m_failure, Failure{});
    // m_reported is never cleared here, so each object shows one failure in its life; later ones
    // are dropped.
    if (failure.textId == 0 || m_reported)
        return;
    m_reported = true;
    prompter().message(FormatString(LoadResString(failure.textId), m_path, failure.detail), LoadResString(Text::Error),
                       MsgIcon::Exclamation, MsgButtons::Ok);
}

} // namespace ardl
