#pragma once
// Reading and writing an object's health, split so a caller can hold only the half it needs.

class IMzGetHealth {
  public:
    virtual ~IMzGetHealth() = default;
    virtual float GetHealth() = 0;
};

class IMzSetHealth {
  public:
    virtual ~IMzSetHealth() = default;
    virtual void SetHealth(float health) = 0;
};

class IMzHealth : public IMzGetHealth, public IMzSetHealth {};
