#pragma once

#include <typeinfo>

namespace velk {

// dynamic_cast<const T*> that takes a shortcut for an object of exactly type T. The
// canvas copies its brush, pen and font twice for every element it draws, and each
// dynamic_cast took about a hundred instructions; comparing the type takes a few.
template <typename T, typename Base>
const T* ExactOrDynamicCast(const Base* Object)
{
    if (Object && typeid(*Object) == typeid(T))
        return static_cast<const T*>(Object);
    return dynamic_cast<const T*>(Object);
}

} // namespace velk
