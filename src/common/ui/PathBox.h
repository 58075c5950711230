#pragma once

#include <functional>

class QComboBox;
class QLineEdit;

namespace ardl {

// Makes `box` an editable box for a path, its list holding recent entries,
// that keeps what is typed as typed. Qt's completer matches the entries
// without regard to case and, on Enter or when the box is left, puts the
// entry it matched in place of the text: here that is another file or
// folder.
void MakePathBox(QComboBox *box);

// What a path box takes from the desktop's files dragged onto it.
enum class PathDrop {
    Folder, // a folder: its path; a file: the folder it is in
    File,   // a file: its path; a folder is refused
    None,   // nothing
};

// Lets `box` take one local file or folder dropped on it from the desktop,
// as `takes` says at the moment of the drag (a folder when not given): the
// box's text becomes the path as the user would type it, folders ending in
// "/". Anything else that carries addresses (several items, one that is
// not a local file, a path that is not valid UTF-8 or names nothing there)
// is refused with the no-drop cursor; a drag of plain text is the box's own.
void AcceptPathDrops(QLineEdit *box, std::function<PathDrop()> takes = {});
void AcceptPathDrops(QComboBox *box, std::function<PathDrop()> takes = {});

} // namespace ardl
