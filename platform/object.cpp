/*
 * TClassInfo builds its complete property list and a by-name index when it is constructed: it
 * copies the parent's list and folds its own properties into it, so a parent must be constructed
 * before its descendants and must outlive them. The index keys are views of the property names, so
 * the property infos must stay where they are for as long as the class info lives. A
 * mutex-guarded, function-local registry maps class names to class info pointers for GetClass and
 * FindClass; it stores pointers only, so each registered info must outlive its lookups.
 */
#include "platform/object.h"

#include "platform/exceptions.h"

#include <QHash>
#include <QMutex>
#include <algorithm>

namespace velk {

TClassInfo::TClassInfo(QString name, const TClassInfo* parent, TObjectFactory factory,
                       std::vector<TPropertyInfo> properties)
    : FName(std::move(name)), FParent(parent), FFactory(factory), FProperties(std::move(properties))
{
    // The parent's pointers are shared, not copied, so the parent's property infos must stay
    // alive.
    if (FParent)
        FAllProperties = FParent->FAllProperties;
    // A property declared again (to change its default or when it is stored) takes the
    // ancestor's place, so it is listed, and streamed, once.
    for (const TPropertyInfo& p : FProperties) {
        const auto same = std::find_if(FAllProperties.begin(), FAllProperties.end(),
                                       [&](const TPropertyInfo* q) { return q->Name == p.Name; });
        // Example: a parent with Left and Top, and a child declaring Top and Width, gives Left,
        // the child's Top, then Width.
        if (same != FAllProperties.end())
            *same = &p;
        else
            FAllProperties.push_back(&p);
    }
    FByName.reserve(FAllProperties.size());
    for (const TPropertyInfo* p : FAllProperties)
        FByName.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(p->Name.utf16()),
                                            static_cast<std::size_t>(p->Name.size())),
                        p);
}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const
{
    // The walk starts at this class itself, so a class inherits from itself.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &ancestor)
            return true;
    return false;
}

std::unique_ptr<TObject> TClassInfo::Create() const
{
    if (!FFactory)
        throw EInvalidOperation(messages::AbstractClassCreate, FName);
    return FFactory();
}

std::size_t TClassInfo::TNameHash::operator()(std::u16string_view Name) const
{
    // FNV-1a over the UTF-16 units: the names are short, and both the standard byte
    // hash and Qt's string hash showed in a binary load's profile.
    std::size_t hash = 14695981039346656037u;
    for (const char16_t unit : Name)
        hash = (hash ^ unit) * 1099511628211u;
    return hash;
}

const TPropertyInfo* TClassInfo::FindProperty(QStringView name) const
{
    // Exact-case lookup over a view of the name, with no string built.
    const auto found = FByName.find(std::u16string_view(name.utf16(), static_cast<std::size_t>(name.size())));
    return found != FByName.end() ? found->second : nullptr;
}

const TClassInfo& TObject::StaticClass()
{
    // No factory is given, so Create raises EInvalidOperation for TObject.
    static const TClassInfo info(QStringLiteral("TObject"), nullptr);
    return info;
}

namespace {
struct ClassRegistry {
    QMutex Lock;
    QHash<QString, const TClassInfo*> Classes;
};

ClassRegistry& Registry()
{
    static ClassRegistry registry;
    return registry;
}
} // namespace

void RegisterClass(const TClassInfo& info)
{
    ClassRegistry& r = Registry();
    QMutexLocker locker(&r.Lock);
    // QHash::insert replaces an earlier class of the same name; names compare case-sensitively.
    r.Classes.insert(info.Name(), &info);
}

const TClassInfo* GetClass(QStringView name)
{
    ClassRegistry& r = Registry();
    QMutexLocker locker(&r.Lock);
    // Builds a QString for each lookup; an unknown name gives nullptr.
    return r.Classes.value(name.toString(), nullptr);
}

const TClassInfo& FindClass(QStringView name)
{
    if (const TClassInfo* info = GetClass(name))
        return *info;
    throw EClassNotFound(messages::ClassNotFound, name.toString());
}

} // namespace velk
