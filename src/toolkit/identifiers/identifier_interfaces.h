#pragma once
// Reading and writing an object's identifier, split so a caller can hold only the half it needs.
// Tiles, bases and units carry one; ID is whatever tells them apart (an int, a tile id, ...).

template <class ID>
class IMzGetId {
  public:
    virtual ~IMzGetId() = default;
    virtual ID GetId() = 0;
};

template <class ID>
class IMzSetId {
  public:
    virtual ~IMzSetId() = default;
    virtual void SetId(ID id) = 0;
};

template <class ID>
class IMzIdentifier : public IMzGetId<ID>, public IMzSetId<ID> {};
