#pragma once
// The names of one owner's components: each an identifier, unique among the owner's
// components without regard to case. An empty name is no name.

#include <QObject>
#include <QSet>
#include <QString>

namespace kit {

class ComponentNames final {
public:
    // The components of a window are all the objects it holds, at any depth.
    explicit ComponentNames(const QObject &owner);

    int count() const { return count_; }

    // Names component, a new component of the owner. Throws EComponentError when the name is
    // not an identifier or another component bears it.
    void name(QObject &component, const QString &name);

    // Names component, a new component of the owner, name + first, trying first + 1, first + 2,
    // ... while a name is refused, at most as many times as the owner has components, plus one;
    // then the last refusal is thrown.
    void nameWithFreeSuffix(QObject &component, const QString &name, int first);

    // The owner's component of that name, compared without case; none: nullptr.
    template <typename Component>
    static Component *find(const QObject &owner, const QString &name)
    {
        for (Component *component : owner.findChildren<Component *>())
            if (!name.isEmpty() && component->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return component;
        return nullptr;
    }

private:
    QSet<QString> taken_; // case-folded
    int count_ = 0;
};

} // namespace kit
