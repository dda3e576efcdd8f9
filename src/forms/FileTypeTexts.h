#pragma once

#include <QTranslator>

namespace forms {

// The names the save dialog gives the kinds of entries in its list ("Folder", "Drive",
// "Shortcut", ...). Qt 6 looks them up under the context of its file icon provider, while its
// Chinese translations still hold them under the file dialog's context, where Qt 5 looked; so
// the list said "Folder" in an otherwise Chinese dialog. This translator answers the new
// context from the old one in Qt's own translations.
class FileTypeTexts : public QTranslator
{
public:
    // `qt` holds Qt's translations and outlives this translator (it is its parent's child too).
    FileTypeTexts(const QTranslator &qt, QObject *parent);

    QString translate(const char *context, const char *sourceText,
        const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

private:
    const QTranslator &m_qt;
};

} // namespace forms
