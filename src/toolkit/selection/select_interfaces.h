#pragma once
// The two halves of showing an object as selected, so a caller can hold only the half it needs.

class IMzSelect {
  public:
    virtual ~IMzSelect() = default;
    virtual void Select() = 0;
};

class IMzDeselect {
  public:
    virtual ~IMzDeselect() = default;
    virtual void Deselect() = 0;
};
