#pragma once
// Opens the privacy-policy page in the browser.

#include "framework/ui_button.h"

class MzPrivacyPolicyButton : public MzUIButton {};
