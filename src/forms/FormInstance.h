#pragma once

#include "forms/Form.h"

#include <QObject>

#include <functional>
#include <memory>

namespace forms {

// The program-wide instance of a form that is created when first referred to and destroyed
// when unloaded: the next reference creates and loads it anew from its definition.
template <class T> class FormInstance
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit FormInstance(Factory factory)
        : m_factory(std::move(factory))
    {
    }
    ~FormInstance() { m_form.reset(); }

    FormInstance(const FormInstance &) = delete;
    FormInstance &operator=(const FormInstance &) = delete;

    bool isLoaded() const { return m_form != nullptr; }

    // The form, created and loaded first if it is not loaded.
    T &operator()()
    {
        if (!m_form) {
            m_form = m_factory();
            QObject::connect(
                m_form.get(), &Form::unloadRequested, m_form.get(), [this] { unload(); });
            m_form->load();
        }
        return *m_form;
    }

    // Hides and destroys the form; nothing happens if it is not loaded. The object itself goes
    // once control is back in the event loop, since the request may come from its own handler.
    void unload()
    {
        if (!m_form)
            return;
        T *form = m_form.release();
        form->hide();
        form->deleteLater();
    }

private:
    Factory m_factory;
    std::unique_ptr<T> m_form;
};

} // namespace forms
