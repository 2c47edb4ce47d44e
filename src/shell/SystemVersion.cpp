#include "shell/SystemVersion.h"

#include "library/MiscHelpers.h"

#include <QSysInfo>

namespace lumicord {

namespace GlobalFunctions {

QString MacVersion()
{
    return systemVersionText(QSysInfo::prettyProductName(), QSysInfo::productType());
}

QString WindowsVersion()
{
    return QString();
}

} // namespace GlobalFunctions

QString systemVersionText(const QString &prettyProductName, const QString &productType)
{
    // Qt answers "unknown" as the product type, and a made-up name, when the system does not
    // describe itself.
    if (productType.isEmpty() || productType == QLatin1String("unknown"))
        return QString();
    return prettyProductName.trimmed();
}

double versionNumberFromText(const QString &versionText)
{
    QString digits;
    int dots = 0;
    for (const QChar c : versionText) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == QLatin1Char('.')) {
            if (++dots == 2)
                break;
            digits += c;
        }
    }
    return MiscHelpers::Val(digits);
}

} // namespace lumicord
