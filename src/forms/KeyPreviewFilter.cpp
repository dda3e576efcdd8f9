/*
 * Sees key presses at form windows, offers them to previewing forms, then consumes plain Tab
 * presses to move the focus.
 */
#include "forms/KeyPreviewFilter.h"

#include "forms/Form.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace forms {

void KeyPreviewFilter::ensureInstalled()
{
    static KeyPreviewFilter *filter = nullptr;
    // Without an application object nothing is created, so a later call can still install the
    // filter.
    if (!filter && QCoreApplication::instance()) {
        filter = new KeyPreviewFilter;
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

bool KeyPreviewFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    Form *form = Form::formOfWindow(watched);
    if (!form)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (form->style().keyPreview)
        form->previewKey(key);
    // Shift only sets the direction; with Ctrl or Alt held, Tab travels on as an ordinary key.
    const Qt::KeyboardModifiers others
        = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && others == Qt::NoModifier) {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        form->moveFocus(!back);
        // Stops delivery, or Qt could move the focus a second time.
        return true;
    }
    return false;
}

} // namespace forms
