#pragma once

#include "ZipEntry.h"

#include <QString>

#include <initializer_list>
#include <vector>

// Shared by the reader and the writer; libzip stays behind these files.
struct zip;
struct zip_error;

namespace ardl {

// libzip's description of an error, with the system's reason where it has one.
QString ZipErrorText(const zip_error *error);
QString ZipErrorText(int zipCode, int systemCode = 0);
// The last error of an open archive.
QString ArchiveErrorText(zip *za);

// Whether libzip, opened on an archive, finds the entries its directory was
// read as (ArchiveDirectory): as many, each of the same name bytes, size and
// CRC in the same place. An archive can be made to read one way to one
// reader and another way to another (a second end record in its comment);
// entries listed one way must not be read or changed the other way.
bool DirectoryAgrees(zip *za, const std::vector<ZipEntry> &entries);

// The commands a source callback supports, as its ZIP_SOURCE_SUPPORTS
// answer. libzip's own zip_source_make_command_bitmap takes a variable
// argument list after an enum, which an entry point cannot forward and
// va_start may not read (the enum is promoted).
qint64 SourceCommands(std::initializer_list<int> commands);

} // namespace ardl
