#include "SyncItemSet.h"

#include "CompareTypes.h"

namespace ardl {

bool SyncItemSet::addLeft(const QString &file, std::optional<quint64> size, const QDateTime &date,
                          DatePrecision precision, bool sizeLow32)
{
    const auto [slot, added] = m_index.try_emplace(CompareKey(file), m_items.size());
    if (!added)
        return false;
    clsList &item = m_items.emplace_back();
    item.L_File = file;
    item.L_Size = size;
    item.L_Date = date;
    item.L_DatePrecision = precision;
    item.L_SizeLow32 = sizeLow32;
    item.bVisible = true;
    item.bLeft = true;
    return true;
}

void SyncItemSet::addRight(const QString &file, std::optional<quint64> size, const QDateTime &date)
{
    const auto [slot, added] = m_index.try_emplace(CompareKey(file), m_items.size());
    if (!added) {
        clsList &item = m_items[slot->second];
        item.bRight = true;
        item.R_File = file;
        item.R_Size = size;
        item.R_Date = date;
        return;
    }
    clsList &item = m_items.emplace_back();
    item.L_File = file;
    item.R_File = file;
    item.R_Size = size;
    item.R_Date = date;
    item.bVisible = true;
    item.bRight = true;
}

bool SyncItemSet::setRight(const QString &file, std::optional<quint64> size, const QDateTime &date)
{
    clsList *item = findMutable(file);
    if (!item)
        return false;
    item->bRight = true;
    item->R_File = file;
    item->R_Size = size;
    item->R_Date = date;
    return true;
}

bool SyncItemSet::setType(const QString &file, int value)
{
    clsList *item = findMutable(file);
    if (item)
        item->iType = value;
    return item != nullptr;
}

bool SyncItemSet::setOriginalType(const QString &file, int value)
{
    clsList *item = findMutable(file);
    if (item)
        item->iOrginalType = value;
    return item != nullptr;
}

std::optional<int> SyncItemSet::type(const QString &file) const
{
    const clsList *item = find(file);
    return item ? std::optional<int>(item->iType) : std::nullopt;
}

std::optional<int> SyncItemSet::originalType(const QString &file) const
{
    const clsList *item = find(file);
    return item ? std::optional<int>(item->iOrginalType) : std::nullopt;
}

int SyncItemSet::classOf(const clsList &item, bool ignoreDate)
{
    if (!item.bLeft)
        return CompareType::RightOnly;
    if (!item.bRight)
        return CompareType::LeftOnly;
    const bool same = item.L_File == item.R_File
                   && SameSize(item.L_Size, item.L_SizeLow32, item.R_Size)
                   && (ignoreDate || SameDate(item.L_Date, item.L_DatePrecision, item.R_Date));
    return same ? CompareType::Same : CompareType::Different;
}

void SyncItemSet::classify(bool ignoreDate)
{
    for (clsList &item : m_items) {
        const int code = classOf(item, ignoreDate);
        item.iType = code;
        item.iOrginalType = code;
    }
}

const clsList *SyncItemSet::find(const QString &file) const
{
    const auto it = m_index.find(CompareKey(file));
    return it == m_index.end() ? nullptr : &m_items[it->second];
}

clsList *SyncItemSet::findMutable(const QString &file)
{
    const auto it = m_index.find(CompareKey(file));
    return it == m_index.end() ? nullptr : &m_items[it->second];
}

void SyncItemSet::clear()
{
    m_items = {};
    m_index = {};
}

void SyncItemSet::reserve(qsizetype n)
{
    m_items.reserve(size_t(n));
    m_index.reserve(size_t(n));
}

} // namespace ardl
