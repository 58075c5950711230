#pragma once

#include <QByteArray>
#include <QString>

namespace ardl {

// One file as the rule engine sees it. The rules change Name and Ext and
// never Path.
struct RenameItem {
    QString Path;   // folder of the file, ending with "/"
    QString Name;   // file name without its extension
    QString Ext;    // extension without the dot; "" when there is none
    // The listed file's full path as the file system spells it, when the
    // three texts cannot (a name that is not valid UTF-8: they show U+FFFD
    // for the bytes they cannot decode); empty otherwise. The rules never
    // change it: it names the file the item came from.
    QByteArray RawPath = {};

    // Path & Name, then "." & Ext when Ext is not empty.
    QString FullName() const
    {
        QString full;
        full.reserve(Path.size() + Name.size() + Ext.size() + 1);
        full.append(Path).append(Name);
        if (!Ext.isEmpty())
            full.append(u'.').append(Ext);
        return full;
    }
    // The file name alone: Name, then "." & Ext when Ext is not empty.
    QString FileName() const { return Ext.isEmpty() ? Name : Name + u'.' + Ext; }
};

} // namespace ardl
