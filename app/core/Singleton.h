#pragma once

#include <stdexcept>

namespace Vorp {

// The one object of a class that the rest of the application reaches without
// being handed it. The object records itself when it is built (it passes its
// own pointer, as its type is not complete yet in this constructor) and is
// forgotten when it goes.
template <class T> class Singleton
{
public:
    class NoSingletonInstance : public std::logic_error
    {
    public:
        NoSingletonInstance()
            : std::logic_error("No instance has been made")
        { }
    };

    // Throws NoSingletonInstance while none exists.
    static T* instance()
    {
        if (s_instance == nullptr)
            throw NoSingletonInstance();
        return s_instance;
    }

protected:
    explicit Singleton(T* self)
        : m_self(self)
    {
        s_instance = self;
    }
    ~Singleton()
    {
        if (s_instance == m_self)
            s_instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* s_instance = nullptr;
    T* m_self;
};

} // namespace Vorp
