#pragma once

#include "common/core/ListViewModel.h"
#include "common/core/colFile.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace ardl {

// The rows of an archive's listing, in its order: name, date, size, ratio,
// packed size and folder, keyed by the entry's name (and its bytes when the
// name is not exact). Texts that neighbouring rows share are made once. A
// listing of `manyEntries` entries or more is made into rows on a few
// threads while this one finds the icons: `iconOf` (of an entry's name) is
// called on this thread alone, as icon lookups keep caches of their own.
std::vector<ListRow> ZipListRows(const colFile &files, const std::function<QVariant(const QString &)> &iconOf,
                                 qsizetype manyEntries = 4096);

} // namespace ardl
