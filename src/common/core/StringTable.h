#pragma once

#include "common/core/TextIds.h"

#include <QString>

namespace ardl {

// The program's texts, compiled into it from resources/strings/strings.txt.
// Code names each text as Text::<name> (TextIds.h, made from the table by the
// build); its number is what the table and the lookups go by: 101-336 the
// interface texts, 1000-1147 the music genres, 12001-12037 the FTP error
// texts (each at the error code it explains), 4001 up the texts added since.
QString LoadResString(int id);   // "" for a number the table does not hold
bool HasResString(int id);

} // namespace ardl
