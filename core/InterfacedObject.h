#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Reference-counted singleton: GetInstance creates on first use and counts; ReleaseInstance does
// nothing at a count of 0, otherwise counts down and frees the instance at zero, so a later
// GetInstance creates a new one. T befriends TRefCountedSingleton<T> and keeps its constructor private.
template <class T>
class TRefCountedSingleton {
public:
    static T* GetInstance()
    {
        std::lock_guard lock(sMutex);
        if (!sInstance)
            sInstance = new T();
        ++sCount;
        return sInstance;
    }

    static void ReleaseInstance()
    {
        T* toFree = nullptr;
        {
            std::lock_guard lock(sMutex);
            if (sCount <= 0)
                return;
            if (--sCount == 0) {
                toFree = sInstance;
                sInstance = nullptr;
            }
        }
        delete toFree; // outside the lock: the destructor may wait for threads that use the singleton
    }

    static int RefCount()
    {
        std::lock_guard lock(sMutex);
        return sCount;
    }

protected:
    TRefCountedSingleton() = default;
    ~TRefCountedSingleton() = default;

private:
    inline static std::mutex sMutex; // guards sInstance and sCount
    inline static T* sInstance = nullptr;
    inline static int sCount = 0;
};

// Observer list of interface pointers, notified in attach order. Observers are not owned.
// An observer may attach or detach itself or another during a notification: a detached observer
// that has not been called yet is skipped, one attached meanwhile is called from the next one on.
template <class I>
class TObserverList {
public:
    void Attach(I* observer) { FItems.push_back(observer); }

    // Removes the first occurrence.
    void Detach(I* observer)
    {
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            if (FItems[i] == observer) {
                if (FDepth > 0)
                    FItems[i] = nullptr;
                else
                    FItems.erase(FItems.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    bool Contains(const I* observer) const
    {
        for (I* item : FItems)
            if (item == observer)
                return true;
        return false;
    }

    int Count() const
    {
        int n = 0;
        for (I* item : FItems)
            n += item ? 1 : 0;
        return n;
    }

    template <class F>
    void Notify(F&& call)
    {
        TDepthGuard guard(*this);
        const std::size_t n = FItems.size();
        for (std::size_t i = 0; i < n && i < FItems.size(); ++i) {
            if (I* item = FItems[i])
                call(item);
        }
    }

private:
    struct TDepthGuard {
        explicit TDepthGuard(TObserverList& l) : list(l) { ++list.FDepth; }
        ~TDepthGuard()
        {
            if (--list.FDepth == 0)
                std::erase(list.FItems, nullptr);
        }
        TObserverList& list;
    };

    std::vector<I*> FItems;
    int FDepth = 0;
};
