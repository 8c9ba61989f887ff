// Member callbacks: a functor binds one object and one of its member
// functions, so that a table can call "the screen's GetVariable" without
// knowing the screen's class. The functors are plain values (copied into the
// tables' owners, compared by address there); the thunk that a translator
// stores knows the bound class and the member's type, the functor itself
// only holds them as bytes. They live this low because the simulation hands
// them to the UI's windows too (a tree's dialog answers through one).
#pragma once

#include <cstddef>
#include <cstring>

class CBFunctorBase
{
public:
    using PlainFunction = void (*)();

    CBFunctorBase() = default;

    // True when anything is bound.
    operator int() const
    {
        if (mCallee)
            return 1;
        for (unsigned char byte : mMember)
            if (byte != 0)
                return 1;
        return 0;
    }

    void* GetCallee() const { return mCallee; }
    const void* GetMemFunc() const { return mMember; }

protected:
    // A pointer to member of any single-inheritance class fits here (two
    // words on this compiler); the translators assert it for their type.
    static constexpr std::size_t kMemberSize = sizeof(void(CBFunctorBase::*)());

    CBFunctorBase(void* callee, const void* member, std::size_t size) : mCallee(callee)
    {
        std::memcpy(mMember, member, size);
    }

    // The stored pointer to member, or a plain function pointer in its first
    // bytes; all zero when empty.
    alignas(std::max_align_t) unsigned char mMember[kMemberSize] = {};
    void* mCallee = nullptr;
};

class CBFunctor0 : public CBFunctorBase
{
public:
    using Thunk = void (*)(const CBFunctorBase&);

    CBFunctor0() = default;
    void operator()() const { mThunk(*this); }

protected:
    CBFunctor0(Thunk thunk, void* callee, const void* member, std::size_t size)
        : CBFunctorBase(callee, member, size), mThunk(thunk)
    {
    }

private:
    Thunk mThunk = nullptr;
};

template <class P1>
class CBFunctor1 : public CBFunctorBase
{
public:
    using Thunk = void (*)(const CBFunctorBase&, P1);

    CBFunctor1() = default;
    void operator()(P1 p1) const { mThunk(*this, p1); }

protected:
    CBFunctor1(Thunk thunk, void* callee, const void* member, std::size_t size)
        : CBFunctorBase(callee, member, size), mThunk(thunk)
    {
    }

private:
    Thunk mThunk = nullptr;
};

template <class P1, class P2>
class CBFunctor2 : public CBFunctorBase
{
public:
    using Thunk = void (*)(const CBFunctorBase&, P1, P2);

    CBFunctor2() = default;
    void operator()(P1 p1, P2 p2) const { mThunk(*this, p1, p2); }

protected:
    CBFunctor2(Thunk thunk, void* callee, const void* member, std::size_t size)
        : CBFunctorBase(callee, member, size), mThunk(thunk)
    {
    }

private:
    Thunk mThunk = nullptr;
};

template <class P1, class P2, class P3>
class CBFunctor3 : public CBFunctorBase
{
public:
    using Thunk = void (*)(const CBFunctorBase&, P1, P2, P3);

    CBFunctor3() = default;
    void operator()(P1 p1, P2 p2, P3 p3) const { mThunk(*this, p1, p2, p3); }

protected:
    CBFunctor3(Thunk thunk, void* callee, const void* member, std::size_t size)
        : CBFunctorBase(callee, member, size), mThunk(thunk)
    {
    }

private:
    Thunk mThunk = nullptr;
};

template <class P1, class RT>
class CBFunctor1wRet : public CBFunctorBase
{
public:
    using Thunk = RT (*)(const CBFunctorBase&, P1);

    CBFunctor1wRet() = default;
    RT operator()(P1 p1) const { return mThunk(*this, p1); }

protected:
    CBFunctor1wRet(Thunk thunk, void* callee, const void* member, std::size_t size)
        : CBFunctorBase(callee, member, size), mThunk(thunk)
    {
    }

private:
    Thunk mThunk = nullptr;
};

namespace cbfunctor_detail
{
template <class MemFunc>
MemFunc LoadMember(const CBFunctorBase& functor)
{
    MemFunc member;
    std::memcpy(&member, functor.GetMemFunc(), sizeof(MemFunc));
    return member;
}
} // namespace cbfunctor_detail

// The translators add no field: each is its functor with the thunk that
// knows the callee's class, so it is copied into a plain functor whole.
template <class Callee, class MemFunc>
class CBMemberTranslator0 : public CBFunctor0
{
    static_assert(sizeof(MemFunc) <= kMemberSize, "the member pointer fits the functor");

public:
    CBMemberTranslator0(Callee& callee, const MemFunc& member) : CBFunctor0(Thunk, &callee, &member, sizeof(MemFunc)) {}
    static void Thunk(const CBFunctorBase& functor)
    {
        Callee* callee = static_cast<Callee*>(functor.GetCallee());
        (callee->*cbfunctor_detail::LoadMember<MemFunc>(functor))();
    }
};

