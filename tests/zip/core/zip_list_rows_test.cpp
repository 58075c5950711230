#include "zip/core/ZipListRows.h"

#include <gtest/gtest.h>

using namespace ardl;

// Rows made on threads, each starting its piece of the listing afresh, are
// the rows one thread makes: shared texts (folder, date, ratio) never leak
// from one row into the next across a piece's edge.
TEST(ZipListRows, RowsMadeOnThreadsAreTheRowsMadeOnOne)
{
    colFile files;
    for (int i = 0; i < 997; ++i) {
        const QString folder = i % 3 == 0 ? QString() : QStringLiteral("d%1/").arg(i / 50);
        const QDateTime date(QDate(2020, 1, 1 + i / 100), QTime(12, 0, i % 60));
        const qint64 size = qint64(i % 5) << (i % 2 ? 62 : 3);
        ASSERT_TRUE(files.AddZip(folder + QStringLiteral("f%1.%2").arg(i).arg(i % 4 ? "txt" : "jpg"), size, date,
                                 (i * 7) % 130 - 20, i % 4 ? size : size / 2,
                                 i % 11 ? QByteArray() : QByteArray("raw\\0") + QByteArray::number(i)));
    }
    std::vector<QString> asked;
    const auto icon = [&asked](const QString &name) {
        asked.push_back(name);
        return QVariant(name.right(3));
    };
    const std::vector<ListRow> one = ZipListRows(files, icon, files.Count() + 1);
    const std::vector<ListRow> many = ZipListRows(files, icon, 2);
    ASSERT_EQ(one.size(), size_t(files.Count()));
    ASSERT_EQ(many.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(many[i].cells, one[i].cells);
        EXPECT_EQ(many[i].key, files.Item(qsizetype(i) + 1).Name);
        EXPECT_EQ(many[i].key, one[i].key);
        EXPECT_EQ(many[i].rawKey, one[i].rawKey);
        EXPECT_EQ(many[i].icon, one[i].icon);
    }
    // Sizes from 2^63 up are shown unsigned.
    EXPECT_EQ(one[1].cells[2], QStringLiteral("4611686018427387904"));
    EXPECT_EQ(one[3].cells[2], QStringLiteral("13835058055282163712"));
    EXPECT_EQ(asked.size(), 2 * one.size());
}
