/*
 * Builds the program's picture and window icon paths as string lists from the constants in
 * Resources, anew on each call.
 */
#include "resources/Resources.h"

QStringList Resources::allPictures()
{
    return { QString::fromLatin1(programIcon), QString::fromLatin1(startPicture),
        QString::fromLatin1(savePicture), QString::fromLatin1(copyPicture),
        QString::fromLatin1(exitPicture) };
}

QStringList Resources::windowIconFiles()
{
    QStringList files;
    for (const int size : iconSizes)
        files.append(QStringLiteral(":/kestrova/icons/%1.png").arg(size));
    return files;
}
