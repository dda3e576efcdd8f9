/*
 * Keeps a size being typed as two digit strings and a separator flag, and fits the finished size
 * to a selection. Digits go to the width until a separator comes and to the height after it;
 * erasing walks the same way back, so a height is there only while the flag is set.
 */
#include "overlay/TypedSize.h"

#include <algorithm>
#include <cstdint>

namespace overlay {

namespace {

    bool isSeparator(QChar character)
    {
        return character == QLatin1Char('x') || character == QLatin1Char('X')
            || character == QLatin1Char('*');
    }

    bool isDigit(QChar character)
    {
        return character >= QLatin1Char('0') && character <= QLatin1Char('9');
    }

    // One axis: the length between 1 and the desktop's, and the first pixel moved only as far
    // as the frame needs to stay on the desktop.
    void fit(int length, int desktop, std::int32_t &first, std::int32_t &second)
    {
        // The inner max keeps clamp's bounds in order for an empty desktop; a typed 0 becomes 1.
        const int fitted = std::clamp(length, 1, std::max(1, desktop));
        // Length 300 from 900 on a desktop of 1000: first moves back to 700 and second, being
        // inclusive, is 999.
        first = std::clamp(first, 0, std::max(0, desktop - fitted));
        second = first + fitted - 1;
    }

} // namespace

bool TypedSize::type(QChar character)
{
    if (isSeparator(character)) {
        if (m_width.isEmpty())
            return false;
        m_separated = true;
        return true;
    }
    if (!isDigit(character))
        return false;
    QString &number = m_separated ? m_height : m_width;
    // A digit too many is dropped but still counts as typed, so the caller takes the character.
    if (number.size() < longestNumber)
        number += character;
    return true;
}

void TypedSize::erase()
{
    if (!m_height.isEmpty())
        m_height.chop(1);
    else if (m_separated)
        m_separated = false;
    else
        m_width.chop(1);
}

void TypedSize::clear()
{
    m_width.clear();
    m_height.clear();
    m_separated = false;
}

std::optional<QSize> TypedSize::size() const
{
    if (m_width.isEmpty() || m_height.isEmpty())
        return std::nullopt;
    return QSize(m_width.toInt(), m_height.toInt());
}

QString TypedSize::readoutText() const
{
    QString text = QLatin1Char(' ') + m_width;
    if (m_separated)
        text += QStringLiteral(" x");
    if (!m_height.isEmpty())
        text += QLatin1Char(' ') + m_height + QLatin1Char(' ');
    return text;
}

void TypedSize::apply(QSize size, QSize desktop, Snap &selection)
{
    fit(size.width(), desktop.width(), selection.SelX1, selection.SelX2);
    fit(size.height(), desktop.height(), selection.SelY1, selection.SelY2);
}

} // namespace overlay
