#pragma once
// A tile base whose tiles' records can be read and written one by one, and whose stored board can
// be reset. MzSavableDataBase is the one realisation.

#include "modes/merger/data_interfaces.h"
#include "modes/merger/tiles_base.h"

template <class TGetData, class TGetId, class TSetData>
class MzTilesBaseWithData : public MzTilesBase, public IMzData<TGetData, TGetId, TSetData> {
  public:
    TGetData GetData(TGetId tileId) override = 0;
    void SetData(TSetData data) override = 0;
    virtual void Reset() = 0;

  protected:
    MzTilesBaseWithData() = default;
};
