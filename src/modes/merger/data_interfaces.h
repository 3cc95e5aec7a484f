#pragma once
// Reading and writing one record of a stored board, so a caller can hold only the half it needs.

template <class TGetData, class TGetId>
class IMzGetData {
  public:
    virtual ~IMzGetData() = default;
    virtual TGetData GetData(TGetId id) = 0;
};

template <class TSetData>
class IMzSetData {
  public:
    virtual ~IMzSetData() = default;
    virtual void SetData(TSetData data) = 0;
};

template <class TGetData, class TGetId, class TSetData>
class IMzData : public IMzGetData<TGetData, TGetId>, public IMzSetData<TSetData> {};
