/*
 * Helpers for zip entry names. EntryNameForFile builds an entry name from a local path: either the
 * file name alone or the path without its drive root, with each part optionally cut to 8.3 DOS
 * form by DosNamePart. SafeEntryParts splits a name read from an archive into folder parts and
 * refuses absolute, drive-letter and parent-step forms. SelectEntries picks entries by exact name,
 * by mask or by raw name bytes, keeps archive order and reports the names that matched nothing.
 */
#include "EntryNames.h"

#include "common/core/FileMask.h"
#include "common/core/LeftOutNames.h"
#include "common/core/modFile.h"

#include <QHash>

#include <unordered_set>

namespace ardl {

namespace {

bool IsDosCharacter(QChar c)
{
    // Only ASCII letters, digits and the listed punctuation are kept.
    if (c.unicode() >= 128)
        return false;
    if (c.isLetterOrNumber())
        return true;
    return QStringView(u"!#$%&'()-@^_`{}~").contains(c);
}

QString DosCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += IsDosCharacter(c) ? c.toUpper() : QChar(u'_');
    return out;
}

} // namespace

QString DosNamePart(const QString &part)
{
    QString name = part;
    // Leading dots are dropped, so ".profile" has no extension and gives "PROFILE".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // The last dot splits the name. "a.tar.gz" gives base "a.tar", which maps to "A_TAR", and
    // extension "GZ", giving "A_TAR.GZ".
    const qsizetype dot = name.lastIndexOf(u'.');
    QString base = dot >= 0 ? name.left(dot) : name;
    QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    // The cut to 8 and 3 characters is made after the mapping.
    base = DosCharacters(base).left(8);
    extension = DosCharacters(extension).left(3);
    // A name that is only dots, such as "...", would leave no base, so "_" stands in.
    if (base.isEmpty())
        base = QStringLiteral("_");
    return extension.isEmpty() ? base : base + u'.' + extension;
}

QString EntryNameForFile(const QString &localPath, bool junkFolders, bool dosNames)
{
    // junkFolders keeps only the file name; otherwise the path keeps its folders but loses its
    // drive root.
    const QString name = junkFolders ? GetFileName(localPath) : StripDriveRoot(localPath);
    if (!dosNames)
        return name;
    // SkipEmptyParts drops doubled and trailing slashes before each part is cut to DOS form.
    QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = DosNamePart(part);
    return parts.join(u'/');
}

QStringList SafeEntryParts(const QString &entryName, QString *why)
{
    // why is filled only when a name is refused, and may be null.
    auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return QStringList();
    };
    const QString name = EntryNameAsRead(entryName);
    if (name.startsWith(u'/'))
        return refuse("absolute path");
    // A name such as "C:x" counts as a drive letter: an ASCII letter followed by a colon.
    if (name.size() >= 2 && name[1] == u':' && name[0].unicode() < 128 && name[0].isLetter())
        return refuse("drive letter");
    QStringList parts;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        // A ".." part anywhere refuses the whole name, while "." parts are dropped. For example,
        // "./a/./b" gives [a, b].
        if (part == QLatin1String(".."))
            return refuse("parent folder step");
        if (part != QLatin1String("."))
            parts << part;
    }
    // A name made only of "." parts and slashes, such as "./", leaves nothing and is refused.
    if (parts.isEmpty())
        return refuse("empty name");
    return parts;
}

std::vector<const ZipEntry *> SelectEntries(const std::vector<ZipEntry> &entries, const QStringList &names,
                                            QStringList *unmatched, const QList<QByteArray> &rawNames)
{
    // Only entries whose name is exact can be found by exact lookup. A name maps to a vector
    // because several entries can share it.
    QHash<QString, std::vector<size_t>> byName;
    byName.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].nameIsExact())
            byName[entries[i].name].push_back(i);
    }

    std::vector<bool> picked(entries.size(), false);
    for (const QString &name : names) {
        bool found = false;
        // A blank name is reported as unmatched and is never tried as a mask.
        if (name.trimmed().isEmpty()) {
            if (unmatched)
                *unmatched << name;
            continue;
        }
        // An exact match wins; the mask is tried only when no exact name exists.
        const auto exact = byName.constFind(name);
        if (exact != byName.cend()) {
            for (size_t i : *exact)
                picked[i] = true;
            found = true;
        } else {
            const FileMask mask(name);
            // A name containing '/' is matched against the whole entry name; otherwise it is
            // matched against the last part.
            const bool wholeName = name.contains(u'/');
            for (size_t i = 0; i < entries.size(); ++i) {
                const QStringView entryName(entries[i].name);
                // Searching from size - 2 skips a trailing slash, so "a/b.txt" gives "b.txt" and
                // the folder entry "docs/sub/" gives "sub/".
                const QStringView fileName = entryName.mid(entryName.lastIndexOf(u'/', entryName.size() - 2) + 1);
                if (mask.matches(wholeName ? entryName : fileName)) {
                    picked[i] = true;
                    found = true;
                }
            }
        }
        if (!found && unmatched)
            *unmatched << name;
    }
    QHash<QByteArray, std::vector<size_t>> byRawName;
    // The raw-byte table is built only when raw names were given.
    if (!rawNames.isEmpty()) {
        for (size_t i = 0; i < entries.size(); ++i)
            byRawName[entries[i].rawBytes()].push_back(i);
    }
    // Raw names match by exact bytes only, never as masks. Misses are reported in their shown
    // form.
    for (const QByteArray &raw : rawNames) {
        const auto exact = byRawName.constFind(raw);
        if (exact != byRawName.cend()) {
            for (size_t i : *exact)
                picked[i] = true;
        } else if (unmatched) {
            *unmatched << ShownName(raw);
        }
    }
    std::vector<const ZipEntry *> selected;
    // Entries come back in archive order, each once however many names picked it. The pointers
    // refer into entries.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (picked[i])
            selected.push_back(&entries[i]);
    }
    return selected;
}

} // namespace ardl
