#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Converts the program's filter "desc|pattern|desc|pattern" into Qt's name filters, one
// "desc (pattern)" per entry. A trailing description without a pattern is kept as a filter
// matching everything.
QStringList filterText(const QString &filter);

// The description part of each entry, as the dialog shows it in its type list.
QStringList filterDescriptions(const QString &filter);

} // namespace platform
