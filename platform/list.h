/*
 * TList keeps its items in a vector and sends every insertion and removal through the virtual
 * Notify, which passes it to OnNotify when one is set; a subclass can override Notify to react to
 * items instead. Each index is checked, and EListError is raised, before the vector is touched, so
 * a bad index leaves the list unchanged. Exchange, Move and TakeAll reorder or drain the list
 * without any notification. TObjectList holds unique_ptrs and sends no notifications: removing an
 * object destroys it, and extracting hands ownership back to the caller.
 */
#pragma once
// TList<T>: the platform's generic list with item notification, and TObjectList<T>,
// a list that owns its objects.

#include "platform/enum_names.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velk {

enum TCollectionNotification { cnAdded, cnRemoved, cnExtracted };

template <>
struct EnumNames<TCollectionNotification> {
    // One name per enumerator, in enumerator order; a new enumerator needs a name here and a
    // larger array size.
    static constexpr std::array<std::u16string_view, 3> Names{u"cnAdded", u"cnRemoved", u"cnExtracted"};
};

template <typename T>
class TList {
public:
    // Raised after an item entered or left the list.
    using TNotifyItemEvent = std::function<void(const T& Item, TCollectionNotification Action)>;

    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    virtual ~TList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    const T& operator[](int index) const { return FItems[CheckIndex(index)]; }
    const T& Items(int index) const { return (*this)[index]; }
    const T& First() const { return (*this)[0]; }
    const T& Last() const { return (*this)[Count() - 1]; }

    void SetItem(int index, T item)
    {
        // The new item is put in place before either notification, so a handler sees the list
        // already holding it; the old item is notified as removed first, then the new one as
        // added.
        T old = std::exchange(FItems[CheckIndex(index)], std::move(item));
        Notify(old, cnRemoved);
        Notify(FItems[static_cast<std::size_t>(index)], cnAdded);
    }

    int Add(T item)
    {
        FItems.push_back(std::move(item));
        Notify(FItems.back(), cnAdded);
        // The new item is always last, so its index is the count after the push.
        return Count() - 1;
    }

    void Insert(int index, T item)
    {
        // Unlike CheckIndex, this accepts index == Count(): with 3 items, Insert(3, x) appends.
        if (index < 0 || index > Count())
            throw EListError(messages::ListIndexError, index);
        FItems.insert(FItems.begin() + index, std::move(item));
        Notify(FItems[static_cast<std::size_t>(index)], cnAdded);
    }

    int IndexOf(const T& item) const
    {
        // A linear search with T's operator==; only the first equal item is found.
        const auto it = std::find(FItems.begin(), FItems.end(), item);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Delete(int index) { RemoveAt(CheckIndex(index), cnRemoved); }

    // Removes the first occurrence; returns its former index or -1.
    int Remove(const T& item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            RemoveAt(static_cast<std::size_t>(index), cnRemoved);
        return index;
    }

    // Removes the first occurrence with an extracted notification.
    T Extract(const T& item)
    {
        const int index = IndexOf(item);
        // When the item is absent, a default T is returned (nullptr for a pointer type) and no
        // notification is sent.
        if (index < 0)
            return T{};
        T result = FItems[static_cast<std::size_t>(index)];
        RemoveAt(static_cast<std::size_t>(index), cnExtracted);
        return result;
    }

    void Clear()
    {
        // Items go from the back, the last first, each with its own cnRemoved notification, and
        // nothing has to shift.
        while (!FItems.empty())
            RemoveAt(FItems.size() - 1, cnRemoved);
    }

    // Empties the list without notifications and hands its items over, for an owner that
    // moves all of them elsewhere: extracting them one by one searches the list each time.
    std::vector<T> TakeAll() { return std::exchange(FItems, {}); }

    // Both indexes are checked before the swap, so a bad second index changes nothing.
    void Exchange(int a, int b) { std::swap(FItems[CheckIndex(a)], FItems[CheckIndex(b)]); }

    void Move(int from, int to)
    {
        if (from == to)
            return;
        // Both indexes are checked before anything moves, so a bad one loses no item.
        const auto first = FItems.begin() + static_cast<std::ptrdiff_t>(CheckIndex(from));
        const auto target = FItems.begin() + static_cast<std::ptrdiff_t>(CheckIndex(to));
        // Example: with A B C D, Move(1, 3) rotates B past C and D to give A C D B, and Move(3, 1)
        // gives A D B C.
        if (from < to)
            std::rotate(first, first + 1, target + 1);
        else
            std::rotate(target, first, first + 1);
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    const std::vector<T>& ToVector() const { return FItems; }

    TNotifyItemEvent OnNotify;

protected:
    virtual void Notify(const T& item, TCollectionNotification action)
    {
        if (OnNotify)
            OnNotify(item, action);
    }

private:
    std::size_t CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(messages::ListIndexError, index);
        return static_cast<std::size_t>(index);
    }

    // The caller has already checked the index. The item is moved out and erased before Notify, so
    // the handler sees the list without it and receives the item itself.
    void RemoveAt(std::size_t index, TCollectionNotification action)
    {
        T item = std::move(FItems[index]);
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
        Notify(item, action);
    }

    std::vector<T> FItems;
};

// A list that owns its objects: removing an object destroys it, extracting hands it back.
template <typename T>
class TObjectList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    // The list keeps ownership; the pointer is valid only while the object stays in the list.
    T* operator[](int index) const { return FItems[CheckIndex(index)].get(); }
    T* Items(int index) const { return (*this)[index]; }

    int Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    void Insert(int index, std::unique_ptr<T> item)
    {
        if (index < 0 || index > Count())
            throw EListError(messages::ListIndexError, index);
        FItems.insert(FItems.begin() + index, std::move(item));
    }
    int IndexOf(const T* item) const
    {
        // Compares addresses, not values, so only the very object is found.
        const auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    // Extract takes the object out of the list first, so the list no longer holds it when it is
    // destroyed.
    void Delete(int index) { Extract(index).reset(); }
    std::unique_ptr<T> Extract(int index)
    {
        std::unique_ptr<T> result = std::move(FItems[CheckIndex(index)]);
        // The unique_ptr was moved out first, so erasing the emptied slot destroys nothing.
        FItems.erase(FItems.begin() + index);
        return result;
    }
    void Clear()
    {
        // Each object leaves the list before it is destroyed, the last first.
        while (!FItems.empty()) {
            std::unique_ptr<T> last = std::move(FItems.back());
            FItems.pop_back();
        }
    }
    void Exchange(int a, int b) { std::swap(FItems[CheckIndex(a)], FItems[CheckIndex(b)]); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::size_t CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(messages::ListIndexError, index);
        return static_cast<std::size_t>(index);
    }

    std::vector<std::unique_ptr<T>> FItems;
};

} // namespace velk
