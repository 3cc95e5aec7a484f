#pragma once
// The listener side of the event bus. A component implements IMzEventListener<T> once for every
// payload type it handles and subscribes each implementation on its own.

namespace Mazlo::Tools::Events {

// Common element of the bus's listener lists, so listeners of any payload type are stored alike.
class IMzEventListenerBase {
  public:
    virtual ~IMzEventListenerBase() = default;

  protected:
    IMzEventListenerBase() = default;
    IMzEventListenerBase(const IMzEventListenerBase&) = default;
    IMzEventListenerBase& operator=(const IMzEventListenerBase&) = default;
};

// Called once per published payload of type T, with the listener's own copy of it.
template <class T>
class IMzEventListener : public IMzEventListenerBase {
  public:
    virtual void OnMzEvent(T mzEventData) = 0;
};

}  // namespace Mazlo::Tools::Events
