/*
 * Loads the program's texts from the compiled-in strings.txt into a hash keyed by number, once, on
 * the first lookup. LoadResString and HasResString only query that hash. A missing resource or a
 * malformed line ends the program.
 */
#include "StringTable.h"

#include <QFile>
#include <QHash>

// Kept outside the namespace because Q_INIT_RESOURCE must be used at global scope.
static void initStringResources()
{
    Q_INIT_RESOURCE(ardl_strings);
}

namespace ardl {

namespace {

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        default: out += text[i]; break;   // "\\" and anything else: the character itself
        }
    }
    return out;
}

QHash<int, QString> loadTable()
{
    initStringResources();
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/strings/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The string table is missing from the program's resources.");
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // NUMBER<TAB>NAME<TAB>TEXT; the name is for the code, which has it
        // from the generated TextIds.h.
        const qsizetype tab = line.indexOf(u'\t');
        const qsizetype nameEnd = tab > 0 ? line.indexOf(u'\t', tab + 1) : -1;
        bool ok = false;
        // Needs a second tab and a non-empty name. "101\tOk\tOK" gives tab 3, nameEnd 6 and id
        // 101, while "101\t\tOK" gives nameEnd 4 and is fatal.
        const int id = nameEnd > tab + 1 ? line.left(tab).toInt(&ok) : 0;
        if (!ok)
            qFatal("The string table has a malformed line.");
        // The text is everything after the second tab. For a repeated number, the later line wins.
        table.insert(id, unescaped(line.mid(nameEnd + 1)));
    }
    return table;
}

const QHash<int, QString> &table()
{
    static const QHash<int, QString> t = loadTable();
    return t;
}

} // namespace

QString LoadResString(int id)
{
    // value() gives "" for a number the table lacks.
    return table().value(id);
}

bool HasResString(int id)
{
    return table().contains(id);
}

} // namespace ardl
