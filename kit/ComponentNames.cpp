/*
 * Keeps the case-folded names already taken among one owner's components, refuses a new name that
 * is not an ASCII identifier or is already taken, and finds a free numbered name by trying
 * successive suffixes. The constructor reads the owner's descendants once. After that, only names
 * given through name or nameWithFreeSuffix are added, so names set directly on objects later go
 * unseen.
 */
#include "kit/ComponentNames.h"

#include "kit/ArrCtrl.h"

namespace kit {
namespace {

bool isIdentifier(const QString &name)
{
    // Only underscore and letters below 0x80 start or continue a name, so "Edit1" passes while
    // "1Edit" and "Édit" fail on their first character.
    const auto letter = [](QChar c) { return c == u'_' || (c.isLetter() && c.unicode() < 0x80); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (name.isEmpty() || !letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](QChar c) { return letter(c) || digit(c); });
}

} // namespace

ComponentNames::ComponentNames(const QObject &owner)
{
    // count_ counts every descendant, unnamed ones too; it later bounds how many suffixes are
    // tried.
    const QList<QObject *> components = owner.findChildren<QObject *>();
    count_ = int(components.size());
    for (const QObject *component : components)
        if (!component->objectName().isEmpty())
            taken_.insert(component->objectName().toCaseFolded());
}

void ComponentNames::name(QObject &component, const QString &name)
{
    if (!isIdentifier(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    const QString folded = name.toCaseFolded();
    if (taken_.contains(folded))
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    // The name is set only after both checks pass, so a refused component keeps whatever name it
    // had.
    component.setObjectName(name);
    taken_.insert(folded);
    ++count_;
}

void ComponentNames::nameWithFreeSuffix(QObject &component, const QString &name, int first)
{
    // The owner's components, this new one among them, plus one.
    const int tries = count_ + 2;
    for (int tried = 0;; ++tried) {
        try {
            this->name(component, name + QString::number(first + tried));
            return;
        } catch (const EComponentError &) {
            if (tried + 1 >= tries)
                throw;
        }
    }
}

} // namespace kit
