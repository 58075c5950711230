// The Zip page opening an archive of 100,000 entries: the time from Open to
// the filled list, median of runs, in milliseconds.
#include "zip/ui/ZipPage.h"

#include "support/ScriptedPrompter.h"
#include "common/ui/ListView.h"

#include <zip.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ardl;

namespace {

constexpr int EntryCount = 100000;
constexpr int Runs = 5;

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
                                    .arg(i / 1000).arg(i).arg(QLatin1String(extensions[i % 8])).toUtf8();
        const zip_int64_t index = zip_file_add(za, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return false;
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return zip_close(za) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("many.zip"));
    if (!makeArchive(archive)) {
        std::fprintf(stderr, "could not make the test archive\n");
        return 1;
    }
    ScriptedPrompter answers;
    ScopedPrompter scoped(answers);
    ZipPage page;
    page.LoadCaptions();
    page.resize(900, 600);
    page.show();
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        answers.openAnswers.push_back({archive});
        QElapsedTimer timer;
        timer.start();
        page.cmdZipOpen_Click();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (page.LVZip->rows().rowCount() != EntryCount) {
            std::fprintf(stderr, "listed %d entries, not %d\n", page.LVZip->rows().rowCount(), EntryCount);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("Zip page: open and list %d entries: %.0f ms (median of %d), target under 1000 ms: %s\n",
                EntryCount, median, Runs, median < 1000 ? "met" : "MISSED");
    return 0;
}
