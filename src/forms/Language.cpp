#include "forms/Language.h"

#include "forms/FileTypeTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace forms {

bool Language::useChinese()
{
    static bool installed = false;
    static bool found = false;
    if (installed || !QCoreApplication::instance())
        return found;
    installed = true;

    // Qt sets the locale from the environment when the application object is made; saying it
    // here keeps the system's texts in the user's language also where something reset it.
    std::setlocale(LC_ALL, "");

    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    // Dates, numbers and sizes in the save dialog's list read as the rest of the window does.
    QLocale::setDefault(chinese);
    // Lives as long as the program: the application keeps only a pointer to it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    found = translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found) {
        QCoreApplication::installTranslator(translator);
        QCoreApplication::installTranslator(
            new FileTypeTexts(*translator, QCoreApplication::instance()));
    } else {
        delete translator;
    }
    return found;
}

} // namespace forms
