#pragma once

#include "platform/screen/ScreenSource.h"

#include <memory>
#include <vector>

namespace platform {

// Several ways to read the same desktop, tried in order: the first that knows the desktop's size
// reads it, and where a read fails the later ones that know the same desktop are tried. Used
// where no one way works everywhere, as on Wayland, where each compositor offers its own.
class ScreenSourceChain : public ScreenSource
{
public:
    // `unavailable` is what failure() says when the chain holds no source at all.
    ScreenSourceChain(std::vector<std::unique_ptr<ScreenSource>> sources, QString unavailable);

    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;
    // Every tried source's reason, in the order they were tried; only the refusal where a
    // source was refused, after which no other is tried.
    QString failure() const override { return m_failure; }
    bool refused() const override { return m_refused; }
    // Those of the source that last knew the desktop.
    QList<CapturedOutput> outputs() const override;
    // That of the source that last knew the desktop.
    bool canBeWatched() const override;

private:
    void addFailure(const ScreenSource &source);

    std::vector<std::unique_ptr<ScreenSource>> m_sources;
    QString m_unavailable;
    QString m_failure;
    bool m_refused = false;
    const ScreenSource *m_answered = nullptr;
};

} // namespace platform
