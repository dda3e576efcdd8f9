#pragma once

#include "forms/Control.h"

#include <QPixmap>

class QToolButton;

namespace forms {

// A graphical command button: its picture above its caption.
class CommandButton : public Control
{
    Q_OBJECT

public:
    CommandButton(Container &container, const QString &name, const Geometry &geometry);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    // Presses the button as a click would.
    void click();

signals:
    void clicked();

protected:
    void applyColors() override;

private:
    QToolButton *m_button = nullptr;
    QString m_caption;
    QPixmap m_picture;
};

} // namespace forms
