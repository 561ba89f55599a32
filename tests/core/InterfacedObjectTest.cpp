/*
 * Tests the two building blocks of InterfacedObject.h. TRefCountedSingleton creates its derived
 * class on the first GetInstance and deletes it on the release that brings the count to 0.
 * TObserverList calls its observers in attach order and tolerates changes to the list while it
 * notifies.
 */
#include "core/InterfacedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Counts live instances through Alive. The private constructor and destructor, together with the
// friend declaration, leave creating and deleting the instance to the singleton base.
class TCounted : public TRefCountedSingleton<TCounted> {
public:
    static inline int Alive = 0;

private:
    friend class TRefCountedSingleton<TCounted>;
    TCounted() { ++Alive; }
    ~TCounted() { --Alive; }
};

TEST(InterfacedObject, SingletonLivesFromFirstGetToLastRelease)
{
    TCounted* a = TCounted::GetInstance();
    TCounted* b = TCounted::GetInstance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(TCounted::RefCount(), 2);
    TCounted::ReleaseInstance();
    EXPECT_EQ(TCounted::Alive, 1);
    TCounted::ReleaseInstance();
    EXPECT_EQ(TCounted::Alive, 0);
    TCounted::ReleaseInstance(); // at a count of 0 it does nothing
    EXPECT_EQ(TCounted::RefCount(), 0);
    TCounted::GetInstance();
    EXPECT_EQ(TCounted::Alive, 1); // a new instance after the old one was freed
    TCounted::ReleaseInstance();
}

class IListener {
public:
    virtual ~IListener() = default;
    virtual void Changed() = 0;
};

struct TListener : IListener {
    std::string name;
    std::string* log;
    std::function<void()> onChanged;
    TListener(std::string n, std::string* l) : name(std::move(n)), log(l) {}
    // Appends its name to the shared log and then runs the optional callback, through which the
    // tests change the list during a notification.
    void Changed() override
    {
        *log += name;
        if (onChanged)
            onChanged();
    }
};

TEST(InterfacedObject, ObserversAreCalledInAttachOrderAndDuplicatesTwice)
{
    std::string log;
    TListener a("a", &log), b("b", &log);
    TObserverList<IListener> list;
    list.Attach(&a);
    list.Attach(&b);
    // Attaching an observer that is already present adds it a second time.
    list.Attach(&a);
    list.Notify([](IListener* o) { o->Changed(); });
    EXPECT_EQ(log, "aba");
    list.Detach(&a); // the first occurrence only
    log.clear();
    list.Notify([](IListener* o) { o->Changed(); });
    EXPECT_EQ(log, "ba");
}

TEST(InterfacedObject, DetachingDuringANotificationIsSafe)
{
    std::string log;
    TObserverList<IListener> list;
    TListener a("a", &log), b("b", &log), c("c", &log);
    // During its call, a detaches itself and b; b must then be skipped while c is still called.
    a.onChanged = [&] { list.Detach(&a); list.Detach(&b); }; // itself and one not yet called
    list.Attach(&a);
    list.Attach(&b);
    list.Attach(&c);
    list.Notify([](IListener* o) { o->Changed(); });
    EXPECT_EQ(log, "ac");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Contains(&c));
}

TEST(InterfacedObject, AttachingDuringANotificationTakesEffectNextTime)
{
    std::string log;
    TObserverList<IListener> list;
    TListener a("a", &log), b("b", &log);
    // b is attached while a is being notified; it is not called in that round, only in the next
    // one.
    a.onChanged = [&] {
        if (!list.Contains(&b))
            list.Attach(&b);
    };
    list.Attach(&a);
    list.Notify([](IListener* o) { o->Changed(); });
    EXPECT_EQ(log, "a");
    list.Notify([](IListener* o) { o->Changed(); });
    EXPECT_EQ(log, "aab");
}

TEST(InterfacedObject, AnObserverThatThrowsLeavesTheListUsable)
{
    std::string log;
    TObserverList<IListener> list;
    TListener a("a", &log), b("b", &log);
    // The exception leaves Notify, yet the detach made before it still counts, and later
    // notifications run normally.
    a.onChanged = [&] {
        list.Detach(&a);
        throw 1;
    };
    list.Attach(&a);
    list.Attach(&b);
    EXPECT_THROW(list.Notify([](IListener* o) { o->Changed(); }), int);
    log.clear();
    list.Notify([](IListener* o) { o->Changed(); });
    EXPECT_EQ(log, "b");
}

} // namespace
