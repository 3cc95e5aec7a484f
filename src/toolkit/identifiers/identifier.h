#pragma once
// Base of the identifier components: the identifier is a public scene field, read and written
// through the get/set interfaces so that callers need not know the concrete component.

#include "platform/core/component.h"
#include "toolkit/identifiers/identifier_interfaces.h"

template <class ID>
class MzIdentifier : public engine::Component, public IMzIdentifier<ID> {
  public:
    ID id{};

    ID GetId() override = 0;
    void SetId(ID newId) override = 0;
};
