#include "ZipListRows.h"

#include "common/core/ListCells.h"

#include <array>
#include <system_error>
#include <thread>

namespace ardl {

namespace {

// Archive sizes are unsigned 64-bit (Zip64 fields reach 2^64 - 1); the
// listing keeps their bits in its signed fields.
QString ArchiveSizeCell(qint64 size)
{
    quint64 value = quint64(size);
    char16_t digits[20];
    int n = 0;
    do {
        digits[19 - n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return QString(reinterpret_cast<const QChar *>(digits + 20 - n), n);
}

// The rows of a listing, which may hold a hundred thousand entries: texts
// that neighbouring rows share (their folder, date or ratio, a packed size
// equal to the size) are made once and shared.
class EntryRows {
public:
    // Fills the texts and keys of `row`, a new one, for `entry`.
    void fill(ListRow &row, const clsFile &entry)
    {
        const qsizetype slash = entry.Name.lastIndexOf(u'/');
        QString name = entry.Name.mid(slash + 1);
        if (QStringView(entry.Name).left(slash + 1) != m_path)
            m_path = entry.Name.left(slash + 1);
        if (!m_dateKnown || entry.Date != m_date) {
            m_date = entry.Date;
            m_dateText = FormatDateCell(entry.Date);
            m_dateKnown = true;
        }
        QString size = ArchiveSizeCell(entry.Size);
        QString packed = entry.CompressedSize == entry.Size ? size : ArchiveSizeCell(entry.CompressedSize);
        row.cells.reserve(6);
        row.cells.emplace_back(std::move(name));
        row.cells.emplace_back(m_dateText);
        row.cells.emplace_back(std::move(size));
        row.cells.emplace_back(ratio(entry.Ratio));
        row.cells.emplace_back(std::move(packed));
        row.cells.emplace_back(m_path);
        row.key = entry.Name;
        row.rawKey = entry.RawName;
    }

private:
    const QString &ratio(qint32 percent)
    {
        if (percent >= 0 && percent < qint32(m_ratios.size())) {
            QString &text = m_ratios[size_t(percent)];
            if (text.isEmpty())
                text = QString::number(percent);
            return text;
        }
        m_otherRatio = QString::number(percent);
        return m_otherRatio;
    }

    QString m_path;
    QDateTime m_date;
    QString m_dateText;
    bool m_dateKnown = false;
    std::array<QString, 101> m_ratios;
    QString m_otherRatio;
};

} // namespace

std::vector<ListRow> ZipListRows(const colFile &files, const std::function<QVariant(const QString &)> &iconOf,
                                 qsizetype manyEntries)
{
    const qsizetype count = files.Count();
    std::vector<ListRow> rows(static_cast<size_t>(count));
    const auto fill = [&files, &rows](qsizetype from, qsizetype to) {
        EntryRows filler;
        for (qsizetype i = from; i < to; ++i)
            filler.fill(rows[size_t(i)], files.Item(i + 1));
    };
    if (count < manyEntries) {
        fill(0, count);
        for (qsizetype i = 0; i < count; ++i)
            rows[size_t(i)].icon = iconOf(files.Item(i + 1).Name);
        return rows;
    }
    const qsizetype pieces = qBound(1, int(std::thread::hardware_concurrency()) - 1, 4);
    std::vector<std::thread> threads;
    qsizetype started = 0;
    try {
        for (; started < pieces; ++started)
            threads.emplace_back(fill, count * started / pieces, count * (started + 1) / pieces);
    } catch (const std::system_error &) {
        // No more threads to be had: this thread makes the rest.
    }
    for (qsizetype i = 0; i < count; ++i)
        rows[size_t(i)].icon = iconOf(files.Item(i + 1).Name);
    fill(count * started / pieces, count);
    for (std::thread &thread : threads)
        thread.join();
    return rows;
}

} // namespace ardl