template <class P1, class Callee, class MemFunc>
class CBMemberTranslator1 : public CBFunctor1<P1>
{
    static_assert(sizeof(MemFunc) <= CBFunctorBase::kMemberSize, "the member pointer fits the functor");

public:
    CBMemberTranslator1(Callee& callee, const MemFunc& member)
        : CBFunctor1<P1>(Thunk, &callee, &member, sizeof(MemFunc))
    {
    }
    static void Thunk(const CBFunctorBase& functor, P1 p1)
    {
        Callee* callee = static_cast<Callee*>(functor.GetCallee());
        (callee->*cbfunctor_detail::LoadMember<MemFunc>(functor))(p1);
    }
};

template <class P1, class P2, class Callee, class MemFunc>
class CBMemberTranslator2 : public CBFunctor2<P1, P2>
{
    static_assert(sizeof(MemFunc) <= CBFunctorBase::kMemberSize, "the member pointer fits the functor");

public:
    CBMemberTranslator2(Callee& callee, const MemFunc& member)
        : CBFunctor2<P1, P2>(Thunk, &callee, &member, sizeof(MemFunc))
    {
    }
    static void Thunk(const CBFunctorBase& functor, P1 p1, P2 p2)
    {
        Callee* callee = static_cast<Callee*>(functor.GetCallee());
        (callee->*cbfunctor_detail::LoadMember<MemFunc>(functor))(p1, p2);
    }
};

template <class P1, class P2, class P3, class Callee, class MemFunc>
class CBMemberTranslator3 : public CBFunctor3<P1, P2, P3>
{
    static_assert(sizeof(MemFunc) <= CBFunctorBase::kMemberSize, "the member pointer fits the functor");

public:
    CBMemberTranslator3(Callee& callee, const MemFunc& member)
        : CBFunctor3<P1, P2, P3>(Thunk, &callee, &member, sizeof(MemFunc))
    {
    }
    static void Thunk(const CBFunctorBase& functor, P1 p1, P2 p2, P3 p3)
    {
        Callee* callee = static_cast<Callee*>(functor.GetCallee());
        (callee->*cbfunctor_detail::LoadMember<MemFunc>(functor))(p1, p2, p3);
    }
};

template <class P1, class RT, class Callee, class MemFunc>
class CBMemberTranslator1wRet : public CBFunctor1wRet<P1, RT>
{
    static_assert(sizeof(MemFunc) <= CBFunctorBase::kMemberSize, "the member pointer fits the functor");

public:
    CBMemberTranslator1wRet(Callee& callee, const MemFunc& member)
        : CBFunctor1wRet<P1, RT>(Thunk, &callee, &member, sizeof(MemFunc))
    {
    }
    static RT Thunk(const CBFunctorBase& functor, P1 p1)
    {
        Callee* callee = static_cast<Callee*>(functor.GetCallee());
        return (callee->*cbfunctor_detail::LoadMember<MemFunc>(functor))(p1);
    }
};

// makeFunctor(&functor, object, &Class::Member): the functor's type picks the
// translator; the result is copied into a functor of that type.
template <class Callee, class MemFunc>
CBMemberTranslator0<Callee, MemFunc> makeFunctor(CBFunctor0*, Callee& callee, const MemFunc& member)
{
    return CBMemberTranslator0<Callee, MemFunc>(callee, member);
}

template <class P1, class Callee, class MemFunc>
CBMemberTranslator1<P1, Callee, MemFunc> makeFunctor(CBFunctor1<P1>*, Callee& callee, const MemFunc& member)
{
    return CBMemberTranslator1<P1, Callee, MemFunc>(callee, member);
}

template <class P1, class P2, class Callee, class MemFunc>
CBMemberTranslator2<P1, P2, Callee, MemFunc> makeFunctor(CBFunctor2<P1, P2>*, Callee& callee, const MemFunc& member)
{
    return CBMemberTranslator2<P1, P2, Callee, MemFunc>(callee, member);
}

template <class P1, class P2, class P3, class Callee, class MemFunc>
CBMemberTranslator3<P1, P2, P3, Callee, MemFunc> makeFunctor(CBFunctor3<P1, P2, P3>*, Callee& callee,
                                                             const MemFunc& member)
{
    return CBMemberTranslator3<P1, P2, P3, Callee, MemFunc>(callee, member);
}

template <class P1, class RT, class Callee, class MemFunc>
CBMemberTranslator1wRet<P1, RT, Callee, MemFunc> makeFunctor(CBFunctor1wRet<P1, RT>*, Callee& callee,
                                                             const MemFunc& member)
{
    return CBMemberTranslator1wRet<P1, RT, Callee, MemFunc>(callee, member);
}
