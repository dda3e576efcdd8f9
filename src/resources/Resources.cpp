#include "resources/Resources.h"

QStringList Resources::allPictures()
{
    return { QString::fromLatin1(programIcon), QString::fromLatin1(startPicture),
        QString::fromLatin1(savePicture), QString::fromLatin1(copyPicture),
        QString::fromLatin1(exitPicture) };
}
