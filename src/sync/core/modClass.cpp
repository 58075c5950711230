/*
 * Keeps the single compare set the whole Sync tool shares and wraps its calls in procedures. Each
 * wrapper that gets false or no value back shows a critical error box and then carries on. The box
 * names the error number, a description and the procedure. The getters return 0 after such a box.
 * reportSetError builds the text from the string table's "Error" title and a fixed description
 * chosen by the number.
 */
#include "modClass.h"

#include "common/core/Prompter.h"
#include "common/core/StringTable.h"

namespace ardl {

namespace {

constexpr int ErrorTitle = Text::Error;   // "Error"
constexpr int KeyExists = 457;
constexpr int KeyMissing = 5;

// "Error <n>: <description>" CR LF "in modClass.<routine>." CR LF
void reportSetError(int number, const char *routine)
{
    // Only KeyExists has its own description; every other number shares the general one.
    const QString description = number == KeyExists
        ? QStringLiteral("This key is already associated with an element of this collection")
        : QStringLiteral("Invalid procedure call or argument");
    const QString text = LoadResString(ErrorTitle) + u' ' + QString::number(number)
                       + QLatin1String(": ") + description + QLatin1String("\r\nin modClass.")
                       + QLatin1String(routine) + QLatin1String(".\r\n");
    prompter().message(text, LoadResString(ErrorTitle), MsgIcon::Critical, MsgButtons::Ok);
}

} // namespace

SyncItemSet &SyncItems()
{
    // A function-local static, built on first use and shared by every caller for the rest of the
    // program.
    static SyncItemSet items;
    return items;
}

void AddItemL(const QString &file, quint64 size, const QDateTime &fileDate)
{
    if (!SyncItems().addLeft(file, size, fileDate))
        reportSetError(KeyExists, "AddItemL");
}

void AddItemR(const QString &file, quint64 size, const QDateTime &fileDate)
{
    // Nothing is reported here, whatever addRight returns.
    SyncItems().addRight(file, size, fileDate);
}

void SetItemR(const QString &file, quint64 size, const QDateTime &fileDate)
{
    if (!SyncItems().setRight(file, size, fileDate))
        reportSetError(KeyMissing, "SetItemR");
}

void SetType(const QString &file, int value)
{
    if (!SyncItems().setType(file, value))
        reportSetError(KeyMissing, "SetType");
}

void SetOriginalType(const QString &file, int value)
{
    if (!SyncItems().setOriginalType(file, value))
        reportSetError(KeyMissing, "SetOriginalType");
}

int GetType(const QString &file)
{
    const auto value = SyncItems().type(file);
    if (!value)
        reportSetError(KeyMissing, "GetType");
    // The box is shown first, then 0 stands in as the answer for a name with no record.
    return value.value_or(0);
}

int GetOriginalType(const QString &file)
{
    const auto value = SyncItems().originalType(file);
    if (!value)
        reportSetError(KeyMissing, "GetOriginalType");
    return value.value_or(0);
}

void ClassifyItems(bool bIgnoreDate)
{
    SyncItems().classify(bIgnoreDate);
}

} // namespace ardl
