/*
 * Builds an error report's text and shows it through the installed prompter: ReportException
 * derives a number and description from an exception and passes them to ReportError, which shows
 * the text ErrorReportText builds under the title string.
 */
#include "ErrorReport.h"

#include "Prompter.h"
#include "StringTable.h"

namespace ardl {

namespace {
constexpr int kErrorTitle = Text::Error;   // "Error"
}

QString ErrorReportText(int number, const QString &description, const QString &location, int line)
{
    // For number 7, description "Out of memory" and location "Load", the text is the title, " 7:
    // Out of memory", CR LF, "Load", CR LF, then the line text.
    return LoadResString(kErrorTitle) + u' ' + QString::number(number) + QLatin1String(": ")
         + description + QLatin1String("\r\n") + location + QLatin1String("\r\n")
         + QLatin1String("The error occured at line: ") + QString::number(line);
}

void ReportError(int number, const QString &description, const QString &location, int line)
{
    prompter().message(ErrorReportText(number, description, location, line),
                       LoadResString(kErrorTitle), MsgIcon::Critical, MsgButtons::Ok);
}

QString ExceptionText(const std::exception &e)
{
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(e.what());
}

void ReportException(const std::exception &e, const QString &location)
{
    int number = 0;
    // An ArdlError gives its own number, a std::system_error its error code's value, an allocation
    // failure OutOfMemory; any other exception reports 0.
    if (const auto *err = dynamic_cast<const ArdlError *>(&e))
        number = err->number();
    else if (const auto *sys = dynamic_cast<const std::system_error *>(&e))
        number = sys->code().value();
    else if (dynamic_cast<const std::bad_alloc *>(&e))
        number = OutOfMemory;
    ReportError(number, ExceptionText(e), location);
}

} // namespace ardl
