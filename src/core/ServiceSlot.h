#pragma once
// A service that another part of the program provides: the owner registers
// its implementation once it exists; until then callers get the fallback, an
// instance of the interface itself, whose members give neutral answers.

template <class Service> class RegisteredService
{
public:
    Service &get() { return registered_ ? *registered_ : fallback_; }
    void set(Service *service) { registered_ = service; }

private:
    Service *registered_ = nullptr;
    Service fallback_;
};

// The one slot of a service interface.
template <class Service> RegisteredService<Service> &SlotOf()
{
    static RegisteredService<Service> slot;
    return slot;
}
