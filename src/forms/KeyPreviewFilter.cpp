#include "forms/KeyPreviewFilter.h"

#include "forms/Form.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace forms {

void KeyPreviewFilter::ensureInstalled()
{
    static KeyPreviewFilter *filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new KeyPreviewFilter;
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

bool KeyPreviewFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    if (Form *form = Form::keyPreviewFormOf(watched))
        form->previewKey(static_cast<QKeyEvent *>(event));
    return false;
}

} // namespace forms
