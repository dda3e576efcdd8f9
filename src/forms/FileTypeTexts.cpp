/*
 * Answers lookups in one context from another context of Qt's translations.
 */
#include "forms/FileTypeTexts.h"

#include <cstring>

namespace forms {

FileTypeTexts::FileTypeTexts(const QTranslator &qt, QObject *parent)
    : QTranslator(parent)
    , m_qt(qt)
{
}

QString FileTypeTexts::translate(
    const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    // The answer here is a null string, at which Qt goes on to the next installed translator.
    if (!context || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return {};
    return m_qt.translate("QFileDialog", sourceText, disambiguation, n);
}

bool FileTypeTexts::isEmpty() const { return m_qt.isEmpty(); }

} // namespace forms
