#pragma once

#include <memory>
#include <vector>

namespace forms {

// A control array: controls of one kind under one name, told apart by their index. Handlers
// connected to its members receive the member's index first.
template <class T> class ControlArray
{
public:
    // Creates the member with the given index; the arguments are those of T's constructor.
    // Members may be created in any order, as a definition lists them.
    template <class... Args> T &emplace(int index, Args &&...args)
    {
        const auto slot = static_cast<std::size_t>(index);
        if (slot >= m_members.size())
            m_members.resize(slot + 1);
        m_members[slot] = std::make_unique<T>(std::forward<Args>(args)...);
        return *m_members[slot];
    }

    bool hasIndex(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_members.size())
            && m_members[static_cast<std::size_t>(index)] != nullptr;
    }
    int count() const { return static_cast<int>(m_members.size()); }
    T &operator[](int index) { return *m_members.at(static_cast<std::size_t>(index)); }
    const T &operator[](int index) const { return *m_members.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::unique_ptr<T>> m_members;
};

} // namespace forms
