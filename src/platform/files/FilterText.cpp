#include "platform/files/FilterText.h"

namespace platform {

namespace {

    struct Entry
    {
        QString description;
        QString patterns;
    };

    QList<Entry> entries(const QString &filter)
    {
        QList<Entry> result;
        if (filter.isEmpty())
            return result;
        const QStringList parts = filter.split(QLatin1Char('|'));
        for (qsizetype i = 0; i < parts.size(); i += 2) {
            QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
            // Several patterns are written "*.a;*.b"; Qt separates them with spaces.
            patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
            patterns = patterns.simplified();
            if (patterns.isEmpty())
                patterns = QStringLiteral("*");
            // A nameless entry would be an empty line in the type list; its patterns say more.
            const QString description = parts[i].isEmpty() ? patterns : parts[i];
            result.append({ description, patterns });
        }
        return result;
    }

} // namespace

QStringList filterText(const QString &filter)
{
    QStringList result;
    for (const Entry &entry : entries(filter))
        result.append(entry.description + QStringLiteral(" (") + entry.patterns + QLatin1Char(')'));
    return result;
}

QStringList filterDescriptions(const QString &filter)
{
    QStringList result;
    for (const Entry &entry : entries(filter))
        result.append(entry.description);
    return result;
}

} // namespace platform
