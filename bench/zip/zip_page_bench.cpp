// The Zip page opening an archive of 100,000 entries, for run.sh to time
// against `unzip -l` of the same archive.
//   zip_page_bench make ARCHIVE   writes the archive
//   zip_page_bench open ARCHIVE   opens it once on a new page, as a user's
//                                 Open does, and prints the microseconds from
//                                 the click to the list filled and painted
#include "zip/ui/ZipPage.h"

#include "support/ScriptedPrompter.h"
#include "common/ui/ListView.h"

#include <zip.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace ardl;

namespace {

constexpr int EntryCount = 100000;

bool makeArchive(const QString &path)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    static const char data[] = "some text of an entry\n";
    static const char *const extensions[] = {"txt", "jpg", "html", "c", "pdf", "mp3", "odt", ""};
    for (int i = 0; i < EntryCount; ++i) {
        zip_source_t *source = zip_source_buffer(za, data, sizeof data - 1, 0);
        const QByteArray name = QStringLiteral("folder%1/entry number %2.%3")
                                    .arg(i / 1000)
                                    .arg(i)
                                    .arg(QLatin1String(extensions[i % 8]))
                                    .toUtf8();
        const zip_int64_t index = zip_file_add(za, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return false;
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return zip_close(za) == 0;
}

int open(const QString &archive)
{
    ScriptedPrompter answers;
    ScopedPrompter scoped(answers);
    ZipPage page;
    page.LoadCaptions();
    page.resize(900, 600);
    page.show();
    QCoreApplication::processEvents();
    answers.openAnswers.push_back({archive});
    QElapsedTimer timer;
    timer.start();
    page.cmdZipOpen_Click();
    page.repaint();
    const qint64 us = timer.nsecsElapsed() / 1000;
    if (page.LVZip->rows().rowCount() != EntryCount) {
        std::fprintf(stderr, "listed %d entries, not %d\n", page.LVZip->rows().rowCount(), EntryCount);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(us));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("make")) {
        if (makeArchive(args[1]))
            return 0;
        std::fprintf(stderr, "could not make the test archive\n");
        return 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("open"))
        return open(args[1]);
    std::fprintf(stderr, "usage: zip_page_bench make ARCHIVE | open ARCHIVE\n");
    return 2;
}
